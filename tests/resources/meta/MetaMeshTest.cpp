/*
 * Checks generated geometry and painted pictures by measuring their raw data, without drawing a
 * frame. Closed pieces go through a shared helper that compares each triangle's winding and
 * lighting normal with a point inside the piece; the ring needs its own loop, as no single point
 * lies inside it in every direction. The sheet test counts triangles by the side they face and
 * compares a blend shape with the pose it was built from. The painter test adds up alpha to get a
 * disc's area.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "resources/meta/MetaMesh.h"
#include "resources/meta/Painter.h"

namespace quillmere {
namespace {

// The renderer draws a triangle when it runs counter-clockwise on screen;
// for its camera (looking along +z, x right, y up) that is a drawing-order
// cross product pointing away from the viewer's side of the face.
void ExpectSeenFromOutside(const platform::Mesh& mesh, const glm::vec3& inside) {
    // Normals are looked up by vertex index below, so there must be one per position. A failed
    // ASSERT here leaves only this helper, and the calling test goes on.
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[t]];
        const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
        const glm::vec3 c = mesh.positions[mesh.indices[t + 2]];
        const glm::vec3 drawn = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area. With no area it has no
        // direction, the dot product would be 0, and the strict comparison below would fail.
        if (glm::length(drawn) < 1e-9f) continue;  // a pole's sliver
        const glm::vec3 out = (a + b + c) / 3.0f - inside;
        // Take a face on the -z side with corners (0,0), (1,0), (0,1) in x and y: its cross points
        // along +z while outwards is -z, so the product is negative when it is wound correctly.
        EXPECT_LT(glm::dot(drawn, out), 0.0f) << "triangle " << t / 3 << " faces inwards";
        EXPECT_GT(glm::dot(mesh.normals[mesh.indices[t]], out), 0.0f) << "triangle " << t / 3 << " is lit from inside";
    }
}

TEST(MetaMeshTest, ClosedPiecesAreDrawnAndLitFromOutside) {
    // The offset makes the placing matrix matter: it is about 0.62 long, so a sphere of radius 0.5
    // left at the origin would not even contain this point, and some of its faces would fail.
    const glm::vec3 at(0.3f, -0.2f, 0.5f);
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), at);
    ExpectSeenFromOutside(*MetaMesh().Sphere(0.5f, 12, glm::vec4(1.0f), place).Build("sphere"), at);
    ExpectSeenFromOutside(*MetaMesh().RoundedBox({1.5f, 0.7f, 1.0f}, 0.1f, glm::vec4(1.0f), place).Build("box"), at);
    ExpectSeenFromOutside(*MetaMesh().RoundedBox({1.5f, 0.7f, 1.0f}, 0.1f, glm::vec4(1.0f), place).Build("cut", true),
                          at);
    // A ring-shaped tube: outside is away from its own centre line.
    std::vector<glm::vec3> loop;
    // The first point is not repeated at the end; the last one lies at 345 degrees.
    for (int i = 0; i < 24; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 24.0f;
        loop.push_back({std::cos(a), std::sin(a), 0.0f});
    }
    const auto ring =
        MetaMesh().Tube(loop, std::vector<float>(loop.size(), 0.2f), 8, glm::vec4(1.0f), false, true).Build("ring");
    for (std::size_t t = 0; t + 2 < ring->indices.size(); t += 3) {
        const glm::vec3 centre = (ring->positions[ring->indices[t]] + ring->positions[ring->indices[t + 1]] +
                                  ring->positions[ring->indices[t + 2]]) /
                                 3.0f;
        // The nearest point on the unit circle the tube follows. A centroid at x = 1.2 gives an
        // outward direction of +0.2, one at x = 0.8 gives -0.2, towards the hole. The tube's
        // radius of 0.2 keeps centroids off the axis, where normalize would have no direction to
        // work with.
        const glm::vec3 line = glm::normalize(glm::vec3(centre.x, centre.y, 0.0f));
        const glm::vec3 drawn = glm::cross(ring->positions[ring->indices[t + 1]] - ring->positions[ring->indices[t]],
                                           ring->positions[ring->indices[t + 2]] - ring->positions[ring->indices[t]]);
        EXPECT_LT(glm::dot(drawn, centre - line), 0.0f) << "triangle " << t / 3;
    }
}

TEST(MetaMeshTest, ASheetShowsBothItsSidesAndAPoseBecomesBlendShapeZero) {
    auto sheet = [](float lift) {
        std::vector<glm::vec3> points;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                points.push_back({static_cast<float>(c), static_cast<float>(r), lift * static_cast<float>(r * r)});
        }
        MetaMesh mesh;
        mesh.Grid(points, {glm::vec4(1.0f)}, 3, 3, false, true);
        return mesh;
    };
    // Both sheets come from the same grid, so their vertices pair up one to one. With a lift of
    // -0.5, rows 0, 1 and 2 move by 0, -0.5 and -2 in z.
    const auto mesh = sheet(0.0f).Build("sheet", sheet(-0.5f), "Closed");
    EXPECT_EQ(mesh->indices.size() / 3, 16u);  // four quads, twice
    int towards = 0;
    int away = 0;
    for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        const glm::vec3 a = mesh->positions[mesh->indices[t]];
        const float z =
            glm::cross(mesh->positions[mesh->indices[t + 1]] - a, mesh->positions[mesh->indices[t + 2]] - a).z;
        // The counters tell where the cross product points, not which side is visible: along +z is
        // away from a viewer at -z. A triangle without area would land in the else branch and
        // upset the even split.
        if (z > 0.0f) {
            ++away;
        } else {
            ++towards;
        }
    }
    EXPECT_EQ(towards, 8);
    EXPECT_EQ(away, 8);
    ASSERT_EQ(mesh->blendShapes.size(), 1u);
    EXPECT_EQ(mesh->blendShapes[0].name, "Closed");
    ASSERT_EQ(mesh->blendShapes[0].deltaPositions.size(), mesh->positions.size());
    // The unlifted sheet's y is its row number, so the expected shift can be worked out from the
    // position alone, for the vertices of both sides.
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        const float row = mesh->positions[i].y;
        EXPECT_FLOAT_EQ(mesh->blendShapes[0].deltaPositions[i].z, -0.5f * row * row);
    }
}

TEST(PainterTest, AFilledShapeCoversItsAreaWithSoftEdges) {
    Painter painter(64);
    painter.Fill(Painter::Ellipse({0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, 96), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    const auto image = painter.Finish("disc");
    ASSERT_EQ(image->width, 64);
    float covered = 0.0f;
    int partly = 0;
    for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
        const float a = static_cast<float>(image->rgba[i + 3]) / 255.0f;
        // Edge pixels add their fraction, so the sum approximates the true area of about 804
        // pixels rather than a count of touched ones.
        covered += a;
        if (a > 0.05f && a < 0.95f) ++partly;
        if (a > 0.0f) {
            // If colour were multiplied by alpha, a pixel covered by a tenth would hold about 26
            // here instead of 255.
            EXPECT_EQ(image->rgba[i], 255);  // straight colour, not darkened at the edge
        }
    }
    EXPECT_NEAR(covered, 3.14159f * 16.0f * 16.0f, 12.0f);  // a disc 32 pixels across
    EXPECT_GT(partly, 40);
    // The outline is about 100.5 pixels long, so between 41 and 130 partly covered pixels pass; a
    // blurred disc would have more, a hard-edged one too few.
    EXPECT_LT(partly, 2 * 3.14159f * 16.0f + 30.0f);  // only along the outline
}

}  // namespace
}  // namespace quillmere
