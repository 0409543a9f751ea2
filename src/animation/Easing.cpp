/*
 * Computes each curve directly from k, without state and without clamping k or the result. Most
 * families follow one pattern: In starts slowly, Out is In turned half a turn about the middle,
 * and InOut doubles k to m, running a half-height In while m is below 1 and a half-height Out
 * after that. The halves must meet at 0.5, or a tween would jump midway.
 */
#include "animation/Easing.h"

#include <cmath>

namespace quillmere {
namespace {

constexpr float PI = 3.14159265358979f;

float Pow2(float exponent) { return std::pow(2.0f, exponent); }

}  // namespace

float Easing::Linear(float k) { return k; }

float Easing::Quadratic::In(float k) { return k * k; }
float Easing::Quadratic::Out(float k) { return k * (2.0f - k); }
float Easing::Quadratic::InOut(float k) {
    const float m = 2.0f * k;
    if (m < 1.0f) return 0.5f * m * m;
    // At k = 0.75, m is 1.5 and this gives −0.5 × (0.5 × −1.5 − 1) = 0.875.
    return -0.5f * ((m - 1.0f) * (m - 3.0f) - 1.0f);
}

float Easing::Cubic::In(float k) { return k * k * k; }
float Easing::Cubic::Out(float k) {
    const float j = k - 1.0f;
    return j * j * j + 1.0f;
}
float Easing::Cubic::InOut(float k) {
    const float m = 2.0f * k;
    if (m < 1.0f) return 0.5f * m * m * m;
    // Shifted so that j runs from −1 to 0 and the cube ends flat at 1: k = 0.75 gives 0.5 ×
    // (−0.125 + 2) = 0.9375.
    const float j = m - 2.0f;
    return 0.5f * (j * j * j + 2.0f);
}

float Easing::Quartic::In(float k) { return k * k * k * k; }
float Easing::Quartic::Out(float k) {
    const float j = k - 1.0f;
    // An even power loses the sign of j, so it is subtracted from 1; the odd powers (cubic,
    // quintic) are added.
    return 1.0f - j * j * j * j;
}
float Easing::Quartic::InOut(float k) {
    const float m = 2.0f * k;
    if (m < 1.0f) return 0.5f * m * m * m * m;
    const float j = m - 2.0f;
    return -0.5f * (j * j * j * j - 2.0f);
}

float Easing::Quintic::In(float k) { return k * k * k * k * k; }
float Easing::Quintic::Out(float k) {
    const float j = k - 1.0f;
    return j * j * j * j * j + 1.0f;
}
float Easing::Quintic::InOut(float k) {
    const float m = 2.0f * k;
    if (m < 1.0f) return 0.5f * m * m * m * m * m;
    const float j = m - 2.0f;
    return 0.5f * (j * j * j * j * j + 2.0f);
}

float Easing::Sinusoidal::In(float k) { return 1.0f - std::cos(k * PI / 2.0f); }
float Easing::Sinusoidal::Out(float k) { return std::sin(k * PI / 2.0f); }
float Easing::Sinusoidal::InOut(float k) { return 0.5f * (1.0f - std::cos(PI * k)); }

// The power alone would give 2^−10, about 0.001, at k = 0. The exact comparison pins that end
// only; Out does the same at 1.
float Easing::Exponential::In(float k) { return k == 0.0f ? 0.0f : Pow2(10.0f * (k - 1.0f)); }
float Easing::Exponential::Out(float k) { return k == 1.0f ? 1.0f : 1.0f - Pow2(-10.0f * k); }
float Easing::Exponential::InOut(float k) {
    if (k == 0.0f) return 0.0f;
    if (k == 1.0f) return 1.0f;
    const float m = 2.0f * k;
    if (m < 1.0f) return 0.5f * Pow2(10.0f * (m - 1.0f));
    return 0.5f * (2.0f - Pow2(-10.0f * (m - 1.0f)));
}

// k must stay within 0 to 1: beyond 1 the root's argument is negative and the result is not a
// number.
float Easing::Circular::In(float k) { return 1.0f - std::sqrt(1.0f - k * k); }
float Easing::Circular::Out(float k) {
    const float j = k - 1.0f;
    return std::sqrt(1.0f - j * j);
}
float Easing::Circular::InOut(float k) {
    const float m = 2.0f * k;
    if (m < 1.0f) return -0.5f * (std::sqrt(1.0f - m * m) - 1.0f);
    const float j = m - 2.0f;
    return 0.5f * (std::sqrt(1.0f - j * j) + 1.0f);
}

float Easing::Elastic::In(float k) {
    if (k == 0.0f) return 0.0f;
    if (k == 1.0f) return 1.0f;
    // A sine of period 0.4 under a growing power of two. The 1.1 is 1 plus a quarter period, so
    // the wave peaks at k = 1. Without the two checks above, In(0) would be about −0.001.
    return -Pow2(10.0f * (k - 1.0f)) * std::sin((k - 1.1f) * (2.0f * PI) / 0.4f);
}
float Easing::Elastic::Out(float k) {
    if (k == 0.0f) return 0.0f;
    if (k == 1.0f) return 1.0f;
    return Pow2(-10.0f * k) * std::sin((k - 0.1f) * (2.0f * PI) / 0.4f) + 1.0f;
}
float Easing::Elastic::InOut(float k) {
    // No special cases at 0 and 1 here: InOut(0) is a hair below 0.
    const float m = 2.0f * k;
    const float n = m - 1.0f;
    // Shared by both halves: at n = 0 the wave is −1, so each formula gives 0.5 there.
    const float wave = std::sin((n - 0.1f) * (2.0f * PI) / 0.4f);
    if (m < 1.0f) return -0.5f * Pow2(10.0f * n) * wave;
    return 0.5f * Pow2(-10.0f * n) * wave + 1.0f;
}

// Goes below 0 before rising: k = 0.4 gives about −0.1.
float Easing::Back::In(float k) { return k * k * ((s + 1.0f) * k - s); }
float Easing::Back::Out(float k) {
    const float j = k - 1.0f;
    return j * j * ((s + 1.0f) * j + s) + 1.0f;
}
// Uses the larger s2 because each half is drawn at half height; with s the dip would be shallower
// than in In and Out.
float Easing::Back::InOut(float k) {
    const float m = 2.0f * k;
    if (m < 1.0f) return 0.5f * (m * m * ((s2 + 1.0f) * m - s2));
    const float j = m - 2.0f;
    return 0.5f * (j * j * ((s2 + 1.0f) * j + s2) + 2.0f);
}

float Easing::Bounce::In(float k) { return 1.0f - Out(1.0f - k); }
// Four parabolas of the same steepness. As c is 2.75 squared, the first reaches 1 at k = 1/2.75;
// the others dip to 0.75, 0.9375 and 0.984375 and return to 1, so neighbouring pieces join without
// a jump.
float Easing::Bounce::Out(float k) {
    constexpr float c = 7.5625f;
    if (k < 1.0f / 2.75f) return c * k * k;
    if (k < 2.0f / 2.75f) {
        const float j = k - 1.5f / 2.75f;
        return c * j * j + 0.75f;
    }
    if (k < 2.5f / 2.75f) {
        const float j = k - 2.25f / 2.75f;
        return c * j * j + 0.9375f;
    }
    const float j = k - 2.625f / 2.75f;
    return c * j * j + 0.984375f;
}
float Easing::Bounce::InOut(float k) {
    if (k < 0.5f) return 0.5f * In(2.0f * k);
    return 0.5f * Out(2.0f * k - 1.0f) + 0.5f;
}

}  // namespace quillmere
