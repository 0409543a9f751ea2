/*
 * Both `Animate` overloads run the tween as a routine of this component, with the caller's
 * callback wrapped by `Completion` so that the end of the tween also ends the component.
 */
#include "animation/AAnimation.h"

#include <utility>

#include "platform/scene/Scene.h"

namespace quillmere {

AnimationExtensions::Action AAnimation::Completion(AnimationExtensions::Action onComplete) {
    // The wrapper captures `this`, so it must not outlive the component.
    return [this, onComplete = std::move(onComplete)] {
        // The caller's callback comes first, while this component still exists; an empty one is
        // skipped and the component goes all the same.
        if (onComplete) onComplete();
        GetScene().Destroy(*this);
    };
}

void AAnimation::Animate(AnimationExtensions::VectorSetter setter, glm::vec3 from, glm::vec3 to, float inSeconds,
                         float delay, AnimationExtensions::Ease ease, AnimationExtensions::Action onComplete) {
    animation = AnimationExtensions::Animate(*this, std::move(setter), from, to, inSeconds, delay, std::move(ease),
                                             Completion(std::move(onComplete)));
}

void AAnimation::Animate(AnimationExtensions::FloatSetter setter, float from, float to, float inSeconds, float delay,
                         AnimationExtensions::Ease ease, AnimationExtensions::Action onComplete) {
    animation = AnimationExtensions::Animate(*this, std::move(setter), from, to, inSeconds, delay, std::move(ease),
                                             Completion(std::move(onComplete)));
}

}  // namespace quillmere
