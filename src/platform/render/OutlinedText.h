#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Image.h"

namespace quillmere::platform {

// A text's picture (white letters, their coverage in alpha) made into one
// outlined picture: the letters in `fill`, over a band `radius` pixels wide
// round them in `outline` (its alpha the band's opacity). The picture grows
// by `OutlinePadding(radius)` pixels on every side; the letters stay where they were
// within it.
Image OutlinedText(const Image& text, glm::vec3 fill, glm::vec4 outline, float radius);
int OutlinePadding(float radius);

}  // namespace quillmere::platform
