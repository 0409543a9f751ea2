/*
 * Builds what resource factories are made from: placement matrices, scene objects carrying a mesh
 * or an image, pictures shaded pixel by pixel, and 2D distances to shade them with. A distance,
 * negative inside a shape, becomes coverage through Edge, which a shade function given to Picture
 * can use as alpha. Nothing here keeps state between calls.
 */
#include "resources/ResourceKit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace quillmere::kit {

// Points are scaled first, then turned about Z, then moved, so the position is neither turned nor
// scaled: At((1, 0, 0), PI / 2, (2, 2, 2)) takes (1, 0, 0) to (1, 2, 0).
glm::mat4 At(glm::vec3 position, float angleZ, glm::vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, angleZ, glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::scale(m, scale);
}

platform::SceneObject& Model(platform::Scene& scene, platform::SceneObject* parent, const std::string& name,
                             std::shared_ptr<const platform::Mesh> mesh, glm::vec4 color, float gloss) {
    platform::SceneObject& object = scene.CreateObject(name, parent);
    platform::MeshRenderer& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.material.SetColor("_Color", color);
    renderer.material.glossiness = gloss;
    return object;
}

platform::SceneObject& Sprite(platform::Scene& scene, platform::SceneObject* parent, const std::string& name,
                              std::shared_ptr<const platform::Image> image, glm::vec2 size, glm::vec4 color,
                              int sortingOrder) {
    platform::SceneObject& object = scene.CreateObject(name, parent);
    platform::SpriteRenderer& sprite = object.AddComponent<platform::SpriteRenderer>();
    sprite.sortingOrder = sortingOrder;
    sprite.sprite = std::move(image);
    sprite.size = size;
    sprite.color = color;
    return object;
}

std::shared_ptr<const platform::Image> Picture(const char* name, int size,
                                               const std::function<glm::vec4(float, float)>& shade) {
    return Picture(name, size, size, shade);
}

std::shared_ptr<const platform::Image> Picture(const char* name, int width, int height,
                                               const std::function<glm::vec4(float, float)>& shade) {
    auto image = std::make_shared<platform::Image>();
    image->name = name;
    image->width = width;
    image->height = height;
    image->rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The half pixel samples centres, evenly about 0: at width 4, u is −0.75, −0.25, 0.25,
            // 0.75.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f;
            // Clamped so the cast to a byte stays in range; the 0.5 added there rounds, so 0.5
            // becomes 128.
            const glm::vec4 c = glm::clamp(shade(u, v), 0.0f, 1.0f);
            for (int k = 0; k < 4; ++k) {
                image->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x)) *
                                4 +
                            static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(c[k] * 255.0f + 0.5f);
            }
        }
    }
    return image;
}

// The straight sides lie at ±1 and only the corners fall short of it. With r = 0.25, the centre
// gives −1, (1, 0) gives 0 and (1, 1) about 0.1.
float RoundedSquare(float u, float v, float r) {
    const float qx = std::fabs(u) - (1.0f - r);
    const float qy = std::fabs(v) - (1.0f - r);
    const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Half covered on the edge itself, full at softness / 2 inside and none at softness / 2 outside;
// `softness` must be above zero.
float Edge(float distance, float softness) { return std::clamp(0.5f - distance / softness, 0.0f, 1.0f); }

// Counts the edges crossed by a ray from p towards +x: an odd count is inside. An empty polygon
// gives false.
bool InsidePolygon(const std::vector<glm::vec2>& polygon, glm::vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const glm::vec2 a = polygon[i];
        const glm::vec2 b = polygon[j];
        // The first test passes only edges that span p.y, so a level edge never reaches the
        // division by b.y - a.y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 e = b - a;
    // The floor on the divisor lets a segment of zero length give the distance to `a`.
    const float t = std::clamp(glm::dot(p - a, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
    return glm::length(p - (a + e * t));
}

float PolygonDistance(const std::vector<glm::vec2>& polygon, glm::vec2 p) {
    // An empty polygon returns this large distance, as outside.
    float d = 1e9f;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        d = std::min(d, SegmentDistance(p, polygon[i], polygon[(i + 1) % polygon.size()]));
    return InsidePolygon(polygon, p) ? -d : d;
}

}  // namespace quillmere::kit
