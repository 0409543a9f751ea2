#pragma once

#include <glm/vec2.hpp>

namespace quillmere::platform {

// An axis-aligned rectangle: `min` is the bottom-left corner.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    // Left and bottom edges inside, right and top edges outside.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x < min.x + size.x && point.y < min.y + size.y;
    }
};

}  // namespace quillmere::platform
