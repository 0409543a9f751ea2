#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace quillmere {

namespace platform {
class Camera;
}

// Moves the main camera: straight to a place, in a tween, the zoom-out of a
// completed level and the shake of a booster's hit. One camera tween runs
// at a time, the zoom-out among them; starting one, or placing the camera,
// stops the last (the shake runs beside it). When the player asked for less motion, moves jump to their end
// (after their delay) and the zoom-out and the shake are left out.
class CameraAnimation final : public platform::Component {
public:
    platform::RoutineHandle animation;  // the running move

    // The orthographic size that fits the board on this screen's shape.
    float OrtographicSize() const;
    // A size of 0 or less means OrtographicSize().
    void SetTo(glm::vec3 position, glm::quat rotation, float ortographicsSize);
    // Only stops the running tween when the camera stands there already, at that size.
    void AnimateTo(glm::vec3 position, glm::quat rotation, float ortographicsSize, float time, float delay);
    void ZoomOut(float zoomOutAmount, float time, float delay);
    void Shake();

protected:
    void OnEnable() override;

private:
    platform::Camera* Target() const;
    bool sized_ = false;
};

}  // namespace quillmere
