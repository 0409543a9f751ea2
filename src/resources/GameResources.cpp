#include "resources/GameResources.h"

#include <cmath>
#include <functional>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "board/Tile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "resources/MeshBuilder.h"
#include "resources/UiSprites.h"
#include "resources/meta/MetaResources.h"

namespace quillmere {
namespace {

using platform::Image;
using platform::Mesh;
using platform::MeshRenderer;
using platform::Scene;
using platform::SceneObject;
using platform::SpriteRenderer;

constexpr float PI = 3.14159265f;
const glm::vec4 WHITE(1.0f);

glm::mat4 At(glm::vec3 position, float angleZ = 0.0f, glm::vec3 scale = glm::vec3(1.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, angleZ, glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::scale(m, scale);
}

glm::vec4 GemColor(int index) {
    // The first ten follow the board's tile colours; the last five have their own.
    if (index < 10) {
        // The tile colour's alpha shows as a light translucency, never so much that the gem fades.
        const Color c = Tiles::GetTileColor(Tiles::Gem(index));
        return {c.r, c.g, c.b, 0.8f + 0.2f * c.a};
    }
    const glm::vec4 extra[] = {{0.92f, 0.12f, 0.25f, 1.0f},  // heart: ruby
                               {0.9f, 0.2f, 0.75f, 1.0f},    // spiral: magenta
                               {1.0f, 0.8f, 0.15f, 1.0f},    // star: gold
                               {0.6f, 0.35f, 0.95f, 1.0f},   // octa: violet
                               {1.0f, 1.0f, 1.0f, 1.0f}};    // eggem: white, its vertices carry a rainbow
    return extra[index - 10];
}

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

std::vector<glm::vec2> GemOutline(int index) {
    switch (index) {
        case 0: {  // crystal: a tall hexagon, pointed top and bottom
            std::vector<glm::vec2> p = MeshBuilder::Polygon(6, 0.5f, PI / 2.0f);
            for (glm::vec2& v : p) v.x *= 0.62f;
            return p;
        }
        case 1: return MeshBuilder::Polygon(3, 0.52f, PI / 2.0f);          // tri
        case 2: return MeshBuilder::Polygon(4, 0.5f, PI / 4.0f);           // quad
        case 3: return MeshBuilder::Polygon(5, 0.48f, PI / 2.0f);          // penta
        case 4: return {{-0.45f, 0.15f}, {-0.25f, 0.38f}, {0.25f, 0.38f}, {0.45f, 0.15f}, {0.0f, -0.45f}};  // gem
        case 5: return MeshBuilder::Polygon(6, 0.47f, 0.0f);               // hex
        case 6: return MeshBuilder::Ellipse(0.33f, 0.46f, 20);             // sapphire: an upright oval
        case 7: return MeshBuilder::Drop(0.95f, 28);                       // drop
        case 8: return MeshBuilder::Polygon(20, 0.44f);                    // circle
        case 9: {                                                          // diamond: a rhombus
            return {{0.0f, -0.5f}, {0.36f, 0.0f}, {0.0f, 0.5f}, {-0.36f, 0.0f}};
        }
        case 10: return MeshBuilder::Heart(0.95f, 32);                     // heart
        case 11: return Spiral();                                          // spiral
        case 12: return MeshBuilder::Star(5, 0.52f, 0.23f, PI / 2.0f);     // star
        case 13: return MeshBuilder::Polygon(8, 0.47f, PI / 8.0f);         // octa
        default: return MeshBuilder::Egg(0.95f, 24);                       // eggem
    }
}

// The thin darker outline of gems and specials: about 2 px at board size, a
// shade of the model's own colour so the board stays bright.
constexpr float RIM_WIDTH = 0.03f;  // model units (a gem is about 1 across)
constexpr float RIM_SHADE = 0.62f;

// Board items are seen from the front (turning a little in the gallery), so
// faces that would always be culled are left out; that pays for the rim.
MeshBuilder Rimmed(bool facingCamera = true) {
    MeshBuilder builder;
    builder.Rim(RIM_WIDTH, RIM_SHADE);
    if (facingCamera) builder.FacingCamera();
    return builder;
}

// Meshes and pictures are made once and shared by every copy.
template <class T>
std::function<std::shared_ptr<const T>()> Once(std::function<std::shared_ptr<const T>()> make) {
    auto cache = std::make_shared<std::shared_ptr<const T>>();
    return [cache, make = std::move(make)] {
        if (!*cache) *cache = make();
        return *cache;
    };
}

SceneObject& Model(Scene& scene, SceneObject* parent, const std::string& name, std::shared_ptr<const Mesh> mesh,
                   glm::vec4 color = WHITE, float gloss = 0.6f) {
    SceneObject& object = scene.CreateObject(name, parent);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.material.SetColor("_Color", color);
    renderer.material.glossiness = gloss;
    return object;
}

std::shared_ptr<const Image> Picture(const char* name, int size, const std::function<glm::vec4(float, float)>& shade) {
    auto image = std::make_shared<Image>();
    image->name = name;
    image->width = size;
    image->height = size;
    image->rgba.resize(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const glm::vec4 c = glm::clamp(shade(u, v), 0.0f, 1.0f);
            for (int k = 0; k < 4; ++k) {
                image->rgba[static_cast<std::size_t>((y * size + x) * 4 + k)] =
                    static_cast<std::uint8_t>(c[k] * 255.0f + 0.5f);
            }
        }
    }
    return image;
}

// Signed distance to a rounded square of half size 1 − r, corner radius r.
float RoundedSquare(float u, float v, float r) {
    const float qx = std::fabs(u) - (1.0f - r);
    const float qy = std::fabs(v) - (1.0f - r);
    const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float Edge(float distance, float softness) { return std::clamp(0.5f - distance / softness, 0.0f, 1.0f); }

SceneObject& Sprite(Scene& scene, SceneObject* parent, const std::string& name, std::shared_ptr<const Image> image,
                    glm::vec2 size, glm::vec4 color = WHITE, int sortingOrder = 0) {
    SceneObject& object = scene.CreateObject(name, parent);
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sortingOrder = sortingOrder;
    sprite.sprite = std::move(image);
    sprite.size = size;
    sprite.color = color;
    return object;
}

std::vector<glm::vec2> BoltOutline() {
    return {{0.1f, 0.5f}, {-0.28f, -0.02f}, {-0.02f, -0.02f}, {-0.12f, -0.5f}, {0.3f, 0.08f}, {0.04f, 0.08f}};
}

struct Entry {
    std::string name;
    platform::Resources::Factory factory;
};

std::vector<Entry> Entries() {
    std::vector<Entry> entries;
    const char* const gemNames[] = {"1_crystal", "2_tri",     "3_quad",  "4_penta",   "5_gem",
                                    "6_hex",     "7_sapphire", "8_drop", "9_circle",  "10_diamond",
                                    "11_heart",  "12_spiral", "13_star", "14_octa",   "15_eggem"};
    for (int i = 0; i < 15; ++i) {
        auto mesh = Once<Mesh>([i] {
            auto built = Rimmed().Gem(GemOutline(i), 0.28f, 0.2f, WHITE).Build("gem");
            if (i == 14) {
                // The jewelled egg: every facet a hue of the rainbow, by its angle.
                for (std::size_t v = 0; v < built->positions.size(); ++v) {
                    const glm::vec3 p = built->positions[v];
                    const float hue = std::atan2(p.y, p.x) / (2.0f * PI) + 0.5f + p.z;
                    const glm::vec3 k = glm::vec3(0.0f, 2.0f / 3.0f, 1.0f / 3.0f) + hue;
                    const glm::vec3 f = glm::abs(glm::fract(k) * 6.0f - 3.0f);
                    // Times the colour it had, so the rim stays its darker shade.
                    const glm::vec3 rainbow = glm::mix(glm::vec3(1.0f), glm::clamp(f - 1.0f, 0.0f, 1.0f), 0.55f);
                    built->colors[v] = glm::vec4(rainbow * glm::vec3(built->colors[v]), 1.0f);
                }
            }
            return std::shared_ptr<const Mesh>(built);
        });
        const std::string label = gemNames[i];
        entries.push_back({"_Gems/" + label, [mesh, i, label](Scene& s, SceneObject* p) -> SceneObject& {
                               // Higher gems are a little larger and shinier.
                               SceneObject& gem = Model(s, p, label, mesh(), GemColor(i), 0.7f + 0.02f * static_cast<float>(i));
                               gem.localScale = glm::vec3(0.92f + 0.012f * static_cast<float>(i));
                               return gem;
                           }});
    }
    auto coin = Once<Mesh>([] {
        MeshBuilder b = Rimmed(false);  // the coin spins round
        const glm::vec4 gold(1.0f, 0.78f, 0.2f, 1.0f);
        b.Gem(MeshBuilder::Polygon(28, 0.42f), 0.14f, 0.05f, gold);
        b.Slab(MeshBuilder::Star(5, 0.2f, 0.09f, PI / 2.0f), 0.05f, glm::vec4(1.0f, 0.9f, 0.5f, 1.0f),
               At({0.0f, 0.0f, -0.12f}));
        return std::shared_ptr<const Mesh>(b.Build("coin"));
    });
    entries.push_back({"_Gems/0_coin", [coin](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "0_coin", coin(), WHITE, 0.9f);
                       }});
    auto rock = [](float seed, glm::vec4 color) {
        return Once<Mesh>([seed, color] {
            std::vector<glm::vec2> outline;
            for (int k = 0; k < 9; ++k) {
                const float a = 2.0f * PI * static_cast<float>(k) / 9.0f;
                const float r = 0.38f + 0.07f * std::sin(static_cast<float>(k) * 2.3f + seed);
                outline.push_back({r * std::cos(a), r * std::sin(a) * 0.85f});
            }
            return std::shared_ptr<const Mesh>(Rimmed().Gem(outline, 0.35f, 0.12f, color).Build("rock"));
        });
    };
    auto stone = rock(0.0f, WHITE);
    entries.push_back({"_Stone/Stone", [stone](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "Stone", stone(), glm::vec4(0.62f, 0.6f, 0.58f, 1.0f), 0.2f);
                       }});
    auto blackStone = Once<Mesh>([] {
        // A basalt block: a low hexagonal column, bevelled on top.
        return std::shared_ptr<const Mesh>(
            Rimmed().Gem(MeshBuilder::Polygon(6, 0.43f, 0.1f), 0.34f, 0.07f, WHITE).Build("basalt"));
    });
    entries.push_back({"_Stone/BlackStone", [blackStone](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "BlackStone", blackStone(), glm::vec4(0.2f, 0.2f, 0.26f, 1.0f), 0.65f);
                       }});
    auto ice = Once<Mesh>([] {
        MeshBuilder b = Rimmed();
        b.Gem(MeshBuilder::RoundedRect(0.9f, 0.9f, 0.12f, 3), 0.3f, 0.06f, WHITE);
        // Cracks: thin white seams on the front face (no rim: they are seams, not solids).
        b.Rim(0.0f, 1.0f);
        const glm::vec4 crack(1.0f, 1.0f, 1.0f, 1.0f);
        b.Box({0.32f, 0.025f, 0.02f}, crack, At({-0.12f, 0.1f, -0.22f}, 0.7f));
        b.Box({0.22f, 0.025f, 0.02f}, crack, At({0.06f, 0.02f, -0.22f}, -0.4f));
        b.Box({0.18f, 0.025f, 0.02f}, crack, At({0.12f, -0.16f, -0.22f}, 1.2f));
        return std::shared_ptr<const Mesh>(b.Build("ice"));
    });
    entries.push_back({"_Ice/Ice", [ice](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "Ice", ice(), glm::vec4(0.7f, 0.9f, 1.0f, 0.55f), 1.0f);
                       }});
    entries.push_back({"_Ice/HardIce", [ice](Scene& s, SceneObject* p) -> SceneObject& {
                           // Two layers: the outer hard shell and the plain ice inside it.
                           SceneObject& hard = Model(s, p, "HardIce", ice(), glm::vec4(0.45f, 0.7f, 0.95f, 0.6f), 1.0f);
                           hard.localScale = glm::vec3(1.05f);
                           SceneObject& inner = Model(s, &hard, "Ice", ice(), glm::vec4(0.75f, 0.92f, 1.0f, 0.5f), 1.0f);
                           inner.localScale = glm::vec3(0.8f);
                           inner.localPosition = {0.0f, 0.0f, -0.05f};
                           return hard;
                       }});
    auto ring = Once<Mesh>([] {
        MeshBuilder b = Rimmed();
        b.Torus(0.33f, 0.09f, 32, 10, WHITE);
        b.Gem(MeshBuilder::Polygon(24, 0.26f), 0.04f, 0.01f, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f), At({0, 0, 0.05f}));
        return std::shared_ptr<const Mesh>(b.Build("portal", false));
    });
    entries.push_back({"_Portal/PortalBlue", [ring](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "PortalBlue", ring(), glm::vec4(0.25f, 0.55f, 1.0f, 1.0f), 0.8f);
                       }});
    entries.push_back({"_Portal/PortalOrange", [ring](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "PortalOrange", ring(), glm::vec4(1.0f, 0.55f, 0.15f, 1.0f), 0.8f);
                       }});
    auto bomb = Once<Mesh>([] {
        MeshBuilder b = Rimmed();
        b.Sphere(0.36f, 20, glm::vec4(0.22f, 0.24f, 0.35f, 1.0f), At({0.0f, -0.05f, 0.0f}));
        b.Cylinder(0.1f, 0.12f, 10, glm::vec4(0.5f, 0.5f, 0.55f, 1.0f), At({0.18f, 0.27f, 0.0f}, -0.6f));
        b.Torus(0.1f, 0.025f, 10, 6, glm::vec4(0.85f, 0.7f, 0.45f, 1.0f), At({0.3f, 0.38f, 0.0f}), 0.5f);
        b.Sphere(0.06f, 8, glm::vec4(1.0f, 0.85f, 0.2f, 1.0f), At({0.4f, 0.38f, 0.0f}));
        return std::shared_ptr<const Mesh>(b.Build("bomb", false));
    });
    entries.push_back({"_Bomb/Bomb", [bomb](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "Bomb", bomb(), WHITE, 0.7f);
                       }});
    auto dynamite = Once<Mesh>([] {
        MeshBuilder b = Rimmed();
        const glm::vec4 red(0.9f, 0.2f, 0.18f, 1.0f);
        for (int k = -1; k <= 1; ++k) {
            b.Cylinder(0.12f, 0.8f, 14, red, At({static_cast<float>(k) * 0.24f, 0.0f, 0.0f}));
        }
        b.Box({0.78f, 0.1f, 0.28f}, glm::vec4(0.3f, 0.25f, 0.2f, 1.0f));
        return std::shared_ptr<const Mesh>(b.Build("dynamite", false));
    });
    entries.push_back({"_Dynamite/DynamiteVertical", [dynamite](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "DynamiteVertical", dynamite(), WHITE, 0.5f);
                       }});
    entries.push_back({"_Dynamite/DynamiteHorizontal", [dynamite](Scene& s, SceneObject* p) -> SceneObject& {
                           SceneObject& holder = s.CreateObject("DynamiteHorizontal", p);
                           Model(s, &holder, "Sticks", dynamite(), WHITE, 0.5f).localRotation =
                               glm::angleAxis(PI / 2.0f, glm::vec3(0.0f, 0.0f, 1.0f));
                           return holder;
                       }});
    auto lock = Once<Mesh>([] {
        MeshBuilder b = Rimmed();
        const glm::vec4 gold(0.95f, 0.72f, 0.2f, 1.0f);
        b.Gem(MeshBuilder::RoundedRect(0.62f, 0.48f, 0.08f, 3), 0.26f, 0.05f, gold, At({0.0f, -0.12f, 0.0f}));
        b.Torus(0.2f, 0.06f, 16, 8, glm::vec4(0.75f, 0.75f, 0.8f, 1.0f), At({0.0f, 0.12f, 0.0f}), 0.5f);
        b.Cylinder(0.06f, 0.1f, 10, glm::vec4(0.75f, 0.75f, 0.8f, 1.0f), At({0.2f, 0.08f, 0.0f}));
        b.Cylinder(0.06f, 0.1f, 10, glm::vec4(0.75f, 0.75f, 0.8f, 1.0f), At({-0.2f, 0.08f, 0.0f}));
        b.Gem(MeshBuilder::Polygon(10, 0.06f), 0.05f, 0.01f, glm::vec4(0.3f, 0.2f, 0.1f, 1.0f), At({0.0f, -0.1f, -0.2f}));
        return std::shared_ptr<const Mesh>(b.Build("lock"));
    });
    entries.push_back({"_Lock/Lock", [lock](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "Lock", lock(), WHITE, 0.8f);
                       }});
    auto turtle = Once<Mesh>([] {
        MeshBuilder b = Rimmed();
        const glm::vec4 skin(0.55f, 0.8f, 0.35f, 1.0f);
        b.Gem(MeshBuilder::Polygon(8, 0.33f, PI / 8.0f), 0.2f, 0.18f, glm::vec4(0.25f, 0.6f, 0.3f, 1.0f));
        // Head and feet are a few pixels across on the board (and the feet mostly
        // under the shell): a coarse sphere each is as round there, and a board
        // of turtles draws thousands of triangles fewer.
        b.Sphere(0.13f, 10, skin, At({0.0f, 0.4f, 0.0f}));
        for (int k = 0; k < 4; ++k) {
            const float a = PI / 4.0f + PI / 2.0f * static_cast<float>(k);
            // Out past the shell's rim by as much as they showed before it had one.
            const float reach = 0.34f + RIM_WIDTH;
            b.Sphere(0.08f, 8, skin, At({reach * std::cos(a), reach * std::sin(a), 0.05f}));
        }
        return std::shared_ptr<const Mesh>(b.Build("turtle"));
    });
    entries.push_back({"_Turtle/Turtle", [turtle](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "Turtle", turtle(), WHITE, 0.5f);
                       }});
    auto hammer = Once<Mesh>([] {
        MeshBuilder b;
        b.Cylinder(0.06f, 0.7f, 10, glm::vec4(0.75f, 0.5f, 0.3f, 1.0f), At({0.0f, -0.1f, 0.0f}));
        b.Cylinder(0.14f, 0.5f, 14, glm::vec4(0.65f, 0.68f, 0.75f, 1.0f), At({0.0f, 0.28f, 0.0f}, PI / 2.0f));
        return std::shared_ptr<const Mesh>(b.Build("hammer", false));
    });
    entries.push_back({"_Boosters/hammer", [hammer](Scene& s, SceneObject* p) -> SceneObject& {
                           SceneObject& object = Model(s, p, "hammer", hammer(), WHITE, 0.7f);
                           object.localRotation = glm::angleAxis(-PI / 6.0f, glm::vec3(0.0f, 0.0f, 1.0f));
                           return object;
                       }});
    auto zap = Once<Mesh>([] {
        return std::shared_ptr<const Mesh>(MeshBuilder().Gem(BoltOutline(), 0.16f, 0.08f, WHITE).Build("zap"));
    });
    entries.push_back({"_Boosters/zap", [zap](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "zap", zap(), glm::vec4(1.0f, 0.85f, 0.15f, 1.0f), 0.8f);
                       }});
    auto shuffle = Once<Mesh>([] {
        MeshBuilder b;
        const glm::vec4 green(0.3f, 0.85f, 0.5f, 1.0f);
        for (int k = 0; k < 2; ++k) {
            const float turn = PI * static_cast<float>(k);
            b.Torus(0.3f, 0.07f, 16, 8, green, At({0.0f, 0.0f, 0.0f}, turn + 0.3f), 0.36f);
            const float a = turn + 0.3f + 2.0f * PI * 0.36f;
            b.Slab(MeshBuilder::Polygon(3, 0.14f, a + PI), 0.1f, green, At({0.3f * std::cos(a), 0.3f * std::sin(a), 0.0f}));
        }
        return std::shared_ptr<const Mesh>(b.Build("shuffle"));
    });
    entries.push_back({"_Boosters/shuffle", [shuffle](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "shuffle", shuffle(), WHITE, 0.7f);
                       }});
    auto tile = Once<Image>([] {
        return std::shared_ptr<const Image>(Picture("Tile", 64, [](float u, float v) {
            const float d = RoundedSquare(u, v, 0.25f);
            // A faint inner shadow along the upper and left edges, as if the cell were pressed in.
            const float inner = std::clamp(-d / 0.18f, 0.0f, 1.0f);
            const float shade = (0.9f + 0.08f * v) - 0.08f * (1.0f - inner) * std::clamp(0.5f - 0.5f * v - 0.3f * u, 0.0f, 1.0f);
            return glm::vec4(shade, shade, shade + 0.01f, Edge(d, 0.06f));
        }));
    });
    entries.push_back({"_Tile/Tile", [tile](Scene& s, SceneObject* p) -> SceneObject& {
                           return Sprite(s, p, "Tile", tile(), {1.0f, 1.0f}, glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
                       }});
    auto plate = Once<Image>([] {
        return std::shared_ptr<const Image>(Picture("TileBackground", 64, [](float u, float v) {
            return glm::vec4(1.0f, 1.0f, 1.0f, Edge(RoundedSquare(u, v, 0.12f), 0.04f));
        }));
    });
    entries.push_back({"_Tile/TileBackground", [plate](Scene& s, SceneObject* p) -> SceneObject& {
                           return Sprite(s, p, "TileBackground", plate(), {1.0f, 1.0f},
                                         glm::vec4(0.3f, 0.42f, 0.62f, 0.9f), -10);
                       }});
    auto glow = Once<Image>([] {
        return std::shared_ptr<const Image>(Picture("TileGlow", 64, [](float u, float v) {
            const float r = std::sqrt(u * u + v * v);
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            return glm::vec4(1.0f, 1.0f, 1.0f, a * a);
        }));
    });
    auto sky = Once<Image>([] {
        // Pale blue at the top to warm cream at the bottom.
        return std::shared_ptr<const Image>(Picture("Sky", 64, [](float, float v) {
            const float t = (v + 1.0f) * 0.5f;  // rows run top to bottom
            return glm::mix(glm::vec4(0.56f, 0.8f, 0.97f, 1.0f), glm::vec4(1.0f, 0.95f, 0.84f, 1.0f), t);
        }));
    });
    entries.push_back({"_Sky/Sky", [sky](Scene& s, SceneObject* p) -> SceneObject& {
                           return Sprite(s, p, "Sky", sky(), {1.0f, 1.0f}, WHITE, -100);
                       }});
    entries.push_back({"_Tile/TileGlow", [glow](Scene& s, SceneObject* p) -> SceneObject& {
                           return Sprite(s, p, "TileGlow", glow(), {1.4f, 1.4f});
                       }});
    auto fence = Once<Mesh>([] {
        MeshBuilder b;
        const glm::vec4 wood(0.78f, 0.55f, 0.32f, 1.0f);
        b.Box({0.12f, 1.0f, 0.12f}, wood);
        b.Box({0.18f, 0.12f, 0.16f}, glm::vec4(0.6f, 0.4f, 0.22f, 1.0f), At({0.0f, 0.48f, 0.0f}));
        b.Box({0.18f, 0.12f, 0.16f}, glm::vec4(0.6f, 0.4f, 0.22f, 1.0f), At({0.0f, -0.48f, 0.0f}));
        return std::shared_ptr<const Mesh>(b.Build("fence"));
    });
    entries.push_back({"_Fence/FenceVertical", [fence](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "FenceVertical", fence(), WHITE, 0.3f);
                       }});
    entries.push_back({"_Fence/FenceHorizontal", [fence](Scene& s, SceneObject* p) -> SceneObject& {
                           SceneObject& object = Model(s, p, "FenceHorizontal", fence(), WHITE, 0.3f);
                           object.localRotation = glm::angleAxis(PI / 2.0f, glm::vec3(0.0f, 0.0f, 1.0f));
                           return object;
                       }});
    auto cloud = Once<Mesh>([] {
        MeshBuilder b;
        const glm::vec3 puffs[] = {{-0.3f, -0.05f, 0.0f}, {0.0f, 0.08f, 0.0f}, {0.3f, -0.04f, 0.0f}, {0.12f, -0.12f, -0.05f}};
        const float sizes[] = {0.22f, 0.3f, 0.24f, 0.2f};
        for (int k = 0; k < 4; ++k) b.Sphere(sizes[k], 16, WHITE, At(puffs[k], 0.0f, {1.0f, 0.85f, 0.6f}));
        return std::shared_ptr<const Mesh>(b.Build("cloud", false));
    });
    entries.push_back({"_Clouds/Cloud", [cloud](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "Cloud", cloud(), glm::vec4(1.0f, 1.0f, 1.0f, 0.95f), 0.1f);
                       }});
    auto heart = Once<Mesh>([] {
        return std::shared_ptr<const Mesh>(MeshBuilder().Slab(MeshBuilder::Heart(0.8f, 32), 0.2f, WHITE).Build("heart", false));
    });
    entries.push_back({"_Effects/Heart", [heart](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "Heart", heart(), glm::vec4(0.95f, 0.25f, 0.35f, 1.0f), 0.7f);
                       }});
    auto z = Once<Mesh>([] {
        // Two bars and the diagonal between them.
        MeshBuilder b;
        b.Box({0.64f, 0.15f, 0.14f}, WHITE, At({0.0f, 0.33f, 0.0f}));
        b.Box({0.64f, 0.15f, 0.14f}, WHITE, At({0.0f, -0.33f, 0.0f}));
        b.Box({0.84f, 0.15f, 0.13f}, WHITE, At({0.0f, 0.0f, 0.0f}, 0.83f));
        return std::shared_ptr<const Mesh>(b.Build("z"));
    });
    entries.push_back({"_Effects/SleepZ", [z](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "SleepZ", z(), glm::vec4(0.55f, 0.6f, 1.0f, 1.0f), 0.4f);
                       }});
    return entries;
}

