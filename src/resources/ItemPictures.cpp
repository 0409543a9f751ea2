#include "resources/ItemPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "resources/GemShapes.h"
#include "resources/MeshBuilder.h"
#include "resources/ResourceKit.h"

namespace quillmere {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float HALF = 0.56f;  // model units from a picture's centre to its edge: a gem and its rim
constexpr int SAMPLES = 4;  // per pixel and axis: smooth edges between facets as well as outside

// The renderer's lighting (a key light from the upper left, a gloss highlight
// and a little rim light), so a picture matches its model.
vec3 Lit(vec3 base, vec3 normal, float gloss) {
    const vec3 toLight = -glm::normalize(vec3(0.5f, -0.62f, 0.6f));
    const vec3 toEye(0.0f, 0.0f, -1.0f);
    const float diffuse = std::max(glm::dot(normal, toLight), 0.0f);
    const vec3 h = glm::normalize(toLight + toEye);
    const float specular = std::pow(std::max(glm::dot(normal, h), 0.0f), 8.0f + 52.0f * gloss) * gloss * 0.8f;
    const float rim = std::pow(1.0f - std::max(glm::dot(normal, toEye), 0.0f), 3.0f) * 0.25f;
    return glm::min(base * (0.48f + 0.62f * diffuse) + vec3(specular + rim), vec3(1.0f));
}

// A picture whose colour at each model point (y up) comes from `shade`,
// averaged over SAMPLES² points per pixel (colour weighted by coverage).
std::shared_ptr<const platform::Image> Draw(const char* name, const std::function<vec4(vec2)>& shade) {
    const float pixel = 2.0f * HALF / static_cast<float>(ItemPictures::SIZE);
    return kit::Picture(name, ItemPictures::SIZE, [&](float u, float v) {
        const vec2 centre(u * HALF, -v * HALF);
        vec3 rgb(0.0f);
        float alpha = 0.0f;
        for (int sy = 0; sy < SAMPLES; ++sy) {
            for (int sx = 0; sx < SAMPLES; ++sx) {
                const vec2 offset((static_cast<float>(sx) + 0.5f) / SAMPLES - 0.5f,
                                  (static_cast<float>(sy) + 0.5f) / SAMPLES - 0.5f);
                const vec4 c = shade(centre + offset * pixel);
                rgb += vec3(c) * c.a;
                alpha += c.a;
            }
        }
        return alpha > 0.0f ? vec4(rgb / alpha, alpha / (SAMPLES * SAMPLES)) : vec4(1.0f, 1.0f, 1.0f, 0.0f);
    });
}

// A gem cut from an outline as MeshBuilder::Gem cuts it, seen from the front:
// the flat table, the crown facets round it, the darker rim outside.
struct Cut {
    std::vector<vec2> outline;
    float depth = 0.28f;
    float crown = 0.2f;
    vec4 color{1.0f};
    float gloss = 0.7f;
    bool rainbow = false;  // the jewelled egg: each point a hue by its angle
};

std::shared_ptr<const platform::Image> DrawCut(const char* name, const Cut& cut) {
    const std::vector<vec2>& outline = cut.outline;
    vec2 centre(0.0f);
    for (const vec2& p : outline) centre += p;
    centre /= static_cast<float>(outline.size());
    std::vector<vec2> table;
    for (const vec2& p : outline) table.push_back(centre + (p - centre) * 0.62f);
    // The crown facets' normals, facing the viewer.
    const float girdle = -cut.depth * 0.1f;
    std::vector<vec3> facets;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const std::size_t j = (i + 1) % outline.size();
        const vec3 a(outline[i], girdle);
        const vec3 b(outline[j], girdle);
        const vec3 c(table[i], girdle - cut.crown);
        vec3 n = glm::normalize(glm::cross(b - a, c - a));
        facets.push_back(n.z > 0.0f ? -n : n);
    }
    return Draw(name, [&](vec2 p) {
        const float d = kit::PolygonDistance(outline, p);
        if (d > GemShapes::RIM_WIDTH) return vec4(0.0f);
        vec3 base(cut.color);
        if (cut.rainbow) base *= GemShapes::Rainbow(std::atan2(p.y, p.x) / (2.0f * kit::PI) + 0.5f + girdle);
        if (d > 0.0f) return vec4(Lit(base * GemShapes::RIM_SHADE, vec3(0.0f, 0.0f, -1.0f), cut.gloss), cut.color.a);
        vec3 normal(0.0f, 0.0f, -1.0f);
        if (!kit::InsidePolygon(table, p)) {
            // The facet whose quad holds the point; near a concave notch, the nearest edge's.
            std::size_t facet = 0;
            float nearest = 1e9f;
            for (std::size_t i = 0; i < outline.size(); ++i) {
                const std::size_t j = (i + 1) % outline.size();
                if (kit::InsidePolygon({outline[i], outline[j], table[j], table[i]}, p)) {
                    facet = i;
                    break;
                }
                const float e = kit::SegmentDistance(p, outline[i], outline[j]);
                if (e < nearest) {
                    nearest = e;
                    facet = i;
                }
            }
            normal = facets[facet];
        }
        vec3 rgb = Lit(base, normal, cut.gloss);
        // A soft gloss streak on the upper left of the table, as light catches a jewel.
        const vec2 q = (p - centre - vec2(-0.12f, 0.13f)) / vec2(0.16f, 0.08f);
        const float streak = std::clamp(1.0f - glm::dot(q, q), 0.0f, 1.0f);
        rgb = glm::mix(rgb, vec3(1.0f), 0.45f * streak * streak * (kit::InsidePolygon(table, p) ? 1.0f : 0.5f));
        return vec4(rgb, cut.color.a);
    });
}

