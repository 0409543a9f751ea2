/*
 * Turns simple shape descriptions into smooth, coloured triangle meshes. Grid does the groundwork:
 * it appends points, colours, piece numbers and right-hand-rule indices, and the tubes, lathes,
 * spheres and rounded boxes work out rows of points and hand them to it. Deform moves points in
 * place from a given index on, so it has to follow the piece it bends. Normals wait until Build,
 * which sees the final positions, averages the points of a piece that coincide and turns the
 * winding round for the renderer.
 */
#include "resources/meta/MetaMesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/geometric.hpp>

namespace quillmere {
namespace {

constexpr float PI = 3.14159265f;

glm::vec3 Apply(const glm::mat4& at, const glm::vec3& p) { return glm::vec3(at * glm::vec4(p, 1.0f)); }

}  // namespace

// Squares the hint against y by taking away its part along y, so y keeps its direction and x gives
// way. Lengths are lost: a yAxis of (0, 2, 0) with the default hint gives unscaled world axes.
// yAxis must not be zero.
glm::mat4 FrameAt(const glm::vec3& origin, const glm::vec3& yAxis, const glm::vec3& xHint) {
    const glm::vec3 y = glm::normalize(yAxis);
    glm::vec3 x = xHint - y * glm::dot(xHint, y);
    // A hint parallel to y leaves nothing to normalize, so a world axis replaces it: x, or z when
    // y itself lies near x. For y = (1, 0, 0) the frame's x becomes (0, 0, 1).
    if (glm::length(x) < 1e-4f) x = glm::abs(y.x) < 0.9f ? glm::vec3(1, 0, 0) - y * y.x : glm::vec3(0, 0, 1) - y * y.z;
    x = glm::normalize(x);
    const glm::vec3 z = glm::cross(x, y);
    return glm::mat4(glm::vec4(x, 0.0f), glm::vec4(y, 0.0f), glm::vec4(z, 0.0f), glm::vec4(origin, 1.0f));
}

MetaMesh& MetaMesh::Grid(const std::vector<glm::vec3>& points, const std::vector<glm::vec4>& colors, int rows, int cols,
                         bool wrap, bool twoSided) {
    // A grid too small for one quad, or with the wrong number of points, adds nothing and leaves
    // the model as it was.
    if (rows < 2 || cols < 2 || points.size() != static_cast<std::size_t>(rows * cols)) return *this;
    for (int side = 0; side < (twoSided ? 2 : 1); ++side) {
        // Each side gets its own copy of the points and its own piece number: on shared points the
        // two opposite normals would cancel out.
        const auto first = static_cast<std::uint32_t>(positions_.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            positions_.push_back(points[i]);
            colors_.push_back(colors.size() == points.size() ? colors[i]
                              : colors.empty()               ? glm::vec4(1.0f)
                                                             : colors[0]);
            pieces_.push_back(pieceCount_);
        }
        ++pieceCount_;
        const int quadsAcross = wrap ? cols : cols - 1;
        auto at = [&](int r, int c) { return first + static_cast<std::uint32_t>(r * cols + c % cols); };
        for (int r = 0; r + 1 < rows; ++r) {
            for (int c = 0; c < quadsAcross; ++c) {
                const std::uint32_t p00 = at(r, c), p01 = at(r, c + 1), p10 = at(r + 1, c), p11 = at(r + 1, c + 1);
                if (side == 0) {
                    indices_.insert(indices_.end(), {p00, p01, p11, p00, p11, p10});
                } else {
                    indices_.insert(indices_.end(), {p00, p11, p01, p00, p10, p11});
                }
            }
        }
    }
    return *this;
}

MetaMesh& MetaMesh::Tube(const std::vector<glm::vec3>& path, const std::vector<float>& radii, int sides,
                         const glm::vec4& color, bool roundEnds, bool closed) {
    const std::size_t n = path.size();
    if (n < 2 || radii.size() != n) return *this;
    std::vector<glm::vec3> tangents(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Taking the direction from the neighbour before to the one after sets a ring halfway
        // through a bend; an open path's ends use their single neighbour. The two points must
        // differ, or there is no direction to normalize.
        const glm::vec3 before = closed || i > 0 ? path[(i + n - 1) % n] : path[i];
        const glm::vec3 after = closed || i + 1 < n ? path[(i + 1) % n] : path[i];
        tangents[i] = glm::normalize(after - before);
    }
    // Frames carried along the path without twisting; a flat path keeps its
    // plane's normal as the first side, so a loop closes without a seam.
    glm::vec3 normal = glm::cross(tangents[0], glm::vec3(0.0f, 0.0f, 1.0f));
    if (glm::length(normal) < 1e-3f) normal = glm::cross(tangents[0], glm::vec3(1.0f, 0.0f, 0.0f));
    normal = glm::normalize(glm::cross(normal, tangents[0]));
    std::vector<glm::vec3> centres;
    std::vector<glm::vec3> rowTangents;
    std::vector<glm::vec3> rowNormals;
    std::vector<float> rowRadii;
    const int capRings = roundEnds && !closed ? 3 : 0;
    // The half ball has rings at 90, 60 and 30 degrees: for a radius r they lie r, 0.87r and 0.5r
    // beyond the end, with radii of almost 0, 0.5r and 0.87r. They run tip first before the path
    // and tip last after it, since rows must follow one direction for the quads to face outwards.
    auto addCap = [&](std::size_t end, float direction, bool before) {
        std::vector<std::tuple<glm::vec3, float>> rings;
        for (int k = capRings; k >= 1; --k) {
            const float a = PI / 2.0f * static_cast<float>(k) / static_cast<float>(capRings);
            rings.emplace_back(path[end] + tangents[end] * direction * radii[end] * std::sin(a),
                               std::max(radii[end] * std::cos(a), 1e-4f));
        }
        if (!before) std::reverse(rings.begin(), rings.end());
        for (const auto& [centre, radius] : rings) {
            centres.push_back(centre);
            rowRadii.push_back(radius);
            rowTangents.push_back(tangents[end]);
            rowNormals.push_back(glm::vec3(0.0f));  // filled in below
        }
    };
    addCap(0, -1.0f, true);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) {
            // Removing the part along the new tangent turns the previous normal just enough to be
            // square to it. A normal picked afresh for each ring could spin the ring and twist the
            // quads between.
            normal -= tangents[i] * glm::dot(normal, tangents[i]);
            normal = glm::normalize(normal);
        }
        centres.push_back(path[i]);
        rowRadii.push_back(radii[i]);
        rowTangents.push_back(tangents[i]);
        rowNormals.push_back(normal);
    }
    addCap(n - 1, 1.0f, false);
    // Cap rings borrow the normal of the path ring they join, which is known only once the loop
    // above has run. Left at zero, they would shrink to their centres.
    for (int k = 0; k < capRings; ++k) {
        rowNormals[static_cast<std::size_t>(k)] = rowNormals[static_cast<std::size_t>(capRings)];
        rowNormals[rowNormals.size() - 1 - static_cast<std::size_t>(k)] =
            rowNormals[rowNormals.size() - 1 - static_cast<std::size_t>(capRings)];
    }
    std::vector<glm::vec3> points;
    for (std::size_t r = 0; r < centres.size(); ++r) {
        const glm::vec3 side = glm::cross(rowTangents[r], rowNormals[r]);
        for (int c = 0; c < sides; ++c) {
            const float a = 2.0f * PI * static_cast<float>(c) / static_cast<float>(sides);
            points.push_back(centres[r] + rowRadii[r] * (std::cos(a) * rowNormals[r] + std::sin(a) * side));
        }
    }
    int rows = static_cast<int>(centres.size());
    if (closed) {
        // The first ring again at the end closes the loop.
        points.insert(points.end(), points.begin(), points.begin() + sides);
        ++rows;
    }
    return Grid(points, {color}, rows, sides, true, false);
}

