/*
 * Turns a flower design's numbers into a 3D mesh with an awake and a sleeping pose, and into a
 * flat picture of the awake one. Both start from Parts, which lays out stem, leaves, calyx,
 * petals, trumpets, centre and stamens as simple point sets for a given amount of sleep. Shape
 * hands those sets to MetaMesh, and Model runs it once awake and once asleep; Picture instead
 * drops their z, sorts them by depth and paints them one over another. The root is at the origin,
 * y is up, and the viewer looks from the −z side.
 */
#include "resources/meta/FlowerModels.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "resources/meta/MetaMesh.h"
#include "resources/meta/Painter.h"

namespace quillmere {
namespace {

constexpr float PI = 3.14159265f;

// One piece of a flower in one pose: a grid of points (petal, leaf, centre,
// trumpet), a tube along a path (stem, stamen) or a ball (anther).
struct Part {
    // Shape and Picture both branch on this: the first picks the mesh primitive by it, the second
    // the kind of outline to fill.
    enum class Kind { Sheet, Tube, Ball };
    Kind kind = Kind::Sheet;
    std::vector<glm::vec3> points;  // a sheet's grid row by row; a tube's path; a ball's centre
    std::vector<glm::vec4> colors;  // per point of a sheet, or one
    int rows = 0;
    int cols = 0;
    bool wrap = false;  // round its axis: a centre, a calyx, a trumpet
    bool twoSided = false;  // a sheet seen from both sides
    bool rimOutline = false;  // pictured by its last row (a trumpet's rim); else by its border or hull
    bool head = false;  // framed by the picture
    // Stays 0 for sheets. Picture counts on that when it widens each point by the radius to frame
    // the head.
    float radius = 0.0f;  // tube, ball
};

glm::vec4 Opaque(const glm::vec3& c) { return {c, 1.0f}; }

// The blade's half width at `s` (0 base, 1 tip) as a fraction of its widest. The unfringed shapes
// close to about 0 at the tip, where rounding can push the sine just below zero; the max keeps pow
// from returning NaN there. A fringed petal's sine runs only from 0.12π to 0.72π, so it needs no
// such guard and is still about 0.88 wide at the tip.
float Width(PetalShape shape, bool fringed, float s) {
    if (fringed) return std::pow(std::sin(PI * (0.12f + 0.6f * s)), 0.5f);  // a fan, wide at its teeth
    switch (shape) {
    case PetalShape::Oval:
        return std::pow(std::max(std::sin(PI * (0.1f + 0.9f * s)), 0.0f), 0.7f);
    case PetalShape::Pointed:
        return std::pow(std::max(std::sin(PI * (0.06f + 0.94f * s)), 0.0f), 0.9f) * (1.0f - 0.3f * s);
    case PetalShape::Spatula:
        return (0.35f + 0.65f * std::sqrt(s)) * std::sqrt(std::max(1.0f - std::pow(s, 6.0f), 0.0f));
    case PetalShape::Broad:
        return std::pow(std::max(std::sin(PI * (0.12f + 0.88f * s)), 0.0f), 0.4f);
    }
    // Reached only by a value outside the four named shapes.
    return 1.0f;
}

// A blade (petal or leaf) leaving `base` along `out`, rising towards `up` by
// `tilt` and bending by `curl` along its length, its sides lifted by `cup`
// and the whole turned by `roll` about its length.
struct Blade {
    // `out` and `up` must be unit vectors at right angles: the spine's length and the direction
    // across the blade both rest on it.
    glm::vec3 base, out, up;
    float length, width, tilt, curl, cup, fringe;
    float roll = 0.0f;
    int teeth;
    PetalShape shape;
    glm::vec3 baseColor, tipColor;
    // At least 2 each, as BladePart divides by one less than either.
    int rows, cols;
};

Part BladePart(const Blade& b) {
    Part part;
    part.twoSided = true;
    part.rows = b.rows;
    part.cols = b.cols;
    const glm::vec3 across = glm::normalize(glm::cross(b.up, b.out));
    auto spine = [&](float u) {
        // The blade bends evenly: an arc, in closed form.
        const float c = b.curl;
        // The sum of the direction (cos, sin) of tilt + c·u along the blade. With tilt 0 and curl
        // 1 the tip lands at x = sin 1 ≈ 0.84, y = 1 − cos 1 ≈ 0.46, before scaling by the length.
        // A curl near 0 would divide by zero, so it takes the straight line instead.
        const float x = std::fabs(c) < 1e-4f ? u * std::cos(b.tilt) : (std::sin(b.tilt + c * u) - std::sin(b.tilt)) / c;
        const float y = std::fabs(c) < 1e-4f ? u * std::sin(b.tilt) : (std::cos(b.tilt) - std::cos(b.tilt + c * u)) / c;
        return b.base + b.length * (x * b.out + y * b.up);
    };
    // The direction at right angles to the spine at `u`, in the plane of `out` and `up`. It
    // follows the bend, so the cup rises from the blade's own surface all along it.
    auto lift = [&](float u) {
        const float a = b.tilt + b.curl * u;
        return -std::sin(a) * b.out + std::cos(a) * b.up;
    };
    // The pair (across, lift) turned together by the roll, so `side` and `face` stay at right
    // angles. With roll 0 they are simply across and lift.
    auto side = [&](float u) { return std::cos(b.roll) * across + std::sin(b.roll) * lift(u); };
    auto face = [&](float u) { return -std::sin(b.roll) * across + std::cos(b.roll) * lift(u); };
    for (int r = 0; r < b.rows; ++r) {
        // Rows closer together at the tip, where the outline turns.
        const float s = 1.0f - std::pow(1.0f - static_cast<float>(r) / static_cast<float>(b.rows - 1), 1.3f);
        for (int c = 0; c < b.cols; ++c) {
            const float w = -1.0f + 2.0f * static_cast<float>(c) / static_cast<float>(b.cols - 1);
            // 0 at the points of the teeth, 1 in the notches between. With 3 teeth it is 0 at w =
            // −1, −1/3, 1/3 and 1. PetalGrid's 2·3 + 1 = 7 columns land exactly on these and on
            // the notches halfway, so no tooth is lost between columns.
            const float tooth = std::fabs(std::sin(static_cast<float>(b.teeth) * PI * (w + 1.0f) * 0.5f));
            // The cut grows with the cube of s, leaving the base whole: with fringe 0.2, a notch
            // column is pulled back from 0.5 to 0.475 halfway along, and from 1 to 0.8 at the tip.
            const float along = s * (1.0f - b.fringe * tooth * s * s);
            const float half = b.width * Width(b.shape, b.fringe > 0.0f, s);
            // `half * w` goes sideways to the edge; the cup's w² leaves the midline on the spine
            // and lifts both edges equally.
            part.points.push_back(spine(along) + side(along) * (half * w) + face(along) * (b.cup * half * w * w));
            const glm::vec3 color = glm::mix(b.baseColor, b.tipColor, std::pow(s, 1.1f)) * (0.88f + 0.12f * s);
            part.colors.push_back(Opaque(color));
        }
    }
    return part;
}

// Petal grids fine enough to look round, coarse enough that a flower stays
// within its triangles: the fuller the flower, the plainer each petal.
void PetalGrid(const FlowerDesign& design, const PetalRing& ring, int& rows, int& cols) {
    // Petals are counted as Parts lays them: listed angles win over `count`.
    int petals = 0;
    for (const PetalRing& r : design.rings) petals += r.angles.empty() ? r.count : static_cast<int>(r.angles.size());
    const int budget = 1600 / std::max(petals, 1);  // triangles for each petal, both sides
    // Two triangles for each cell of the grid, doubled for the two sides.
    auto triangles = [](int r, int c) { return (r - 1) * (c - 1) * 4; };
    // The teeth fix the columns of a fringed petal, so only its rows can give way, and never below
    // 4 even when that is over the budget.
    if (ring.fringe > 0.0f) {
        cols = 2 * ring.teeth + 1;
        rows = triangles(6, cols) <= budget ? 6 : triangles(5, cols) <= budget ? 5 : 4;
        return;
    }
    // Finest first. A flower of 20 petals has 80 triangles for each: 7×5 needs 96 and is passed
    // over, 6×5 needs exactly 80 and is taken. If none fits, the loop ends with the last option,
    // 4×3, still set.
    const int options[][2] = {{7, 5}, {6, 5}, {6, 4}, {5, 4}, {5, 3}, {4, 3}};
    for (const auto& option : options) {
        rows = option[0];
        cols = option[1];
        if (triangles(rows, cols) <= budget) return;
    }
}

// A lathe round the head's axis: the centre and the calyx.
Part LathePart(const glm::mat4& frame, const std::vector<glm::vec2>& profile, const std::vector<glm::vec3>& colors,
               int segments) {
    // Each profile point becomes one row of the grid, `segments` points round. `colors` goes row
    // by row and its last entry serves the rows left over, so the calyx can pass a single colour;
    // it must not be empty.
    Part part;
    part.wrap = true;
    part.rows = static_cast<int>(profile.size());
    part.cols = segments;
    part.points = MetaMesh::LathePoints(profile, segments, frame);
    for (std::size_t r = 0; r < profile.size(); ++r) {
        part.colors.insert(part.colors.end(), static_cast<std::size_t>(segments),
                           Opaque(colors[std::min(r, colors.size() - 1)]));
    }
    return part;
}

// Heads and leaves large for their stems: the garden is seen from afar.
constexpr float HEAD = 1.4f;
constexpr float LEAF_LENGTH = 1.2f;
constexpr float LEAF_WIDTH = 1.4f;

// `sleep` runs from 0 (awake) to 1 (asleep) and may only move points. The number and order of
// parts, their grids and their colours depend on the design alone, so that the two poses Model
// passes to Build match point for point. Anything added here must keep to that.
std::vector<Part> Parts(const FlowerDesign& d, float sleep) {
    std::vector<Part> parts;
    const float k = d.headScale * HEAD;
    // The stem: a curve from the root up to the head, bending over as it sleeps.
    const glm::vec3 tip =
        glm::mix(glm::vec3(d.lean, d.stemHeight, 0.0f), glm::vec3(d.lean * 1.6f, d.stemHeight - 0.22f, -0.22f), sleep);
    // The direction in which the stem reaches the head: straight up awake, mostly towards the
    // viewer asleep.
    const glm::vec3 tangent =
        glm::normalize(glm::mix(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.25f, -1.0f), sleep));
    const glm::vec3 c0(0.0f);
    const glm::vec3 c1(0.0f, 0.4f * d.stemHeight, 0.0f);
    // A cubic Bézier curve: c1 above the root makes the stem leave the ground upright, and c2, set
    // back from the tip along the tangent, makes it arrive in that direction.
    const glm::vec3 c2 = tip - tangent * (0.35f * d.stemHeight);
    Part stem;
    stem.kind = Part::Kind::Tube;
    stem.radius = d.headScale * (d.centreRadius > 0.12f ? 0.045f : 0.035f);
    stem.colors = {Opaque(d.stem)};
    constexpr int STEM_POINTS = 9;
    for (int i = 0; i < STEM_POINTS; ++i) {
        const float u = static_cast<float>(i) / (STEM_POINTS - 1);
        const float v = 1.0f - u;
        stem.points.push_back(v * v * v * c0 + 3.0f * v * v * u * c1 + 3.0f * v * u * u * c2 + u * u * u * tip);
    }
    // Reads between the sampled points. The index stops at the last but one, so u = 1 gives i = 7
    // with fraction 1, the tip itself, and never reads past the end.
    auto stemAt = [&](float u) {
        const float f = u * (STEM_POINTS - 1);
        const int i = std::min(static_cast<int>(f), STEM_POINTS - 2);
        return glm::mix(stem.points[static_cast<std::size_t>(i)], stem.points[static_cast<std::size_t>(i + 1)],
                        f - static_cast<float>(i));
    };
    // Copied, not moved: stemAt still reads the stem's points for the leaves below.
    parts.push_back(stem);

