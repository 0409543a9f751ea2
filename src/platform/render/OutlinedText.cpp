/*
 * Builds an outlined text picture in two stages: OutlineBand grows the letters' alpha by a soft
 * disc, then OutlinedText blends the fill and outline colours through that band. Both stages size
 * their output with OutlinePadding and read the letters through Coverage, so their pixels line up
 * only when both get the same radius.
 */
#include "platform/render/OutlinedText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quillmere::platform {

// The radius is rounded up and one pixel is added for the soft edge, so 1.5 gives 3. A negative
// radius counts as 0 and still pads by 1.
int OutlinePadding(float radius) { return static_cast<int>(std::ceil(std::max(radius, 0.0f))) + 1; }

namespace {

// The text's coverage at a pixel of the picture padded by `pad`.
float Coverage(const Image& text, int pad, int x, int y) {
    // Moves from padded to text coordinates. Anything outside the text then reads as uncovered,
    // which lets the disc reach past the edges without bounds checks of its own.
    x -= pad;
    y -= pad;
    if (x < 0 || y < 0 || x >= text.width || y >= text.height) return 0.0f;
    return static_cast<float>(text.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(text.width) +
                                         static_cast<std::size_t>(x)) *
                                            4 +
                                        3]) /
           255.0f;
}

}  // namespace

std::vector<float> OutlineBand(const Image& text, float radius) {
    const int pad = OutlinePadding(radius);
    const int width = text.width + 2 * pad;
    const int height = text.height + 2 * pad;
    std::vector<float> band(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f);
    if (text.Empty()) return band;
    // The band is the letters grown by a disc of the radius, its edge a pixel soft.
    struct Offset {
        int dx;
        int dy;
        float weight;
    };
    std::vector<Offset> disc;
    for (int dy = -pad; dy <= pad; ++dy) {
        for (int dx = -pad; dx <= pad; ++dx) {
            // Full weight up to the radius, then a fade to 0 over one more pixel: with radius 2, a
            // distance of 2 weighs 1, √5 weighs about 0.76 and 3 weighs 0.
            const float weight =
                std::clamp(radius + 1.0f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (weight > 0.0f) disc.push_back({dx, dy, weight});
        }
    }
    // Texts are small and measured only when they change: the plain way will do.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float grown = 0.0f;
            for (const Offset& o : disc) {
                // The strongest neighbour wins rather than the sum, so the band never exceeds 1
                // where strokes lie close together, and the scan can stop once it reaches 1.
                grown = std::max(grown, Coverage(text, pad, x + o.dx, y + o.dy) * o.weight);
                if (grown >= 1.0f) break;
            }
            band[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = grown;
        }
    }
    return band;
}

Image OutlinedText(const Image& text, glm::vec3 fill, glm::vec4 outline, float radius) {
    return OutlinedText(text, OutlineBand(text, radius), fill, outline, radius);
}

Image OutlinedText(const Image& text, const std::vector<float>& band, glm::vec3 fill, glm::vec4 outline, float radius) {
    const int pad = OutlinePadding(radius);
    Image out;
    out.name = text.name;
    out.width = text.width + 2 * pad;
    out.height = text.height + 2 * pad;
    const std::size_t pixels = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height);
    out.rgba.assign(pixels * 4, 0);
    // A band of another size would be read out of step or past its end, so the picture stays fully
    // transparent, though still at its padded size.
    if (text.Empty() || band.size() != pixels) return out;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const std::size_t at =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x);
            const float letters = Coverage(text, pad, x, y);
            // The band shows only through what the letters leave uncovered. With letters at 0.5, a
            // band of 1 and an outline alpha of 0.8, under is 0.4 and the pixel's alpha 0.9.
            const float under = band[at] * outline.a * (1.0f - letters);
            const float a = letters + under;
            if (a <= 0.0f) continue;
            // Dividing by the alpha gives straight, not premultiplied, colour; the skip above
            // keeps the divisor over zero.
            const glm::vec3 rgb = (fill * letters + glm::vec3(outline) * under) / a;
            std::uint8_t* p = &out.rgba[at * 4];
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb[k], 0.0f, 1.0f) * 255.0f));
            p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    }
    return out;
}

}  // namespace quillmere::platform