const std::vector<Entry>& AllEntries() {
    static const std::vector<Entry> entries = Entries();
    return entries;
}

}  // namespace

void GameResources::RegisterAll(platform::Resources& resources) {
    for (const Entry& entry : AllEntries()) resources.Register(entry.name, entry.factory);
    resources.RegisterSprite("CoinIcon", CoinIcon());
    // The interface's shapes, for layouts to slice.
    resources.RegisterSprite("PillEnd", UiSprites::Disc());
    resources.RegisterSprite("RoundedRect", UiSprites::RoundedRect());
    resources.RegisterSprite("RoundedTop", UiSprites::RoundedTop());
    resources.RegisterSprite("SoftShadow", UiSprites::SoftShadow());
    resources.RegisterSprite("Cross", UiSprites::Cross());
    MetaResources::RegisterAll(resources);
}

const std::vector<std::string>& GameResources::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Entry& entry : AllEntries()) list.push_back(entry.name);
        return list;
    }();
    return names;
}

}  // namespace quillmere

namespace quillmere {

std::shared_ptr<const platform::Image> GameResources::CoinIcon() {
    static const std::shared_ptr<const platform::Image> icon = Picture("CoinIcon", 48, [](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        const float rim = r > 0.72f ? 0.8f : 1.0f;
        const float shine = 0.9f + 0.1f * v;
        return glm::vec4(1.0f * rim * shine, 0.78f * rim * shine, 0.2f * rim, Edge(r - 0.95f, 0.08f));
    });
    return icon;
}

}  // namespace quillmere
