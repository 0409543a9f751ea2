#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"

namespace quillmere::platform {

// A control with click listeners; the canvas calls Click when the primary
// pointer is pressed and released over it. It is held while a press that
// began on it stays down over it (the moment to show it pushed in).
class Button final : public Component {
public:
    bool interactable = true;

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Runs every listener in the order they were added (when interactable).
    void Click();

    bool IsHeld() const { return held_; }
    // Called with true when the button becomes held and false when it stops.
    void AddHeldListener(std::function<void(bool held)> listener) { heldListeners_.push_back(std::move(listener)); }
    // The canvas sets this each frame; listeners hear only changes.
    void SetHeld(bool held);

private:
    std::vector<std::function<void()>> listeners_;
    std::vector<std::function<void(bool)>> heldListeners_;
    bool held_ = false;
};

}  // namespace quillmere::platform
