#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Mesh.h"

namespace quillmere {

// Builds the game's models from a few solids. Models face the camera, which
// looks along +Z: a model's front is at negative z.
class MeshBuilder final {
public:
    // A gem cut from a 2D outline (counter-clockwise, about 1 unit across):
    // flat back, straight sides, a faceted crown rising to a table in front.
    MeshBuilder& Gem(const std::vector<glm::vec2>& outline, float depth, float crown, const glm::vec4& color,
                     const glm::mat4& at = glm::mat4(1.0f));
    // A straight extrusion with a small bevel on the front edge.
    MeshBuilder& Slab(const std::vector<glm::vec2>& outline, float depth, const glm::vec4& color,
                      const glm::mat4& at = glm::mat4(1.0f));
    // A surface of revolution around local Y from (radius, height) points, bottom to top.
    MeshBuilder& Lathe(const std::vector<glm::vec2>& profile, int segments, const glm::vec4& color,
                       const glm::mat4& at = glm::mat4(1.0f));
    MeshBuilder& Sphere(float radius, int segments, const glm::vec4& color, const glm::mat4& at = glm::mat4(1.0f));
    MeshBuilder& Cylinder(float radius, float height, int segments, const glm::vec4& color,
                          const glm::mat4& at = glm::mat4(1.0f));
    MeshBuilder& Torus(float radius, float tube, int segments, int sides, const glm::vec4& color,
                       const glm::mat4& at = glm::mat4(1.0f), float arc = 1.0f);
    MeshBuilder& Box(const glm::vec3& size, const glm::vec4& color, const glm::mat4& at = glm::mat4(1.0f));
    // Any surface: triangles of `positions` by three indices each, wound by
    // the right-hand rule (the cross of a triangle's edges points out).
    MeshBuilder& Triangles(const std::vector<glm::vec3>& positions, const std::vector<std::uint32_t>& indices,
                           const glm::vec4& color, const glm::mat4& at = glm::mat4(1.0f));

    // Facetted (flat normals) or smooth.
    std::shared_ptr<platform::Mesh> Build(const char* name, bool facetted = true);

    // From here on every solid gets a thin rim: a flat band `width` units wide
    // around its outline as seen from the front, in its colour times `shade`
    // (0 width: none), two-sided so a model turned round keeps it. Drawn with
    // the solid, it costs only its own few pixels.
    MeshBuilder& Rim(float width, float shade);
    // A facetted Build colours each face of the solids (not the rims) with
    // `paint(centre of the face, its colour)`: patterns of whole facets.
    MeshBuilder& Paint(std::function<glm::vec4(const glm::vec3& centre, const glm::vec4& color)> paint);

    // Outlines.
    static std::vector<glm::vec2> Polygon(int corners, float radius, float rotation = 0.0f);
    static std::vector<glm::vec2> Star(int points, float outer, float inner, float rotation = 0.0f);
    static std::vector<glm::vec2> Ellipse(float rx, float ry, int segments);
    static std::vector<glm::vec2> Heart(float size, int segments);
    static std::vector<glm::vec2> Drop(float size, int segments);
    static std::vector<glm::vec2> Egg(float size, int segments);
    static std::vector<glm::vec2> RoundedRect(float w, float h, float r, int cornerSegments);

private:
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    std::uint32_t Vertex(const glm::mat4& at, const glm::vec3& p, const glm::vec4& color);
    // The rim around an outline (either winding) in the plane z, and a band
    // between two counter-clockwise loops of equal length.
    void Flange(std::vector<glm::vec2> outline, float z, const glm::mat4& at, const glm::vec4& color);
    void Band(const std::vector<glm::vec2>& inner, const std::vector<glm::vec2>& outer, float z, const glm::mat4& at,
              const glm::vec4& color);

    platform::Mesh mesh_;
    platform::Mesh rim_;  // added by Build after the solids' normals
    float rimWidth_ = 0.0f;
    float rimShade_ = 1.0f;
    std::function<glm::vec4(const glm::vec3&, const glm::vec4&)> paint_;
};

}  // namespace quillmere