    for (int i = 0; i < d.leaves; ++i) {
        // From 0 for the lowest leaf to 1 for the highest; a single leaf sits in the middle, which
        // also avoids dividing by zero. Three leaves start at 0.15, 0.35 and 0.55 along the stem,
        // on the left, right and left, each shorter than the one below.
        const float place = d.leaves > 1 ? static_cast<float>(i) / static_cast<float>(d.leaves - 1) : 0.5f;
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float turn = side * (1.25f - 0.25f * place);  // from straight ahead, round the stem
        Blade leaf;
        leaf.base = stemAt(0.15f + 0.4f * place);
        leaf.out = glm::normalize(glm::vec3(std::sin(turn), 0.0f, -std::cos(turn)));
        leaf.base += leaf.out * 0.02f;
        leaf.up = {0.0f, 1.0f, 0.0f};
        leaf.length = d.leafLength * LEAF_LENGTH * (1.0f - 0.25f * place);
        leaf.width = d.leafWidth * LEAF_WIDTH * (1.0f - 0.2f * place);
        leaf.tilt = d.leafRise - 0.35f * sleep;
        // Negative, so the leaf arches over. With a rise of 0.55 its tip ends at 0.55 − 0.9 =
        // −0.35, just below the horizontal; asleep it starts at 0.2 and ends at −1.0, hanging.
        leaf.curl = -0.9f - 0.3f * sleep;
        leaf.cup = 0.45f;
        // Turned to show its face, not its edge, to the garden's camera.
        leaf.roll = -0.9f * side;
        leaf.fringe = 0.0f;
        leaf.teeth = 0;
        leaf.shape = PetalShape::Pointed;
        leaf.baseColor = d.leaf;
        leaf.tipColor = d.leafTip;
        leaf.rows = 5;
        leaf.cols = 3;
        parts.push_back(BladePart(leaf));
    }

