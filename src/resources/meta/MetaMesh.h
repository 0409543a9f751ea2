#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Mesh.h"

namespace quillmere {

// The soft models of the meta screens (flowers, chests, letters): every piece
// is a grid of points whose quads become triangles, with its normals averaged
// over the whole piece, so petals, lids and letters look rounded rather than
// cut. Pieces are wound as the renderer draws them (counter-clockwise on
// screen for a camera looking along +z): closed ones seen from outside,
// sheets (petals, leaves) from both sides.
class MetaMesh final {
public:
    // rows × cols points, row after row; a quad between each four neighbours.
    // A closed piece's outside is where cross(next column − point, next row −
    // point) points. `wrap` joins the last column to the first (tubes,
    // lathes). `colors`: one per point, or a single one for all.
    MetaMesh& Grid(const std::vector<glm::vec3>& points, const std::vector<glm::vec4>& colors, int rows, int cols,
                   bool wrap, bool twoSided);
    // A tube along `path` (closed: a loop); round ends put half balls on an open one.
    MetaMesh& Tube(const std::vector<glm::vec3>& path, const std::vector<float>& radii, int sides,
                   const glm::vec4& color, bool roundEnds, bool closed = false);
    // Around local y from (radius, height) points, bottom to top; a colour per point or one.
    MetaMesh& Lathe(const std::vector<glm::vec2>& profile, int segments, const std::vector<glm::vec4>& colors,
                    const glm::mat4& at = glm::mat4(1.0f));
    // The points Lathe puts down, row by row.
    static std::vector<glm::vec3> LathePoints(const std::vector<glm::vec2>& profile, int segments, const glm::mat4& at);
    MetaMesh& Sphere(float radius, int segments, const glm::vec4& color, const glm::mat4& at = glm::mat4(1.0f));
    // A box of `size` whose edges and corners are rounded by `radius`.
    MetaMesh& RoundedBox(const glm::vec3& size, float radius, const glm::vec4& color,
                         const glm::mat4& at = glm::mat4(1.0f));

    // Points added from `from` on (a PointCount taken before) are moved.
    std::size_t PointCount() const { return positions_.size(); }
    MetaMesh& Deform(std::size_t from, const std::function<glm::vec3(const glm::vec3&)>& move);

    std::size_t TriangleCount() const { return indices_.size() / 3; }
    // Facetted: every triangle flat (a cut star) instead of smooth.
    std::shared_ptr<platform::Mesh> Build(const std::string& name, bool facetted = false) const;
    // The same model in another pose, made by the same calls: its offsets from
    // this one become blend shape 0, named `shapeName`.
    std::shared_ptr<platform::Mesh> Build(const std::string& name, const MetaMesh& pose,
                                          const std::string& shapeName) const;

private:
    std::vector<glm::vec3> Normals() const;

    std::vector<glm::vec3> positions_;
    std::vector<glm::vec4> colors_;
    std::vector<std::uint32_t> pieces_;  // which piece each point belongs to
    std::vector<std::uint32_t> indices_;  // by the right-hand rule, outwards
    std::uint32_t pieceCount_ = 0;
};

// A frame placing local x, y, z on the given axes (y the main one; x, z made square to it).
glm::mat4 FrameAt(const glm::vec3& origin, const glm::vec3& yAxis, const glm::vec3& xHint = {1.0f, 0.0f, 0.0f});

}  // namespace quillmere
