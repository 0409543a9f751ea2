#pragma once

#include <vector>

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

// The band's coverage (0 to 1) round the letters, pixel by pixel of the
// padded picture, row after row: the costly part of an outline, the same for
// every colour, so a text that fades or changes colour measures it once.
std::vector<float> OutlineBand(const Image& text, float radius);
// The outlined picture from a band OutlineBand measured with the same radius.
Image OutlinedText(const Image& text, const std::vector<float>& band, glm::vec3 fill, glm::vec4 outline, float radius);

}  // namespace quillmere::platform