// A tube seen from the side: its normal across it, from −1 (one edge) to 1.
vec3 TubeNormal(vec2 across, float s) {
    s = std::clamp(s, -1.0f, 1.0f);
    return glm::normalize(vec3(across * s, -std::sqrt(std::max(1.0f - s * s, 0.0f))));
}

// A box of half size `half` round the origin, its corners rounded by r: signed distance.
float BoxDistance(vec2 p, vec2 half, float r) {
    const vec2 q = glm::abs(p) - half + r;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

vec2 Turn(vec2 p, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// One solid part of a picture: where it is (signed distance), its colour
// and its surface normal at a point.
struct Part {
    std::function<float(vec2)> distance;
    std::function<vec3(vec2)> normal;
    vec4 color;
};

// Parts drawn back to front (a later one covers an earlier), each with the rim.
std::shared_ptr<const platform::Image> DrawParts(const char* name, const std::vector<Part>& parts, float gloss) {
    return Draw(name, [&](vec2 p) {
        vec4 out(0.0f);
        for (const Part& part : parts) {
            const float d = part.distance(p);
            if (d > GemShapes::RIM_WIDTH) continue;
            const vec3 base(part.color);
            out = d > 0.0f ? vec4(Lit(base * GemShapes::RIM_SHADE, vec3(0.0f, 0.0f, -1.0f), gloss), part.color.a)
                           : vec4(Lit(base, part.normal(p), gloss), part.color.a);
        }
        return out;
    });
}

}  // namespace

std::shared_ptr<const platform::Image> ItemPictures::Gem(int gem) {
    static const std::vector<std::shared_ptr<const platform::Image>> gems = [] {
        std::vector<std::shared_ptr<const platform::Image>> all;
        for (int i = 0; i < GemShapes::GEM_COUNT; ++i) {
            Cut cut;
            cut.outline = GemShapes::Outline(i);
            cut.color = GemShapes::Color(i);
            cut.gloss = 0.7f + 0.02f * static_cast<float>(i);  // as the models: higher gems shinier
            cut.rainbow = i == GemShapes::GEM_COUNT - 1;
            all.push_back(DrawCut(("Gem" + std::to_string(i)).c_str(), cut));
        }
        return all;
    }();
    return gems[static_cast<std::size_t>(std::clamp(gem, 0, GemShapes::GEM_COUNT - 1))];
}

std::shared_ptr<const platform::Image> ItemPictures::Zap() {
    static const std::shared_ptr<const platform::Image> zap =
        DrawCut("Zap", {GemShapes::Bolt(), 0.16f, 0.08f, vec4(1.0f, 0.85f, 0.15f, 1.0f), 0.8f});
    return zap;
}

std::shared_ptr<const platform::Image> ItemPictures::Star() {
    static const std::shared_ptr<const platform::Image> star = DrawCut(
        "Star", {MeshBuilder::Star(5, 0.52f, 0.23f, kit::PI / 2.0f), 0.28f, 0.2f, vec4(1.0f, 0.8f, 0.15f, 1.0f), 0.9f});
    return star;
}

std::shared_ptr<const platform::Image> ItemPictures::Hammer() {
    // As the model: a wooden handle and a steel head across its top, leaning
    // 30° to the right.
    static const std::shared_ptr<const platform::Image> hammer = [] {
        constexpr float LEAN = -kit::PI / 6.0f;
        auto local = [](vec2 p) { return Turn(p, -LEAN); };
        const vec2 across = Turn(vec2(1.0f, 0.0f), LEAN);
        const vec2 up = Turn(vec2(0.0f, 1.0f), LEAN);
        const std::vector<Part> parts = {
            {[local](vec2 p) {
                 return BoxDistance(local(p) - vec2(0.0f, -0.12f), {0.065f, 0.34f}, 0.05f);
             },
             [local, across](vec2 p) { return TubeNormal(across, local(p).x / 0.065f); },
             {0.75f, 0.5f, 0.3f, 1.0f}},
            {[local](vec2 p) {
                 return BoxDistance(local(p) - vec2(0.0f, 0.26f), {0.26f, 0.14f}, 0.04f);
             },
             [local, up](vec2 p) { return TubeNormal(up, (local(p).y - 0.26f) / 0.14f); },
             {0.65f, 0.68f, 0.75f, 1.0f}},
        };
        return DrawParts("Hammer", parts, 0.7f);
    }();
    return hammer;
}

std::shared_ptr<const platform::Image> ItemPictures::Shuffle() {
    // As the model: two green arcs chasing each other round, each with an arrowhead.
    static const std::shared_ptr<const platform::Image> shuffle = [] {
        constexpr float RADIUS = 0.3f;
        constexpr float TUBE = 0.07f;
        constexpr float ARC = 2.0f * kit::PI * 0.36f;
        const vec4 green(0.3f, 0.85f, 0.5f, 1.0f);
        std::vector<Part> parts;
        for (int k = 0; k < 2; ++k) {
            const float start = kit::PI * static_cast<float>(k) + 0.3f;
            parts.push_back({[start](vec2 p) {
                                 // Within the arc's sweep: across the tube; past it: to its round ends.
                                 float a = std::atan2(p.y, p.x) - start;
                                 a -= 2.0f * kit::PI * std::floor(a / (2.0f * kit::PI));
                                 if (a <= ARC) return std::fabs(glm::length(p) - RADIUS) - TUBE;
                                 const vec2 first = RADIUS * vec2(std::cos(start), std::sin(start));
                                 const vec2 last = RADIUS * vec2(std::cos(start + ARC), std::sin(start + ARC));
                                 return std::min(glm::length(p - first), glm::length(p - last)) - TUBE;
                             },
                             [](vec2 p) {
                                 const float r = glm::length(p);
                                 return TubeNormal(r > 0.0f ? p / r : vec2(1.0f, 0.0f), (r - RADIUS) / TUBE);
                             },
                             green});
            const float end = start + ARC;
            std::vector<vec2> head = MeshBuilder::Polygon(3, 0.14f, end + kit::PI);
            for (vec2& q : head) q += RADIUS * vec2(std::cos(end), std::sin(end));
            parts.push_back({[head](vec2 p) { return kit::PolygonDistance(head, p); },
                             [](vec2) { return vec3(0.0f, 0.0f, -1.0f); }, green});
        }
        return DrawParts("Shuffle", parts, 0.7f);
    }();
    return shuffle;
}

}  // namespace quillmere
