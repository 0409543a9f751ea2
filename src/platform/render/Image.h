#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillmere::platform {

// A picture as 8-bit RGBA rows, top row first.
struct Image {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4

    bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace quillmere::platform
