/*
 * Works out one blend share per frame and writes the result straight to the object's local
 * transform, replacing what that property held.
 */
#include "animation/AnimateObject.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "animation/Rotations.h"
#include "platform/scene/SceneObject.h"

namespace quillmere {

void AnimateObject::Update() {
    totalTime += GetTime().frameTime;
    // |sin| repeats every π × time seconds: with time 1, from → to → from takes about 3.14 s.
    const auto s = static_cast<float>(std::fabs(std::sin(GetTime().runningTime / static_cast<double>(time))));
    platform::SceneObject& object = Object();
    switch (animate) {
    case AnimationType::None:
        break;
    case AnimationType::Position:
        object.localPosition = glm::mix(from, to, s);
        break;
    case AnimationType::Scale:
        object.localScale = glm::mix(from, to, s);
        break;
    case AnimationType::Rotation:
        object.localRotation = glm::slerp(Rotations::Euler(from), Rotations::Euler(to), s);
        break;
    case AnimationType::Spin:
        // With to.y 90 and time 2, one second in gives a 45° turn.
        object.localRotation = Rotations::Euler(from) * Rotations::Euler(to * totalTime / time);
        break;
    }
}

}  // namespace quillmere
