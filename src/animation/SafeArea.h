#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace quillmere {

namespace platform {
class RectTransform;
}

// Keeps its panel (a child of the canvas spanning the screen) inside the
// part of the screen that notches and rounded corners leave free, and fits
// it again whenever the screen's size or its safe area changes.
class SafeArea final : public platform::Component {
public:
    platform::Handle<platform::RectTransform> rectTransform;
    // What the panel was last fitted to, in pixels. Each panel keeps its own,
    // so every panel on screen follows a change.
    glm::vec2 lastResolution{0.0f};
    glm::vec4 lastSafeArea{0.0f};  // x, y, width, height

    void ApplySafeArea();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace quillmere
