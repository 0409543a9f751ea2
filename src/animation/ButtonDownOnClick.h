#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace quillmere {

namespace platform {
class Button;
class RectTransform;
}  // namespace platform

// A button that sinks by `offset` while held (the Button on the same object
// tells when), can repeat its click while held, and can hop to draw the eye.
// Add it after the Button; settings are read from the first frame on.
class ButtonDownOnClick final : public platform::Component {
public:
    glm::vec2 startPosition{0.0f};  // where it rests (anchored position)
    platform::Handle<platform::RectTransform> rectTransform;
    glm::vec2 offset{0.0f, -5.0f};  // canvas units, while held
    platform::Handle<platform::Button> button;
    bool isPressed = false;
    float time = REPEAT_FIRST;  // seconds to the next repeated click
    bool multipleTriggersIfHeldDown = false;
    bool jump = false;
    float jumpAmount = 5.0f;  // canvas units
    float jumpTimeOffset = 0.0f;  // radians, so that neighbouring buttons hop out of step
    // Wraps the button in an empty element of its name that holds its place,
    // so the button itself moves about (0, 0) whatever the layout does.
    bool createParentTransform = false;

    static constexpr float REPEAT_FIRST = 1.0f;  // s held before the first repeat
    static constexpr float REPEAT_EVERY = 0.05f;  // s between repeats

    void SetJump(bool jumping);
    void OnPointerDown();
    void OnPointerUp();
    void OnPointerExit();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void WrapInParent();

    bool listening_ = false;
    bool started_ = false;  // startPosition holds the resting place
};

}  // namespace quillmere
