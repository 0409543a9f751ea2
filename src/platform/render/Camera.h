#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Component.h"

namespace quillmere::platform {

class Scene;

// An orthographic camera looking along its object's local +Z, with +Y up.
// Screen positions are pixels from the bottom-left corner.
class Camera final : public Component {
public:
    float orthographicSize = 5.0f;  // half the view height, in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.55f, 0.8f, 0.95f, 1.0f};

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(glm::vec2 screenSize) const;

    // The world point under a screen position, on the camera's own plane.
    glm::vec3 ScreenToWorldPoint(glm::vec2 screen) const;
    glm::vec3 ScreenToWorldPoint(glm::vec2 screen, glm::vec2 screenSize) const;
    glm::vec2 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 Forward() const;
    // The ray through a screen position: from the camera's plane along its view.
    struct Ray {
        glm::vec3 origin;
        glm::vec3 direction;
    };
    Ray ScreenPointToRay(glm::vec2 screen) const { return {ScreenToWorldPoint(screen), Forward()}; }

    // The first enabled camera of the scene, or null.
    static Camera* Main(const Scene& scene);

private:
    glm::vec2 ScreenSize() const;
};

}  // namespace quillmere::platform