    // The head: its face turns up by the elevation and bows as it sleeps.
    const float elevation = d.elevation - d.droop * sleep;
    // At elevation 0 the face looks straight at the viewer. With the default 0.55 and droop 1.2 it
    // ends asleep at −0.65, looking down.
    const glm::vec3 axis(0.0f, std::sin(elevation), -std::cos(elevation));
    const glm::vec3 right(1.0f, 0.0f, 0.0f);
    // Already of unit length, since `right` and `axis` are perpendicular. Together `right` and
    // `up` span the flower's face, and angles round the head are measured from `right` towards
    // `up`.
    const glm::vec3 up = glm::cross(right, axis);
    const glm::mat4 frame = FrameAt(tip, axis, right);
    Part calyx =
        LathePart(frame, {{0.001f, -0.1f * k}, {0.04f * k, -0.085f * k}, {0.075f * k, -0.04f * k}, {0.085f * k, 0.0f}},
                  {d.stem}, 8);
    calyx.head = true;
    parts.push_back(calyx);

    for (std::size_t r = 0; r < d.rings.size(); ++r) {
        const PetalRing& ring = d.rings[r];
        std::vector<float> angles = ring.angles;
        if (angles.empty()) {
            // Starts from π/2, so the first petal points up. Five petals stand 72° apart; an
            // offset of 0.5 turns the ring by 36°, and the first then points to 126°.
            for (int i = 0; i < ring.count; ++i) {
                angles.push_back(PI / 2.0f +
                                 2.0f * PI * (static_cast<float>(i) + ring.offset) / static_cast<float>(ring.count));
            }
        }
        int rows = 0;
        int cols = 0;
        // Settled once for the ring, and without regard to sleep.
        PetalGrid(d, ring, rows, cols);
        for (const float angle : angles) {
            const glm::vec3 out = std::cos(angle) * right + std::sin(angle) * up;
            Blade petal;
            // Inner rings sit a little in front, so they lie over the outer ones.
            petal.base = tip + axis * (0.012f * k * static_cast<float>(r)) + out * (ring.inner * k);
            petal.out = out;
            petal.up = axis;
            petal.length = ring.length * k;
            petal.width = ring.width * k;
            // Tilt is measured from the face, so the default 1.3 brings a sleeping petal close to
            // the axis; the common curl of 0.15 leans its tip in to 1.45, nearly parallel to it.
            petal.tilt = glm::mix(ring.tilt, ring.sleepTilt, sleep);
            petal.curl = glm::mix(ring.curl, 0.15f, sleep);
            petal.cup = ring.cup;
            petal.fringe = ring.fringe;
            petal.teeth = ring.teeth;
            petal.shape = ring.shape;
            petal.baseColor = ring.base;
            petal.tipColor = ring.tip;
            petal.rows = rows;
            petal.cols = cols;
            Part part = BladePart(petal);
            part.head = true;
            parts.push_back(part);
        }
    }

