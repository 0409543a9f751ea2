#include "resources/GoalResources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "board/Tile.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "resources/GemShapes.h"
#include "resources/MeshBuilder.h"
#include "resources/TextOutline.h"

namespace quillmere {
namespace {

using namespace kit;
using platform::Mesh;
using platform::Scene;
using platform::SceneObject;

constexpr int EGG_SEGMENTS = 16;  // round the egg: low-poly, facets catch the light like a gem's
constexpr int EGG_RINGS = 9;  // from foot to tip
const glm::mat4 HALF_TURN = glm::rotate(glm::mat4(1.0f), PI, glm::vec3(0.0f, 1.0f, 0.0f));

glm::vec3 EggPoint(float angle, float t) {
    const glm::vec2 p = GoalResources::EggProfile(t);
    return {p.x * std::cos(angle), p.y, p.x * std::sin(angle)};
}

// A small hash of a face's place, for speckles that stay put from run to run.
float Hash(const glm::vec3& p) {
    const float h = std::sin(glm::dot(p, glm::vec3(12.9898f, 78.233f, 37.719f))) * 43758.5453f;
    return h - std::floor(h);
}

// Egg patterns: by a face's centre, a factor on the egg's colour (above 1
// lighter, below darker), so each egg has its own look in its gem's colour.
float Pattern(int egg, const glm::vec3& c) {
    const float h = c.y;  // 0 foot … 1 tip
    const float around = std::atan2(c.z, c.x) + PI;  // 0 … 2π
    const int column = static_cast<int>(around / (2.0f * PI) * EGG_SEGMENTS) % EGG_SEGMENTS;
    const float zigzag = std::fabs(std::fmod(around * 8.0f / PI, 2.0f) - 1.0f);  // 0 … 1, 8 teeth round
    const float speckle = Hash(c);
    switch (egg) {
    case 0:  // crystal: dark speckles
        return speckle < 0.22f ? 0.55f : 1.0f;
    case 1:  // tri: a dark zigzag band round the middle
        return std::fabs(h - (0.42f + 0.1f * zigzag)) < 0.08f ? 0.5f : 1.0f;
    case 2:  // quad: two light bands
        return (h > 0.3f && h < 0.4f) || (h > 0.62f && h < 0.72f) ? 1.7f : 1.0f;
    case 3: {  // penta: a few big dark spots
        const glm::vec3 spots[] = {{0.3f, 0.55f, 0.2f},   {-0.3f, 0.35f, -0.1f}, {0.0f, 0.75f, -0.28f},
                                   {-0.1f, 0.25f, 0.35f}, {0.25f, 0.2f, -0.25f}, {-0.2f, 0.7f, 0.2f},
                                   {0.05f, 0.45f, -0.38f}};
        for (const glm::vec3& s : spots) {
            if (glm::distance(c, s) < 0.16f) return 0.5f;
        }
        return 1.0f;
    }
    case 4:  // gem: a checked band of light and dark facets
        return h > 0.33f && h < 0.62f ? (column % 2 == 0 ? 1.7f : 0.6f) : 1.0f;
    case 5:  // hex: dark stripes from foot to tip
        return column % 4 == 0 ? 0.55f : 1.0f;
    case 6:  // sapphire: two-tone, a light top over a zigzag
        return h > 0.52f + 0.07f * zigzag ? 1.55f : 1.0f;
    case 7:  // drop: a wavy dark band low down
        return std::fabs(h - (0.3f + 0.08f * std::sin(around * 3.0f))) < 0.08f ? 0.5f : 1.0f;
    case 8:  // circle: light polka dots in staggered rows
        return (column + 2 * static_cast<int>(h * 9.0f)) % 4 == 0 ? 1.8f : 1.0f;
    default:  // diamond: pale ice with two bluer bands and a few speckles
        return std::fabs(h - 0.5f) < 0.07f || std::fabs(h - 0.72f) < 0.05f ? 0.62f : speckle < 0.12f ? 0.75f : 1.0f;
    }
}

std::shared_ptr<const Mesh> EggMesh(int egg) {
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= EGG_RINGS; ++i)
        profile.push_back(GoalResources::EggProfile(static_cast<float>(i) / EGG_RINGS));
    MeshBuilder b;
    b.Rim(0.02f, GemShapes::RIM_SHADE);
    // The pattern goes on before the half turn: faces are found where the model has them.
    b.Paint([egg](const glm::vec3& c, const glm::vec4& color) {
        const glm::vec3 model = glm::vec3(HALF_TURN * glm::vec4(c, 1.0f));
        const float k = Pattern(egg, model);
        return glm::vec4(glm::vec3(color) * k, color.a);
    });
    b.Lathe(profile, EGG_SEGMENTS, WHITE, HALF_TURN);
    return b.Build("egg");
}

// The broken egg: three bands of shell (3, 4 and 3 pieces), cracked along
// zigzags that neighbours share, so together the pieces are the egg.
constexpr int CRACK_COLUMNS = 12;  // places round the egg where cracks bend, every 30°
constexpr int PIECE_ROWS = 3;
constexpr float TOOTH = 0.035f;  // zigzag of the cracks round the egg, of its height parameter
constexpr float SIDE_TOOTH = 0.09f;  // of the cracks up the egg, radians
constexpr float SHELL = 0.035f;  // thickness
const glm::vec3 EGG_CENTRE(0.0f, 0.47f, 0.0f);

struct ShellBand {
    float low, high;
    int pieces;
    int firstColumn;
};
constexpr ShellBand SHELL_BANDS[] = {{0.0f, 0.36f, 3, 0}, {0.36f, 0.68f, 4, 1}, {0.68f, 1.0f, 3, 2}};

float CrackHeight(float base, int column) {
    if (base <= 0.0f || base >= 1.0f) return base;  // the foot and the tip stay whole
    return base + TOOTH * (column % 2 == 0 ? 1.0f : -1.0f);
}

struct Piece {
    glm::vec3 centre;
    std::shared_ptr<const Mesh> mesh;
};

Piece ShellPiece(const ShellBand& band, int piece) {
    const int columns = CRACK_COLUMNS / band.pieces;
    const int first = band.firstColumn + piece * columns;
    // The outside on a grid of (columns + 1) × (rows + 1) points.
    std::vector<glm::vec3> outer;
    for (int j = 0; j <= PIECE_ROWS; ++j) {
        for (int i = 0; i <= columns; ++i) {
            const int column = first + i;
            float angle = 2.0f * PI * static_cast<float>(column) / CRACK_COLUMNS;
            // The side cracks bend between the rows, the same way for both pieces along them.
            if ((i == 0 || i == columns) && j > 0 && j < PIECE_ROWS) angle += SIDE_TOOTH * (j % 2 == 0 ? 1.0f : -1.0f);
            const float low = CrackHeight(band.low, column);
            const float high = CrackHeight(band.high, column);
            outer.push_back(EggPoint(angle, low + (high - low) * static_cast<float>(j) / PIECE_ROWS));
        }
    }
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : outer) centre += p;
    centre /= static_cast<float>(outer.size());
    std::vector<glm::vec3> positions;
    for (const glm::vec3& p : outer) positions.push_back(p - centre);
    for (const glm::vec3& p : outer) {
        const glm::vec3 towards = p - EGG_CENTRE;
        positions.push_back(EGG_CENTRE + towards * (1.0f - SHELL / std::max(glm::length(towards), SHELL * 2.0f)) -
                            centre);
    }
    const auto n = static_cast<std::uint32_t>(outer.size());
    const auto row = static_cast<std::uint32_t>(columns + 1);
    auto at = [row](int i, int j) { return static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i); };
    // Each triangle wound to face `out` (right-hand rule), whichever way its corners came.
    std::vector<std::uint32_t> outside, inside, edges;
    auto add = [&positions](std::vector<std::uint32_t>& into, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                            const glm::vec3& out) {
        const glm::vec3 cross = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (glm::length(cross) < 1e-9f) return;  // at the foot or the tip two corners are one
        if (glm::dot(cross, out) < 0.0f) std::swap(b, c);
        into.insert(into.end(), {a, b, c});
    };
    const glm::vec3 middle = EGG_CENTRE - centre;  // the egg's middle, in the piece's own space
    for (int j = 0; j < PIECE_ROWS; ++j) {
        for (int i = 0; i < columns; ++i) {
            const std::uint32_t q[] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            const glm::vec3 away = positions[q[0]] + positions[q[2]] - 2.0f * middle;
            add(outside, q[0], q[1], q[2], away);
            add(outside, q[0], q[2], q[3], away);
            add(inside, n + q[0], n + q[1], n + q[2], -away);
            add(inside, n + q[0], n + q[2], n + q[3], -away);
        }
    }
    // The broken edges: round the grid's border, outside to inside, facing away from the piece.
    std::vector<std::uint32_t> border;
    for (int i = 0; i < columns; ++i) border.push_back(at(i, 0));
    for (int j = 0; j < PIECE_ROWS; ++j) border.push_back(at(columns, j));
    for (int i = columns; i > 0; --i) border.push_back(at(i, PIECE_ROWS));
    for (int j = PIECE_ROWS; j > 0; --j) border.push_back(at(0, j));
    for (std::size_t k = 0; k < border.size(); ++k) {
        const std::uint32_t a = border[k];
        const std::uint32_t b = border[(k + 1) % border.size()];
        const glm::vec3 away = positions[a] + positions[b];  // from the piece's own centre
        add(edges, a, b, n + b, away);
        add(edges, a, n + b, n + a, away);
    }
    MeshBuilder builder;
    // Untinted: the game gives the pieces the egg's material. The inside of
    // a shell is paler, its broken edges between the two.
    builder.Triangles(positions, outside, WHITE);
    builder.Triangles(positions, inside, glm::vec4(1.3f, 1.3f, 1.3f, 1.0f));
    builder.Triangles(positions, edges, glm::vec4(1.15f, 1.15f, 1.15f, 1.0f));
    return {centre, builder.Build("egg piece")};
}

