/*
 * Checks that a ShapeCurve sorts its keys, eases from one to the next along 3u² − 2u³, and holds
 * the end values outside them.
 */
#include <gtest/gtest.h>

#include "animation/ShapeCurve.h"

namespace quillmere {
namespace {

TEST(ShapeCurveTest, FlatTangentsBetweenKeysAndHeldEnds) {
    const ShapeCurve curve({{1.0f, 2.0f}, {0.0f, 0.0f}, {2.0f, 2.0f}});  // unsorted on purpose
    const struct {
        float t;
        float expected;
    } cases[] = {
        {-1.0f, 0.0f},  // before the first key
        {0.0f, 0.0f},
        {0.25f, 2.0f * (3.0f / 16.0f - 2.0f / 64.0f)},
        {0.5f, 1.0f},  // half way: 3/4 − 2/8 = 1/2
        {0.75f, 2.0f * (27.0f / 16.0f - 54.0f / 64.0f)},
        {1.0f, 2.0f},
        {1.5f, 2.0f},  // flat segment
        {5.0f, 2.0f},  // after the last key
    };
    for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-6f) << c.t;
}

TEST(ShapeCurveTest, EmptyAndSingleKey) {
    // A curve without keys gives 0. A single key leaves no segment to ease over, so its value
    // holds on both sides of 0.3.
    EXPECT_EQ(ShapeCurve().Evaluate(0.5f), 0.0f);
    const ShapeCurve one({{0.3f, 7.0f}});
    EXPECT_EQ(one.Evaluate(0.0f), 7.0f);
    EXPECT_EQ(one.Evaluate(1.0f), 7.0f);
}

TEST(ShapeCurveTest, DescendingSegment) {
    const ShapeCurve curve({{0.0f, 1.0f}, {1.0f, 0.0f}});
    // A quarter of the way along, the drop is 3/16 − 2/64 = 0.15625.
    EXPECT_NEAR(curve.Evaluate(0.25f), 1.0f - 0.15625f, 1e-6f);
}

}  // namespace
}  // namespace quillmere
