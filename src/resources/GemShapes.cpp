#include "resources/GemShapes.h"

#include <cmath>

#include <glm/common.hpp>

#include "board/Tile.h"
#include "resources/MeshBuilder.h"

namespace quillmere {
namespace {

constexpr float PI = 3.14159265f;

std::vector<glm::vec2> Spiral() {
    // A three-armed swirl: the radius climbs along each arm and drops back.
    std::vector<glm::vec2> outline;
    const int steps = 36;
    for (int i = 0; i < steps; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(steps);
        const float arm = std::fmod(a * 3.0f / (2.0f * PI), 1.0f);
        const float r = 0.26f + 0.22f * arm;
        outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return outline;
}

}  // namespace

glm::vec4 GemShapes::Color(int gem) {
    // The first ten follow the board's tile colours; the last five have their own.
    if (gem < 10) {
        // The tile colour's alpha shows as a light translucency, never so much that the gem fades.
        const quillmere::Color c = Tiles::GetTileColor(Tiles::Gem(gem));
        return {c.r, c.g, c.b, 0.8f + 0.2f * c.a};
    }
    const glm::vec4 extra[] = {{0.92f, 0.12f, 0.25f, 1.0f},  // heart: ruby
                               {0.9f, 0.2f, 0.75f, 1.0f},  // spiral: magenta
                               {1.0f, 0.8f, 0.15f, 1.0f},  // star: gold
                               {0.6f, 0.35f, 0.95f, 1.0f},  // octa: violet
                               {1.0f, 1.0f, 1.0f, 1.0f}};  // eggem: white, its vertices carry a rainbow
    return extra[gem - 10];
}

std::vector<glm::vec2> GemShapes::Outline(int gem) {
    switch (gem) {
    case 0: {  // crystal: a tall hexagon, pointed top and bottom
        std::vector<glm::vec2> p = MeshBuilder::Polygon(6, 0.5f, PI / 2.0f);
        for (glm::vec2& v : p) v.x *= 0.62f;
        return p;
    }
    case 1:
        return MeshBuilder::Polygon(3, 0.52f, PI / 2.0f);  // tri
    case 2:
        return MeshBuilder::Polygon(4, 0.5f, PI / 4.0f);  // quad
    case 3:
        return MeshBuilder::Polygon(5, 0.48f, PI / 2.0f);  // penta
    case 4:
        return {{-0.45f, 0.15f}, {-0.25f, 0.38f}, {0.25f, 0.38f}, {0.45f, 0.15f}, {0.0f, -0.45f}};  // gem
    case 5:
        return MeshBuilder::Polygon(6, 0.47f, 0.0f);  // hex
    case 6:
        return MeshBuilder::Ellipse(0.33f, 0.46f, 20);  // sapphire: an upright oval
    case 7:
        return MeshBuilder::Drop(0.95f, 28);  // drop
    case 8:
        return MeshBuilder::Polygon(20, 0.44f);  // circle
    case 9:
        return {{0.0f, -0.5f}, {0.36f, 0.0f}, {0.0f, 0.5f}, {-0.36f, 0.0f}};  // diamond: a rhombus
    case 10:
        return MeshBuilder::Heart(0.95f, 32);  // heart
    case 11:
        return Spiral();  // spiral
    case 12:
        return MeshBuilder::Star(5, 0.52f, 0.23f, PI / 2.0f);  // star
    case 13:
        return MeshBuilder::Polygon(8, 0.47f, PI / 8.0f);  // octa
    default:
        return MeshBuilder::Egg(0.95f, 24);  // eggem
    }
}

glm::vec3 GemShapes::Rainbow(float hue) {
    const glm::vec3 k = glm::vec3(0.0f, 2.0f / 3.0f, 1.0f / 3.0f) + hue;
    const glm::vec3 f = glm::abs(glm::fract(k) * 6.0f - 3.0f);
    return glm::mix(glm::vec3(1.0f), glm::clamp(f - 1.0f, 0.0f, 1.0f), 0.55f);
}

std::vector<glm::vec2> GemShapes::Bolt() {
    return {{0.1f, 0.5f}, {-0.28f, -0.02f}, {-0.02f, -0.02f}, {-0.12f, -0.5f}, {0.3f, 0.08f}, {0.04f, 0.08f}};
}

}  // namespace quillmere
