/*
 * Each enabling restarts two parallel tweens, one turning the object and one growing it to its
 * remembered scale.
 */
#include "animation/AnimateStarSpin.h"

#include <glm/gtc/quaternion.hpp>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "animation/Rotations.h"
#include "platform/scene/SceneObject.h"

namespace quillmere {

const ShapeCurve AnimateStarSpin::scaleCurve({{0.0f, 0.0f}, {0.85f, 1.5f}, {1.0f, 1.0f}});

void AnimateStarSpin::OnEnable() {
    platform::SceneObject& object = Object();
    // Taken only once, because a later showing may find the scale that an interrupted growth left
    // behind.
    if (!scaleKnown_) {
        scale = object.localScale;
        scaleKnown_ = true;
    }
    // Disabling the component alone leaves its tweens running; a new showing starts afresh.
    StopRoutine(spin_);
    StopRoutine(grow_);
    spin_ = AnimationExtensions::Animate(
        *this, [&object](float t) { object.localRotation = glm::angleAxis(glm::radians(t * 1080.0f), Rotations::UP); },
        0.0f, spins, spins, 0.0f, Easing::Circular::Out);
    // During the one-second delay the tween still sets progress 0, where the curve is 0; that
    // hides the star. Growth then takes half of `spins` seconds.
    grow_ = AnimationExtensions::Animate(
        *this, [this, &object](float u) { object.localScale = scaleCurve.Evaluate(u) * scale; }, 0.0f, 1.0f,
        spins * 0.5f, 1.0f, Easing::Circular::Out);
}

}  // namespace quillmere