    for (const Trumpet& t : d.trumpets) {
        Part trumpet;
        trumpet.twoSided = true;
        trumpet.wrap = true;
        trumpet.rimOutline = true;
        trumpet.head = true;
        trumpet.rows = 6;
        // Eight columns for each lobe give the ruffle, which waves twice a lobe, four points a
        // wave: enough for its crests and troughs. The last column doesn't repeat the first, as
        // the grid wraps.
        trumpet.cols = t.lobes * 8;
        for (int r = 0; r < trumpet.rows; ++r) {
            const float s = static_cast<float>(r) / static_cast<float>(trumpet.rows - 1);
            for (int c = 0; c < trumpet.cols; ++c) {
                const float a = 2.0f * PI * static_cast<float>(c) / static_cast<float>(trumpet.cols) + t.turn;
                const float lobe = std::cos(static_cast<float>(t.lobes) * (a - PI / 2.0f));  // a lobe points up
                // Asleep, the rim folds in towards the axis.
                const float radius = (0.03f + (t.radius - 0.03f) * std::pow(s, 1.5f)) *
                                     (1.0f + t.lobeDepth * lobe * s * s) * (1.0f - 0.6f * sleep * s * s) * k;
                // Depth rises fast and then levels off while the radius starts slowly, which makes
                // a narrow throat and a flat rim: at s = 0.2 the depth is already 36% of the full,
                // the radius only about 9% of its way out. Fully asleep, the rim has 0.4 of its
                // radius and the funnel 1.6 of its depth.
                const float depth = (t.depth * (1.0f - (1.0f - s) * (1.0f - s)) * (1.0f + 0.6f * sleep) +
                                     t.ruffle * std::sin(2.0f * static_cast<float>(t.lobes) * a) * s * s * s) *
                                    k;
                trumpet.points.push_back(tip + axis * depth + (std::cos(a) * right + std::sin(a) * up) * radius);
                glm::vec3 color = glm::mix(t.throat, t.rim, glm::smoothstep(0.1f, 0.65f, s));
                // The high power narrows the stripe to the middle of each lobe. Negative values
                // are cut first, since an even power would otherwise paint a second stripe between
                // the lobes.
                const float stripe = std::pow(std::max(lobe, 0.0f), 8.0f) * glm::smoothstep(0.25f, 0.8f, s);
                color = glm::mix(color, t.star, t.starStrength * stripe) * (0.85f + 0.15f * s);
                trumpet.colors.push_back(Opaque(color));
            }
        }
        parts.push_back(trumpet);
    }

