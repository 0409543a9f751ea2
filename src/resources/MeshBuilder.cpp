/*
 * Gathers coloured solids into one mesh and hands it over, finished, from Build. The shape methods
 * append moved vertices and triangles to mesh_, while their flat dark outlines go through Flange
 * and Band into rim_. The two stay apart because Build makes normals for the solids and turns them
 * over, then adds the rims untouched. Rim therefore has to be set before the shapes it should
 * outline, but Paint may be set up to the moment of Build. The outline helpers at the end return
 * closed counter-clockwise loops, with the last corner joined to the first, as Gem needs them.
 */
#include "resources/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace quillmere {
namespace {

constexpr float TAU = 6.2831853f;

}  // namespace

// Only stores the function. Build calls it once per face, and only for a facetted mesh; rims are
// not passed to it.
MeshBuilder& MeshBuilder::Paint(std::function<glm::vec4(const glm::vec3&, const glm::vec4&)> paint) {
    paint_ = std::move(paint);
    return *this;
}

// Applies to shapes added after this call. The width is measured before a shape's matrix, so it
// scales with the shape; zero or less switches outlines off in Flange and Torus.
MeshBuilder& MeshBuilder::Rim(float width, float shade) {
    rimWidth_ = std::max(width, 0.0f);
    rimShade_ = shade;
    return *this;
}

// Joins two loops into a flat ring at height z. Corners are paired by index, so both loops must
// start at the same place and run counter-clockwise.
void MeshBuilder::Band(const std::vector<glm::vec2>& inner, const std::vector<glm::vec2>& outer, float z,
                       const glm::mat4& at, const glm::vec4& color) {
    const auto n = static_cast<std::uint32_t>(std::min(inner.size(), outer.size()));
    if (n < 2) return;
    // Flat and facing the viewer: its corners are shared and keep this normal.
    const glm::vec3 normal = glm::normalize(glm::mat3(at) * glm::vec3(0.0f, 0.0f, -1.0f));
    // Indices count within rim_ alone; Build shifts them once the solids' final vertex count is
    // known.
    const auto first = static_cast<std::uint32_t>(rim_.positions.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        // Inner corners land on even places and outer ones on odd places, which the index sums
        // below rely on.
        for (const glm::vec2& p : {inner[i], outer[i]}) {
            rim_.positions.push_back(glm::vec3(at * glm::vec4(p.x, p.y, z, 1.0f)));
            rim_.normals.push_back(normal);
            rim_.colors.push_back(color);
        }
    }
    // The back: the same corners facing the other way.
    const auto back = static_cast<std::uint32_t>(rim_.positions.size());
    // `back` was taken before this loop, so it copies just the front corners and does not run on
    // into its own additions.
    for (std::uint32_t v = first; v < back; ++v) {
        rim_.positions.push_back(rim_.positions[v]);
        rim_.normals.push_back(-normal);
        rim_.colors.push_back(rim_.colors[v]);
    }
    // Both loops counter-clockwise: the front is wound as the renderer draws
    // it facing the camera (it is added after Build turns the solids over),
    // the back the other way round.
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        // With four corners and i = 3, j wraps to 0 and the last quad is (6, 7, 1) and (6, 1, 0),
        // counted from `first`.
        rim_.indices.insert(rim_.indices.end(), {first + 2 * i, first + 2 * i + 1, first + 2 * j + 1, first + 2 * i,
                                                 first + 2 * j + 1, first + 2 * j});
    }
    // The distance from a front corner to its copy: 2n, so 8 for a loop of four.
    const std::uint32_t flip = back - first;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        rim_.indices.insert(rim_.indices.end(),
                            {flip + first + 2 * i, flip + first + 2 * j + 1, flip + first + 2 * i + 1,
                             flip + first + 2 * i, flip + first + 2 * j, flip + first + 2 * j + 1});
    }
}

