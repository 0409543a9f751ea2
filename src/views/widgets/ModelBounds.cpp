/*
 * Measures a model by walking its object tree and growing one low and high corner over the mesh
 * vertices, each brought into the root's space.
 */
#include "views/widgets/ModelBounds.h"

#include <functional>
#include <limits>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace quillmere {

ModelBounds ModelBounds::Of(const platform::SceneObject& model) {
    const glm::mat4 toModel = glm::inverse(model.LocalToWorld());
    glm::vec3 low(std::numeric_limits<float>::max());
    // lowest(), not min(), which is the smallest positive float and would spoil a model lying
    // wholly below zero.
    glm::vec3 high(std::numeric_limits<float>::lowest());
    std::function<void(const platform::SceneObject&)> visit = [&](const platform::SceneObject& object) {
        if (const auto* renderer = object.GetComponent<platform::MeshRenderer>();
            renderer != nullptr && renderer->mesh) {
            const glm::mat4 toRoot = toModel * object.LocalToWorld();
            for (const glm::vec3& p : renderer->mesh->positions) {
                const glm::vec3 at(toRoot * glm::vec4(p, 1.0f));
                low = glm::min(low, at);
                high = glm::max(high, at);
            }
        }
        for (const platform::SceneObject* child : object.Children()) visit(*child);
    };
    visit(model);
    // The first vertex sets low and high to the same point, so they are still crossed only when no
    // vertex was visited.
    if (low.x > high.x) return {};
    return {low, high, false};
}

}  // namespace quillmere
