/*
 * Computes four cut positions along each axis, for the drawn rectangle and for the picture, and
 * pairs neighbouring cuts into nine quads.
 */
#include "platform/ui/NineSlice.h"

#include <algorithm>

#include <glm/common.hpp>

namespace quillmere::platform {

std::array<NineSlice::Quad, 9> NineSlice::Quads(Rect rect, SliceBorder border, glm::vec2 imageSize,
                                                SliceBorder imageBorder) {
    // Negative sizes and NaN count as no corner.
    auto size = [](float v) { return v > 0.0f ? v : 0.0f; };
    auto nonNegative = [&size](SliceBorder b) {
        return SliceBorder{size(b.left), size(b.bottom), size(b.right), size(b.top)};
    };
    border = nonNegative(border);
    imageBorder = nonNegative(imageBorder);
    const glm::vec2 area(size(rect.size.x), size(rect.size.y));
    // One factor serves both axes. With left and right 30 in a width of 40 it is 40 / 60, so each
    // corner is drawn 20 wide, the centre gets no width, and the heights shrink by the same two
    // thirds.
    float fit = 1.0f;
    if (border.left + border.right > area.x) fit = std::min(fit, area.x / (border.left + border.right));
    if (border.bottom + border.top > area.y) fit = std::min(fit, area.y / (border.bottom + border.top));
    const float xs[4] = {rect.min.x, rect.min.x + border.left * fit, rect.min.x + area.x - border.right * fit,
                         rect.min.x + area.x};
    const float ys[4] = {rect.min.y, rect.min.y + border.bottom * fit, rect.min.y + area.y - border.top * fit,
                         rect.min.y + area.y};
    // At least one pixel each way, so the divisions below never divide by zero.
    const glm::vec2 image = glm::max(imageSize, glm::vec2(1.0f));
    const float us[4] = {0.0f, std::min(imageBorder.left / image.x, 1.0f),
                         std::max(1.0f - imageBorder.right / image.x, 0.0f), 1.0f};
    // Texture rows run top down, rect rows bottom up.
    const float vs[4] = {1.0f, std::max(1.0f - imageBorder.bottom / image.y, 0.0f),
                         std::min(imageBorder.top / image.y, 1.0f), 0.0f};
    std::array<Quad, 9> quads;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Quad& quad = quads[static_cast<std::size_t>(row * 3 + column)];
            quad.rect.min = {xs[column], ys[row]};
            quad.rect.size = {xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            // The v cuts fall as rows rise, so the upper cut gives the smaller v. For a picture
            // 100 high with borders 20 at the bottom and 10 at the top, the bottom row runs from
            // 0.8 to 1.
            quad.uvMin = {us[column], vs[row + 1]};
            quad.uvMax = {us[column + 1], vs[row]};
        }
    }
    return quads;
}

}  // namespace quillmere::platform
