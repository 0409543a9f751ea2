/*
 * Places and moves the camera by writing its object's local position and rotation and the
 * orthographic size of the camera component beside it. SetTo() writes them at once, while
 * AnimateTo() and ZoomOut() write them from a tween whose handle is kept in `animation`, so that
 * the next call can stop it. OrtographicSize() supplies the resting size whenever a caller passes
 * none.
 */
#include "game/CameraAnimation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

namespace quillmere {

platform::Camera* CameraAnimation::Target() const { return Object().GetComponent<platform::Camera>(); }

void CameraAnimation::OnEnable() {
    // The size is fitted on the first enabling alone, so switching the object off and on again
    // keeps a size set since then.
    if (sized_) return;
    sized_ = true;
    if (platform::Camera* camera = Target()) camera->orthographicSize = OrtographicSize();
}

float CameraAnimation::OrtographicSize() const {
    const glm::vec2 screen = GetInput().ScreenSize();
    // Height over width, so a taller screen gets a larger size: 1080 x 1920 gives 1.78 and size
    // 6.0, 1080 x 2400 gives 2.22 and size 6.75. A width of 0 falls back to 16:9, which also ends
    // at 6.0.
    const float r = screen.x > 0.0f ? screen.y / screen.x : 16.0f / 9.0f;
    if (r > 2.0f) return 6.75f;
    if (r > 1.8f) return 6.25f;
    if (r > 1.4f) return 6.0f;
    return 5.75f;
}

void CameraAnimation::SetTo(glm::vec3 position, glm::quat rotation, float ortographicsSize) {
    StopRoutine(animation);
    if (ortographicsSize <= 0.0f) ortographicsSize = OrtographicSize();
    Object().localPosition = position;
    Object().localRotation = rotation;
    if (platform::Camera* camera = Target()) camera->orthographicSize = ortographicsSize;
}

void CameraAnimation::AnimateTo(glm::vec3 position, glm::quat rotation, float ortographicsSize, float time,
                                float delay) {
    platform::SceneObject& object = Object();
    if (ortographicsSize <= 0.0f) ortographicsSize = OrtographicSize();
    platform::Camera* camera = Target();
    const glm::vec3 offset = object.localPosition - position;
    const bool sized = camera == nullptr || std::abs(camera->orthographicSize - ortographicsSize) < 1e-4f;
    // The rotation test takes the absolute value because q and -q are the same rotation. The
    // squared distance of 1e-10 stands for 0.00001 units.
    if (sized && glm::dot(offset, offset) < 1e-10f && std::abs(glm::dot(object.localRotation, rotation)) > 0.999999f) {
        StopRoutine(animation);  // a zoom-out would still move the size
        return;
    }
    StopRoutine(animation);
    // Less motion: the camera is there in one frame, when the move would have
    // begun (a zero length would place it there before its delay).
    if (GetInput().ReducedMotion()) time = std::min(time, 0.001f);
    const glm::vec3 fromPosition = object.localPosition;
    const glm::quat fromRotation = object.localRotation;
    const float fromSize = camera != nullptr ? camera->orthographicSize : ortographicsSize;
    // Tweens stop with their host, so `this` outlives every call of the setter.
    animation = AnimationExtensions::Animate(
        *this,
        [this, fromPosition, fromRotation, fromSize, position, rotation, ortographicsSize](float t) {
            const float k = std::clamp(t, 0.0f, 1.0f);
            Object().localPosition = fromPosition + (position - fromPosition) * k;
            Object().localRotation = glm::slerp(fromRotation, rotation, t);
            if (platform::Camera* c = Target()) c->orthographicSize = fromSize + (ortographicsSize - fromSize) * k;
        },
        0.0f, 1.0f, time, delay, Easing::Circular::InOut);
}

void CameraAnimation::ZoomOut(float zoomOutAmount, float time, float delay) {
    if (GetInput().ReducedMotion()) return;  // a flourish only: the board stays as it is
    // The zoom starts at the fitted size, not at the size the camera has now.
    const float from = OrtographicSize();
    // The camera's running tween: the next move or placing stops it.
    StopRoutine(animation);
    animation = AnimationExtensions::Animate(
        *this,
        [this](float size) {
            if (platform::Camera* c = Target()) c->orthographicSize = size;
        },
        from, from + zoomOutAmount, time, delay, Easing::Quadratic::In);
}

void CameraAnimation::Shake() {
    if (GetInput().ReducedMotion()) return;
    // The shake swings around the position held at this moment. The angle runs from 9.424778
    // (three times pi) down to 0, and the sine is 0 at both ends, so the camera starts and
    // finishes exactly at `p`, after swinging 0.5 to the left, right and left again.
    const glm::vec3 p = Object().localPosition;
    AnimationExtensions::Animate(
        *this, [this, p](float a) { Object().localPosition = p - glm::vec3(0.5f * std::sin(a), 0.0f, 0.0f); },
        9.424778f, 0.0f, 0.3f, 0.0f, Easing::Circular::Out);
}

}  // namespace quillmere
