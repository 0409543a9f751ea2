#pragma once

#include <string>

#include "platform/render/Image.h"

namespace quillmere::platform {

// Writes an image as a PNG file (RGBA, 8 bits, stored deflate blocks: no
// compression library needed). False, with a log line, when it cannot write.
class PngWriter final {
public:
    static bool Write(const Image& image, const std::string& path);
    static std::string Encode(const Image& image);
};

}  // namespace quillmere::platform
