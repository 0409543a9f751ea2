#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "resources/MeshBuilder.h"

namespace quillmere {
namespace {

using platform::Mesh;

// The camera looks along +z with x right and y up: a face it draws is wound
// counter-clockwise in x and y, so its normal's z (by this cross) is positive.
float FacingZ(const Mesh& mesh, std::size_t t) {
    const glm::vec3& a = mesh.positions[mesh.indices[t]];
    const glm::vec3 n = glm::cross(mesh.positions[mesh.indices[t + 1]] - a, mesh.positions[mesh.indices[t + 2]] - a);
    const float length = glm::length(n);
    return length > 0.0f ? n.z / length : 0.0f;
}

std::size_t Triangles(const Mesh& mesh) { return mesh.indices.size() / 3; }

const std::vector<glm::vec2> SQUARE = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
const glm::vec4 GREEN(0.2f, 0.8f, 0.4f, 0.9f);

TEST(MeshBuilderTest, RimIsATwoSidedBandAroundTheOutlineInADarkerShade) {
    const auto plain = MeshBuilder().Gem(SQUARE, 0.3f, 0.2f, GREEN).Build("plain", false);
    std::vector<glm::vec2> clockwise(SQUARE.rbegin(), SQUARE.rend());
    for (const auto& outline : {SQUARE, clockwise}) {
        SCOPED_TRACE(outline == SQUARE ? "counter-clockwise" : "clockwise");
        const auto rimmed = MeshBuilder().Rim(0.03f, 0.6f).Gem(outline, 0.3f, 0.2f, GREEN).Build("rimmed", false);
        // Two triangles per outline corner on each side, after the solid's own: the front's, then the back's.
        ASSERT_EQ(Triangles(*rimmed), Triangles(*plain) + 4 * SQUARE.size());
        const std::size_t backFrom = plain->indices.size() + 6 * SQUARE.size();
        float reach = 0.0f;
        for (std::size_t t = plain->indices.size(); t < rimmed->indices.size(); t += 3) {
            const bool front = t < backFrom;
            EXPECT_GT(FacingZ(*rimmed, t) * (front ? 1.0f : -1.0f), 0.99f) << t;
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_EQ(rimmed->normals[rimmed->indices[t + k]], glm::vec3(0.0f, 0.0f, front ? -1.0f : 1.0f)) << t;
            }
            for (std::size_t k = 0; k < 3; ++k) {
                const std::uint32_t v = rimmed->indices[t + k];
                const glm::vec3 p = rimmed->positions[v];
                EXPECT_FLOAT_EQ(p.z, -0.03f);  // the girdle, where the outline is widest
                EXPECT_GE(std::max(std::fabs(p.x), std::fabs(p.y)), 0.5f - 1e-6f);  // outside the solid
                reach = std::max(reach, std::max(std::fabs(p.x), std::fabs(p.y)));
                EXPECT_NEAR(rimmed->colors[v].g, 0.48f, 1e-6f);
                EXPECT_NEAR(rimmed->colors[v].r, 0.12f, 1e-6f);
                EXPECT_FLOAT_EQ(rimmed->colors[v].a, 0.9f);  // the same translucency
            }
        }
        EXPECT_NEAR(reach, 0.53f, 1e-5f);  // the corners move out square, by the width on each side
    }
}

TEST(MeshBuilderTest, NoRimWithoutWidthOrOnSmallDetails) {
    const auto plain = MeshBuilder().Gem(SQUARE, 0.3f, 0.2f, GREEN).Build("plain");
    EXPECT_EQ(Triangles(*MeshBuilder().Rim(0.0f, 0.6f).Gem(SQUARE, 0.3f, 0.2f, GREEN).Build("none")),
              Triangles(*plain));
    // A keyhole-sized part (0.16 across) gets none, nor a thin one; one 0.4 across does.
    const auto small = MeshBuilder().Rim(0.03f, 0.6f).Sphere(0.08f, 10, GREEN).Build("small");
    const auto smallPlain = MeshBuilder().Sphere(0.08f, 10, GREEN).Build("small");
    EXPECT_EQ(Triangles(*small), Triangles(*smallPlain));
    const auto strap = MeshBuilder().Rim(0.03f, 0.6f).Box({0.78f, 0.1f, 0.28f}, GREEN).Build("strap");
    EXPECT_EQ(Triangles(*strap), 12u);
    const auto ball = MeshBuilder().Rim(0.03f, 0.6f).Sphere(0.2f, 10, GREEN).Build("ball");
    const auto ballPlain = MeshBuilder().Sphere(0.2f, 10, GREEN).Build("ball");
    EXPECT_GT(Triangles(*ball), Triangles(*ballPlain));
    // Rings get a rim outside (its 32 corners thinned to 16) and one round the hole (all 32).
    const auto ring = MeshBuilder().Rim(0.03f, 0.6f).Torus(0.33f, 0.09f, 32, 10, GREEN).Build("ring");
    const auto ringPlain = MeshBuilder().Torus(0.33f, 0.09f, 32, 10, GREEN).Build("ring");
    EXPECT_EQ(Triangles(*ring), Triangles(*ringPlain) + 2 * (2 * 16 + 2 * 32));  // both sides
}

TEST(MeshBuilderTest, SpheresHaveNoEmptyTrianglesAtThePoles) {
    const auto sphere = MeshBuilder().Sphere(0.5f, 12, GREEN).Build("sphere");
    // 6 bands of 12 quads, the two at the poles a single triangle each.
    EXPECT_EQ(Triangles(*sphere), 12u * (6u * 2u - 2u));
    for (std::size_t t = 0; t < sphere->indices.size(); t += 3) {
        const glm::vec3& a = sphere->positions[sphere->indices[t]];
        const float area = glm::length(
            glm::cross(sphere->positions[sphere->indices[t + 1]] - a, sphere->positions[sphere->indices[t + 2]] - a));
        EXPECT_GT(area, 1e-4f) << t;
    }
}

TEST(MeshBuilderTest, EverySolidIsDrawnFromOutsideAndLitOnItsOutside) {
    // The centre each face looks away from (a ring's is on its tube).
    const struct {
        const char* solid;
        std::shared_ptr<Mesh> mesh;
        float tubeRing;  // 0: the origin
    } solids[] = {
        {"gem", MeshBuilder().Gem(MeshBuilder::Polygon(6, 0.5f), 0.3f, 0.2f, GREEN).Build("gem"), 0.0f},
        {"sphere", MeshBuilder().Sphere(0.5f, 12, GREEN).Build("sphere"), 0.0f},
        {"smooth sphere", MeshBuilder().Sphere(0.5f, 12, GREEN).Build("sphere", false), 0.0f},
        {"cylinder", MeshBuilder().Cylinder(0.3f, 0.6f, 12, GREEN).Build("cylinder"), 0.0f},
        {"box", MeshBuilder().Box({0.5f, 0.4f, 0.3f}, GREEN).Build("box"), 0.0f},
        {"ring", MeshBuilder().Torus(0.33f, 0.09f, 16, 8, GREEN).Build("ring"), 0.33f},
    };
    for (const auto& solid : solids) {
        SCOPED_TRACE(solid.solid);
        const Mesh& mesh = *solid.mesh;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const glm::vec3 a = mesh.positions[mesh.indices[t]];
            const glm::vec3 centroid =
                (a + mesh.positions[mesh.indices[t + 1]] + mesh.positions[mesh.indices[t + 2]]) / 3.0f;
            glm::vec3 centre(0.0f);
            if (solid.tubeRing > 0.0f) centre = glm::vec3(glm::normalize(glm::vec2(centroid)) * solid.tubeRing, 0.0f);
            const glm::vec3 out = centroid - centre;
            // Seen from outside, a face is wound counter-clockwise on screen
            // for a camera looking along +z: its edge cross points in.
            const glm::vec3 cross =
                glm::cross(mesh.positions[mesh.indices[t + 1]] - a, mesh.positions[mesh.indices[t + 2]] - a);
            EXPECT_LT(glm::dot(cross, out), 0.0f) << t;
            for (std::size_t k = 0; k < 3; ++k) EXPECT_GT(glm::dot(mesh.normals[mesh.indices[t + k]], out), 0.0f) << t;
        }
    }
}

}  // namespace
}  // namespace quillmere
