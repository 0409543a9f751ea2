/*
 * Builds the coloured meshes of a two-part chest, a cut star and the letters of a word, all put
 * together from MetaMesh pieces. ChestBody and ChestLid share one set of measures and one space,
 * with the chest standing on y = 0 and its front towards −z; the lid is made shut there and at the
 * end moved so that ChestHinge becomes its origin. Logo turns the flat strokes of each letter into
 * tubes, builds a mesh from them and then centres the row on x = 0.
 */
#include "resources/meta/MetaModels.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "resources/meta/MetaMesh.h"

namespace quillmere {
namespace {

constexpr float PI = 3.14159265f;

// The chest's measures: 1.5 wide, 1 deep, the body 0.72 high, the lid's
// straight side 0.3 and its arch 0.18 more.
constexpr float WIDTH = 1.5f;
constexpr float DEPTH = 1.0f;
constexpr float BODY = 0.72f;
constexpr float LID = 0.3f;
constexpr float ARCH = 0.18f;
constexpr float BAND_X = WIDTH / 2.0f - 0.22f;  // the two metal bands

glm::mat4 Place(const glm::vec3& at) { return glm::translate(glm::mat4(1.0f), at); }
glm::vec4 Opaque(const glm::vec3& c) { return {c, 1.0f}; }

// The lid's top rises into an arch from front to back.
glm::vec3 Arch(const glm::vec3& p) {
    // Only points above BODY + 0.04 = 0.76 rise, in full from 1.02 up, so the lid's foot stays
    // level. A point of the lid's top at z = 0.41 has across = 0.82 and goes up by 0.18 × 0.33,
    // about 0.059. The max keeps bands that reach past the chest's depth from being pushed down.
    const float across = 2.0f * p.z / DEPTH;
    const float up = std::clamp((p.y - BODY - 0.04f) / (LID - 0.04f), 0.0f, 1.0f);
    return p + glm::vec3(0.0f, ARCH * std::max(1.0f - across * across, 0.0f) * up, 0.0f);
}

}  // namespace

glm::vec3 MetaModels::ChestHinge() { return {0.0f, BODY, DEPTH / 2.0f}; }

// Names must match letter for letter; any other gives no look, so the caller has to handle an
// empty result.
std::optional<MetaModels::ChestLook> MetaModels::ChestLookOf(std::string_view chest) {
    if (chest == "LevelChest") return ChestLook{{0.72f, 0.45f, 0.23f}, {0.55f, 0.58f, 0.66f}, {1.0f, 0.78f, 0.24f}};
    if (chest == "DailyChest") return ChestLook{{0.85f, 0.33f, 0.25f}, {1.0f, 0.78f, 0.24f}, {1.0f, 0.85f, 0.35f}};
    if (chest == "AdChest") return ChestLook{{0.3f, 0.48f, 0.86f}, {0.86f, 0.9f, 0.95f}, {0.95f, 0.97f, 1.0f}};
    if (chest == "GoldenChest")
        return ChestLook{{1.0f, 0.78f, 0.22f}, {0.92f, 0.58f, 0.1f}, {1.0f, 0.88f, 0.45f}, true};
    return std::nullopt;
}

// The body is solid: a thin dark slab, its top 0.012 above the rim, plays the part of the hollow.
std::shared_ptr<platform::Mesh> MetaModels::ChestBody(const ChestLook& look) {
    MetaMesh m;
    // Three planks, each its own rounded board, so the grooves between them show.
    const float plank = BODY / 3.0f;
    // Each third is 0.24 high, centred at 0.12, 0.36 and 0.6; boards 0.228 high leave grooves of
    // 0.012.
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 wood = look.wood * (i == 1 ? 0.93f : 1.0f);
        m.RoundedBox({WIDTH - 0.04f, plank - 0.012f, DEPTH - 0.04f}, 0.05f, Opaque(wood),
                     Place({0.0f, plank * (static_cast<float>(i) + 0.5f), 0.0f}));
    }
    const glm::vec4 metal = Opaque(look.metal);
    m.RoundedBox({WIDTH + 0.03f, 0.08f, DEPTH + 0.03f}, 0.035f, metal, Place({0.0f, 0.04f, 0.0f}));
    m.RoundedBox({WIDTH + 0.03f, 0.08f, DEPTH + 0.03f}, 0.035f, metal, Place({0.0f, BODY - 0.04f, 0.0f}));
    for (const float x : {-BAND_X, BAND_X}) {
        m.RoundedBox({0.14f, BODY, DEPTH + 0.05f}, 0.04f, metal, Place({x, BODY / 2.0f, 0.0f}));
        // The rivets' centres lie on the band's front face at z = −0.525, so half of each ball
        // shows.
        for (const float y : {0.2f, 0.48f}) {
            m.Sphere(0.026f, 8, metal * glm::vec4(1.12f, 1.12f, 1.12f, 1.0f), Place({x, y, -DEPTH / 2.0f - 0.025f}));
        }
    }
    // Inside, where the opened lid shows it: dark, as a deep box is.
    m.RoundedBox({WIDTH - 0.1f, 0.02f, DEPTH - 0.1f}, 0.008f, Opaque(look.wood * 0.3f),
                 Place({0.0f, BODY + 0.002f, 0.0f}));
    // The lock: a plate with a keyhole, or a jewel on the golden chest.
    m.RoundedBox({0.28f, 0.3f, 0.08f}, 0.04f, Opaque(look.lock), Place({0.0f, BODY - 0.13f, -DEPTH / 2.0f - 0.03f}));
    // The lock plate's front is at z = −0.57; the jewel or the keyhole's ball is centred there, so
    // half of it stands out.
    if (look.gem) {
        m.Sphere(0.075f, 12, Opaque({0.9f, 0.12f, 0.22f}), Place({0.0f, BODY - 0.13f, -DEPTH / 2.0f - 0.07f}));
    } else {
        const glm::vec4 hole(0.16f, 0.1f, 0.08f, 1.0f);
        m.Sphere(0.032f, 8, hole, Place({0.0f, BODY - 0.1f, -DEPTH / 2.0f - 0.07f}));
        m.RoundedBox({0.03f, 0.09f, 0.03f}, 0.012f, hole, Place({0.0f, BODY - 0.15f, -DEPTH / 2.0f - 0.072f}));
    }
    return m.Build("ChestBody");
}