    if (!d.centre.empty() && d.centreRadius > 0.0f) {
        const float rc = d.centreRadius * k;
        const float hc = d.centreHeight * k;
        // The first point lies behind the edge and closes the dome's underside. Profile and
        // colours both begin with two entries and grow together, so that they stay in step.
        std::vector<glm::vec2> profile{{0.001f, -0.3f * hc}, {rc, 0.0f}};
        std::vector<glm::vec3> colors{d.centre[0] * 0.7f, d.centre[0]};
        // At least three rows, so that a centre of one or two colours is still round; its last
        // colour is then repeated up to the top.
        const int domeRows = std::max(static_cast<int>(d.centre.size()), 3);
        for (int j = 1; j <= domeRows; ++j) {
            const float a = PI / 2.0f * static_cast<float>(j) / static_cast<float>(domeRows);
            profile.push_back({std::max(rc * std::cos(a), 0.001f), hc * std::sin(a)});
            colors.push_back(d.centre[std::min(static_cast<std::size_t>(j), d.centre.size() - 1)]);
        }
        // One ring step beyond the innermost petals and a little more: with three rings the last
        // stands at 0.024k and the centre at 0.041k, so it isn't buried in them.
        const float lift = 0.012f * k * static_cast<float>(d.rings.size()) + 0.005f * k;
        Part centre = LathePart(FrameAt(tip + axis * lift, axis, right), profile, colors, 12);
        centre.head = true;
        parts.push_back(centre);
    }

