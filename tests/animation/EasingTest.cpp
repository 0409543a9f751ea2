/*
 * Tests the easing functions by calling them directly as plain functions from float to float. A
 * table compares single points with known results, a loop checks the end values 0 and 1, and two
 * smaller tests pin the constants of the Back curves and the joints between the bounce arcs. The
 * tests share no state and can run in any order. Elastic::InOut appears in the table but not in
 * the end-value loop, because its value at 0 is slightly negative.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "animation/Easing.h"

namespace quillmere {
namespace {

// Values worked out by hand from the curve definitions.
TEST(EasingTest, CurvesAtSamplePoints) {
    // One row per sample. The "low" and "high" rows of an InOut curve mirror each other: their k
    // values add up to 1 and so do their results, as 0.125 and 0.875 do for Quadratic. A change to
    // one half of such a curve therefore usually calls for the matching change in the other row.
    const struct {
        const char* name;
        // A plain function pointer, so a curve must be a free or static function that is called
        // with k alone.
        float (*curve)(float);
        float k;
        // May lie outside 0 to 1, since some curves overshoot: Back.In at 0.5 gives 0.25 ×
        // (2.70158 × 0.5 − 1.70158) = −0.0876975, and Elastic.Out at 0.25 gives 1.125.
        float expected;
    } cases[] = {
        {"Linear", Easing::Linear, 0.3f, 0.3f},
        {"Quadratic.In", Easing::Quadratic::In, 0.5f, 0.25f},
        {"Quadratic.Out", Easing::Quadratic::Out, 0.5f, 0.75f},
        {"Quadratic.InOut low", Easing::Quadratic::InOut, 0.25f, 0.125f},
        {"Quadratic.InOut high", Easing::Quadratic::InOut, 0.75f, 0.875f},
        {"Cubic.In", Easing::Cubic::In, 0.5f, 0.125f},
        {"Cubic.Out", Easing::Cubic::Out, 0.5f, 0.875f},
        {"Cubic.InOut low", Easing::Cubic::InOut, 0.25f, 0.0625f},
        {"Cubic.InOut high", Easing::Cubic::InOut, 0.75f, 0.9375f},
        {"Quartic.In", Easing::Quartic::In, 0.5f, 0.0625f},
        {"Quartic.Out", Easing::Quartic::Out, 0.5f, 0.9375f},
        {"Quartic.InOut low", Easing::Quartic::InOut, 0.25f, 0.03125f},
        {"Quartic.InOut high", Easing::Quartic::InOut, 0.75f, 0.96875f},
        {"Quintic.In", Easing::Quintic::In, 0.5f, 0.03125f},
        {"Quintic.Out", Easing::Quintic::Out, 0.5f, 0.96875f},
        {"Quintic.InOut low", Easing::Quintic::InOut, 0.25f, 0.015625f},
        {"Quintic.InOut high", Easing::Quintic::InOut, 0.75f, 0.984375f},
        {"Sinusoidal.In", Easing::Sinusoidal::In, 0.5f, 0.29289322f},
        {"Sinusoidal.Out", Easing::Sinusoidal::Out, 0.5f, 0.70710678f},
        {"Sinusoidal.InOut", Easing::Sinusoidal::InOut, 0.25f, 0.14644661f},
        {"Exponential.In", Easing::Exponential::In, 0.5f, 0.03125f},
        {"Exponential.In 0", Easing::Exponential::In, 0.0f, 0.0f},
        {"Exponential.Out", Easing::Exponential::Out, 0.5f, 0.96875f},
        {"Exponential.Out 1", Easing::Exponential::Out, 1.0f, 1.0f},
        {"Exponential.InOut low", Easing::Exponential::InOut, 0.25f, 0.015625f},
        {"Exponential.InOut high", Easing::Exponential::InOut, 0.75f, 0.984375f},
        {"Exponential.InOut 0", Easing::Exponential::InOut, 0.0f, 0.0f},
        {"Exponential.InOut 1", Easing::Exponential::InOut, 1.0f, 1.0f},
        {"Circular.In", Easing::Circular::In, 0.5f, 0.13397460f},
        {"Circular.Out", Easing::Circular::Out, 0.5f, 0.86602540f},
        {"Circular.Out 0", Easing::Circular::Out, 0.0f, 0.0f},
        {"Circular.Out 1", Easing::Circular::Out, 1.0f, 1.0f},
        {"Circular.InOut low", Easing::Circular::InOut, 0.25f, 0.06698730f},
        {"Circular.InOut high", Easing::Circular::InOut, 0.75f, 0.93301270f},
        {"Elastic.In", Easing::Elastic::In, 0.25f, 0.00390625f},
        {"Elastic.In 0", Easing::Elastic::In, 0.0f, 0.0f},
        {"Elastic.In 1", Easing::Elastic::In, 1.0f, 1.0f},
        {"Elastic.Out", Easing::Elastic::Out, 0.25f, 1.125f},
        {"Elastic.Out 0", Easing::Elastic::Out, 0.0f, 0.0f},
        {"Elastic.Out 1", Easing::Elastic::Out, 1.0f, 1.0f},
        {"Elastic.InOut low", Easing::Elastic::InOut, 0.2f, -0.0078125f},
        {"Elastic.InOut high", Easing::Elastic::InOut, 0.8f, 1.0078125f},
        // No special case at 0: 2^-10 × sin(-5.5π) × -0.5.
        {"Elastic.InOut 0", Easing::Elastic::InOut, 0.0f, -0.00048828125f},
        {"Back.In", Easing::Back::In, 0.5f, -0.0876975f},
        {"Back.Out", Easing::Back::Out, 0.5f, 1.0876975f},
        {"Back.InOut low", Easing::Back::InOut, 0.25f, -0.09968184f},
        {"Back.InOut high", Easing::Back::InOut, 0.75f, 1.09968184f},
        {"Bounce.Out first arc", Easing::Bounce::Out, 0.2f, 0.3025f},
        {"Bounce.Out second arc", Easing::Bounce::Out, 0.5f, 0.765625f},
        {"Bounce.Out third arc", Easing::Bounce::Out, 0.8f, 0.94f},
        {"Bounce.Out last arc", Easing::Bounce::Out, 0.95f, 0.98453125f},
        {"Bounce.Out 0", Easing::Bounce::Out, 0.0f, 0.0f},
        {"Bounce.Out 1", Easing::Bounce::Out, 1.0f, 1.0f},
        {"Bounce.In", Easing::Bounce::In, 0.5f, 0.234375f},
        {"Bounce.InOut low", Easing::Bounce::InOut, 0.25f, 0.1171875f},
        {"Bounce.InOut high", Easing::Bounce::InOut, 0.75f, 0.8828125f},
    };
    for (const auto& c : cases) {
        // The tolerance leaves room for float rounding near 1 but is far below the smallest
        // non-zero result in the table, about 0.00049, so a curve that returned 0 there would
        // still fail. The name tells which row failed, and the remaining rows still run.
        EXPECT_NEAR(c.curve(c.k), c.expected, 2e-6f) << c.name;
    }
}

TEST(EasingTest, EveryCurveRunsFromZeroToOne) {
    using Curve = float (*)(float);
    // Elastic::InOut must stay out of this list: its −0.00048828125 at 0 is far beyond the 1e-6
    // allowed below.
    const Curve curves[] = {
        Easing::Quadratic::In,   Easing::Quadratic::Out,   Easing::Quadratic::InOut,
        Easing::Cubic::In,       Easing::Cubic::Out,       Easing::Cubic::InOut,
        Easing::Quartic::In,     Easing::Quartic::Out,     Easing::Quartic::InOut,
        Easing::Quintic::In,     Easing::Quintic::Out,     Easing::Quintic::InOut,
        Easing::Sinusoidal::In,  Easing::Sinusoidal::Out,  Easing::Sinusoidal::InOut,
        Easing::Exponential::In, Easing::Exponential::Out, Easing::Exponential::InOut,
        Easing::Circular::In,    Easing::Circular::Out,    Easing::Circular::InOut,
        Easing::Elastic::In,     Easing::Elastic::Out,     Easing::Back::In,
        Easing::Back::Out,       Easing::Back::InOut,      Easing::Bounce::In,
        Easing::Bounce::Out,     Easing::Bounce::InOut,    Easing::Linear,
    };
    // The position in the list is all a failure message shows. Counting from 0, 23 is Back::In and
    // 29 is Linear; inserting a curve shifts the numbers after it.
    int index = 0;
    for (const Curve curve : curves) {
        EXPECT_NEAR(curve(0.0f), 0.0f, 1e-6f) << index;
        EXPECT_NEAR(curve(1.0f), 1.0f, 1e-6f) << index;
        ++index;
    }
}

// The Back.InOut rows of the table depend on s2, about 2.59491: at k = 0.25 the result is 0.125 ×
// (3.59491 × 0.5 − 2.59491) = −0.09968.
TEST(EasingTest, BackConstants) {
    EXPECT_FLOAT_EQ(Easing::Back::s, 1.70158f);
    EXPECT_FLOAT_EQ(Easing::Back::s2, 1.70158f * 1.525f);
}

TEST(EasingTest, BounceArcsMeetAtTheirBreakpoints) {
    // Strict "less than": a breakpoint belongs to the next arc, which starts
    // where the previous one ends.
    for (const float edge : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
        // nextafter towards 0 gives the largest float below the breakpoint, which still lies on
        // the earlier arc, so the two calls evaluate neighbouring arcs almost at the same point.
        EXPECT_NEAR(Easing::Bounce::Out(edge), Easing::Bounce::Out(std::nextafter(edge, 0.0f)), 1e-5f) << edge;
    }
    // Agreement between two arcs says nothing about their height, so the first joint is also
    // pinned to 1: 7.5625 is 2.75 squared, and 7.5625 × (1 / 2.75)² = 1.
    EXPECT_NEAR(Easing::Bounce::Out(1.0f / 2.75f), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace quillmere
