#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace quillmere::Rotations {

// The scene's axes: x right, y up, z forward (away from the camera).
inline constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 RIGHT{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 FORWARD{0.0f, 0.0f, 1.0f};

// Euler angles in degrees, applied about z first, then x, then y, as scene
// files write them.
inline glm::quat Euler(const glm::vec3& degrees) {
    return glm::angleAxis(glm::radians(degrees.y), UP) * glm::angleAxis(glm::radians(degrees.x), RIGHT) *
           glm::angleAxis(glm::radians(degrees.z), FORWARD);
}

// A turn about the object's own up axis, added to its local rotation.
inline void TurnAboutUp(glm::quat& localRotation, float degrees) {
    localRotation = localRotation * glm::angleAxis(glm::radians(degrees), UP);
}

}  // namespace quillmere::Rotations
