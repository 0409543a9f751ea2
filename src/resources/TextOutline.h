#pragma once

#include <glm/vec4.hpp>

#include "platform/render/TextRenderer.h"

namespace quillmere {

// A dark outline round a world text, so a count reads over any model or
// effect: the renderer draws the text and its outline as one picture, which
// follows the text, its size and its opacity, so whoever sets the text needs
// to know nothing of it.
struct TextOutline final {
    // `width` world units out, in `color`.
    static void Add(platform::TextRenderer& text, glm::vec4 color, float width);
};

}  // namespace quillmere
