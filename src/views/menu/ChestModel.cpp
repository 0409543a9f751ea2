/*
 * Builds a small chest out of coloured boxes and cylinders and puts it into a scene as an object
 * with a mesh renderer. The mesh is made on the first request and then shared by the chests
 * created here, so further ones add only an object and a material setting.
 */
#include "views/menu/ChestModel.h"

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "resources/MeshBuilder.h"

namespace quillmere {

namespace {

// The turn is applied before the move, so a part spins about its own centre and is then carried to
// its place.
glm::mat4 At(glm::vec3 position, float turnAboutZ = 0.0f) {
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), position);
    return turnAboutZ != 0.0f ? glm::rotate(moved, turnAboutZ, glm::vec3(0.0f, 0.0f, 1.0f)) : moved;
}

std::shared_ptr<const platform::Mesh> Mesh() {
    static const std::shared_ptr<const platform::Mesh> mesh = [] {
        const glm::vec4 wood(0.66f, 0.38f, 0.18f, 1.0f);
        const glm::vec4 lidWood(0.74f, 0.44f, 0.2f, 1.0f);
        const glm::vec4 seam(0.42f, 0.22f, 0.1f, 1.0f);
        const glm::vec4 gold(1.0f, 0.8f, 0.24f, 1.0f);
        const glm::vec4 keyhole(0.3f, 0.18f, 0.08f, 1.0f);
        constexpr float HALF_PI = 1.5707964f;
        MeshBuilder b;
        // The body reaches from -0.48 up to 0.08, the height of the lid's axis, so the lower half
        // of the drum is hidden inside it.
        b.Box({1.0f, 0.56f, 0.6f}, wood, At({0.0f, -0.2f, 0.0f}));
        // The lid: a half-buried drum along x, so its top shows as a dome.
        b.Cylinder(0.3f, 1.0f, 20, lidWood, At({0.0f, 0.08f, 0.0f}, HALF_PI));
        // Slightly larger than the wood in width and depth, so its faces stand 0.01 proud and do
        // not flicker against the body's. The gold bands are oversized for the same reason.
        b.Box({1.02f, 0.06f, 0.62f}, seam, At({0.0f, 0.08f, 0.0f}));
        for (const float x : {-0.34f, 0.34f}) {
            b.Box({0.1f, 0.58f, 0.62f}, gold, At({x, -0.2f, 0.0f}));
            b.Cylinder(0.315f, 0.1f, 20, gold, At({x, 0.08f, 0.0f}, HALF_PI));
        }
        b.Box({0.2f, 0.24f, 0.06f}, gold, At({0.0f, 0.02f, -0.32f}));
        // Its front lies at -0.365, just ahead of the lock plate's at -0.35; level with the plate
        // it would not show cleanly.
        b.Box({0.05f, 0.09f, 0.02f}, keyhole, At({0.0f, -0.01f, -0.355f}));
        return std::shared_ptr<const platform::Mesh>(b.Build("chest", false));
    }();
    return mesh;
}

}  // namespace

platform::SceneObject& ChestModel::Create(platform::Scene& scene, platform::SceneObject* parent) {
    platform::SceneObject& object = scene.CreateObject("ChestModel", parent);
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.mesh = Mesh();
    renderer.material.glossiness = 0.45f;
    return object;
}

}  // namespace quillmere
