#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Image.h"

namespace quillmere {

// Pictures drawn in code from shapes, as a vector artist would: filled
// outlines, smoothed at their edges, each with an optional thin darker rim,
// painted one over the other. Coordinates run from −1 to 1 across the
// picture, y up.
class Painter final {
public:
    // The colour at a point of a shape (straight, not premultiplied).
    using Shade = std::function<glm::vec4(glm::vec2)>;

    explicit Painter(int size) : Painter(size, size) {}
    Painter(int width, int height);

    // `rim`: width of the darker outline, in picture units (0: none); its
    // colour is the shape's own times `rimShade`.
    void Fill(const std::vector<glm::vec2>& outline, const Shade& shade, float rim = 0.0f, float rimShade = 0.6f);
    void Fill(const std::vector<glm::vec2>& outline, const glm::vec4& color, float rim = 0.0f, float rimShade = 0.6f);
    // A soft glow: `color` fading out from `radius` × `inner` to `radius`.
    void Glow(glm::vec2 centre, float radius, float inner, const glm::vec4& color);

    std::shared_ptr<platform::Image> Finish(const std::string& name) const;

    // Outlines.
    static std::vector<glm::vec2> Ellipse(glm::vec2 centre, glm::vec2 radii, float turn = 0.0f, int segments = 48);
    static std::vector<glm::vec2> Circle(glm::vec2 centre, float radius) { return Ellipse(centre, {radius, radius}); }
    // A band of `width` along a line (a stem, a mouth), with round ends.
    static std::vector<glm::vec2> Stroke(const std::vector<glm::vec2>& line, float width);
    static std::vector<glm::vec2> RoundedRect(glm::vec2 centre, glm::vec2 half, float radius);

private:
    int width_;
    int height_;
    std::vector<glm::vec4> pixels_;  // premultiplied
};

}  // namespace quillmere
