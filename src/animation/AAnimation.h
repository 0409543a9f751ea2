#pragma once

#include "animation/AnimationExtensions.h"
#include "platform/scene/Component.h"

namespace quillmere {

// A tween that lives on a scene object and removes itself when done: add it,
// call Animate, and it destroys itself after the caller's onComplete.
class AAnimation final : public platform::Component {
public:
    platform::RoutineHandle animation;  // the running tween

    void Animate(AnimationExtensions::VectorSetter setter, glm::vec3 from, glm::vec3 to, float inSeconds,
                 float delay = 0.0f, AnimationExtensions::Ease ease = {}, AnimationExtensions::Action onComplete = {});
    void Animate(AnimationExtensions::FloatSetter setter, float from, float to, float inSeconds, float delay = 0.0f,
                 AnimationExtensions::Ease ease = {}, AnimationExtensions::Action onComplete = {});

private:
    AnimationExtensions::Action Completion(AnimationExtensions::Action onComplete);
};

}  // namespace quillmere
