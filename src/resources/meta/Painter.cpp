/*
 * Fills outlines on a canvas of floating-point pixels and turns the result into an 8-bit image.
 * The canvas spans y from -1 at the bottom to 1 at the top and x on the same scale, so one of 256
 * × 128 runs from -2 to 2 across. The shape functions return rings of points, Fill blends such a
 * ring over what pixels_ already holds, and Glow is a Fill with a fading shade. Colours stay
 * multiplied by their alpha until Finish divides it out again.
 */
#include "resources/meta/Painter.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "resources/ResourceKit.h"

namespace quillmere {
namespace {

constexpr float PI = 3.14159265f;

}  // namespace

// Starts fully transparent, so what no fill touches stays clear in the image. Pixels are stored
// row by row from the top.
Painter::Painter(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), glm::vec4(0.0f)) {}

void Painter::Fill(const std::vector<glm::vec2>& outline, const glm::vec4& color, float rim, float rimShade) {
    Fill(
        outline, [color](glm::vec2) { return color; }, rim, rimShade);
}

// The outline closes from its last point to its first. Insides follow the even-odd rule, so parts
// overlapping within one outline cancel out. Fewer than three points draw nothing.
void Painter::Fill(const std::vector<glm::vec2>& outline, const Shade& shade, float rim, float rimShade) {
    if (outline.size() < 3) return;
    const float pixel = 2.0f / static_cast<float>(height_);
    const float across = static_cast<float>(width_) / static_cast<float>(height_);
    glm::vec2 low = outline[0];
    glm::vec2 high = outline[0];
    for (const glm::vec2& p : outline) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Clamping keeps a shape that runs off the canvas from reaching outside pixels_.
    auto column = [&](float x) { return std::clamp(static_cast<int>((x + across) / pixel), 0, width_ - 1); };
    auto row = [&](float y) { return std::clamp(static_cast<int>((1.0f - y) / pixel), 0, height_ - 1); };
    // Only pixels near the outline need their distance to it (for the soft
    // edge and the rim), and only to the edges passing near their row: a
    // pixel inside, or outside, at three heights of its band and away from
    // every crossing there is wholly so.
    const float band = rim + 1.5f * pixel;
    auto crossings = [&outline](float y) {
        std::vector<float> xs;
        for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
            const glm::vec2 a = outline[i];
            const glm::vec2 b = outline[j];
            // An end lying exactly at y counts as below, so a corner where the outline passes
            // through is counted once. Level edges are skipped, so the division never meets zero.
            if ((a.y > y) != (b.y > y)) xs.push_back((b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x);
        }
        std::sort(xs.begin(), xs.end());
        return xs;
    };
    std::vector<std::size_t> near;
    for (int y = row(high.y + pixel); y <= row(low.y - pixel); ++y) {
        const float centreY = 1.0f - (static_cast<float>(y) + 0.5f) * pixel;
        const std::vector<float> rows[] = {crossings(centreY - band), crossings(centreY), crossings(centreY + band)};
        near.clear();
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const glm::vec2 a = outline[i];
            const glm::vec2 b = outline[(i + 1) % outline.size()];
            // An edge outside the band cannot be nearer than `band`, so leaving it out does not
            // change the distance found below.
            if (std::min(a.y, b.y) <= centreY + band && std::max(a.y, b.y) >= centreY - band) near.push_back(i);
        }
        for (int x = column(low.x - pixel); x <= column(high.x + pixel); ++x) {
            const glm::vec2 p(-across + (static_cast<float>(x) + 0.5f) * pixel, centreY);
            bool inside[3];
            bool nearEdge = false;
            for (int k = 0; k < 3; ++k) {
                const auto after = std::upper_bound(rows[k].begin(), rows[k].end(), p.x);
                // An odd number of crossings to the left means inside; upper_bound relies on the
                // sorted list.
                inside[k] = (after - rows[k].begin()) % 2 == 1;
                if ((after != rows[k].end() && *after - p.x < band) ||
                    (after != rows[k].begin() && p.x - *(after - 1) < band))
                    nearEdge = true;
            }
            nearEdge = nearEdge || inside[0] != inside[1] || inside[1] != inside[2];
            if (!nearEdge && !inside[1]) continue;
            // The starting value stands for "far away": inside, it already gives full coverage and
            // no rim.
            float distance = band;
            for (std::size_t i = 0; nearEdge && i < near.size(); ++i) {
                distance = std::min(distance,
                                    kit::SegmentDistance(p, outline[near[i]], outline[(near[i] + 1) % outline.size()]));
            }
            const float signedDistance = inside[1] ? -distance : distance;
            // A pixel centred on the edge is half covered; half a pixel further in it is full,
            // half a pixel out it is empty.
            const float coverage = std::clamp(0.5f - signedDistance / pixel, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            glm::vec4 c = shade(p);
            if (rim > 0.0f) {
                // The rim fades in over a pixel, inside the edge.
                const float onRim = std::clamp((signedDistance + rim) / pixel + 0.5f, 0.0f, 1.0f);
                c = glm::mix(c, glm::vec4(glm::vec3(c) * rimShade, c.a), onRim);
            }
            const float a = std::clamp(c.a, 0.0f, 1.0f) * coverage;
            glm::vec4& out = pixels_[static_cast<std::size_t>(y * width_ + x)];
            // Lays the new colour over the old, both premultiplied. The clamp lets a shade go
            // beyond 1.
            out = glm::vec4(glm::vec3(glm::clamp(c, 0.0f, 1.0f)) * a, a) + out * (1.0f - a);
        }
    }
}

