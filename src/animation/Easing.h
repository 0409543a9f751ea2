/*
 * Groups stateless curve functions by family, each with an In, an Out and an InOut form. All share
 * the signature float(float), so any of them can be passed by name as the ease of a tween, as in
 * Easing::Circular::Out.
 */
#pragma once

namespace quillmere {

// Easing curves: each maps the normalised time k (0 to 1) to the eased
// progress. Single precision throughout; comparisons are strict "less than".
struct Easing final {
    // Gives the same progress as an empty ease.
    static float Linear(float k);

    struct Quadratic final {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    struct Cubic final {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    struct Quartic final {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    struct Quintic final {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    struct Sinusoidal final {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    // The ends are matched exactly, so a k just above 0 already gives about 0.001 in In.
    struct Exponential final {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    // Defined only for k within the range: the square roots fail outside it.
    struct Circular final {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    // Swings past 0 or 1 on the way. AnimationExtensions cuts such values at the tween's ends, so
    // the swing shows only where the curve is used directly.
    struct Elastic final {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    struct Back final {
        // Sets how far the curve pulls back: about a tenth of the way.
        static constexpr float s = 1.70158f;
        static constexpr float s2 = 2.5949095f;  // s × 1.525
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    // Touches the end value several times but stays between 0 and 1.
    struct Bounce final {
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
};

}  // namespace quillmere
