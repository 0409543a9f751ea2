/*
 * Converts between world space and screen pixels for an orthographic view. WorldToScreenPoint
 * chains the view and projection matrices, while ScreenToWorldPoint does the reverse by hand
 * without inverting a matrix, so a change to the size or aspect rules must be made in both
 * directions.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Scene.h"

namespace quillmere::platform {

glm::vec2 Camera::ScreenSize() const { return GetScene().GetInput().ScreenSize(); }

glm::vec3 Camera::Forward() const { return Object().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }

glm::mat4 Camera::ViewMatrix() const {
    // The camera's placement without scale, inverted; then +Z forward becomes GL's −Z.
    const SceneObject& object = Object();
    glm::mat4 world = glm::translate(glm::mat4(1.0f), object.Position()) * glm::mat4_cast(object.Rotation());
    // The flip comes after the inverse, so a point 5 units ahead ends up at z = −5, on the side
    // where glm::ortho looks for its near and far planes.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(glm::vec2 screenSize) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const float h = orthographicSize;
    return glm::ortho(-h * aspect, h * aspect, -h, h, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec2 screen) const { return ScreenToWorldPoint(screen, ScreenSize()); }

glm::vec3 Camera::ScreenToWorldPoint(glm::vec2 screen, glm::vec2 screenSize) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    // Pixels become −1 … 1 on each axis: at a width of 200, x = 150 gives 150 / 200 × 2 − 1 = 0.5.
    // A screen without area gives the centre, and so the camera's own position, instead of
    // dividing by zero.
    const glm::vec2 ndc =
        screenSize.x > 0.0f && screenSize.y > 0.0f ? screen / screenSize * 2.0f - 1.0f : glm::vec2(0.0f);
    const glm::vec3 local(ndc.x * orthographicSize * aspect, ndc.y * orthographicSize, 0.0f);
    return Object().Position() + Object().Rotation() * local;
}

glm::vec2 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec2 size = ScreenSize();
    const glm::vec4 clip = ProjectionMatrix(size) * ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / (clip.w != 0.0f ? clip.w : 1.0f);
    return (ndc + 1.0f) * 0.5f * size;
}

Camera* Camera::Main(const Scene& scene) {
    for (const SceneObject* root : scene.Roots()) {
        if (!root->ActiveInHierarchy()) continue;
        if (auto* camera = root->GetComponentInChildren<Camera>()) {
            if (camera->IsActiveAndEnabled()) return camera;
        }
    }
    return nullptr;
}

}  // namespace quillmere::platform