// Outlines a silhouette: merges and thins its corners, drops it if too small, makes it
// counter-clockwise, then pushes a second loop outward and gives both to Band. The order matters,
// since the steps after the merging need edges with a length and the push needs a known winding.
void MeshBuilder::Flange(std::vector<glm::vec2> outline, float z, const glm::mat4& at, const glm::vec4& color) {
    if (rimWidth_ <= 0.0f) return;
    // Corners closer than this are one (the lathe's ends meet on the axis).
    constexpr float SAME = 1e-3f;
    std::vector<glm::vec2> loop;
    for (const glm::vec2& p : outline) {
        // A zero-length edge has no direction, and normalizing it below would spoil the corners
        // beside it.
        if (loop.empty() || glm::distance(loop.back(), p) > SAME) loop.push_back(p);
    }
    while (loop.size() > 1 && glm::distance(loop.front(), loop.back()) <= SAME) loop.pop_back();
    // A smooth outline needs fewer corners for a line this thin; the first
    // corner stays (a heart's notch, a drop's tip).
    constexpr std::size_t MOST_CORNERS = 24;
    if (loop.size() > MOST_CORNERS) {
        // Rounded up so that the limit holds: 48 corners give step 2 and 24 remain, 49 give step 3
        // and 17 remain.
        const std::size_t step = (loop.size() + MOST_CORNERS - 1) / MOST_CORNERS;
        std::vector<glm::vec2> fewer;
        for (std::size_t i = 0; i < loop.size(); i += step) fewer.push_back(loop[i]);
        loop = std::move(fewer);
    }
    if (loop.size() < 3) return;
    // Small or thin details (a gem is 1 across: a fuse, a strap, a keyhole)
    // would get a smudge, not a line, and their many thin triangles cost
    // more to draw than they show.
    constexpr float SMALLEST_RIMMED = 0.2f;
    glm::vec2 low = loop.front();
    glm::vec2 high = loop.front();
    for (const glm::vec2& p : loop) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Measured before the matrix is applied: a cylinder of radius 0.09 is 0.18 wide and gets no
    // outline, even if `at` enlarges it.
    if (std::min(high.x - low.x, high.y - low.y) < SMALLEST_RIMMED) return;
    // Twice the signed area, positive for a counter-clockwise loop: the unit square from (0, 0)
    // sums to 0 + 1 + 1 + 0 = 2. Only the sign is used.
    float area = 0.0f;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const glm::vec2 a = loop[i];
        const glm::vec2 b = loop[(i + 1) % loop.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // normal() below takes the right-hand side of an edge as outside, which holds only for a
    // counter-clockwise loop; unreversed, the outline would grow inward.
    if (area < 0.0f) std::reverse(loop.begin(), loop.end());
    // Each corner moves out along the bisector of its edges' normals; sharp
    // tips are held to twice the width so they do not spike.
    const std::size_t n = loop.size();
    std::vector<glm::vec2> outer(n);
    // The unit normal to the right of an edge: an edge along +x gives (0, -1), which is down and
    // out of a loop's bottom edge.
    auto normal = [](glm::vec2 from, glm::vec2 to) {
        const glm::vec2 d = glm::normalize(to - from);
        return glm::vec2(d.y, -d.x);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 before = normal(loop[(i + n - 1) % n], loop[i]);
        const glm::vec2 after = normal(loop[i], loop[(i + 1) % n]);
        glm::vec2 bisector = before + after;
        const float length = glm::length(bisector);
        // Where an edge folds straight back the two normals cancel and leave no direction, so the
        // next edge's normal stands in.
        bisector = length > 1e-4f ? bisector / length : after;
        // Dividing by the cosine keeps the moved edges a full rim width away. A square's corner
        // has cosine 0.707 and moves 1.41 widths; an equilateral triangle's has 0.5 and just
        // reaches the limit of 2.
        const float reach = rimWidth_ / std::max(glm::dot(bisector, after), 0.5f);
        outer[i] = loop[i] + bisector * reach;
    }
    // Alpha is kept, so the outline is as see-through as its solid.
    const glm::vec4 shaded(color.r * rimShade_, color.g * rimShade_, color.b * rimShade_, color.a);
    Band(loop, outer, z, at, shaded);
}

// Adds a corner already moved by `at`, without a normal, since Build derives those from the
// triangles. The returned index holds only until Build starts a fresh mesh.
std::uint32_t MeshBuilder::Vertex(const glm::mat4& at, const glm::vec3& p, const glm::vec4& color) {
    mesh_.positions.push_back(glm::vec3(at * glm::vec4(p, 1.0f)));
    mesh_.colors.push_back(color);
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

// Expects at least three corners, counter-clockwise with x right and y up; the front then faces
// -z. The back and the table are fans round the corners' average, so the outline must be visible
// from that point.
MeshBuilder& MeshBuilder::Gem(const std::vector<glm::vec2>& outline, float depth, float crown, const glm::vec4& color,
                              const glm::mat4& at) {
    const auto n = static_cast<std::uint32_t>(outline.size());
    glm::vec2 centre(0.0f);
    for (const glm::vec2& p : outline) centre += p;
    centre /= static_cast<float>(n);
    // Rings: back, girdle, crown edge (inset), then the table centre.
    const std::uint32_t back = static_cast<std::uint32_t>(mesh_.positions.size());
    // With depth 0.28 and crown 0.2, the back lies at z = 0.14, the girdle at -0.028, the table's
    // edge at -0.228 and its centre at -0.244.
    for (const glm::vec2& p : outline) Vertex(at, {p.x, p.y, depth * 0.5f}, color);
    const std::uint32_t girdle = back + n;
    for (const glm::vec2& p : outline) Vertex(at, {p.x, p.y, -depth * 0.1f}, color);
    const std::uint32_t table = girdle + n;
    for (const glm::vec2& p : outline) {
        // DrawCut in ItemPictures.cpp repeats this 0.62 and the girdle and crown heights; change
        // them together or the pictures stop matching the models.
        const glm::vec2 q = centre + (p - centre) * 0.62f;
        Vertex(at, {q.x, q.y, -depth * 0.1f - crown}, color);
    }
    // Slightly in front of the table's edge, so the table is a very shallow pyramid and its facets
    // catch light differently.
    const std::uint32_t top = Vertex(at, {centre.x, centre.y, -depth * 0.1f - crown * 1.08f}, color);
    const std::uint32_t bottom = Vertex(at, {centre.x, centre.y, depth * 0.5f}, color);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        // Six triangles per corner, from back to front: one of the back, two of the side, two of
        // the crown, one of the table. Each is wound so that its edge cross points outward.
        Triangle(bottom, back + i, back + j);
        Triangle(back + i, girdle + j, back + j);
        Triangle(back + i, girdle + i, girdle + j);
        Triangle(girdle + i, table + j, girdle + j);
        Triangle(girdle + i, table + i, table + j);
        Triangle(table + i, top, table + j);
    }
    // The rim lies at the girdle, the front edge of the full-width side, so it shows all round the
    // narrower table.
    Flange(outline, -depth * 0.1f, at, color);
    return *this;
}

MeshBuilder& MeshBuilder::Slab(const std::vector<glm::vec2>& outline, float depth, const glm::vec4& color,
                               const glm::mat4& at) {
    // A low crown makes it nearly flat. The whole is 0.5 + 0.1 + 0.15 * 1.08 = 0.762 of `depth`
    // thick.
    return Gem(outline, depth, depth * 0.15f, color, at);
}

// Turns a profile of (radius, height) points round the y axis. The points must run from bottom to
// top, or the triangles face inward.
MeshBuilder& MeshBuilder::Lathe(const std::vector<glm::vec2>& profile, int segments, const glm::vec4& color,
                                const glm::mat4& at) {
    const auto rows = static_cast<std::uint32_t>(profile.size());
    const auto cols = static_cast<std::uint32_t>(segments);
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const glm::vec2& p : profile) {
        for (std::uint32_t c = 0; c < cols; ++c) {
            const float a = TAU * static_cast<float>(c) / static_cast<float>(cols);
            Vertex(at, {p.x * std::cos(a), p.y, p.x * std::sin(a)}, color);
        }
    }
    // A ring on the axis (a pole, a cap's centre) is one point: the half of
    // each quad along it has no area, so it is left out (three vertices fewer
    // each once facetted).
    constexpr float ON_AXIS = 1e-3f;
    for (std::uint32_t r = 0; r + 1 < rows; ++r) {
        const bool lowOnAxis = std::fabs(profile[r].x) < ON_AXIS;
        const bool highOnAxis = std::fabs(profile[r + 1].x) < ON_AXIS;
        for (std::uint32_t c = 0; c < cols; ++c) {
            // The last column joins the first again, so the seam needs no doubled vertices.
            const std::uint32_t d = (c + 1) % cols;
            const std::uint32_t a0 = first + r * cols + c, a1 = first + r * cols + d;
            const std::uint32_t b0 = first + (r + 1) * cols + c, b1 = first + (r + 1) * cols + d;
            // This triangle has an edge on the lower ring, the next one on the upper ring, so each
            // pole drops just its own empty half. A cylinder of 8 segments gets 8 + 16 + 8 = 32
            // triangles instead of 48.
            if (!lowOnAxis) Triangle(a0, b1, a1);
            if (!highOnAxis) Triangle(a0, b0, b1);
        }
    }
    // Seen from the front the outline is the profile and its mirror.
    std::vector<glm::vec2> outline(profile.begin(), profile.end());
    // Walking the mirror backwards closes the loop: up the right side, then down the left.
    for (auto p = profile.rbegin(); p != profile.rend(); ++p) outline.push_back({-p->x, p->y});
    Flange(outline, 0.0f, at, color);
    return *this;
}

