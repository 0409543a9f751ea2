/*
 * Sorts the keys once on construction, so Evaluate can find the surrounding pair by binary search.
 */
#include "animation/ShapeCurve.h"

#include <algorithm>

namespace quillmere {

ShapeCurve::ShapeCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    // Stable, so keys of equal time keep their given order and form a step.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float ShapeCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The first key later than t; t lies in [previous, next).
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), t, [](float value, const Key& key) { return value < key.time; });
    // The end checks above guarantee a key on both sides of t.
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (t - a.time) / span;
    // From value 0 to 10, s = 0.25 gives 1.5625.
    return a.value + (b.value - a.value) * (3.0f * s * s - 2.0f * s * s * s);
}

}  // namespace quillmere
