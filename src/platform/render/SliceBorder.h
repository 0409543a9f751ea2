#pragma once

namespace quillmere::platform {

// The corner sizes of a nine-slice picture, in the picture's pixels: the
// strips this wide (left, right) and tall (bottom, top) keep their size when
// the picture stretches; only the centre and the edges between them stretch.
struct SliceBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    bool Any() const { return left > 0.0f || bottom > 0.0f || right > 0.0f || top > 0.0f; }
    bool operator==(const SliceBorder&) const = default;
};

}  // namespace quillmere::platform