MeshBuilder& MeshBuilder::Sphere(float radius, int segments, const glm::vec4& color, const glm::mat4& at) {
    std::vector<glm::vec2> profile;
    // At least three rings, so that even a very coarse ball keeps some width between its poles.
    const int rings = std::max(segments / 2, 3);
    for (int i = 0; i <= rings; ++i) {
        const float a = -TAU / 4.0f + TAU / 2.0f * static_cast<float>(i) / static_cast<float>(rings);
        // The small addition keeps the poles' radius from rounding below zero, yet stays under
        // Lathe's ON_AXIS, so they still count as points.
        profile.push_back({radius * std::cos(a) + 1e-4f, radius * std::sin(a)});
    }
    return Lathe(profile, segments, color, at);
}

MeshBuilder& MeshBuilder::Cylinder(float radius, float height, int segments, const glm::vec4& color,
                                   const glm::mat4& at) {
    const float h = height * 0.5f;
    // Bottom centre, bottom edge, top edge, top centre: the caps are simply the first and last
    // bands of the lathe. The axis is y, with the middle at the origin.
    return Lathe({{1e-4f, -h}, {radius, -h}, {radius, h}, {1e-4f, h}}, segments, color, at);
}

// `arc` is the share of a full turn, counted counter-clockwise from +x; below 1 the ring stays
// open.
MeshBuilder& MeshBuilder::Torus(float radius, float tube, int segments, int sides, const glm::vec4& color,
                                const glm::mat4& at, float arc) {
    // In the XY plane (facing the camera).
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.positions.size());
    // An open arc needs a ring at both ends: 12 segments take 13 rings and 12 steps. A closed one
    // takes 12 rings, and its last step returns to the first.
    const int ringCount = arc < 1.0f ? segments + 1 : segments;
    for (int s = 0; s < ringCount; ++s) {
        const float a = TAU * arc * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 c(radius * std::cos(a), radius * std::sin(a), 0.0f);
        const glm::vec3 out(std::cos(a), std::sin(a), 0.0f);
        for (int k = 0; k < sides; ++k) {
            const float b = TAU * static_cast<float>(k) / static_cast<float>(sides);
            Vertex(at, c + tube * (std::cos(b) * out + std::sin(b) * glm::vec3(0.0f, 0.0f, 1.0f)), color);
        }
    }
    const auto sidesU = static_cast<std::uint32_t>(sides);
    const auto rings = static_cast<std::uint32_t>(ringCount);
    const std::uint32_t steps = arc < 1.0f ? rings - 1 : rings;
    for (std::uint32_t s = 0; s < steps; ++s) {
        const std::uint32_t t = (s + 1) % rings;
        for (std::uint32_t k = 0; k < sidesU; ++k) {
            const std::uint32_t l = (k + 1) % sidesU;
            Triangle(first + s * sidesU + k, first + t * sidesU + k, first + t * sidesU + l);
            Triangle(first + s * sidesU + k, first + t * sidesU + l, first + s * sidesU + l);
        }
    }
    if (rimWidth_ > 0.0f) {
        const float outerRadius = radius + tube;
        const float innerRadius = std::max(radius - tube, 0.0f);
        if (arc >= 1.0f) {
            // A ring: its outside and the edge of its hole.
            std::vector<glm::vec2> outside;
            std::vector<glm::vec2> hole;
            std::vector<glm::vec2> holeEdge;
            for (int s = 0; s < segments; ++s) {
                const float a = TAU * static_cast<float>(s) / static_cast<float>(segments);
                const glm::vec2 d(std::cos(a), std::sin(a));
                outside.push_back(d * outerRadius);
                // Held at the centre, so a hole narrower than the rim is covered instead of
                // turning inside out.
                hole.push_back(d * std::max(innerRadius - rimWidth_, 0.0f));
                holeEdge.push_back(d * innerRadius);
            }
            Flange(outside, 0.0f, at, color);
            // Goes straight to Band because Flange can only grow a loop outward, and this line has
            // to grow into the hole.
            Band(hole, holeEdge, 0.0f, at, glm::vec4(glm::vec3(color) * rimShade_, color.a));
        } else {
            // An arc: out along its outside, back along its inside.
            std::vector<glm::vec2> outline;
            for (int s = 0; s <= segments; ++s) {
                const float a = TAU * arc * static_cast<float>(s) / static_cast<float>(segments);
                outline.push_back(glm::vec2(std::cos(a), std::sin(a)) * outerRadius);
            }
            // Running back along the inside makes one closed loop, whose two short edges are the
            // arc's ends.
            for (int s = segments; s >= 0; --s) {
                const float a = TAU * arc * static_cast<float>(s) / static_cast<float>(segments);
                outline.push_back(glm::vec2(std::cos(a), std::sin(a)) * innerRadius);
            }
            Flange(outline, 0.0f, at, color);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Box(const glm::vec3& size, const glm::vec4& color, const glm::mat4& at) {
    const glm::vec3 h = size * 0.5f;
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the sides: 1 for +x, 2 for +y, 4 for +z. Corner 5 is thus (+x, -y,
        // +z).
        Vertex(at, {(i & 1) != 0 ? h.x : -h.x, (i & 2) != 0 ? h.y : -h.y, (i & 4) != 0 ? h.z : -h.z}, color);
    }
    // Two triangles a face, in the order -z, +z, -y, +y, -x, +x, each wound to face outward; the
    // numbers depend on the corner order above.
    const std::uint32_t faces[] = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                   2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    for (std::size_t i = 0; i < std::size(faces); i += 3)
        Triangle(first + faces[i], first + faces[i + 1], first + faces[i + 2]);
    Flange({{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}, 0.0f, at, color);
    return *this;
}

// Indices count from 0 within `positions` and are shifted past what the mesh already holds.
// Triangles must be wound to face outward like the other solids; one or two left-over indices are
// ignored, and no rim is added.
MeshBuilder& MeshBuilder::Triangles(const std::vector<glm::vec3>& positions, const std::vector<std::uint32_t>& indices,
                                    const glm::vec4& color, const glm::mat4& at) {
    const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const glm::vec3& p : positions) Vertex(at, p, color);
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        Triangle(first + indices[t], first + indices[t + 1], first + indices[t + 2]);
    }
    return *this;
}

// Finishes the mesh and empties the builder for the next one; the paint function and the rim
// settings stay in force.
std::shared_ptr<platform::Mesh> MeshBuilder::Build(const char* name, bool facetted) {
    auto mesh = std::make_shared<platform::Mesh>(std::move(mesh_));
    // A moved-from mesh has no promised content, so it is replaced by an empty one before the
    // builder is used again.
    mesh_ = platform::Mesh{};
    mesh->name = name;
    if (facetted) {
        mesh->Facet();
        if (paint_) {
            // Facetting gave every face three vertices of its own, in order.
            for (std::size_t v = 0; v + 2 < mesh->positions.size(); v += 3) {
                // The centre is taken after each shape's matrix, so a paint function works in the
                // finished mesh's coordinates.
                const glm::vec3 centre = (mesh->positions[v] + mesh->positions[v + 1] + mesh->positions[v + 2]) / 3.0f;
                const glm::vec4 color = paint_(centre, mesh->colors[v]);
                mesh->colors[v] = mesh->colors[v + 1] = mesh->colors[v + 2] = color;
            }
        }
    } else {
        mesh->ComputeNormals();
    }
    // The solids are wound by the right-hand rule (a triangle's edge cross
    // points out of the solid), which is how the normals were just made. The
    // renderer draws the faces wound counter-clockwise on the screen, and for
    // a camera looking along +z with x right and y up that is the other way
    // round: turn every triangle over, keeping its normals.
    for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) std::swap(mesh->indices[t + 1], mesh->indices[t + 2]);
    // The rims last, as they are: flat, so facetting would only copy their corners.
    const auto base = static_cast<std::uint32_t>(mesh->positions.size());
    // Added after the turning over, since Band already winds them for the screen. `base` was read
    // before this growth: after 36 solid vertices, rim index 0 becomes 36.
    mesh->positions.insert(mesh->positions.end(), rim_.positions.begin(), rim_.positions.end());
    mesh->normals.insert(mesh->normals.end(), rim_.normals.begin(), rim_.normals.end());
    mesh->colors.insert(mesh->colors.end(), rim_.colors.begin(), rim_.colors.end());
    for (const std::uint32_t index : rim_.indices) mesh->indices.push_back(base + index);
    rim_ = platform::Mesh{};
    return mesh;
}

