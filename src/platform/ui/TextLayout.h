#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/FontWeight.h"
#include "platform/ui/FontMetrics.h"

namespace quillmere::platform {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// Text placed in a rectangle: lines broken at spaces to the width, explicit
// line breaks kept, each line aligned, the block aligned, optionally shrunk
// until it fits. A pure function of the text, the metrics and the size; all
// lengths in the rectangle's units (canvas units on a canvas).
struct TextLayout {
    struct Style {
        float fontSize = 48.0f;
        FontWeight weight = FontWeight::Regular;
        HorizontalAlignment horizontal = HorizontalAlignment::Center;
        VerticalAlignment vertical = VerticalAlignment::Middle;
        float lineSpacing = 1.0f;  // baseline distance as a multiple of the line height
        bool wrap = true;  // false: only explicit line breaks start a line
        bool shrinkToFit = false;  // step the size down until the text fits the rectangle
        float minFontSize = 16.0f;  // shrinking stops here (and then the text may overflow)
        bool richText = true;  // false: "<sprite=5>" is shown as those characters
        // With `wrap` off: a line wider than the rectangle (at the size
        // finally used) is cut at a character and ends in "…".
        bool ellipsis = false;
    };

    // A piece of a line: text drawn in one go, or an inline sprite.
    struct Piece {
        std::string text;
        int sprite = -1;
        float x = 0.0f;  // left edge, from the rectangle's left
        float width = 0.0f;
    };
    struct Line {
        std::vector<Piece> pieces;
        float x = 0.0f;  // left edge of the line
        float centerY = 0.0f;  // from the rectangle's bottom
        float width = 0.0f;
    };

    float fontSize = 0.0f;  // the size used (smaller than asked when shrunk)
    float lineHeight = 0.0f;
    glm::vec2 size{0.0f};  // of the whole block
    bool fits = true;  // within the rectangle
    std::vector<Line> lines;

    // An inline sprite is a square this many ems wide.
    static constexpr float SPRITE_EMS = 1.1f;
    // Shrinking steps the size down by this much each time.
    static constexpr float SHRINK_STEP = 2.0f;

    // Breaks `text` (with "<sprite=N>" tags) into lines no wider than
    // `width` at `fontSize` (width <= 0: no limit). Breaks fall only at
    // spaces, which vanish at the break; a single word wider than the line
    // keeps a line of its own. Lines carry widths; x and y are left at 0.
    // Without `richText` the tags are plain characters.
    static std::vector<Line> BreakLines(const std::string& text, const FontMetrics& metrics, FontWeight weight,
                                        float fontSize, float width, bool richText = true);
    // Breaks, aligns and (if asked) shrinks the text inside a rectangle of `area` size.
    static TextLayout Lay(const std::string& text, const Style& style, const FontMetrics& metrics, glm::vec2 area);
};

}  // namespace quillmere::platform