    for (int i = 0; i < d.stamens; ++i) {
        const float angle = 0.3f + 2.0f * PI * static_cast<float>(i) / static_cast<float>(d.stamens);
        const glm::vec3 out = std::cos(angle) * right + std::sin(angle) * up;
        const float length = d.stamenLength * k * (1.0f - 0.5f * sleep);
        Part filament;
        filament.kind = Part::Kind::Tube;
        filament.radius = 0.01f * k;
        filament.colors = {Opaque(d.stamen)};
        filament.head = true;
        for (int j = 0; j < 4; ++j) {
            const float u = static_cast<float>(j) / 3.0f;
            // The sideways part grows with u², so a stamen leaves along the axis and splays out
            // towards its end.
            filament.points.push_back(tip + axis * (length * u) + out * (0.35f * length * u * u));
        }
        Part anther;
        anther.kind = Part::Kind::Ball;
        // Sits on the filament's end, so the filament's points must be filled in first.
        anther.points = {filament.points.back()};
        anther.radius = 0.028f * k;
        anther.colors = {Opaque(d.anther)};
        anther.head = true;
        parts.push_back(filament);
        parts.push_back(anther);
    }
    return parts;
}

// Adds the parts in the order Parts gives them. Tube sides hang on the radius, which sleep leaves
// alone: at head scale 1 a stem of 0.035 gets six sides and a filament of 0.014 four, in both
// poses.
MetaMesh Shape(const FlowerDesign& design, float sleep) {
    MetaMesh mesh;
    for (const Part& part : Parts(design, sleep)) {
        switch (part.kind) {
        case Part::Kind::Sheet:
            mesh.Grid(part.points, part.colors, part.rows, part.cols, part.wrap, part.twoSided);
            break;
        case Part::Kind::Tube:
            // A stamen is a hair: four sides are round enough.
            mesh.Tube(part.points, std::vector<float>(part.points.size(), part.radius), part.radius > 0.02f ? 6 : 4,
                      part.colors[0], false);
            break;
        case Part::Kind::Ball: {
            glm::mat4 at(1.0f);
            at[3] = glm::vec4(part.points[0], 1.0f);
            mesh.Sphere(part.radius, 6, part.colors[0], at);
            break;
        }
        }
    }
    return mesh;
}

// The border of a grid: along its first row, up its last column, back along
// its last row and down its first column.
std::vector<glm::vec3> Border(const Part& part) {
    // Each border point is taken once, corners included: a 3×3 grid gives 3 + 2 + 2 + 1 = 8.
    std::vector<glm::vec3> border;
    auto at = [&](int r, int c) { return part.points[static_cast<std::size_t>(r * part.cols + c)]; };
    for (int c = 0; c < part.cols; ++c) border.push_back(at(0, c));
    for (int r = 1; r < part.rows; ++r) border.push_back(at(r, part.cols - 1));
    for (int c = part.cols - 2; c >= 0; --c) border.push_back(at(part.rows - 1, c));
    for (int r = part.rows - 2; r > 0; --r) border.push_back(at(r, 0));
    return border;
}

// The convex hull by monotone chain: sorted by x then y, the points are swept left to right for
// the lower side and back for the upper. A point that makes no left turn is dropped, and with it
// duplicates and points along a straight edge. A unit square with a point in its middle comes out
// as its four corners.
std::vector<glm::vec2> Hull(std::vector<glm::vec2> points) {
    std::sort(points.begin(), points.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return points;
    auto turn = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> hull(points.size() * 2);
    std::size_t k = 0;
    for (const glm::vec2& p : points) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // Starts from the last point but one, as the last already ends the lower side; `lower` keeps
    // the way back from removing points of that side.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    // The way back ends on the starting point, which is already first in the hull, so the repeat
    // is cut off.
    hull.resize(k - 1);
    return hull;
}

}  // namespace

// The awake shape is the mesh itself, the sleeping one goes in under SLEEP_SHAPE.
std::shared_ptr<platform::Mesh> FlowerModels::Model(const FlowerDesign& design) {
    return Shape(design, 0.0f).Build(design.name, Shape(design, 1.0f), SLEEP_SHAPE);
}

std::shared_ptr<const platform::Image> FlowerModels::Picture(const FlowerDesign& design, int size) {
    std::vector<Part> parts = Parts(design, 0.0f);
    // Framed on the head, the stem and the upper leaves running out below.
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    // Every flower has a calyx marked as head, so the box is set even for a design without petals.
    for (const Part& part : parts) {
        if (!part.head) continue;
        for (const glm::vec3& p : part.points) {
            low = glm::min(low, glm::vec2(p) - part.radius);
            high = glm::max(high, glm::vec2(p) + part.radius);
        }
    }
    const float half = std::max(high.x - low.x, high.y - low.y) * 0.5f * 1.22f;
    // Moved down by a fifth of the half frame, so the middle of the head lands at y = 0.2 and room
    // is left beneath it.
    const glm::vec2 centre = (low + high) * 0.5f - glm::vec2(0.0f, 0.2f * half);
    auto project = [&](const glm::vec3& p) { return (glm::vec2(p) - centre) / half; };
    // The mean z; larger is farther from the viewer. It needs at least one point in each part. The
    // sort below is stable, so parts at equal depth keep their order from Parts.
    auto depth = [](const Part& part) {
        float z = 0.0f;
        for (const glm::vec3& p : part.points) z += p.z;
        return z / static_cast<float>(part.points.size());
    };
    // Far parts first, as the painter lays them.
    std::stable_sort(parts.begin(), parts.end(), [&](const Part& a, const Part& b) { return depth(a) > depth(b); });
    Painter painter(size);
    const float rim = 2.6f / static_cast<float>(size);
    for (const Part& part : parts) {
        if (part.kind == Part::Kind::Tube) {
            std::vector<glm::vec2> line;
            for (const glm::vec3& p : part.points) line.push_back(project(p));
            // The width is divided by `half` as the points are, so the stem keeps its proportion
            // to the head.
            painter.Fill(Painter::Stroke(line, 2.0f * part.radius / half), part.colors[0], rim);
            continue;
        }
        if (part.kind == Part::Kind::Ball) {
            painter.Fill(Painter::Circle(project(part.points[0]), part.radius / half), part.colors[0], rim);
            continue;
        }
        std::vector<glm::vec2> outline;
        // Asked before `wrap`, which a trumpet also sets: a hull would fill in the notches between
        // its lobes. Other wrapped grids close on themselves and have no side borders to follow,
        // hence their hull.
        if (part.rimOutline) {
            for (int c = 0; c < part.cols; ++c)
                outline.push_back(project(part.points[static_cast<std::size_t>((part.rows - 1) * part.cols + c)]));
        } else if (part.wrap) {
            std::vector<glm::vec2> all;
            for (const glm::vec3& p : part.points) all.push_back(project(p));
            outline = Hull(all);
        } else {
            for (const glm::vec3& p : Border(part)) outline.push_back(project(p));
        }
        // Lit as the model is: a part turned away from the viewer is a little darker.
        glm::vec3 facing(0.0f);
        for (int r = 0; r + 1 < part.rows; ++r) {
            for (int c = 0; c + 1 < part.cols; ++c) {
                const glm::vec3 p = part.points[static_cast<std::size_t>(r * part.cols + c)];
                const glm::vec3 n = glm::cross(part.points[static_cast<std::size_t>(r * part.cols + c + 1)] - p,
                                               part.points[static_cast<std::size_t>((r + 1) * part.cols + c)] - p);
                // Each cell's normal is turned towards the viewer before it is added, so that
                // cells wound the other way don't cancel out. Larger cells count for more.
                facing += n.z > 0.0f ? -n : n;
            }
        }
        // After that turning z is at most 0, so the light runs from 0.8 edge-on to 1 face-on; a
        // normal at z = −0.5 gives 0.9. A part with no area counts as face-on.
        const float light = 0.8f + 0.2f * (glm::length(facing) > 0.0f ? -glm::normalize(facing).z : 1.0f);
        std::vector<glm::vec2> points;
        for (const glm::vec3& p : part.points) points.push_back(project(p));
        const std::vector<glm::vec4>& colors = part.colors;
        // Added to the squared distance so that a pixel right on a point doesn't divide by zero.
        // It shrinks with the picture's size: 0.0004 at 100.
        const float near = 4.0f / static_cast<float>(size * size);
        // Between the points, their colours blend by nearness.
        painter.Fill(
            outline,
            [&points, &colors, light, near](glm::vec2 q) {
                glm::vec3 sum(0.0f);
                float weights = 0.0f;
                for (std::size_t i = 0; i < points.size(); ++i) {
                    const glm::vec2 d = q - points[i];
                    const float w = 1.0f / ((glm::dot(d, d) + near) * (glm::dot(d, d) + near));
                    sum += glm::vec3(colors[i]) * w;
                    weights += w;
                }
                return glm::vec4(sum / weights * light, 1.0f);
            },
            rim);
    }
    return painter.Finish(design.name);
}

}  // namespace quillmere