// Full strength out to `inner` of the radius, then a squared fall to 0. With inner 0.3, a point at
// 0.65 of the radius has t = 0.5 and a quarter of the alpha. The floor of 1e-3 keeps an inner of 1
// from dividing by zero.
void Painter::Glow(glm::vec2 centre, float radius, float inner, const glm::vec4& color) {
    Fill(Circle(centre, radius), [=](glm::vec2 p) {
        const float t =
            std::clamp((glm::distance(p, centre) / radius - inner) / std::max(1.0f - inner, 1e-3f), 0.0f, 1.0f);
        return glm::vec4(glm::vec3(color), color.a * (1.0f - t) * (1.0f - t));
    });
}

std::shared_ptr<platform::Image> Painter::Finish(const std::string& name) const {
    auto image = std::make_shared<platform::Image>();
    image->name = name;
    image->width = width_;
    image->height = height_;
    image->rgba.resize(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const glm::vec4 p = pixels_[i];
        // Back to straight alpha, as images hold it.
        const glm::vec3 rgb = p.a > 0.0f ? glm::vec3(p) / p.a : glm::vec3(0.0f);
        for (int k = 0; k < 3; ++k)
            image->rgba[i * 4 + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(std::clamp(rgb[k], 0.0f, 1.0f) * 255.0f + 0.5f);
        image->rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::clamp(p.a, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    return image;
}

std::vector<glm::vec2> Painter::Ellipse(glm::vec2 centre, glm::vec2 radii, float turn, int segments) {
    std::vector<glm::vec2> outline;
    const glm::vec2 x(std::cos(turn), std::sin(turn));
    const glm::vec2 y(-x.y, x.x);
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        outline.push_back(centre + x * (radii.x * std::cos(a)) + y * (radii.y * std::sin(a)));
    }
    return outline;
}

// Goes along the left side, round the end, back on the right and round the start. Each point is
// offset across the direction between its neighbours, so sharp bends come out thinner. A single
// point gives a disc; the line must not be empty, as both caps read its ends.
std::vector<glm::vec2> Painter::Stroke(const std::vector<glm::vec2>& line, float width) {
    std::vector<glm::vec2> left;
    std::vector<glm::vec2> right;
    const float h = width * 0.5f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const glm::vec2 before = line[i > 0 ? i - 1 : i];
        const glm::vec2 after = line[i + 1 < line.size() ? i + 1 : i];
        glm::vec2 d = after - before;
        d = glm::length(d) > 0.0f ? glm::normalize(d) : glm::vec2(1.0f, 0.0f);
        const glm::vec2 side(-d.y, d.x);
        left.push_back(line[i] + side * h);
        right.push_back(line[i] - side * h);
    }
    std::vector<glm::vec2> outline = left;
    auto cap = [&](glm::vec2 centre, glm::vec2 from) {
        const float start = std::atan2(from.y - centre.y, from.x - centre.x);
        // Adds only the seven points between the two sides, whose own ends are already in the
        // outline. Turning clockwise takes the cap round the outside.
        for (int k = 1; k < 8; ++k) {
            const float a = start - PI * static_cast<float>(k) / 8.0f;
            outline.push_back(centre + h * glm::vec2(std::cos(a), std::sin(a)));
        }
    };
    cap(line.back(), left.back());
    outline.insert(outline.end(), right.rbegin(), right.rend());
    cap(line.front(), right.front());
    return outline;
}

std::vector<glm::vec2> Painter::RoundedRect(glm::vec2 centre, glm::vec2 half, float radius) {
    std::vector<glm::vec2> outline;
    // A radius too large for the box is cut to its shorter half side, which gives round ends
    // instead of crossing corners.
    const float r = std::min({radius, half.x, half.y});
    const glm::vec2 corners[] = {
        {half.x - r, half.y - r}, {-half.x + r, half.y - r}, {-half.x + r, -half.y + r}, {half.x - r, -half.y + r}};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= 8; ++i) {
            const float a = PI / 2.0f * (static_cast<float>(c) + static_cast<float>(i) / 8.0f);
            outline.push_back(centre + corners[c] + r * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return outline;
}

}  // namespace quillmere
