#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/SliceBorder.h"

namespace quillmere::platform {

// A picture as 8-bit RGBA rows, top row first.
struct Image {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4
    SliceBorder border;  // for images drawn as nine slices; none draws it whole

    bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace quillmere::platform