std::vector<glm::vec3> MetaMesh::LathePoints(const std::vector<glm::vec2>& profile, int segments, const glm::mat4& at) {
    std::vector<glm::vec3> points;
    for (const glm::vec2& p : profile) {
        for (int c = 0; c < segments; ++c) {
            // Turning this way round, the outside is by the right-hand rule.
            const float a = 2.0f * PI * static_cast<float>(c) / static_cast<float>(segments);
            // At angle 0 the next column goes towards −z and the next row up, and their cross
            // product is +x, outwards. A profile listed top to bottom would turn the piece inside
            // out.
            points.push_back(Apply(at, {p.x * std::cos(a), p.y, -p.x * std::sin(a)}));
        }
    }
    return points;
}

MetaMesh& MetaMesh::Lathe(const std::vector<glm::vec2>& profile, int segments, const std::vector<glm::vec4>& colors,
                          const glm::mat4& at) {
    std::vector<glm::vec4> pointColors;
    for (std::size_t r = 0; r < profile.size(); ++r) {
        const glm::vec4 color = colors.size() == profile.size() ? colors[r]
                                : colors.empty()                ? glm::vec4(1.0f)
                                                                : colors[0];
        pointColors.insert(pointColors.end(), static_cast<std::size_t>(segments), color);
    }
    return Grid(LathePoints(profile, segments, at), pointColors, static_cast<int>(profile.size()), segments, true,
                false);
}

