#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "platform/render/SliceBorder.h"
#include "platform/ui/Rect.h"

namespace quillmere::platform {

// The nine pieces a sliced picture is drawn as.
class NineSlice final {
public:
    struct Quad {
        Rect rect;  // where it is drawn (the units of the rect given)
        glm::vec2 uvMin{};  // the picture's part, 0..1; v = 0 is the top row
        glm::vec2 uvMax{};
    };

    // `rect` split by `border` (corner sizes in the rect's units) into nine
    // quads, bottom row first, left to right in each row. Corners that do not
    // fit shrink together by one factor, so they stay round instead of
    // squashing. `imageSize` (pixels) and `imageBorder` (pixels) give the
    // texture coordinates of each piece. Pieces can be empty (no border).
    static std::array<Quad, 9> Quads(Rect rect, SliceBorder border, glm::vec2 imageSize, SliceBorder imageBorder);
};

}  // namespace quillmere::platform
