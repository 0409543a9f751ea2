/*
 * Draws the interface icons in code and gives them to interface images by object name. Small
 * functions return the signed distance from a point to a shape, Union and Cut combine them, and
 * Draw turns the result into the alpha of a square image. An icon is drawn on its first request
 * and shared after that. Apply walks an object tree and fills in the sprites.
 */
#include "views/hud/InterfaceIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace quillmere {

namespace {

using glm::vec2;

constexpr int SIDE = 128;
constexpr float PI = 3.14159265f;

// Signed distances in pixels (negative inside), y up, the origin at the centre.
float Circle(vec2 p, float r) { return glm::length(p) - r; }

// `half` is the outer half size, rounding included: the box is shrunk by `corner` and the distance
// then reduced by it. For half (40, 36), corner 10 and the point (50, 0), q is (20, -26) and the
// result 20 - 10 = 10.
float Box(vec2 p, vec2 half, float corner = 0.0f) {
    const vec2 q = glm::abs(p) - (half - vec2(corner));
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
}

// A stroke of `width` from a to b with round ends.
float Capsule(vec2 p, vec2 a, vec2 b, float width) {
    const vec2 pa = p - a;
    const vec2 ba = b - a;
    // The nearest point's place along the stroke, 0 at a and 1 at b; the clamp makes the round
    // ends. The two ends must differ, or this divides 0 by 0.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - width * 0.5f;
}

float Ring(vec2 p, float r, float width) { return std::abs(glm::length(p) - r) - width * 0.5f; }

float Union(float a, float b) { return std::min(a, b); }
// Keeps what is inside a and outside b.
float Cut(float a, float b) { return std::max(a, -b); }

// The inside of a convex or star-shaped polygon given by corners around the origin.
float Polygon(vec2 p, const std::vector<vec2>& corners) {
    // Needs at least one corner. Distances stay squared until the end, so one square root is
    // enough.
    float d = glm::dot(p - corners[0], p - corners[0]);
    float sign = 1.0f;
    // j trails i by one and starts at the last corner, which closes the outline.
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i, ++i) {
        const vec2 e = corners[j] - corners[i];
        const vec2 w = p - corners[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= corners[i].y;
        const bool c2 = p.y < corners[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        // Flips when the edge crosses the point's height on one side of it. An odd number of flips
        // leaves the sign negative, meaning inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

std::vector<vec2> StarCorners(vec2 centre, float outer, float inner) {
    std::vector<vec2> corners;
    for (int k = 0; k < 10; ++k) {
        // Starts straight up and steps by 36 degrees, outer and inner corners in turn, so one tip
        // points upwards.
        const float a = PI / 2.0f + PI * static_cast<float>(k) / 5.0f;
        const float r = k % 2 == 0 ? outer : inner;
        corners.push_back(centre + vec2(std::cos(a), std::sin(a)) * r);
    }
    return corners;
}

std::shared_ptr<const platform::Image> Draw(const char* name, const std::function<float(vec2)>& distance) {
    auto image = std::make_shared<platform::Image>();
    image->name = name;
    image->width = image->height = SIDE;
    image->rgba.resize(static_cast<std::size_t>(SIDE * SIDE * 4));
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            // Rows go top first; shapes are drawn y up.
            const vec2 p(static_cast<float>(x) + 0.5f - SIDE * 0.5f, SIDE * 0.5f - static_cast<float>(y) - 0.5f);
            // Softens the edge over 1.5 pixels: distance 0 gives half coverage, -0.75 or less
            // full, 0.75 or more none.
            const float coverage = std::clamp(0.5f - distance(p) / 1.5f, 0.0f, 1.0f);
            std::uint8_t* out = &image->rgba[static_cast<std::size_t>((y * SIDE + x) * 4)];
            // The colour is white throughout, even where nothing shows; the shape lives in the
            // alpha alone.
            out[0] = out[1] = out[2] = 255;
            out[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    return image;
}

}  // namespace

std::shared_ptr<const platform::Image> InterfaceIcons::Cog() {
    // A function-local static is initialised once, so later calls return the same image without
    // drawing it again.
    static const auto icon = Draw("Cog", [](vec2 p) {
        // Eight square teeth on a wheel with a round hole.
        const float a = std::atan2(p.y, p.x);
        const float sector = 2.0f * PI / 8.0f;
        // Folds the angle into one sector around 0, so a single tooth stands for all eight: 100
        // degrees becomes 10. That tooth reaches from 26 to 54 pixels out and overlaps the wheel,
        // leaving no seam.
        const float local = a - sector * std::round(a / sector);
        const vec2 turned(glm::length(p) * std::cos(local), glm::length(p) * std::sin(local));
        const float tooth = Box(turned - vec2(40.0f, 0.0f), vec2(14.0f, 10.0f), 3.0f);
        return Cut(Union(Circle(p, 40.0f), tooth), Circle(p, 16.0f));
    });
    return icon;
}

std::shared_ptr<const platform::Image> InterfaceIcons::Bag() {
    static const auto icon = Draw("Bag", [](vec2 p) {
        // A shopping bag: a rounded body, a handle arching over it and a round clasp cut in front.
        const float body = Box(p - vec2(0.0f, -12.0f), vec2(40.0f, 36.0f), 10.0f);
        // The second term keeps the part of the ring above y = 24, making an arch.
        const float handle = std::max(Ring(p - vec2(0.0f, 24.0f), 20.0f, 9.0f), -(p.y - 24.0f));
        return Cut(Union(body, handle), Circle(p - vec2(0.0f, -10.0f), 11.0f));
    });
    return icon;
}

std::shared_ptr<const platform::Image> InterfaceIcons::Trophy() {
    static const auto icon = Draw("Trophy", [](vec2 p) {
        // A cup: a bowl, two handles, a stem and a foot.
        const float bowl = std::max(Circle(p - vec2(0.0f, 22.0f), 34.0f), p.y - 44.0f);
        const float rim = Box(p - vec2(0.0f, 42.0f), vec2(36.0f, 5.0f), 2.0f);
        const float handles =
            Union(Ring(p - vec2(-34.0f, 24.0f), 13.0f, 8.0f), Ring(p - vec2(34.0f, 24.0f), 13.0f, 8.0f));
        const float stem = Box(p - vec2(0.0f, -22.0f), vec2(7.0f, 14.0f));
        const float foot = Box(p - vec2(0.0f, -42.0f), vec2(28.0f, 9.0f), 4.0f);
        return Union(Union(Union(bowl, rim), Cut(handles, Circle(p - vec2(0.0f, 22.0f), 30.0f))), Union(stem, foot));
    });
    return icon;
}

std::shared_ptr<const platform::Image> InterfaceIcons::Medal() {
    static const auto icon = Draw("Medal", [](vec2 p) {
        // A medal on a folded ribbon, with a star stamped out of it.
        const float ribbon = Union(Capsule(p, vec2(-22.0f, 48.0f), vec2(-6.0f, 8.0f), 16.0f),
                                   Capsule(p, vec2(22.0f, 48.0f), vec2(6.0f, 8.0f), 16.0f));
        const vec2 centre(0.0f, -14.0f);
        const float disc = Circle(p - centre, 36.0f);
        const float star = Polygon(p, StarCorners(centre, 22.0f, 9.5f));
        // The ribbon is cut at radius 40 and the disc ends at 36, which leaves a clear gap of 4
        // pixels between them.
        return Union(Cut(ribbon, Circle(p - centre, 40.0f)), Cut(disc, star));
    });
    return icon;
}

std::shared_ptr<const platform::Image> InterfaceIcons::Return() {
    static const auto icon = Draw("Return", [](vec2 p) {
        // An arrow turning back: three quarters of a ring with a head at its end.
        const float arc = std::max(Ring(p, 30.0f, 14.0f), -std::max(p.x, -p.y));
        const std::vector<vec2> head{{-10.0f, 8.0f}, {-50.0f, 8.0f}, {-30.0f, 34.0f}};
        return Union(arc, Polygon(p, head));
    });
    return icon;
}

std::shared_ptr<const platform::Image> InterfaceIcons::Named(std::string_view name) {
    if (name == "Cog") return Cog();
    if (name == "Bag") return Bag();
    if (name == "Trophy") return Trophy();
    if (name == "Medal") return Medal();
    if (name == "Return") return Return();
    // An unknown name gives null, and Apply then leaves the image without a sprite.
    return nullptr;
}

void InterfaceIcons::Apply(platform::SceneObject& root) {
    static constexpr std::string_view SUFFIX = "Icon";
    const std::string& name = root.Name();
    // An object named "CogIcon" gets the icon "Cog". An image that already has a sprite keeps it,
    // and the bare name "Icon" is passed over because nothing would be left to look up.
    if (auto* image = root.GetComponent<platform::UiImage>();
        image != nullptr && !image->sprite && name.size() > SUFFIX.size() && name.ends_with(SUFFIX)) {
        image->sprite = Named(std::string_view(name).substr(0, name.size() - SUFFIX.size()));
    }
    // Children are visited whether or not the object itself matched.
    for (platform::SceneObject* child : root.Children()) Apply(*child);
}

}  // namespace quillmere