MetaMesh& MetaMesh::Sphere(float radius, int segments, const glm::vec4& color, const glm::mat4& at) {
    std::vector<glm::vec2> profile;
    // 8 segments give rows at −90, −45, 0, 45 and 90 degrees; the poles keep a tiny radius so that
    // their triangles still have some area.
    const int rings = std::max(segments / 2, 2);
    for (int i = 0; i <= rings; ++i) {
        const float a = -PI / 2.0f + PI * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({std::max(radius * std::cos(a), 1e-4f), radius * std::sin(a)});
    }
    return Lathe(profile, segments, {color}, at);
}

MetaMesh& MetaMesh::RoundedBox(const glm::vec3& size, float radius, const glm::vec4& color, const glm::mat4& at) {
    const glm::vec3 half = size * 0.5f;
    // The rounding has to leave a core box on each axis, so it stops just short of half the
    // shortest side. Sides must be longer than about 0.0002, or the clamp's limits would cross.
    const float r = std::clamp(radius, 1e-4f, std::min({half.x, half.y, half.z}) * 0.999f);
    // Samples along an axis: a quarter arc at each end, so the edges round smoothly.
    constexpr int ARC = 3;
    // With h = 0.5 and r = 0.1 the samples are −0.5, −0.487, −0.45, −0.4, 0.4, 0.45, 0.487 and
    // 0.5. Nothing lies between −0.4 and 0.4, so a later Deform moves that stretch only by its
    // ends.
    auto samples = [&](float h) {
        std::vector<float> s;
        for (int j = 0; j <= ARC; ++j) s.push_back(-(h - r) - r * std::cos(PI / 2.0f * static_cast<float>(j) / ARC));
        for (int j = 0; j <= ARC; ++j) s.push_back((h - r) + r * std::sin(PI / 2.0f * static_cast<float>(j) / ARC));
        return s;
    };
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Each face as (normal, across, along) with across × along = normal.
    const struct {
        int normal;
        float sign;
        int across;
        int along;
    } faces[] = {{0, 1, 1, 2}, {0, -1, 2, 1}, {1, 1, 2, 0}, {1, -1, 0, 2}, {2, 1, 0, 1}, {2, -1, 1, 0}};
    const std::size_t from = PointCount();
    for (const auto& face : faces) {
        const std::vector<float> across = samples(half[face.across]);
        const std::vector<float> along = samples(half[face.along]);
        std::vector<glm::vec3> points;
        for (float v : along) {
            for (float u : across) {
                const glm::vec3 p =
                    axes[face.normal] * (face.sign * half[face.normal]) + axes[face.across] * u + axes[face.along] * v;
                // Each point is pulled to a distance r from the core box. In a unit cube with r =
                // 0.1 the corner (0.5, 0.5, 0.5) has its core at 0.4 and lands at about 0.458 on
                // each axis, while points over the flat middle stay put.
                const glm::vec3 inner = glm::clamp(p, -(half - r), half - r);
                const glm::vec3 out = p - inner;
                points.push_back(glm::length(out) > 1e-6f ? inner + glm::normalize(out) * r : p);
            }
        }
        Grid(points, {color}, static_cast<int>(along.size()), static_cast<int>(across.size()), false, false);
    }
    // One piece, so its normals run smoothly over the edges.
    for (std::size_t i = from; i < pieces_.size(); ++i) pieces_[i] = pieces_[from];
    return Deform(from, [&at](const glm::vec3& p) { return Apply(at, p); });
}

