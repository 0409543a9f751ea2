#pragma once

#include <vector>

namespace quillmere {

// A curve given by keys (time, value) with flat tangents: between two
// neighbouring keys it eases with 3s² − 2s³; before the first key it holds
// the first value, after the last key the last value; no keys give 0.
class ShapeCurve final {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };

    ShapeCurve() = default;
    explicit ShapeCurve(std::vector<Key> keys);  // sorted by time here

    float Evaluate(float t) const;
    const std::vector<Key>& Keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

}  // namespace quillmere
