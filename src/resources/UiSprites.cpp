#include "resources/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace quillmere {
namespace {

// A white picture whose alpha is the coverage given by `distance`: the
// signed distance (pixels, negative inside) of a pixel centre to the shape.
std::shared_ptr<platform::Image> Shape(const char* name, int side, const std::function<float(float, float)>& distance,
                                       float soft = 1.5f) {
    auto image = std::make_shared<platform::Image>();
    image->name = name;
    image->width = image->height = side;
    image->rgba.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // y counts up from the bottom so shapes read as on screen.
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(side - y) - 0.5f);
            // Coverage over about a pixel and a half keeps the rim smooth when scaled.
            const float coverage = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
            std::uint8_t* p = &image->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(side) +
                                            static_cast<std::size_t>(x)) *
                                           4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    return image;
}

// The distance to a square `inset` pixels inside a `side` square, its
// corners rounded by `bottom` and `top` radii.
float RoundedSquare(float x, float y, float side, float bottom, float top, float inset = 0.0f) {
    const float centre = side * 0.5f;
    const float radius = y > centre ? top : bottom;
    const float half = centre - inset;
    const float qx = std::abs(x - centre) - (half - radius);
    const float qy = std::abs(y - centre) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

constexpr int PANEL_SIDE = 128;
constexpr float PANEL_RADIUS = 48.0f;

}  // namespace

std::shared_ptr<const platform::Image> UiSprites::Disc() {
    static const std::shared_ptr<const platform::Image> disc = [] {
        constexpr int SIDE = 128;
        constexpr float R = SIDE * 0.5f;
        auto image = Shape("PillEnd", SIDE, [](float x, float y) { return std::hypot(x - R, y - R) - R; });
        image->border = {R, R, R, R};
        return image;
    }();
    return disc;
}

std::shared_ptr<const platform::Image> UiSprites::RoundedRect() {
    static const std::shared_ptr<const platform::Image> rect = [] {
        auto image = Shape("RoundedRect", PANEL_SIDE, [](float x, float y) {
            return RoundedSquare(x, y, PANEL_SIDE, PANEL_RADIUS, PANEL_RADIUS);
        });
        image->border = {PANEL_RADIUS, PANEL_RADIUS, PANEL_RADIUS, PANEL_RADIUS};
        return image;
    }();
    return rect;
}

std::shared_ptr<const platform::Image> UiSprites::RoundedTop() {
    static const std::shared_ptr<const platform::Image> rect = [] {
        auto image = Shape("RoundedTop", PANEL_SIDE, [](float x, float y) {
            // Open at the bottom: the lower edge is solid where the ribbon meets the panel.
            if (y < PANEL_SIDE * 0.5f) return std::abs(x - PANEL_SIDE * 0.5f) - PANEL_SIDE * 0.5f;
            return RoundedSquare(x, y, PANEL_SIDE, 0.0f, PANEL_RADIUS);
        });
        image->border = {PANEL_RADIUS, 1.0f, PANEL_RADIUS, PANEL_RADIUS};
        return image;
    }();
    return rect;
}

std::shared_ptr<const platform::Image> UiSprites::SoftShadow() {
    static const std::shared_ptr<const platform::Image> shadow = [] {
        // A rounded square 24 pixels in, blurred over 44 pixels: solid well
        // inside, nothing left at the picture's edge.
        auto image = Shape(
            "SoftShadow", PANEL_SIDE,
            [](float x, float y) { return RoundedSquare(x, y, PANEL_SIDE, 24.0f, 24.0f, 24.0f); }, 44.0f);
        image->border = {PANEL_RADIUS, PANEL_RADIUS, PANEL_RADIUS, PANEL_RADIUS};
        return image;
    }();
    return shadow;
}

std::shared_ptr<const platform::Image> UiSprites::Cross() {
    static const std::shared_ptr<const platform::Image> cross = [] {
        constexpr int SIDE = 64;
        constexpr float C = SIDE * 0.5f;
        constexpr float ARM = 22.0f;  // from the centre to a stroke's end
        constexpr float THICK = 6.5f;  // half a stroke's width
        return Shape("Cross", SIDE, [](float x, float y) {
            // Two round-capped strokes along the diagonals.
            const float u = ((x - C) + (y - C)) * 0.70710678f;
            const float v = ((x - C) - (y - C)) * 0.70710678f;
            const float a = std::hypot(std::max(std::abs(u) - ARM, 0.0f), v) - THICK;
            const float b = std::hypot(std::max(std::abs(v) - ARM, 0.0f), u) - THICK;
            return std::min(a, b);
        });
    }();
    return cross;
}

std::shared_ptr<const platform::Image> UiSprites::UndoArrow() {
    static const std::shared_ptr<const platform::Image> arrow = [] {
        constexpr int SIDE = 128;
        constexpr float C = SIDE * 0.5f;
        constexpr float R = 34.0f;  // the arc's radius, to the middle of its stroke
        constexpr float THICK = 10.0f;  // half the stroke's width
        constexpr float FROM = -0.9f;  // the arc's round end, radians (lower right)
        constexpr float TO = 3.3f;  // where the head sits (just past the left)
        const glm::vec2 tip(C + R * std::cos(TO), C + R * std::sin(TO));
        // The head points along the arc's way round (anticlockwise), a wide triangle.
        const glm::vec2 along(-std::sin(TO), std::cos(TO));
        const glm::vec2 across(along.y, -along.x);
        const glm::vec2 p0 = tip + along * 26.0f;
        const glm::vec2 p1 = tip + across * 24.0f;
        const glm::vec2 p2 = tip - across * 24.0f;
        return Shape("UndoArrow", SIDE, [=](float x, float y) {
            const glm::vec2 p(x, y);
            float angle = std::atan2(y - C, x - C);
            if (angle < FROM) angle += 2.0f * 3.14159265f;
            float arc = 0.0f;
            if (angle >= FROM && angle <= TO) {
                arc = std::abs(std::hypot(x - C, y - C) - R) - THICK;
            } else {
                const glm::vec2 end(C + R * std::cos(FROM), C + R * std::sin(FROM));
                arc = std::min(glm::length(p - end), glm::length(p - tip)) - THICK;
            }
            // The signed distance to the head's triangle.
            const glm::vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
            const glm::vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
            const glm::vec2 q0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
            const glm::vec2 q1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
            const glm::vec2 q2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
            const float s = e0.x * e2.y - e0.y * e2.x > 0.0f ? 1.0f : -1.0f;
            const float c0 = s * (v0.x * e0.y - v0.y * e0.x);
            const float c1 = s * (v1.x * e1.y - v1.y * e1.x);
            const float c2 = s * (v2.x * e2.y - v2.y * e2.x);
            const float d = std::sqrt(std::min({glm::dot(q0, q0), glm::dot(q1, q1), glm::dot(q2, q2)}));
            const float head = std::min({c0, c1, c2}) > 0.0f ? -d : d;
            return std::min(arc, head);
        });
    }();
    return arrow;
}

}  // namespace quillmere
