#pragma once

#include <optional>
#include <string>

#include "platform/render/Image.h"

namespace quillmere::platform {

// PNG files of images (RGBA, 8 bits, compressed) through libpng.
class PngWriter final {
public:
    // False, with a log line, when it cannot write.
    static bool Write(const Image& image, const std::string& path);
    // The file's bytes; empty when the image cannot be encoded.
    static std::string Encode(const Image& image);
    // An RGBA image from PNG bytes; none when they are not a PNG.
    static std::optional<Image> Decode(const std::string& png);
};

}  // namespace quillmere::platform
