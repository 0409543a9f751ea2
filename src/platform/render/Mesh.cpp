/*
 * Rebuilds a mesh's normals from the cross product of each triangle's edges, so the winding order
 * decides which way they point. Facet splits shared vertices and replaces all vertex arrays, while
 * ComputeNormals keeps the vertices and blends the normals around them.
 */
#include "platform/render/Mesh.h"

#include <glm/geometric.hpp>

namespace quillmere::platform {

void Mesh::Facet() {
    std::vector<glm::vec3> p;
    std::vector<glm::vec3> n;
    std::vector<glm::vec4> c;
    std::vector<std::uint32_t> idx;
    // The copies keep the shape names; their offsets are refilled in the new vertex order.
    std::vector<BlendShape> shapes = blendShapes;
    for (BlendShape& shape : shapes) {
        shape.deltaPositions.clear();
        shape.deltaNormals.clear();
    }
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3 a = positions[indices[t]];
        const glm::vec3 b = positions[indices[t + 1]];
        const glm::vec3 d = positions[indices[t + 2]];
        glm::vec3 normal = glm::cross(b - a, d - a);
        const float length = glm::length(normal);
        // A triangle without area has no direction of its own and gets -Z.
        normal = length > 0.0f ? normal / length : glm::vec3(0.0f, 0.0f, -1.0f);
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t source = indices[t + static_cast<std::size_t>(k)];
            idx.push_back(static_cast<std::uint32_t>(p.size()));
            p.push_back(positions[source]);
            n.push_back(normal);
            if (!colors.empty()) c.push_back(colors[source]);
            for (std::size_t s = 0; s < shapes.size(); ++s) {
                shapes[s].deltaPositions.push_back(blendShapes[s].deltaPositions[source]);
            }
        }
    }
    // Replaced only now, because the loop reads the old arrays through source. Two triangles
    // sharing an edge go from 4 vertices to 6.
    positions = std::move(p);
    normals = std::move(n);
    colors = std::move(c);
    indices = std::move(idx);
    blendShapes = std::move(shapes);
}

void Mesh::ComputeNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3 a = positions[indices[t]];
        const glm::vec3 b = positions[indices[t + 1]];
        const glm::vec3 d = positions[indices[t + 2]];
        const glm::vec3 normal = glm::cross(b - a, d - a);
        // Added at full length, which is twice the triangle's area, so larger triangles weigh
        // more.
        for (int k = 0; k < 3; ++k) normals[indices[t + static_cast<std::size_t>(k)]] += normal;
    }
    for (glm::vec3& normal : normals) {
        const float length = glm::length(normal);
        // Vertices that no triangle uses end up here with length 0 too.
        normal = length > 0.0f ? normal / length : glm::vec3(0.0f, 0.0f, -1.0f);
    }
}

}  // namespace quillmere::platform
