/*
 * Outlines a text through its renderer's own outline colour and width.
 */
#include "resources/TextOutline.h"

namespace quillmere {

void TextOutline::Add(platform::TextRenderer& text, glm::vec4 color, float width) {
    text.outlineColor = color;
    text.outlineWidth = width;
}

}  // namespace quillmere