const std::vector<Piece>& ShellPieces() {
    static const std::vector<Piece> pieces = [] {
        std::vector<Piece> all;
        for (const ShellBand& band : SHELL_BANDS) {
            for (int k = 0; k < band.pieces; ++k) all.push_back(ShellPiece(band, k));
        }
        return all;
    }();
    return pieces;
}

// The shadow: a soft dark oval, densest in the middle.
std::shared_ptr<const platform::Image> ShadowPicture() {
    static const std::shared_ptr<const platform::Image> shadow = Picture("Shadow", 128, 48, [](float u, float v) {
        const float r2 = u * u + v * v;
        const float a = std::clamp(1.0f - r2, 0.0f, 1.0f);
        return glm::vec4(1.0f, 1.0f, 1.0f, a * a * std::sqrt(a));
    });
    return shadow;
}

// A pill `width` × `height` pixels (round ends), shaded by `shade(across, along)`:
// across −1 at its top … 1 at its bottom, along −1 at its left … 1 at its right.
std::shared_ptr<const platform::Image> Pill(const char* name, int width, int height,
                                            const std::function<glm::vec4(float, float)>& shade) {
    return Picture(name, width, height, [=](float u, float v) {
        const float x = u * static_cast<float>(width) * 0.5f;
        const float y = v * static_cast<float>(height) * 0.5f;
        const float radius = static_cast<float>(height) * 0.5f - 1.0f;
        const float straight = static_cast<float>(width) * 0.5f - radius - 1.0f;
        const float d = std::hypot(std::max(std::fabs(x) - straight, 0.0f), y) - radius;  // pixels
        glm::vec4 c = shade(v, u);
        c.a *= Edge(d, 1.5f);
        return c;
    });
}

