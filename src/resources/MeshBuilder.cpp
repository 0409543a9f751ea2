#include "resources/MeshBuilder.h"

#include <cmath>

namespace quillmere {
namespace {

constexpr float TAU = 6.2831853f;

}  // namespace

std::uint32_t MeshBuilder::Vertex(const glm::mat4& at, const glm::vec3& p, const glm::vec4& color) {
    mesh_.positions.push_back(glm::vec3(at * glm::vec4(p, 1.0f)));
    mesh_.colors.push_back(color);
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

MeshBuilder& MeshBuilder::Gem(const std::vector<glm::vec2>& outline, float depth, float crown, const glm::vec4& color,
                              const glm::mat4& at) {
    const auto n = static_cast<std::uint32_t>(outline.size());
    glm::vec2 centre(0.0f);
    for (const glm::vec2& p : outline) centre += p;
    centre /= static_cast<float>(n);
    // Rings: back, girdle, crown edge (inset), then the table centre.
    const std::uint32_t back = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const glm::vec2& p : outline) Vertex(at, {p.x, p.y, depth * 0.5f}, color);
    const std::uint32_t girdle = back + n;
    for (const glm::vec2& p : outline) Vertex(at, {p.x, p.y, -depth * 0.1f}, color);
    const std::uint32_t table = girdle + n;
    for (const glm::vec2& p : outline) {
        const glm::vec2 q = centre + (p - centre) * 0.62f;
        Vertex(at, {q.x, q.y, -depth * 0.1f - crown}, color);
    }
    const std::uint32_t top = Vertex(at, {centre.x, centre.y, -depth * 0.1f - crown * 1.08f}, color);
    const std::uint32_t bottom = Vertex(at, {centre.x, centre.y, depth * 0.5f}, color);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        Triangle(bottom, back + j, back + i);
        Triangle(back + i, back + j, girdle + j);
        Triangle(back + i, girdle + j, girdle + i);
        Triangle(girdle + i, girdle + j, table + j);
        Triangle(girdle + i, table + j, table + i);
        Triangle(table + i, table + j, top);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Slab(const std::vector<glm::vec2>& outline, float depth, const glm::vec4& color,
                               const glm::mat4& at) {
    return Gem(outline, depth, depth * 0.15f, color, at);
}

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
    for (std::uint32_t r = 0; r + 1 < rows; ++r) {
        for (std::uint32_t c = 0; c < cols; ++c) {
            const std::uint32_t d = (c + 1) % cols;
            const std::uint32_t a0 = first + r * cols + c, a1 = first + r * cols + d;
            const std::uint32_t b0 = first + (r + 1) * cols + c, b1 = first + (r + 1) * cols + d;
            Triangle(a0, b1, a1);
            Triangle(a0, b0, b1);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Sphere(float radius, int segments, const glm::vec4& color, const glm::mat4& at) {
    std::vector<glm::vec2> profile;
    const int rings = std::max(segments / 2, 3);
    for (int i = 0; i <= rings; ++i) {
        const float a = -TAU / 4.0f + TAU / 2.0f * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(a) + 1e-4f, radius * std::sin(a)});
    }
    return Lathe(profile, segments, color, at);
}

MeshBuilder& MeshBuilder::Cylinder(float radius, float height, int segments, const glm::vec4& color,
                                   const glm::mat4& at) {
    const float h = height * 0.5f;
    return Lathe({{1e-4f, -h}, {radius, -h}, {radius, h}, {1e-4f, h}}, segments, color, at);
}

MeshBuilder& MeshBuilder::Torus(float radius, float tube, int segments, int sides, const glm::vec4& color,
                                const glm::mat4& at, float arc) {
    // In the XY plane (facing the camera).
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.positions.size());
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
    return *this;
}

MeshBuilder& MeshBuilder::Box(const glm::vec3& size, const glm::vec4& color, const glm::mat4& at) {
    const glm::vec3 h = size * 0.5f;
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (int i = 0; i < 8; ++i) {
        Vertex(at, {(i & 1) != 0 ? h.x : -h.x, (i & 2) != 0 ? h.y : -h.y, (i & 4) != 0 ? h.z : -h.z}, color);
    }
    const std::uint32_t faces[] = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                   2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    for (std::size_t i = 0; i < std::size(faces); i += 3) Triangle(first + faces[i], first + faces[i + 1], first + faces[i + 2]);
    return *this;
}

std::shared_ptr<platform::Mesh> MeshBuilder::Build(const char* name, bool facetted) {
    auto mesh = std::make_shared<platform::Mesh>(std::move(mesh_));
    mesh_ = platform::Mesh{};
    mesh->name = name;
    if (facetted) {
        mesh->Facet();
    } else {
        mesh->ComputeNormals();
    }
    return mesh;
}

std::vector<glm::vec2> MeshBuilder::Polygon(int corners, float radius, float rotation) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < corners; ++i) {
        const float a = rotation + TAU * static_cast<float>(i) / static_cast<float>(corners);
        points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return points;
}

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
        outline.push_back(glm::vec2(-x, y + 2.5f) * (size / 33.0f));
    }
    return outline;
}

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
        const float x = std::cos(t) * (1.0f - 0.18f * y);  // narrower at the top
        outline.push_back(glm::vec2(x * 0.4f, y * 0.5f) * size);
    }
    return outline;
}

std::vector<glm::vec2> MeshBuilder::RoundedRect(float w, float h, float r, int cornerSegments) {
    std::vector<glm::vec2> outline;
    const glm::vec2 centres[] = {{w / 2 - r, h / 2 - r}, {-w / 2 + r, h / 2 - r}, {-w / 2 + r, -h / 2 + r}, {w / 2 - r, -h / 2 + r}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= cornerSegments; ++i) {
            const float a = TAU / 4.0f * (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(cornerSegments));
            outline.push_back(centres[corner] + r * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return outline;
}

}  // namespace quillmere
