#pragma once

#include <glm/vec3.hpp>

namespace quillmere {

namespace platform {
class SceneObject;
}  // namespace platform

// The box around a model's meshes in the model's own space (its root's
// placement left out), so the model can be centred on and fitted to a place
// on the screen. Empty for a model without meshes.
struct ModelBounds {
    glm::vec3 low{0.0f};
    glm::vec3 high{0.0f};
    bool empty = true;

    glm::vec3 Centre() const { return (low + high) * 0.5f; }
    glm::vec3 Size() const { return high - low; }

    static ModelBounds Of(const platform::SceneObject& model);
};

}  // namespace quillmere