constexpr int BAR_PIXELS_HIGH = 56;
constexpr int BAR_PIXELS_WIDE =
    static_cast<int>(BAR_PIXELS_HIGH * GoalResources::BAR_WIDTH / GoalResources::BAR_HEIGHT);
constexpr float BAR_INSET = 0.035f;  // the fill inside the frame, on every side

std::shared_ptr<const platform::Image> BarFrame() {
    static const std::shared_ptr<const platform::Image> frame =
        Pill("ProgressBarFrame", BAR_PIXELS_WIDE, BAR_PIXELS_HIGH, [](float across, float) {
            // Dark, a shade lighter at the bottom, as if sunk into the sky.
            const float t = (across + 1.0f) * 0.5f;
            return glm::vec4(glm::mix(glm::vec3(0.1f, 0.12f, 0.26f), glm::vec3(0.2f, 0.24f, 0.42f), t * t), 0.85f);
        });
    return frame;
}

std::shared_ptr<const platform::Image> BarFill() {
    static const std::shared_ptr<const platform::Image> fill =
        Pill("ProgressBarFill", BAR_PIXELS_WIDE, BAR_PIXELS_HIGH, [](float across, float) {
            const float t = (across + 1.0f) * 0.5f;
            glm::vec3 c = glm::mix(glm::vec3(0.62f, 0.95f, 0.35f), glm::vec3(0.2f, 0.7f, 0.25f), t);
            // A glossy band along the top.
            if (across < -0.3f)
                c = glm::mix(c, glm::vec3(1.0f), 0.35f * std::clamp((-0.3f - across) * 3.0f, 0.0f, 1.0f));
            return glm::vec4(c, 1.0f);
        });
    return fill;
}

}  // namespace

