#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace quillmere::platform {

// A triangle mesh made in code, with optional blend shapes (named offsets of
// every vertex, mixed in by weight 0 … 1).
struct Mesh {
    struct BlendShape {
        std::string name;
        std::vector<glm::vec3> deltaPositions;
        std::vector<glm::vec3> deltaNormals;  // may be empty
    };

    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;  // per vertex, multiplied with the material; may be empty
    std::vector<std::uint32_t> indices;
    std::vector<BlendShape> blendShapes;

    int BlendShapeIndex(const std::string& shape) const {
        for (std::size_t i = 0; i < blendShapes.size(); ++i) {
            if (blendShapes[i].name == shape) return static_cast<int>(i);
        }
        return -1;
    }
    // Flat normals: each triangle gets its own vertices (facetted, gem-like).
    void Facet();
    // Smooth normals from the triangles around each shared vertex.
    void ComputeNormals();
};

}  // namespace quillmere::platform
