/*
 * Draws each picture as a stack of fills on a Painter canvas, back to front, so a later shape
 * covers an earlier one and the order of the calls is part of the drawing. Shapes are placed with
 * y from -1 at the bottom to 1 at the top, and x on the same scale. The fixed pictures sit in
 * function-local statics: the first call paints, later ones return the same shared image, and the
 * language lets only one thread do the painting. The dragon's face depends on its colour and size,
 * so it is painted anew on every call.
 */
#include "resources/meta/MetaPictures.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "resources/meta/Painter.h"

namespace quillmere {
namespace {

constexpr float PI = 3.14159265f;

const glm::vec4 WHITE(1.0f);
// The bubbles' rim and their text's colour: a soft navy.
const glm::vec4 INK(0.22f, 0.32f, 0.6f, 1.0f);

glm::vec4 Opaque(const glm::vec3& c) { return {c, 1.0f}; }

// A bubble's body: white, a touch bluer at the bottom, rimmed.
Painter::Shade BubbleShade() {
    return [](glm::vec2 p) {
        // The blend is 0.7 at the middle, reaches full white at y = 0.6 and falls to 0.2 at y =
        // -1, so the bluest tone is never shown in full.
        return glm::mix(glm::vec4(0.9f, 0.94f, 1.0f, 1.0f), WHITE, std::clamp(p.y * 0.5f + 0.7f, 0.0f, 1.0f));
    };
}

}  // namespace

std::shared_ptr<const platform::Image> MetaPictures::NightSky() {
    static const std::shared_ptr<const platform::Image> image = [] {
        // Fine enough that a star stays a point on a phone.
        constexpr int WIDTH = 320;
        constexpr int HEIGHT = 560;
        Painter p(WIDTH, HEIGHT);
        // Half the width in units of half the height: 320 / 560 gives 0.571, so the rectangle
        // below covers the canvas exactly.
        const float across = static_cast<float>(WIDTH) / HEIGHT;
        p.Fill({{-across, -1.0f}, {across, -1.0f}, {across, 1.0f}, {-across, 1.0f}}, [](glm::vec2 q) {
            const glm::vec3 top(0.03f, 0.05f, 0.17f);
            const glm::vec3 middle(0.08f, 0.12f, 0.33f);
            const glm::vec3 low(0.27f, 0.22f, 0.5f);
            const float t = (1.0f - q.y) * 0.5f;  // 0 top … 1 bottom
            // Both branches give `middle` at t = 0.6 (y = -0.2), so the two gradients join without
            // a step.
            return Opaque(t < 0.6f ? glm::mix(top, middle, t / 0.6f) : glm::mix(middle, low, (t - 0.6f) / 0.4f));
        });
        // Still stars, thinning out towards the horizon; always the same sky.
        std::minstd_rand draw(20261224);
        // Gives 0 to 1, both ends included. Every call advances the one engine, so adding or
        // removing a draw changes the stars that come after it.
        auto unit = [&draw] {
            return static_cast<float>(draw() - std::minstd_rand::min()) /
                   static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
        };
        const float pixel = 2.0f / HEIGHT;
        for (int i = 0; i < 260; ++i) {
            // The power crowds the stars towards the top: a draw of 0.5 becomes 0.38, which puts y
            // at 0.24 instead of 0.
            const glm::vec2 at((unit() * 2.0f - 1.0f) * across, 1.0f - 2.0f * std::pow(unit(), 1.4f));
            // The upper limit falls with height: 1.0 at the top (y = 1), but 0.4 + 0.6 × 0.4 =
            // 0.64 at the bottom. No star is dimmer than 0.4.
            const float bright = 0.4f + 0.6f * unit() * (0.4f + 0.6f * (at.y + 1.0f) * 0.5f);
            // The product of two draws averages a quarter, so radii lie between 0.9 and 2.2 pixels
            // with a mean of about 1.2.
            const float radius = pixel * (0.9f + 1.3f * unit() * unit());
            p.Glow(at, radius, 0.3f, {1.0f, 0.97f, 0.88f, bright});
        }
        return p.Finish("NightSky");
    }();
    return image;
}

std::shared_ptr<const platform::Image> MetaPictures::Moon() {
    static const std::shared_ptr<const platform::Image> image = [] {
        Painter p(128);
        p.Glow({0.0f, 0.0f}, 1.0f, 0.35f, {1.0f, 0.95f, 0.75f, 0.35f});
        // The lit disc less the disc that hides it: out along the first, back along the second.
        const glm::vec2 shade(0.26f, 0.16f);
        const float r = 0.55f;
        const float hidden = 0.48f;
        std::vector<glm::vec2> crescent;
        // Both walks start in the direction of the hiding disc. There the lit edge is 0.55 - 0.305
        // = 0.245 from that disc's centre, within its 0.48, so it is dropped. Starting inside the
        // dropped arc keeps the surviving points in one unbroken run instead of split between the
        // list's two ends.
        const float towards = std::atan2(shade.y, shade.x);
        for (int i = 0; i < 96; ++i) {
            const float a = towards + 2.0f * PI * static_cast<float>(i) / 96.0f;
            const glm::vec2 q = r * glm::vec2(std::cos(a), std::sin(a));
            if (glm::distance(q, shade) > hidden) crescent.push_back(q);
        }
        // The hiding disc's own edge, kept where it runs inside the lit disc: the crescent's
        // hollow side. It starts 0.305 + 0.48 = 0.785 from the middle, outside 0.55, so this run
        // is unbroken too.
        std::vector<glm::vec2> inner;
        for (int i = 0; i < 96; ++i) {
            const float a = towards + 2.0f * PI * static_cast<float>(i) / 96.0f;
            const glm::vec2 q = shade + hidden * glm::vec2(std::cos(a), std::sin(a));
            if (glm::length(q) < r) inner.push_back(q);
        }
        // Both arcs were walked anticlockwise, so the inner one must be turned round to carry on
        // from the tip where the outer one stopped. Joined the other way, the outline would cross
        // itself and fill the wrong area.
        if (!inner.empty() &&
            glm::distance(inner.front(), crescent.back()) > glm::distance(inner.back(), crescent.back())) {
            std::reverse(inner.begin(), inner.end());
        }
        crescent.insert(crescent.end(), inner.begin(), inner.end());
        p.Fill(
            crescent,
            [](glm::vec2 q) {
                return glm::mix(glm::vec4(1.0f, 0.88f, 0.55f, 1.0f), glm::vec4(1.0f, 0.98f, 0.86f, 1.0f), q.y + 0.5f);
            },
            0.03f, 0.85f);
        return p.Finish("Moon");
    }();
    return image;
}

std::shared_ptr<const platform::Image> MetaPictures::Twinkle() {
    static const std::shared_ptr<const platform::Image> image = [] {
        Painter p(64);
        p.Glow({0.0f, 0.0f}, 0.7f, 0.0f, {1.0f, 1.0f, 1.0f, 0.45f});
        std::vector<glm::vec2> star;
        for (int i = 0; i < 8; ++i) {
            // Eight corners 45° apart, starting straight up: the even ones reach out to 0.95 and
            // the odd ones are pulled in to 0.16, which leaves four thin points.
            const float a = PI / 2.0f + PI / 4.0f * static_cast<float>(i);
            const float r = i % 2 == 0 ? 0.95f : 0.16f;
            star.push_back(r * glm::vec2(std::cos(a), std::sin(a)));
        }
        p.Fill(star, WHITE);
        return p.Finish("Twinkle");
    }();
    return image;
}

std::shared_ptr<const platform::Image> MetaPictures::Dot() {
    static const std::shared_ptr<const platform::Image> image = [] {
        Painter p(32);
        p.Glow({0.0f, 0.0f}, 1.0f, 0.3f, WHITE);
        return p.Finish("Dot");
    }();
    return image;
}

std::shared_ptr<const platform::Image> MetaPictures::BubblePill() {
    static const std::shared_ptr<const platform::Image> image = [] {
        // The rim in the ink's colour, then the white face inside it.
        Painter p(256, 128);
        // The radius equals the half height, so the ends are full half circles. The face is 0.08
        // smaller all round, which makes the rim about 5 of the 128 pixels.
        p.Fill(Painter::RoundedRect({0.0f, 0.0f}, {1.94f, 0.92f}, 0.92f), INK);
        p.Fill(Painter::RoundedRect({0.0f, 0.0f}, {1.86f, 0.84f}, 0.84f), BubbleShade());
        return p.Finish("BubblePill");
    }();
    return image;
}

std::shared_ptr<const platform::Image> MetaPictures::BubbleDisc() {
    static const std::shared_ptr<const platform::Image> image = [] {
        Painter p(128);
        // The same 0.08 rim as the pill's. At their sizes in the scene, 0.8 and 0.85 high, the two
        // rims come out at 0.032 and 0.034.
        p.Fill(Painter::Circle({0.0f, 0.0f}, 0.96f), INK);
        p.Fill(Painter::Circle({0.0f, 0.0f}, 0.88f), BubbleShade());
        return p.Finish("BubbleDisc");
    }();
    return image;
}

std::shared_ptr<const platform::Image> MetaPictures::BubbleTail() {
    static const std::shared_ptr<const platform::Image> image = [] {
        // Its top is hidden under the bubble; only the rim of its sides shows.
        Painter p(64);
        p.Fill({{-0.8f, 0.9f}, {0.0f, -0.9f}, {0.8f, 0.9f}}, INK);
        // The face reaches above the ink's top edge at 0.9, so no dark line is left across the
        // join with the bubble. At the tip it stops 0.24 short, which leaves the rim there.
        p.Fill({{-0.62f, 1.0f}, {0.0f, -0.66f}, {0.62f, 1.0f}}, BubbleShade());
        return p.Finish("BubbleTail");
    }();
    return image;
}

std::shared_ptr<const platform::Image> MetaPictures::Clock() {
    static const std::shared_ptr<const platform::Image> image = [] {
        Painter p(64);
        p.Fill(Painter::Circle({0.0f, 0.0f}, 0.95f), INK);
        p.Fill(Painter::Circle({0.0f, 0.0f}, 0.72f), WHITE);
        p.Fill(Painter::Stroke({{0.0f, 0.0f}, {0.0f, 0.5f}}, 0.16f), INK);
        p.Fill(Painter::Stroke({{0.0f, 0.0f}, {0.36f, -0.12f}}, 0.16f), INK);
        return p.Finish("Clock");
    }();
    return image;
}

std::shared_ptr<const platform::Image> MetaPictures::PlusBadge() {
    static const std::shared_ptr<const platform::Image> image = [] {
        Painter p(64);
        p.Fill(Painter::Circle({0.0f, 0.0f}, 0.95f), glm::vec4(0.3f, 0.75f, 0.3f, 1.0f), 0.1f, 0.7f);
        // Two separate fills, because bars put into one outline would cancel out where they cross.
        p.Fill(Painter::Stroke({{-0.45f, 0.0f}, {0.45f, 0.0f}}, 0.26f), WHITE);
        p.Fill(Painter::Stroke({{0.0f, -0.45f}, {0.0f, 0.45f}}, 0.26f), WHITE);
        return p.Finish("PlusBadge");
    }();
    return image;
}

// Nothing is kept between calls, so a caller that needs the picture again must hold on to it. Only
// locals are changed, so several faces can be painted at once on different threads.
std::shared_ptr<const platform::Image> MetaPictures::DragonAvatar(const glm::vec3& color, int size) {
    Painter p(size);
    // A pixel is 2 / size, so this rim is 1.5 pixels wide at every size: 0.0156 at 192.
    const float rim = 3.0f / static_cast<float>(size);
    const glm::vec3 cream(1.0f, 0.95f, 0.82f);
    const glm::vec3 skin = color;
    const glm::vec3 dark = color * 0.72f;
    const glm::vec3 light = glm::mix(color, cream, 0.6f);
    // The frame: a white ring round a soft backdrop of the gem's colour.
    p.Fill(Painter::Circle({0.0f, 0.0f}, 0.99f), glm::vec4(1.0f), rim, 0.8f);
    // Three quarters white at the upper left, down to 0.4 white at 1.2 away. The shade may capture
    // by reference because Fill calls it before returning.
    p.Fill(Painter::Circle({0.0f, 0.0f}, 0.88f), [&](glm::vec2 q) {
        const float t = std::clamp(glm::length(q - glm::vec2(-0.2f, 0.3f)) / 1.2f, 0.0f, 1.0f);
        return Opaque(glm::mix(glm::mix(color, glm::vec3(1.0f), 0.75f), glm::mix(color, glm::vec3(1.0f), 0.4f), t));
    });
    // Neck and chest, then the head over them.
    p.Fill(Painter::Ellipse({0.0f, -0.62f}, {0.34f, 0.26f}), Opaque(skin), rim);
    p.Fill(Painter::Ellipse({0.0f, -0.7f}, {0.2f, 0.16f}), Opaque(light), rim);
    for (const float side : {-1.0f, 1.0f}) {
        // Horns, then the fins at the sides of the head.
        p.Fill({{side * 0.12f, 0.32f}, {side * 0.3f, 0.72f}, {side * 0.36f, 0.7f}, {side * 0.3f, 0.28f}}, Opaque(cream),
               rim, 0.7f);
        p.Fill({{side * 0.42f, 0.22f}, {side * 0.8f, 0.42f}, {side * 0.62f, 0.04f}}, Opaque(dark), rim);
    }
    // The crest: the middle spike ends at 0.52, the outer ones at 0.48. Their feet at 0.4 lie
    // under the top of the head, which is painted next and hides them.
    for (int k = -1; k <= 1; ++k) {
        const float x = 0.12f * static_cast<float>(k);
        p.Fill({{x - 0.06f, 0.4f}, {x, 0.52f - 0.04f * static_cast<float>(k * k)}, {x + 0.06f, 0.4f}}, Opaque(dark),
               rim);
    }
    // The light changes the skin by at most 12% either way; a bright channel can pass 1, and Fill
    // clamps it.
    p.Fill(
        Painter::Ellipse({0.0f, -0.02f}, {0.52f, 0.46f}),
        [&](glm::vec2 q) {
            // Lit from the upper left, like the models.
            return Opaque(skin * (1.0f + 0.12f * std::clamp(q.y - q.x * 0.5f, -1.0f, 1.0f)));
        },
        rim);
    p.Fill(Painter::Ellipse({0.0f, -0.24f}, {0.34f, 0.2f}), Opaque(light), rim, 0.8f);
    for (const float side : {-1.0f, 1.0f}) {
        p.Fill(Painter::Ellipse({side * 0.09f, -0.19f}, {0.03f, 0.022f}), Opaque(dark * 0.6f));
        p.Fill(Painter::Ellipse({side * 0.2f, 0.08f}, {0.13f, 0.15f}), glm::vec4(1.0f), rim, 0.55f);
        p.Fill(Painter::Ellipse({side * 0.19f, 0.06f}, {0.085f, 0.11f}), glm::vec4(0.12f, 0.12f, 0.22f, 1.0f));
        // The glints are shifted the same way in both eyes, not mirrored, as from a single light.
        p.Fill(Painter::Circle({side * 0.19f - 0.035f, 0.1f}, 0.035f), glm::vec4(1.0f));
        p.Fill(Painter::Circle({side * 0.19f + 0.03f, 0.01f}, 0.016f), glm::vec4(1.0f));
        p.Fill(Painter::Ellipse({side * 0.36f, -0.1f}, {0.08f, 0.05f}), glm::vec4(1.0f, 0.45f, 0.55f, 0.45f));
    }
    p.Fill(
        Painter::Stroke({{-0.1f, -0.31f}, {-0.05f, -0.35f}, {0.0f, -0.36f}, {0.05f, -0.35f}, {0.1f, -0.31f}}, 0.028f),
        Opaque(dark * 0.55f));
    return p.Finish("DragonAvatar");
}

}  // namespace quillmere
