/*
 * Converts between RGBA pixels and PNG bytes through libpng's png_image interface. Encoding and
 * decoding work in memory; writing a file encodes first and opens the file only once there are
 * bytes for it. Failures come back as empty results, and only the file writer logs them.
 */
#include "platform/render/PngWriter.h"

#include <cstring>
#include <fstream>

#include <png.h>

#include "platform/core/Log.h"

namespace quillmere::platform {

std::string PngWriter::Encode(const Image& image) {
    // A 2 by 3 image must hold 2 * 3 * 4 = 24 bytes, because libpng reads that many without being
    // told the buffer's length.
    if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) return {};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // First the size, then the bytes.
    if (png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return {};
    }
    std::string out(size, '\0');
    const int written = png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), 0, nullptr);
    png_image_free(&png);
    if (written == 0) return {};
    out.resize(size);
    return out;
}

std::optional<Image> PngWriter::Decode(const std::string& bytes) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) return std::nullopt;
    // Reading the header filled in the file's own format; replacing it makes libpng convert to
    // RGBA, and PNG_IMAGE_SIZE below depends on it.
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

bool PngWriter::Write(const Image& image, const std::string& path) {
    const std::string bytes = Encode(image);
    if (bytes.empty()) {
        Log::Error("Could not encode the picture for " + path);
        return false;
    }
    // Opening truncates, so a failed encode has to return before this to leave an existing file
    // intact.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        Log::Error("Could not write " + path);
        return false;
    }
    return true;
}

}  // namespace quillmere::platform
