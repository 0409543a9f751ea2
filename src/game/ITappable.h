#pragma once

#include <functional>

#include "platform/scene/Component.h"

namespace quillmere {

// A 3D object that reacts when the player presses on it (an egg, a flower,
// the logo). The controller casts a ray through each new press and calls
// OnTap on the nearest hit's component that implements this.
class ITappable {
public:
    virtual ~ITappable() = default;
    virtual void OnTap() = 0;
};

// Taps for objects that have no class of their own: runs the given action.
class ITappableDelegate final : public platform::Component, public ITappable {
public:
    std::function<void()> onTap;

    void ListenToTaps(std::function<void()> action) { onTap = std::move(action); }
    void OnTap() override {
        if (onTap) onTap();
    }
};

}  // namespace quillmere
