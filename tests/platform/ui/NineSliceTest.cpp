#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "platform/ui/Graphic.h"
#include "platform/ui/NineSlice.h"

namespace quillmere::platform {
namespace {

struct Expected {
    float x, y, w, h;
    float u0, v0, u1, v1;
};

void ExpectQuad(const NineSlice::Quad& quad, const Expected& e) {
    EXPECT_FLOAT_EQ(quad.rect.min.x, e.x);
    EXPECT_FLOAT_EQ(quad.rect.min.y, e.y);
    EXPECT_FLOAT_EQ(quad.rect.size.x, e.w);
    EXPECT_FLOAT_EQ(quad.rect.size.y, e.h);
    EXPECT_FLOAT_EQ(quad.uvMin.x, e.u0);
    EXPECT_FLOAT_EQ(quad.uvMin.y, e.v0);
    EXPECT_FLOAT_EQ(quad.uvMax.x, e.u1);
    EXPECT_FLOAT_EQ(quad.uvMax.y, e.v1);
}

TEST(NineSliceTest, SplitsTheRectAndThePictureAtTheBorders) {
    // 200 × 100 at (10, 20); corners left 30, bottom 10, right 40, top 20.
    // The 100 × 80 picture's corners: left 15, bottom 5, right 20, top 10 pixels.
    const auto quads = NineSlice::Quads(Rect{{10.0f, 20.0f}, {200.0f, 100.0f}}, SliceBorder{30.0f, 10.0f, 40.0f, 20.0f},
                                        {100.0f, 80.0f}, SliceBorder{15.0f, 5.0f, 20.0f, 10.0f});
    const Expected expected[9] = {
        // bottom row: texture v from the bottom strip (0.9375) to the last row (1)
        {10, 20, 30, 10, 0.0f, 0.9375f, 0.15f, 1.0f},
        {40, 20, 130, 10, 0.15f, 0.9375f, 0.8f, 1.0f},
        {170, 20, 40, 10, 0.8f, 0.9375f, 1.0f, 1.0f},
        // middle row stretches both ways in its centre
        {10, 30, 30, 70, 0.0f, 0.125f, 0.15f, 0.9375f},
        {40, 30, 130, 70, 0.15f, 0.125f, 0.8f, 0.9375f},
        {170, 30, 40, 70, 0.8f, 0.125f, 1.0f, 0.9375f},
        // top row: the picture's first rows
        {10, 100, 30, 20, 0.0f, 0.0f, 0.15f, 0.125f},
        {40, 100, 130, 20, 0.15f, 0.0f, 0.8f, 0.125f},
        {170, 100, 40, 20, 0.8f, 0.0f, 1.0f, 0.125f},
    };
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        ExpectQuad(quads[static_cast<std::size_t>(i)], expected[i]);
    }
}

TEST(NineSliceTest, CornersThatDoNotFitShrinkTogetherAndStayRound) {
    const struct {
        const char* name;
        Rect rect;
        SliceBorder border;
        Expected bottomLeft, centre, topRight;
    } cases[] = {
        // A pill: 64-unit corners in a 100-unit height become 50 wide and 50 tall.
        {"too tall",
         {{0, 0}, {300, 100}},
         {64, 64, 64, 64},
         {0, 0, 50, 50, 0, 0.5f, 0.5f, 1},
         {50, 50, 200, 0, 0.5f, 0.5f, 0.5f, 0.5f},
         {250, 50, 50, 50, 0.5f, 0, 1, 0.5f}},
        // Too narrow: the width decides (80 / 128).
        {"too narrow",
         {{0, 0}, {80, 300}},
         {64, 64, 64, 64},
         {0, 0, 40, 40, 0, 0.5f, 0.5f, 1},
         {40, 40, 0, 220, 0.5f, 0.5f, 0.5f, 0.5f},
         {40, 260, 40, 40, 0.5f, 0, 1, 0.5f}},
        // No border: the centre is everything, the rest empty.
        {"no border",
         {{5, 5}, {40, 30}},
         {0, 0, 0, 0},
         {5, 5, 0, 0, 0, 1, 0, 1},
         {5, 5, 40, 30, 0, 0, 1, 1},
         {45, 35, 0, 0, 1, 0, 1, 0}},
        // Negative corners and NaN count as none.
        {"negative",
         {{0, 0}, {40, 30}},
         {-8, -8, -8, -8},
         {0, 0, 0, 0, 0, 1, 0, 1},
         {0, 0, 40, 30, 0, 0, 1, 1},
         {40, 30, 0, 0, 1, 0, 1, 0}},
        {"not a number",
         {{0, 0}, {40, 30}},
         {NAN, NAN, NAN, NAN},
         {0, 0, 0, 0, 0, 1, 0, 1},
         {0, 0, 40, 30, 0, 0, 1, 1},
         {40, 30, 0, 0, 1, 0, 1, 0}},
        // A rect of negative size draws nothing.
        {"negative rect",
         {{10, 10}, {-40, -30}},
         {8, 8, 8, 8},
         {10, 10, 0, 0, 0, 0.5f, 0.5f, 1},
         {10, 10, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f},
         {10, 10, 0, 0, 0.5f, 0, 1, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The picture's own border follows the case's (the 128-pixel disc has 64-pixel corners).
        const SliceBorder pixels = c.border.left > 0 ? SliceBorder{64, 64, 64, 64} : c.border;
        const auto quads = NineSlice::Quads(c.rect, c.border, {128.0f, 128.0f}, pixels);
        ExpectQuad(quads[0], c.bottomLeft);
        ExpectQuad(quads[4], c.centre);
        ExpectQuad(quads[8], c.topRight);
    }
}

TEST(NineSliceTest, AnImageIsSlicedOnlyWhenAskedAndScalesItsCornersWithTheCanvas) {
    auto sprite = std::make_shared<Image>();
    sprite->width = sprite->height = 32;
    sprite->rgba.assign(32 * 32 * 4, 255);
    sprite->border = {8, 8, 8, 8};
    UiImage image;
    image.sprite = sprite;
    const Rect area{{0.0f, 0.0f}, {100.0f, 40.0f}};
    ASSERT_EQ(image.Pieces(area, 1.0f).size(), 1u);  // simple: the whole picture stretched
    EXPECT_FLOAT_EQ(image.Pieces(area, 1.0f)[0].rect.size.x, 100.0f);

    image.type = UiImage::Type::Sliced;
    // 8 pixels at 2 pixels per unit and 3 points per unit: 12-point corners.
    image.pixelsPerUnit = 2.0f;
    auto pieces = image.Pieces(area, 3.0f);
    ASSERT_EQ(pieces.size(), 9u);
    EXPECT_FLOAT_EQ(pieces[0].rect.size.x, 12.0f);
    EXPECT_FLOAT_EQ(pieces[0].rect.size.y, 12.0f);
    EXPECT_FLOAT_EQ(pieces[4].rect.size.x, 76.0f);
    EXPECT_FLOAT_EQ(pieces[0].uvMax.x, 0.25f);

    // The image's own border wins over the sprite's; empty pieces are left out.
    image.border = SliceBorder{0, 16, 0, 16};
    pieces = image.Pieces(area, 1.0f);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_FLOAT_EQ(pieces[0].rect.size.x, 100.0f);
    EXPECT_FLOAT_EQ(pieces[0].rect.size.y, 8.0f);
    EXPECT_FLOAT_EQ(pieces[1].rect.size.y, 24.0f);

    // Without a sprite there is nothing to slice: one plain rectangle.
    image.sprite = nullptr;
    EXPECT_EQ(image.Pieces(area, 1.0f).size(), 1u);
}

}  // namespace
}  // namespace quillmere::platform