std::shared_ptr<platform::Mesh> MetaModels::ChestLid(const ChestLook& look) {
    MetaMesh m;
    // Made closed, in the chest's own space, then moved into the lid's.
    std::size_t from = m.PointCount();
    m.RoundedBox({WIDTH - 0.04f, LID, DEPTH - 0.04f}, 0.07f, Opaque(look.wood), Place({0.0f, BODY + LID / 2.0f, 0.0f}));
    m.Deform(from, Arch);
    const glm::vec4 metal = Opaque(look.metal);
    m.RoundedBox({WIDTH + 0.03f, 0.07f, DEPTH + 0.03f}, 0.03f, metal, Place({0.0f, BODY + 0.035f, 0.0f}));
    for (const float x : {-BAND_X, BAND_X}) {
        // Each band needs a fresh start index: bending from the old one would raise the wood and
        // the rim band a second time.
        from = m.PointCount();
        m.RoundedBox({0.14f, LID + 0.03f, DEPTH + 0.05f}, 0.05f, metal, Place({x, BODY + LID / 2.0f + 0.01f, 0.0f}));
        m.Deform(from, Arch);
    }
    // The lid's underside: wood, just under its rim band.
    m.RoundedBox({WIDTH - 0.02f, 0.02f, DEPTH - 0.02f}, 0.008f, Opaque(look.wood * 0.55f),
                 Place({0.0f, BODY - 0.004f, 0.0f}));
    // Seen when it stands open: two boards with a groove between them, and the bands running on round.
    const float under = BODY - 0.016f;
    // Each layer hangs a little lower than the last, with bottoms at 0.706 for the underside,
    // 0.698 for the boards and 0.692 for the bands, so none hides the next. These bottoms lie
    // below BODY and sink into the body while the lid is shut.
    for (const float z : {-DEPTH / 4.0f, DEPTH / 4.0f}) {
        m.RoundedBox({WIDTH - 0.12f, 0.012f, DEPTH / 2.0f - 0.09f}, 0.005f, Opaque(look.wood * 0.72f),
                     Place({0.0f, under, z}));
    }
    for (const float x : {-BAND_X, BAND_X}) {
        m.RoundedBox({0.12f, 0.016f, DEPTH - 0.03f}, 0.006f, metal * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f),
                     Place({x, under - 0.004f, 0.0f}));
    }
    // The latch hangs over the lock.
    m.RoundedBox({0.2f, 0.13f, 0.06f}, 0.025f, Opaque(look.lock), Place({0.0f, BODY + 0.02f, -DEPTH / 2.0f - 0.045f}));
    const glm::vec3 hinge = ChestHinge();
    // The lid object turns by CHEST_LID_CLOSED to close: undo that turn here.
    const glm::mat4 toLid =
        glm::rotate(glm::mat4(1.0f), -CHEST_LID_CLOSED, glm::vec3(1.0f, 0.0f, 0.0f)) * Place(-hinge);
    // This has to come last, since the measures above are in the chest's space and a piece added
    // later would miss the move. Placed at the hinge and turned by CHEST_LID_CLOSED, the lid is
    // back where it was made.
    m.Deform(0, [&toLid](const glm::vec3& p) { return glm::vec3(toLid * glm::vec4(p, 1.0f)); });
    return m.Build("ChestLid");
}

