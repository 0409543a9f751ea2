#pragma once

#include <string_view>

#include "platform/render/FontWeight.h"

namespace quillmere::platform {

// How wide text is and how tall its lines are, in ems (multiples of the font
// size), so a layout scales with the size. The renderer measures with the
// real font; tests can give fixed metrics.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // The advance width of a piece of text on one line.
    virtual float Width(std::string_view text, FontWeight weight) const = 0;
    // The height of one line of text (ascent plus descent).
    virtual float LineHeight(FontWeight weight) const = 0;
};

}  // namespace quillmere::platform
