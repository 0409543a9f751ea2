#pragma once

#include <array>
#include <iosfwd>
#include <string>

#include "platform/render/Image.h"

namespace quillmere {

// The game's icon, drawn by the game itself: one of its gems, lit as on the
// board, on a transparent background, in the sizes desktops look for.
class Icons final {
public:
    static constexpr std::array<int, 8> SIZES = {16, 24, 32, 48, 64, 128, 256, 512};
    // Drawn once at this size, which every icon size divides: each icon is
    // then an exact average of whole blocks of pixels (no resampling blur).
    static constexpr int DRAWN = 1536;

    // Writes DIR/hicolor/NxN/apps/quillmere.png for every size. The exit
    // code: 0 done, 1 when it could not draw or write.
    static int Write(const std::string& folder, std::ostream& err);
    // `image` (square, alpha premultiplied by nothing) made `size` pixels
    // square by averaging blocks, weighting colours by their alpha.
    static platform::Image Shrink(const platform::Image& image, int size);
};

}  // namespace quillmere