std::shared_ptr<platform::Mesh> MetaModels::Star() {
    // Front point, the outline, back point: a cut star, bulging both ways.
    std::vector<glm::vec3> points;
    constexpr int CORNERS = 10;
    // The front and back rows repeat one point ten times because Grid needs full rows. Half of the
    // 40 triangles therefore have no area, and the other 20 are the facets.
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < CORNERS; ++i) {
            // Starting at 90 degrees puts a tip at the top; the even number of corners keeps tips
            // and notches alternating across the wrap.
            const float a = PI / 2.0f + 2.0f * PI * static_cast<float>(i) / CORNERS;
            const float r = i % 2 == 0 ? 0.5f : 0.22f;
            points.push_back(row == 1 ? glm::vec3(r * std::cos(a), r * std::sin(a), 0.0f)
                                      : glm::vec3(0.0f, 0.0f, row == 0 ? -0.17f : 0.17f));
        }
    }
    MetaMesh m;
    m.Grid(points, {glm::vec4(1.0f, 0.8f, 0.2f, 1.0f)}, 3, CORNERS, true, false);
    return m.Build("Star", true);
}

namespace {

// A line through `corners` whose turns are rounded off by arcs of `radius`.
std::vector<glm::vec2> Rounded(const std::vector<glm::vec2>& corners, float radius) {
    std::vector<glm::vec2> line{corners.front()};
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const glm::vec2 in = glm::normalize(corners[i] - corners[i - 1]);
        const glm::vec2 out = glm::normalize(corners[i + 1] - corners[i]);
        // At most 45% of either neighbouring stretch, so the curves at its two ends can't meet: a
        // stretch 0.2 long allows 0.09.
        const float r = std::min({radius, glm::distance(corners[i], corners[i - 1]) * 0.45f,
                                  glm::distance(corners[i], corners[i + 1]) * 0.45f});
        constexpr int STEPS = 5;
        for (int k = 0; k <= STEPS; ++k) {
            // A quadratic curve from before the corner to after it.
            const float t = static_cast<float>(k) / STEPS;
            // For the corner of L at (−0.2, −0.42) with r = 0.12, the curve leaves the upright at
            // (−0.2, −0.3) and joins the foot at (−0.08, −0.42).
            const glm::vec2 a = corners[i] - in * r;
            const glm::vec2 b = corners[i] + out * r;
            line.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * corners[i] + t * t * b);
        }
    }
    line.push_back(corners.back());
    return line;
}

// Both ends are included, so there are steps + 1 points; a `to` below `from` runs clockwise, as
// the bowl of R does.
std::vector<glm::vec2> Arc(glm::vec2 centre, glm::vec2 radii, float from, float to, int steps) {
    std::vector<glm::vec2> arc;
    for (int k = 0; k <= steps; ++k) {
        const float a = from + (to - from) * static_cast<float>(k) / static_cast<float>(steps);
        arc.push_back(centre + radii * glm::vec2(std::cos(a), std::sin(a)));
    }
    return arc;
}

struct Stroke {
    std::vector<glm::vec2> line;
    // A loop's line must not repeat its first point, as Tube joins the end to the start itself;
    // hence the pop_back for Q, whose full turn gives 29 points.
    bool loop = false;
};

