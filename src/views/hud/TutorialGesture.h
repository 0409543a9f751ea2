#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "board/Direction.h"
#include "platform/scene/Handle.h"

namespace quillmere {

namespace platform {
class RectTransform;
class SceneObject;
class UiImage;
}  // namespace platform

// The swipe a tutorial bubble shows, over and over: its "Hand" presses at
// its place in the layout (a "Ripple" rings out under the finger), slides to
// the bubble's "GestureEnd" leaving a fading "Trail", lifts and fades, rests
// a moment, and starts again.
class TutorialGesture final {
public:
    static constexpr float CYCLE = 1.8f;  // seconds from one press to the next

    // Reads the bubble's parts; a bubble without a "Hand" makes a gesture that does nothing.
    explicit TutorialGesture(platform::SceneObject& bubble);

    // Poses the parts `time` seconds after the first press.
    void Pose(float time);
    // Turns the swipe to `direction` (screen up for Up) about the middle of
    // the layout's swipe, keeping its length; None keeps the layout's swipe.
    void Aim(Direction direction);
    Direction Aimed() const { return aimed_; }

private:
    struct Tinted {
        platform::Handle<platform::UiImage> image;
        glm::vec4 color;
    };
    static void Fade(std::vector<Tinted>& parts, float alpha);

    platform::Handle<platform::RectTransform> hand_;
    platform::Handle<platform::RectTransform> trail_;
    platform::Handle<platform::RectTransform> ripple_;
    glm::vec2 start_{0.0f};
    glm::vec2 end_{0.0f};
    glm::vec2 middle_{0.0f};  // of the layout's swipe
    float reach_ = 0.0f;  // half its length
    Direction aimed_ = Direction::None;
    float trailHeight_ = 0.0f;
    std::vector<Tinted> handParts_;
    std::vector<Tinted> trailParts_;
    std::vector<Tinted> rippleParts_;
};

}  // namespace quillmere