// Only positions change; indices stay, so a move that mirrors the points would turn the piece
// inside out.
MetaMesh& MetaMesh::Deform(std::size_t from, const std::function<glm::vec3(const glm::vec3&)>& move) {
    for (std::size_t i = from; i < positions_.size(); ++i) positions_[i] = move(positions_[i]);
    return *this;
}

std::vector<glm::vec3> MetaMesh::Normals() const {
    std::vector<glm::vec3> sums(positions_.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const glm::vec3& a = positions_[indices_[t]];
        // Left unnormalized on purpose: its length is twice the triangle's area, so large
        // triangles weigh more and empty ones add nothing.
        const glm::vec3 normal = glm::cross(positions_[indices_[t + 1]] - a, positions_[indices_[t + 2]] - a);
        for (int k = 0; k < 3; ++k) sums[indices_[t + static_cast<std::size_t>(k)]] += normal;
    }
    // Points of one piece in the same place share their normal (a tube's
    // ends, a box's edges), so no seam shows.
    std::map<std::tuple<std::uint32_t, int, int, int>, glm::vec3> welded;
    // Rounding to 0.0001 makes 0.45833 into 4583, so tiny float differences rarely split a shared
    // point. The piece number keeps touching pieces from smoothing into each other.
    auto key = [&](std::size_t i) {
        const glm::vec3 q = glm::round(positions_[i] * 1e4f);
        return std::make_tuple(pieces_[i], static_cast<int>(q.x), static_cast<int>(q.y), static_cast<int>(q.z));
    };
    for (std::size_t i = 0; i < positions_.size(); ++i) welded[key(i)] += sums[i];
    std::vector<glm::vec3> normals(positions_.size());
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        const glm::vec3 sum = welded[key(i)];
        const float length = glm::length(sum);
        // Where no area adds up, the point faces the camera rather than dividing by zero.
        normals[i] = length > 1e-12f ? sum / length : glm::vec3(0.0f, 0.0f, -1.0f);
    }
    return normals;
}

std::shared_ptr<platform::Mesh> MetaMesh::Build(const std::string& name, bool facetted) const {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = name;
    mesh->positions = positions_;
    mesh->colors = colors_;
    mesh->normals = Normals();
    // The renderer draws faces counter-clockwise on screen, which for this
    // camera is the other way round from the right-hand rule.
    mesh->indices = indices_;
    // Triangle (0, 1, 2) becomes (0, 2, 1) in the mesh's copy only; indices_ keeps the right-hand
    // order that Normals depends on.
    for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) std::swap(mesh->indices[t + 1], mesh->indices[t + 2]);
    if (facetted) {
        // Facet takes its normals from the drawing order: turned back for it, and again after.
        for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3)
            std::swap(mesh->indices[t + 1], mesh->indices[t + 2]);
        mesh->Facet();
        for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3)
            std::swap(mesh->indices[t + 1], mesh->indices[t + 2]);
    }
    return mesh;
}

// Offsets are paired by index and only the point counts are compared, so both models must add
// their pieces in the same order. A differing count gives the plain mesh with no blend shape.
std::shared_ptr<platform::Mesh> MetaMesh::Build(const std::string& name, const MetaMesh& pose,
                                                const std::string& shapeName) const {
    std::shared_ptr<platform::Mesh> mesh = Build(name);
    if (pose.positions_.size() != positions_.size()) return mesh;
    const std::vector<glm::vec3> poseNormals = pose.Normals();
    platform::Mesh::BlendShape shape;
    shape.name = shapeName;
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        shape.deltaPositions.push_back(pose.positions_[i] - positions_[i]);
        shape.deltaNormals.push_back(poseNormals[i] - mesh->normals[i]);
    }
    mesh->blendShapes.push_back(std::move(shape));
    return mesh;
}

}  // namespace quillmere
