#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Image.h"
#include "platform/render/Mesh.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"

// What the resource factories share: placements, made-once meshes and
// pictures, and the objects that carry them.
namespace quillmere::kit {

constexpr float PI = 3.14159265f;
const glm::vec4 WHITE(1.0f);

struct Entry {
    std::string name;
    platform::Resources::Factory factory;
};

glm::mat4 At(glm::vec3 position, float angleZ = 0.0f, glm::vec3 scale = glm::vec3(1.0f));

// Meshes and pictures are made on first use and shared by every copy.
template <class T>
std::function<std::shared_ptr<const T>()> Once(std::function<std::shared_ptr<const T>()> make) {
    auto cache = std::make_shared<std::shared_ptr<const T>>();
    return [cache, make = std::move(make)] {
        if (!*cache) *cache = make();
        return *cache;
    };
}

platform::SceneObject& Model(platform::Scene& scene, platform::SceneObject* parent, const std::string& name,
                             std::shared_ptr<const platform::Mesh> mesh, glm::vec4 color = WHITE, float gloss = 0.6f);
platform::SceneObject& Sprite(platform::Scene& scene, platform::SceneObject* parent, const std::string& name,
                              std::shared_ptr<const platform::Image> image, glm::vec2 size, glm::vec4 color = WHITE,
                              int sortingOrder = 0);

// A square picture `size` pixels wide, each pixel shaded from its centre at
// (u, v) in [−1, 1]², u to the right and v downwards (rows run top to bottom).
std::shared_ptr<const platform::Image> Picture(const char* name, int size,
                                               const std::function<glm::vec4(float u, float v)>& shade);
// The same for a picture `width` × `height` pixels; u and v span [−1, 1] on each side.
std::shared_ptr<const platform::Image> Picture(const char* name, int width, int height,
                                               const std::function<glm::vec4(float u, float v)>& shade);

// Signed distance to a rounded square of half size 1 − r, corner radius r.
float RoundedSquare(float u, float v, float r);
// Coverage of a shape edge at a signed distance (negative inside), soft over `softness`.
float Edge(float distance, float softness);
bool InsidePolygon(const std::vector<glm::vec2>& polygon, glm::vec2 p);
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b);
// Signed distance to a closed polygon of either winding: negative inside.
float PolygonDistance(const std::vector<glm::vec2>& polygon, glm::vec2 p);

}  // namespace quillmere::kit