// The strokes of each letter in a box 1 high, centred on 0.
std::vector<Stroke> Strokes(char letter) {
    switch (letter) {
    case 'Q': {
        std::vector<glm::vec2> ring = Arc({0.0f, 0.02f}, {0.34f, 0.42f}, PI / 2.0f, PI / 2.0f + 2.0f * PI, 28);
        ring.pop_back();
        return {{ring, true}, {{{0.08f, -0.2f}, {0.36f, -0.5f}}}};
    }
    case 'U': {
        std::vector<glm::vec2> line{{-0.3f, 0.42f}};
        const std::vector<glm::vec2> bottom = Arc({0.0f, -0.1f}, {0.3f, 0.3f}, PI, 2.0f * PI, 12);
        line.insert(line.end(), bottom.begin(), bottom.end());
        line.push_back({0.3f, 0.42f});
        return {{line}};
    }
    case 'I':
        return {{{{0.0f, 0.42f}, {0.0f, -0.42f}}}};
    case 'L':
        return {{Rounded({{-0.2f, 0.42f}, {-0.2f, -0.42f}, {0.26f, -0.42f}}, 0.12f)}};
    case 'M':
        return {{Rounded({{-0.36f, -0.42f}, {-0.3f, 0.42f}, {0.0f, -0.06f}, {0.3f, 0.42f}, {0.36f, -0.42f}}, 0.1f)}};
    case 'E':
        return {{Rounded({{0.27f, 0.42f}, {-0.22f, 0.42f}, {-0.22f, -0.42f}, {0.27f, -0.42f}}, 0.12f)},
                {{{-0.22f, 0.0f}, {0.17f, 0.0f}}}};
    case 'R': {
        std::vector<glm::vec2> line = Rounded({{-0.24f, -0.42f}, {-0.24f, 0.42f}, {0.02f, 0.42f}}, 0.1f);
        const std::vector<glm::vec2> bowl = Arc({0.02f, 0.19f}, {0.24f, 0.23f}, PI / 2.0f, -PI / 2.0f, 12);
        // The bowl starts where the rounded line ended, at (0.02, 0.42), so its first point is
        // skipped to avoid two rings in one place.
        line.insert(line.end(), bowl.begin() + 1, bowl.end());
        line.push_back({-0.24f, -0.04f});
        return {{line}, {{{-0.02f, -0.04f}, {0.28f, -0.42f}}}};
    }
    // Each letter of Logo's word needs a case above: without strokes, its low and high would keep
    // their starting values and its width would mean nothing.
    default:
        return {};
    }
}

}  // namespace

std::vector<MetaModels::Letter> MetaModels::Logo() {
    const std::string word = "QUILLMERE";
    const glm::vec3 colours[] = {{1.0f, 0.42f, 0.36f},  {1.0f, 0.65f, 0.23f},  {1.0f, 0.83f, 0.23f},
                                 {0.44f, 0.83f, 0.35f}, {0.25f, 0.79f, 0.75f}, {0.31f, 0.61f, 1.0f},
                                 {0.48f, 0.42f, 1.0f},  {0.72f, 0.42f, 0.94f}, {1.0f, 0.44f, 0.71f}};
    constexpr float HEIGHT = 0.72f;
    constexpr float THICK = 0.13f;  // stroke radius, in letter heights
    constexpr float GAP = 0.07f;
    std::vector<Letter> letters;
    float x = 0.0f;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const std::vector<Stroke> strokes = Strokes(word[i]);
        float low = 1e9f;
        float high = -1e9f;
        for (const Stroke& s : strokes) {
            for (const glm::vec2& p : s.line) {
                low = std::min(low, p.x);
                high = std::max(high, p.x);
            }
        }
        MetaMesh m;
        const glm::vec3 colour = colours[i % std::size(colours)];
        for (const Stroke& s : strokes) {
            std::vector<glm::vec3> path;
            // Centring the strokes puts the mesh's origin at the letter's middle, which is what
            // Letter's x places.
            for (const glm::vec2& p : s.line) path.push_back(glm::vec3(p.x - (low + high) / 2.0f, p.y, 0.0f) * HEIGHT);
            // The letter's face: round, a little flattened front to back.
            std::size_t from = m.PointCount();
            m.Tube(path, std::vector<float>(path.size(), THICK * HEIGHT), 14, Opaque(colour), true, s.loop);
            m.Deform(from, [](const glm::vec3& p) { return glm::vec3(p.x, p.y, p.z * 0.75f); });
            // Its rim: the same stroke a little fatter, darker and behind.
            from = m.PointCount();
            m.Tube(path, std::vector<float>(path.size(), (THICK + 0.045f) * HEIGHT), 10, Opaque(colour * 0.55f), true,
                   s.loop);
            // The flattened face reaches forward to z = −0.07, while the rim spans about 0.003 to
            // 0.117, so from the front it shows as a border 0.032 wide. Taking `from` anew leaves
            // the face out of this move.
            m.Deform(from, [](const glm::vec3& p) { return glm::vec3(p.x, p.y, p.z * 0.45f + 0.06f); });
        }
        // Measured over the rim, so GAP is clear space between letters. Q is (0.7 + 0.35) × 0.72 =
        // 0.756 wide and centred at 0.378, and U starts at 0.826.
        const float width = (high - low + 2.0f * (THICK + 0.045f)) * HEIGHT;
        letters.push_back({word[i], x + width / 2.0f, m.Build(std::string(1, word[i]))});
        x += width + GAP;
    }
    // The last letter added a gap with nothing after it; left in, it would shift the word 0.035 to
    // the left of centre.
    const float total = x - GAP;
    for (Letter& letter : letters) letter.x -= total / 2.0f;
    return letters;
}

}  // namespace quillmere
