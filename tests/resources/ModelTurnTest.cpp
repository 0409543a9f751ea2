/*
 * Renders eight copies of a resource in one frame, each turned 45 degrees further, and compares
 * the pixels that opposite views cover. Without perspective, a shape's outlines from front and
 * back mirror each other, so a clear drop in area half a turn later points to faces that are
 * missing or wound the wrong way. CoveredAreas builds a fresh scene per resource, switches off the
 * flat pictures, fits the copies to their cells, runs one frame and counts pixels in its capture.
 * A resource without a mesh gives an empty list and is passed over.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/loop/FrameLoop.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SdlBackend.h"
#include "resources/GameResources.h"
#include "resources/meta/MetaResources.h"

namespace quillmere {
namespace {

using platform::SceneObject;

// Has to stay even, because the test pairs copy k with copy k + TURNS / 2; the degrees in its
// messages are written for eight copies.
constexpr int TURNS = 8;  // an eighth of a turn apart
constexpr int CELL = 72;  // pixels per copy
const glm::vec4 BACKGROUND{1.0f, 0.0f, 1.0f, 1.0f};

// Every model drawn as the game draws it (Mesa's software renderer through
// SDL's offscreen driver), eight copies side by side, each turned an eighth
// of a turn further about the vertical; the pixels each copy covers.
class ModelTurnTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the backend is created, since SDL picks its video driver when video starts
        // up.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        platform::SdlBackend::Options options;
        options.width = CELL * TURNS;
        options.height = CELL;
        options.hidden = true;
        options.aspect = 0.0f;
        options.fixedFrameTime = 1.0f / 60.0f;
        backend = platform::SdlBackend::Create(options);
        // A skip in SetUp also keeps the test body from running, so the null loop is never used
        // there.
        if (!backend) GTEST_SKIP() << "no offscreen GL ES 3.0 here";
        loop = std::make_unique<platform::FrameLoop>(*backend);
        GameResources::RegisterAll(resources);
    }

    // Only the models: counts, labels, sprites and particles are pictures that face the camera.
    static bool KeepModelsOnly(SceneObject& object) {
        bool any = false;
        for (const auto& component : object.Components()) {
            if (auto* mesh = dynamic_cast<platform::MeshRenderer*>(component.get())) {
                // A mesh on an inactive object does not count, in step with Bounds, which passes
                // over inactive objects and would leave low and high at their starting values.
                any = any || (mesh->mesh && !mesh->mesh->indices.empty() && object.ActiveInHierarchy());
            } else if (dynamic_cast<platform::SpriteRenderer*>(component.get()) != nullptr ||
                       dynamic_cast<platform::TextRenderer*>(component.get()) != nullptr ||
                       dynamic_cast<platform::ParticleSystem*>(component.get()) != nullptr) {
                component->SetEnabled(false);
            }
        }
        // The recursive call stands before "|| any" so that it runs for each child; the other way
        // round, the first model found would leave the sprites of later children enabled.
        for (SceneObject* child : object.Children()) any = KeepModelsOnly(*child) || any;
        return any;
    }

    static void Bounds(const SceneObject& object, glm::vec3& low, glm::vec3& high) {
        if (!object.ActiveInHierarchy()) return;
        if (const auto* mesh = object.GetComponent<platform::MeshRenderer>(); mesh != nullptr && mesh->mesh) {
            const glm::mat4 at = object.LocalToWorld();
            for (const glm::vec3& p : mesh->mesh->positions) {
                const glm::vec3 q(at * glm::vec4(p, 1.0f));
                low = glm::min(low, q);
                high = glm::max(high, q);
            }
        }
        for (const SceneObject* child : object.Children()) Bounds(*child, low, high);
    }

    // The pixels of each copy that are not the background; empty when the
    // resource has no model.
    std::vector<int> CoveredAreas(const std::string& name) {
        platform::Scene& scene = loop->GetScene();
        // The previous resource's copies would otherwise be drawn and counted too. The camera goes
        // with them, so it is made anew below.
        scene.Clear();
        SceneObject& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.localPosition = {0.0f, 0.0f, -50.0f};
        platform::Camera& camera = cameraObject.AddComponent<platform::Camera>();
        camera.orthographicSize = 0.5f;  // a copy is one unit square
        camera.backgroundColor = BACKGROUND;
        for (int k = 0; k < TURNS; ++k) {
            SceneObject& holder = scene.CreateObject("Holder");
            SceneObject* item = resources.Instantiate(name, scene, &holder);
            if (item == nullptr) return {};
            if (!KeepModelsOnly(*item)) return {};
            glm::vec3 low(1e9f);
            glm::vec3 high(-1e9f);
            // Measured while the holder still has its starting transform, so that the centre can
            // be taken straight off the item's position.
            Bounds(*item, low, high);
            const glm::vec3 centre = (low + high) * 0.5f;
            // Half the box's diagonal is the farthest a corner lies from the centre, so no turn
            // carries the model out of its cell once this is scaled to 0.46. A box of 3 by 4 by 0
            // has a diagonal of 5, a radius of 2.5 and a scale of 0.184. The floor avoids a
            // division by zero for a mesh without extent.
            const float radius = std::max(glm::length(high - low) * 0.5f, 1e-3f);
            item->localPosition -= centre;
            holder.localScale = glm::vec3(0.46f / radius);
            // Copy 0 lands at x = -3.5 and copy 7 at 3.5, the middles of eight cells one unit
            // wide.
            holder.localPosition = {static_cast<float>(k) - (TURNS - 1) * 0.5f, 0.0f, 0.0f};
            holder.localRotation =
                glm::angleAxis(6.2831853f * static_cast<float>(k) / TURNS, glm::vec3(0.0f, 1.0f, 0.0f));
        }
        // QUILLMERE_TURN_PICTURES=DIR keeps each strip there, to look at.
        std::string path;
        if (const char* dir = std::getenv("QUILLMERE_TURN_PICTURES"); dir != nullptr && *dir != '\0') {
            std::string file = name;
            std::replace(file.begin(), file.end(), '/', '_');
            path = std::string(dir) + "/" + file + ".png";
        }
        // The request has to come before the frame it captures.
        backend->RequestCapture(path);
        loop->RunFrame();
        const platform::Image& image = backend->LastCapture();
        std::vector<int> areas(TURNS, 0);
        const glm::ivec4 background(glm::vec4(BACKGROUND) * 255.0f);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                        static_cast<std::size_t>(x)) *
                                       4;
                const glm::ivec3 pixel(image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]);
                const glm::ivec3 off = glm::abs(pixel - glm::ivec3(background));
                // The channel differences are summed: (250, 4, 251) is 5 + 4 + 4 = 13 off and
                // counts as covered, while a sum of 12 still passes as background. The min keeps
                // the index in range should the picture be wider than eight cells.
                if (off.x + off.y + off.z > 12) ++areas[static_cast<std::size_t>(std::min(x / CELL, TURNS - 1))];
            }
        }
        return areas;
    }

    platform::Resources resources;
    // Declared before the loop that refers to it: members are destroyed in reverse order, so the
    // loop goes first.
    std::unique_ptr<platform::SdlBackend> backend;
    std::unique_ptr<platform::FrameLoop> loop;
};

TEST_F(ModelTurnTest, EveryModelIsWholeFromEverySide) {
    std::vector<std::string> names = GameResources::AllNames();
    const std::vector<std::string>& meta = MetaResources::Names();
    names.insert(names.end(), meta.begin(), meta.end());
    int models = 0;
    for (const std::string& name : names) {
        const std::vector<int> areas = CoveredAreas(name);
        if (areas.empty()) continue;
        ++models;
        for (int k = 0; k < TURNS; ++k) {
            // Wraps round, so k = 6 is held against copy 2. As k runs through all the copies, each
            // pair is compared both ways and neither view may fall below 80% of the other: 1000
            // against 790 fails, since 7900 is less than 8000.
            const int turned = areas[static_cast<std::size_t>((k + TURNS / 2) % TURNS)];
            const int area = areas[static_cast<std::size_t>(k)];
            EXPECT_GT(area, 0) << name << " at " << k * 45 << "°";
            EXPECT_GE(turned * 10, area * 8)
                << name << ": " << area << " pixels at " << k * 45 << "°, " << turned << " half a turn later";
        }
    }
    // The gems, the specials, the eggs and dragons, the chests and the flowers at least.
    EXPECT_GT(models, 60);
    loop->GetScene().Clear();
}

}  // namespace
}  // namespace quillmere
