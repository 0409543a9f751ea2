#include <cmath>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "platform/render/OutlinedText.h"

namespace quillmere::platform {
namespace {

glm::ivec4 At(const Image& image, int x, int y) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

TEST(OutlinedTextTest, LettersKeepTheirPlaceOverABandOfTheRadius) {
    // A letter of one opaque pixel and one at half coverage beside it.
    Image text;
    text.width = 5;
    text.height = 3;
    text.rgba.assign(5 * 3 * 4, 255);
    for (std::size_t i = 3; i < text.rgba.size(); i += 4) text.rgba[i] = 0;
    text.rgba[(1 * 5 + 1) * 4 + 3] = 255;
    text.rgba[(1 * 5 + 2) * 4 + 3] = 128;
    const glm::vec3 gold(1.0f, 0.8f, 0.0f);
    const glm::vec4 ink(0.0f, 0.0f, 0.2f, 0.8f);
    const Image out = OutlinedText(text, gold, ink, 2.0f);
    const int pad = OutlinePadding(2.0f);
    ASSERT_EQ(pad, 3);
    ASSERT_EQ(out.width, 5 + 2 * pad);
    ASSERT_EQ(out.height, 3 + 2 * pad);
    const int x = 1 + pad;
    const int y = 1 + pad;
    EXPECT_EQ(At(out, x, y), glm::ivec4(255, 204, 0, 255));  // the letter, in its fill
    // Half covered: the fill over the band, more gold than ink, and opaque enough.
    const glm::ivec4 half = At(out, x + 1, y);
    EXPECT_GT(half.r, 140);
    EXPECT_NEAR(half.a, std::lround((0.5f + 0.8f * 0.5f) * 255.0f), 2);
    // Two pixels out on every side: the band's ink at its own opacity.
    for (const glm::ivec2 d : {glm::ivec2(-2, 0), glm::ivec2(0, 2), glm::ivec2(0, -2), glm::ivec2(-1, -1)}) {
        EXPECT_EQ(At(out, x + d.x, y + d.y), glm::ivec4(0, 0, 51, 204)) << d.x << "," << d.y;
    }
    // Beyond the radius (and its soft pixel): nothing.
    EXPECT_EQ(At(out, x - 3, y).a, 0);
    EXPECT_EQ(At(out, x - 3, y - 1).a, 0);
    EXPECT_LT(At(out, x - 2, y - 2).a, 204);  // the soft edge
    EXPECT_EQ(At(out, 0, 0).a, 0);
}

}  // namespace
}  // namespace quillmere::platform
