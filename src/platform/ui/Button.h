#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"

namespace quillmere::platform {

// A control with click listeners; the canvas calls Click when the primary
// pointer is pressed and released over it.
class Button final : public Component {
public:
    bool interactable = true;

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Runs every listener in the order they were added (when interactable).
    void Click();

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace quillmere::platform