glm::vec2 GoalResources::EggProfile(float t) {
    // A round foot and a narrower tip.
    const float a = PI * (t - 0.5f);
    const float s = std::sin(a);
    return {std::max(0.38f * std::cos(a) * (1.0f - 0.14f * s), 0.0f), 0.5f + 0.5f * s};
}

glm::vec4 GoalResources::EggColor(int gem) {
    const Color c = Tiles::GetTileColor(Tiles::Gem(gem));
    return {c.r, c.g, c.b, 1.0f};
}

std::vector<Entry> GoalResources::Entries() {
    std::vector<Entry> entries;
    for (int egg = 0; egg < EGG_COUNT; ++egg) {
        auto mesh = Once<Mesh>([egg] { return EggMesh(egg); });
        const std::string name = std::to_string(egg + 1) + "_egg";
        entries.push_back({"_Eggs/" + name, [mesh, egg, name](Scene& s, SceneObject* p) -> SceneObject& {
                               SceneObject& object = Model(s, p, name, mesh(), EggColor(egg), 0.75f);
                               object.localRotation = glm::angleAxis(PI, glm::vec3(0.0f, 1.0f, 0.0f));
                               return object;
                           }});
    }
    entries.push_back({"_Eggs/egg_shattered", [](Scene& s, SceneObject* p) -> SceneObject& {
                           SceneObject& root = s.CreateObject("egg_shattered", p);
                           root.localRotation = glm::angleAxis(PI, glm::vec3(0.0f, 1.0f, 0.0f));
                           int k = 0;
                           for (const Piece& piece : ShellPieces()) {
                               SceneObject& object =
                                   Model(s, &root, "Piece" + std::to_string(++k), piece.mesh, WHITE, 0.75f);
                               object.localPosition = piece.centre;
                           }
                           return root;
                       }});
    entries.push_back(
        {"_Effects/Shadow", [](Scene& s, SceneObject* p) -> SceneObject& {
             return Sprite(s, p, "Shadow", ShadowPicture(), {1.0f, 0.32f}, glm::vec4(0.08f, 0.1f, 0.25f, 0.4f), -5);
         }});
    entries.push_back(
        {"_Goal/ProgressBar", [](Scene& s, SceneObject* p) -> SceneObject& {
             SceneObject& bar = Sprite(s, p, "ProgressBar", BarFrame(), {BAR_WIDTH, BAR_HEIGHT}, WHITE, 1);
             // The fill grows from the frame's left edge as its x scale goes from 0 to 1.
             SceneObject& scaler = s.CreateObject("HighlightScaler", &bar);
             scaler.localPosition = {-BAR_WIDTH * 0.5f + BAR_INSET, 0.0f, -0.01f};
             const glm::vec2 fillSize(BAR_WIDTH - 2.0f * BAR_INSET, BAR_HEIGHT - 2.0f * BAR_INSET);
             Sprite(s, &scaler, "Fill", BarFill(), fillSize, WHITE, 2).localPosition = {fillSize.x * 0.5f, 0.0f, 0.0f};
             // The count, left of where the game sets a small gem (x 0.375).
             SceneObject& label = s.CreateObject("ProgressText", &bar);
             label.localPosition = {-0.165f, -0.005f, -0.02f};
             platform::TextRenderer& text = label.AddComponent<platform::TextRenderer>();
             text.fontSize = 0.15f;
             text.maxWidth = 0.56f;
             text.weight = platform::FontWeight::Bold;
             text.color = WHITE;
             TextOutline::Add(text, glm::vec4(0.1f, 0.12f, 0.26f, 0.8f), 0.012f);
             return bar;
         }});
    return entries;
}

}  // namespace quillmere