// The radius reaches to the corners, not the sides, and the first corner lies at angle `rotation`:
// four corners turned by an eighth of a full turn give an upright square.
std::vector<glm::vec2> MeshBuilder::Polygon(int corners, float radius, float rotation) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < corners; ++i) {
        const float a = rotation + TAU * static_cast<float>(i) / static_cast<float>(corners);
        points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return points;
}

// Tips and notches alternate, beginning with a tip at `rotation`. Five points give 10 corners 36°
// apart, and a quarter turn puts the first tip straight up.
std::vector<glm::vec2> MeshBuilder::Star(int points, float outer, float inner, float rotation) {
    std::vector<glm::vec2> outline;
    for (int i = 0; i < points * 2; ++i) {
        const float a = rotation + TAU * static_cast<float>(i) / static_cast<float>(points * 2);
        const float r = i % 2 == 0 ? outer : inner;
        outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return outline;
}

std::vector<glm::vec2> MeshBuilder::Ellipse(float rx, float ry, int segments) {
    std::vector<glm::vec2> outline;
    for (int i = 0; i < segments; ++i) {
        const float a = TAU * static_cast<float>(i) / static_cast<float>(segments);
        outline.push_back({rx * std::cos(a), ry * std::sin(a)});
    }
    return outline;
}

std::vector<glm::vec2> MeshBuilder::Heart(float size, int segments) {
    // The classic parametric heart, scaled to about `size` across.
    std::vector<glm::vec2> outline;
    for (int i = 0; i < segments; ++i) {
        const float t = TAU * static_cast<float>(i) / static_cast<float>(segments);
        const float s = std::sin(t);
        const float x = 16.0f * s * s * s;
        const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        // The raw curve runs from about 12 down to -17, so 2.5 centres it, and its width of 32
        // becomes 0.97 of `size`. Negating x makes it counter-clockwise; it starts at the notch,
        // which Flange's thinning keeps.
        outline.push_back(glm::vec2(-x, y + 2.5f) * (size / 33.0f));
    }
    return outline;
}

// `size` is the height. The first corner is the tip, which Flange keeps when it thins a smooth
// outline. t stays below a full turn, so the sine raised to a power is not negative.
std::vector<glm::vec2> MeshBuilder::Drop(float size, int segments) {
    std::vector<glm::vec2> outline;
    for (int i = 0; i < segments; ++i) {
        const float t = TAU * static_cast<float>(i) / static_cast<float>(segments);
        // A round bottom narrowing to a point at the top.
        const float x = std::sin(t) * std::pow(std::sin(t / 2.0f), 1.2f) * 0.5f;
        const float y = -std::cos(t) * 0.5f;
        outline.push_back(glm::vec2(-x, -y) * size);
    }
    return outline;
}

std::vector<glm::vec2> MeshBuilder::Egg(float size, int segments) {
    std::vector<glm::vec2> outline;
    for (int i = 0; i < segments; ++i) {
        const float t = TAU * static_cast<float>(i) / static_cast<float>(segments);
        const float y = std::sin(t);
        // At 45° above the middle the factor is 0.873, at 45° below it 1.127; at the middle the
        // width is 0.8 of `size`.
        const float x = std::cos(t) * (1.0f - 0.18f * y);  // narrower at the top
        outline.push_back(glm::vec2(x * 0.4f, y * 0.5f) * size);
    }
    return outline;
}

// `r` may be at most half the shorter side, or the corner centres cross over, and `cornerSegments`
// must be at least 1, as it divides.
std::vector<glm::vec2> MeshBuilder::RoundedRect(float w, float h, float r, int cornerSegments) {
    std::vector<glm::vec2> outline;
    const glm::vec2 centres[] = {
        {w / 2 - r, h / 2 - r}, {-w / 2 + r, h / 2 - r}, {-w / 2 + r, -h / 2 + r}, {w / 2 - r, -h / 2 + r}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= cornerSegments; ++i) {
            // Each corner sweeps its own quarter turn, starting at the upper right, and includes
            // both ends: 4 segments give 5 points a corner, 20 in all. The straight sides arise
            // between neighbouring corners' end points.
            const float a =
                TAU / 4.0f * (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(cornerSegments));
            outline.push_back(centres[corner] + r * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return outline;
}

}  // namespace quillmere
