/*
 * Builds the named catalogue of things the game can spawn, pairing a resource name with a factory
 * that makes a fresh scene object around shared meshes or images. MakeBoardEntries draws the
 * board's models, BoardEntries wraps the factories of items that sit in a cell so that their
 * result is shrunk to ITEM_SIZE, and AllEntries appends the goals, dragons and effects.
 * RegisterAll hands that list to the platform's Resources and adds the interface sprites and the
 * text sprite sheet. The lists, the scaled mesh copies and the coin icon are function-local
 * statics, made on first use, so the public methods need no set-up call or order between them.
 */
#include "resources/GameResources.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Scene.h"
#include "resources/DragonModels.h"
#include "resources/EffectResources.h"
#include "resources/GemShapes.h"
#include "resources/GoalResources.h"
#include "resources/ItemPictures.h"
#include "resources/MeshBuilder.h"
#include "resources/ResourceKit.h"
#include "resources/TextOutline.h"
#include "resources/UiSprites.h"
#include "resources/meta/MetaResources.h"

namespace quillmere {
namespace {

using namespace kit;
using platform::Image;
using platform::Mesh;
using platform::Scene;
using platform::SceneObject;

// A count on a board item: bold white with a dark outline, in front of the
// model (the camera looks along +z, so at a smaller z), about 0.35 units tall.
void Countdown(Scene& scene, SceneObject& item, glm::vec3 at) {
    // Made as a child, so it moves, turns and scales with the item. No string is set here, just
    // the look. Where the item is baked to ITEM_SIZE, Shrink multiplies both this offset and the
    // font size, so the numbers passed in are in the model's full-size units.
    SceneObject& object = scene.CreateObject("Countdown", &item);
    object.localPosition = at;
    platform::TextRenderer& text = object.AddComponent<platform::TextRenderer>();
    text.fontSize = 0.35f;
    text.weight = platform::FontWeight::Bold;
    text.color = WHITE;
    TextOutline::Add(text, glm::vec4(0.12f, 0.1f, 0.2f, 0.9f), 0.025f);
}

// Board items turn (the goals' gems a whole turn), so they are built closed.
MeshBuilder Rimmed() {
    // The rim setting stays in the builder and applies to the shapes added after it, which is why
    // it is set before the first shape, and why the ice can switch it off halfway through.
    MeshBuilder builder;
    builder.Rim(GemShapes::RIM_WIDTH, GemShapes::RIM_SHADE);
    return builder;
}

// The ice block (a 0.9 square with rounded corners) cut into eight shards
// from a point a little off its centre, along uneven angles, so no two are alike.
std::vector<std::vector<glm::vec2>> IceShards() {
    // The same size, corner radius and corner steps as the ice mesh in MakeBoardEntries: change
    // one and the other has to follow, or the pieces no longer add up to the block they replace.
    const std::vector<glm::vec2> outline = MeshBuilder::RoundedRect(0.9f, 0.9f, 0.12f, 3);
    const glm::vec2 core(0.06f, -0.04f);
    // Neighbouring cuts bound one shard and the last shard closes back to the first cut. The gaps
    // run from 0.65 to about 0.98 radians; kept below half a turn, they make every shard a convex
    // wedge of the convex block.
    const float cuts[] = {0.2f, 0.95f, 1.6f, 2.45f, 3.1f, 3.85f, 4.6f, 5.5f};  // radians, rising
    auto angleOf = [core](glm::vec2 p) {
        // atan2 gives -pi to pi; the negative half is moved up a turn so that angles rise from 0
        // to 2 pi like the cuts they are compared with.
        const float a = std::atan2(p.y - core.y, p.x - core.x);
        return a < 0.0f ? a + 2.0f * PI : a;
    };
    // Where a ray from the core at angle a leaves the outline.
    auto exit = [&](float a) {
        const glm::vec2 d(std::cos(a), std::sin(a));
        // Just a start larger than any real hit: from the core, even the block's unrounded far
        // corner is only about 0.71 away.
        float best = 10.0f;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const glm::vec2 p = outline[i];
            const glm::vec2 q = outline[(i + 1) % outline.size()];
            const glm::vec2 e = q - p;
            // Solves core + t * d = p + u * e with 2D cross products: t is the distance along the
            // ray, since d has length one, and u the place along the edge. At the first cut, 0.2,
            // the ray meets the right side x = 0.45 after 0.39 / cos 0.2, about 0.40, so it leaves
            // near (0.45, 0.04).
            const float den = d.x * e.y - d.y * e.x;
            // An edge parallel to the ray would divide by about zero. Skipping it loses nothing,
            // because the ray then leaves through another edge of the closed outline.
            if (std::fabs(den) < 1e-6f) continue;
            const glm::vec2 w = p - core;
            const float t = (w.x * e.y - w.y * e.x) / den;
            const float u = (w.x * d.y - w.y * d.x) / den;
            // A positive t drops the edges behind the core, and u from 0 to 1 keeps the hit on the
            // edge itself and off its extension.
            if (t > 0.0f && u >= 0.0f && u <= 1.0f) best = std::min(best, t);
        }
        return core + d * best;
    };
    std::vector<std::vector<glm::vec2>> shards;
    const std::size_t n = std::size(cuts);
    for (std::size_t k = 0; k < n; ++k) {
        const float from = cuts[k];
        // The last sector runs past a full turn, from 5.5 to 0.2 + 2 pi, about 6.48, so that its
        // end still lies above its start.
        const float to = k + 1 < n ? cuts[k + 1] : cuts[0] + 2.0f * PI;
        std::vector<glm::vec2> shard{core, exit(from)};
        // The outline's corners between the two cuts, in order round the core.
        std::vector<std::pair<float, glm::vec2>> between;
        for (const glm::vec2& p : outline) {
            float a = angleOf(p);
            // Lifts the angle into the turn that begins at this cut. In the last sector a point at
            // angle 0.1 counts as 6.38 and falls inside 5.5 to 6.48; in the first it also becomes
            // 6.38 and stays outside 0.2 to 0.95.
            if (a < from) a += 2.0f * PI;
            // Strict on both sides: a corner lying exactly on a cut is already there as the exit
            // point and would otherwise be in the shard twice.
            if (a > from && a < to) between.push_back({a, p});
        }
        // The outline starts at a place of its own, so a sector may meet its corners out of order;
        // sorted by the lifted angle, they join the two exit points without the shard crossing
        // itself.
        std::sort(between.begin(), between.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& corner : between) shard.push_back(corner.second);
        shard.push_back(exit(to));
        shards.push_back(std::move(shard));
    }
    return shards;
}

// The models are drawn about one unit across and shrunk to ITEM_SIZE, at
// which an item fills about nine tenths of its cell on every board.
constexpr float ITEM_SIZE = GameResources::ITEM_SIZE;

// The key is the source's address and the exact float, and the map keeps the copy alive but not
// the source. So a mesh passed in has to stay alive as long as the program uses this cache, and
// the factor should come from the same expression each time, or the lookup misses and another copy
// is made.
std::shared_ptr<const Mesh> ScaledMesh(const std::shared_ptr<const Mesh>& mesh, float k) {
    // One copy per mesh and size: items are made over and over by the pools.
    static std::map<std::pair<const Mesh*, float>, std::shared_ptr<const Mesh>> copies;
    // The lookup inserts an empty pointer for a new key, and the reference lets the block below
    // fill that same slot.
    auto& copy = copies[{mesh.get(), k}];
    if (!copy) {
        // A whole copy, since the source is const and may be in use at full size elsewhere. The
        // scale is the same on all axes, so directions hold and just the positions and the blend
        // shapes' offsets need the factor.
        auto scaled = std::make_shared<Mesh>(*mesh);
        for (glm::vec3& p : scaled->positions) p *= k;
        for (Mesh::BlendShape& shape : scaled->blendShapes) {
            for (glm::vec3& d : shape.deltaPositions) d *= k;
        }
        copy = scaled;
    }
    return copy;
}

// Shrinks a made model by `k` in place, its children's placement included,
// leaving every object's own scale as it was.
void Shrink(SceneObject& object, float k, bool root) {
    // The root's position says where the model stands, which is not part of its shape. A child's
    // position is part of it: at k = 0.5 a label at z = -0.3 moves to -0.15, just as far in front
    // of the halved model as before.
    if (!root) object.localPosition *= k;
    if (auto* renderer = object.GetComponent<platform::MeshRenderer>(); renderer != nullptr && renderer->mesh) {
        renderer->mesh = ScaledMesh(renderer->mesh, k);
    }
    // The wrap width shrinks with the font, so a text breaks its lines in the same places as at
    // full size.
    if (auto* text = object.GetComponent<platform::TextRenderer>()) {
        text->fontSize *= k;
        text->maxWidth *= k;
    }
    if (auto* sprite = object.GetComponent<platform::SpriteRenderer>()) sprite->size *= k;
    // Passes the same k at every depth. Sizes are changed in the meshes and no scale is touched,
    // so the factor does not multiply up from parent to child.
    for (SceneObject* child : object.Children()) Shrink(*child, k, false);
}

// The sky, the board's plate and its cells stand still under everything else
// (see SpriteRenderer::backdrop).
SceneObject& Backdrop(SceneObject& sprite) {
    // The object must carry a SpriteRenderer itself, as those made by Sprite do: the pointer is
    // used unchecked.
    sprite.GetComponent<platform::SpriteRenderer>()->backdrop = true;
    return sprite;
}

// Works on a freshly made object and gives it back, so a factory can end with it. Each call
// multiplies again: two bakes with 0.5 leave a quarter of the size, so one object must not be
// passed in twice by mistake.
SceneObject& Baked(SceneObject& model, float k) {
    Shrink(model, k, true);
    return model;
}

// Each block prepares its mesh or image and then adds an entry whose factory captures that maker
// by value, because the factories outlive this function. Meshes drawn in WHITE get their colour
// from the one given to Model; those with several colours of their own are given WHITE there. The
// folder at the front of a name matters: IsBoardItem reads it to decide whether BoardEntries
// shrinks the object.
std::vector<Entry> MakeBoardEntries() {
    std::vector<Entry> entries;
    const char* const gemNames[] = {"1_crystal", "2_tri",      "3_quad",  "4_penta",  "5_gem",
                                    "6_hex",     "7_sapphire", "8_drop",  "9_circle", "10_diamond",
                                    "11_heart",  "12_spiral",  "13_star", "14_octa",  "15_eggem"};
    for (int i = 0; i < 15; ++i) {
        // The index is captured by value, so each maker keeps its own outline after the loop has
        // moved on. The built mesh is still writable here, which the last gem needs for
        // recolouring; it becomes const on return.
        auto mesh = Once<Mesh>([i] {
            auto built = Rimmed().Gem(GemShapes::Outline(i), 0.28f, 0.2f, WHITE).Build("gem");
            if (i == 14) {
                // The jewelled egg: every facet a hue of the rainbow, by its angle.
                for (std::size_t v = 0; v < built->positions.size(); ++v) {
                    const glm::vec3 p = built->positions[v];
                    // The angle gives 0 to 1 round the gem and the depth shifts it, so front and
                    // back differ in hue. A vertex straight to the right has 0.5 at z = 0 and 0.4
                    // at z = -0.1.
                    const float hue = std::atan2(p.y, p.x) / (2.0f * PI) + 0.5f + p.z;
                    // Times the colour it had, so the rim stays its darker shade.
                    built->colors[v] = glm::vec4(GemShapes::Rainbow(hue) * glm::vec3(built->colors[v]), 1.0f);
                }
            }
            return std::shared_ptr<const Mesh>(built);
        });
        const std::string label = gemNames[i];
        // The gem is shrunk twice, here by its own factor, from 0.92 for the first to 1.088 for
        // the fifteenth, and then by ITEM_SIZE in BoardEntries. The second pass takes the first
        // one's cached mesh as its source, which the cache itself keeps alive.
        entries.push_back({"_Gems/" + label, [mesh, i, label](Scene& s, SceneObject* p) -> SceneObject& {
                               // Higher gems are a little larger and shinier.
                               SceneObject& gem = Model(s, p, label, mesh(), GemShapes::Color(i),
                                                        0.7f + 0.02f * static_cast<float>(i));
                               // Baked in, not the root's scale: pools reset that on every return.
                               return Baked(gem, 0.92f + 0.012f * static_cast<float>(i));
                           }});
    }
    auto coin = Once<Mesh>([] {
        MeshBuilder b = Rimmed();
        const glm::vec4 gold(1.0f, 0.78f, 0.2f, 1.0f);
        b.Gem(MeshBuilder::Polygon(28, 0.42f), 0.14f, 0.05f, gold);
        b.Slab(MeshBuilder::Star(5, 0.2f, 0.09f, PI / 2.0f), 0.05f, glm::vec4(1.0f, 0.9f, 0.5f, 1.0f),
               At({0.0f, 0.0f, -0.12f}));
        return std::shared_ptr<const Mesh>(b.Build("coin"));
    });
    entries.push_back({"_Gems/0_coin", [coin](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "0_coin", coin(), WHITE, 0.9f);
                       }});
    // Makes a nine-cornered lump whose radius swings between 0.31 and 0.45 by a sine, flattened to
    // 0.85 in height. With seed 0, corner 0 lies at (0.38, 0) and corner 1, with radius about 0.43
    // at 40 degrees, near (0.33, 0.24). There is no random number in it, so a seed gives the same
    // rock on every run.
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
    // One mesh serves the plain block and both layers of the hard one; what sets them apart is the
    // tint, its alpha and the scale.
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
                           // A child of the shell, so its scale and place are relative to it: 0.8
                           // of the shell's size, and moved a little towards the camera. Shrink
                           // reduces both meshes alike and leaves this scale alone, so the ratio
                           // holds after baking.
                           SceneObject& inner =
                               Model(s, &hard, "Ice", ice(), glm::vec4(0.75f, 0.92f, 1.0f, 0.5f), 1.0f);
                           inner.localScale = glm::vec3(0.8f);
                           inner.localPosition = {0.0f, 0.0f, -0.05f};
                           Countdown(s, hard, {0.0f, 0.0f, -0.3f});  // in front of the cracks
                           return hard;
                       }});
    // The same block in shards, each its own piece about its own centre, so
    // a breaking animation can fling and spin them and put them back.
    auto shards = std::make_shared<std::vector<std::pair<glm::vec2, std::function<std::shared_ptr<const Mesh>()>>>>();
    for (const std::vector<glm::vec2>& shard : IceShards()) {
        // The mean of the shard's points, used as its pivot. A shard has at least the core and two
        // exit points, so the division has no zero to fear.
        glm::vec2 centre(0.0f);
        for (const glm::vec2& q : shard) centre += q;
        centre /= static_cast<float>(shard.size());
        shards->push_back({centre, Once<Mesh>([shard, centre] {
                               std::vector<glm::vec2> local;
                               // Taking the centre off here and setting it as the shard's position
                               // in the factory cancel out, so at rest the shards meet as one
                               // block. ITEM_SIZE shrinks both parts alike, and they still meet
                               // after baking.
                               for (const glm::vec2& q : shard) local.push_back(q - centre);
                               // They tumble as they fly: every side is kept.
                               MeshBuilder b;
                               b.Rim(GemShapes::RIM_WIDTH * 0.7f, GemShapes::RIM_SHADE);
                               return std::shared_ptr<const Mesh>(b.Gem(local, 0.3f, 0.05f, WHITE).Build("ice shard"));
                           })});
    }
    entries.push_back({"_Ice/IcePieces", [shards](Scene& s, SceneObject* p) -> SceneObject& {
                           // The empty root carries the place of the whole block and the shards
                           // hang under it as Shard1 to Shard8, numbered in the order of the cuts.
                           SceneObject& pieces = s.CreateObject("IcePieces", p);
                           int k = 0;
                           for (const auto& [centre, mesh] : *shards) {
                               SceneObject& shard = Model(s, &pieces, "Shard" + std::to_string(++k), mesh(),
                                                          glm::vec4(0.7f, 0.9f, 1.0f, 0.55f), 1.0f);
                               shard.localPosition = {centre.x, centre.y, 0.0f};
                           }
                           return pieces;
                       }});
    // Both portals share this mesh, so the ring is white and the disc in its hole grey: tinted
    // blue or orange, the disc comes out as a darker shade of the same colour. Its positive z sets
    // it back from the camera.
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
                           SceneObject& object = Model(s, p, "Bomb", bomb(), WHITE, 0.7f);
                           // The ball has a radius of 0.36, so its front reaches z = -0.36; the
                           // number stands at -0.42 to clear it, level with the ball's centre.
                           Countdown(s, object, {0.0f, -0.05f, -0.42f});
                           return object;
                       }});
    auto dynamite = Once<Mesh>([] {
        MeshBuilder b = Rimmed();
        const glm::vec4 red(0.9f, 0.2f, 0.18f, 1.0f);
        // The sticks are 0.24 apart, twice their radius, so they just touch and span 0.72. The
        // band, 0.78 by 0.28, sticks out 0.03 at the sides and 0.02 in front and behind.
        for (int k = -1; k <= 1; ++k) {
            b.Cylinder(0.12f, 0.8f, 14, red, At({static_cast<float>(k) * 0.24f, 0.0f, 0.0f}));
        }
        b.Box({0.78f, 0.1f, 0.28f}, glm::vec4(0.3f, 0.25f, 0.2f, 1.0f));
        return std::shared_ptr<const Mesh>(b.Build("dynamite", false));
    });
    entries.push_back({"_Dynamite/DynamiteVertical", [dynamite](Scene& s, SceneObject* p) -> SceneObject& {
                           SceneObject& object = Model(s, p, "DynamiteVertical", dynamite(), WHITE, 0.5f);
                           Countdown(s, object, {0.0f, 0.0f, -0.2f});
                           return object;
                       }});
    entries.push_back({"_Dynamite/DynamiteHorizontal", [dynamite](Scene& s, SceneObject* p) -> SceneObject& {
                           // The sticks are turned as a child of an upright holder. Turning the
                           // root itself would lay the countdown on its side too.
                           SceneObject& holder = s.CreateObject("DynamiteHorizontal", p);
                           Model(s, &holder, "Sticks", dynamite(), WHITE, 0.5f).localRotation =
                               glm::angleAxis(PI / 2.0f, glm::vec3(0.0f, 0.0f, 1.0f));
                           Countdown(s, holder, {0.0f, 0.0f, -0.2f});
                           return holder;
                       }});
    // The shackle turns open about the foot of its right leg: that is where
    // the handle's object stands, and its mesh is drawn from there.
    const glm::vec3 hinge(0.2f, 0.03f, 0.0f);
    // The body is 0.48 high about y = -0.12, so its top is at 0.12. The shackle's feet, at y =
    // 0.03, are sunk into it and their ends do not show while it is closed.
    auto lock = Once<Mesh>([] {
        MeshBuilder b = Rimmed();
        const glm::vec4 gold(0.95f, 0.72f, 0.2f, 1.0f);
        b.Gem(MeshBuilder::RoundedRect(0.62f, 0.48f, 0.08f, 3), 0.26f, 0.05f, gold, At({0.0f, -0.12f, 0.0f}));
        b.Gem(MeshBuilder::Polygon(10, 0.06f), 0.05f, 0.01f, glm::vec4(0.3f, 0.2f, 0.1f, 1.0f),
              At({0.0f, -0.1f, -0.2f}));
        return std::shared_ptr<const Mesh>(b.Build("lock"));
    });
    // Everything is drawn less the hinge, so that the right foot falls on the mesh's origin. The
    // right leg is 0.1 long with its middle at (0.2, 0.08); less (0.2, 0.03) that is (0, 0.05), so
    // its lower end is at 0. Move the leg and the hinge has to move with it.
    auto shackle = Once<Mesh>([hinge] {
        MeshBuilder b = Rimmed();
        const glm::vec4 steel(0.75f, 0.75f, 0.8f, 1.0f);
        b.Torus(0.2f, 0.06f, 16, 8, steel, At(glm::vec3(0.0f, 0.12f, 0.0f) - hinge), 0.5f);
        b.Cylinder(0.06f, 0.1f, 10, steel, At(glm::vec3(0.2f, 0.08f, 0.0f) - hinge));
        b.Cylinder(0.06f, 0.1f, 10, steel, At(glm::vec3(-0.2f, 0.08f, 0.0f) - hinge));
        return std::shared_ptr<const Mesh>(b.Build("shackle"));
    });
    entries.push_back({"_Lock/Lock", [lock, shackle, hinge](Scene& s, SceneObject* p) -> SceneObject& {
                           SceneObject& root = s.CreateObject("Lock", p);
                           SceneObject& body = Model(s, &root, "lock", lock(), WHITE, 0.8f);
                           // Adding the hinge back as the position puts the shackle where it was
                           // drawn, and a rotation of this object then swings it about its right
                           // foot. The countdown hangs on the root, so it keeps still meanwhile.
                           Model(s, &body, "handle", shackle(), WHITE, 0.8f).localPosition = hinge;
                           Countdown(s, root, {0.0f, -0.13f, -0.3f});
                           return root;
                       }});
    auto turtle = Once<Mesh>([] {
        MeshBuilder b = Rimmed();
        const glm::vec4 skin(0.55f, 0.8f, 0.35f, 1.0f);
        b.Gem(MeshBuilder::Polygon(8, 0.33f, PI / 8.0f), 0.2f, 0.18f, glm::vec4(0.25f, 0.6f, 0.3f, 1.0f));
        // Head and feet are a few pixels across on the board (and the feet mostly
        // under the shell): a coarse sphere each is as round there, and a board
        // of turtles draws thousands of triangles fewer.
        b.Sphere(0.13f, 10, skin, At({0.0f, 0.4f, 0.0f}));
        // The feet sit on the diagonals, at 45, 135, 225 and 315 degrees, a little behind the
        // shell's middle. The reach includes the rim's width, so a wider rim pushes them out by
        // the same amount.
        for (int k = 0; k < 4; ++k) {
            const float a = PI / 4.0f + PI / 2.0f * static_cast<float>(k);
            // Out past the shell's rim by as much as they showed before it had one.
            const float reach = 0.34f + GemShapes::RIM_WIDTH;
            b.Sphere(0.08f, 8, skin, At({reach * std::cos(a), reach * std::sin(a), 0.05f}));
        }
        return std::shared_ptr<const Mesh>(b.Build("turtle"));
    });
    entries.push_back({"_Turtle/Turtle", [turtle](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "Turtle", turtle(), WHITE, 0.5f);
                       }});
    // The handle runs from y = -0.45 to 0.25 and the head, laid across it by a quarter turn, from
    // 0.14 to 0.42, so the two overlap and no gap shows.
    auto hammer = Once<Mesh>([] {
        MeshBuilder b;
        b.Cylinder(0.06f, 0.7f, 10, glm::vec4(0.75f, 0.5f, 0.3f, 1.0f), At({0.0f, -0.1f, 0.0f}));
        b.Cylinder(0.14f, 0.5f, 14, glm::vec4(0.65f, 0.68f, 0.75f, 1.0f), At({0.0f, 0.28f, 0.0f}, PI / 2.0f));
        return std::shared_ptr<const Mesh>(b.Build("hammer", false));
    });
    entries.push_back({"_Boosters/hammer", [hammer](Scene& s, SceneObject* p) -> SceneObject& {
                           SceneObject& object = Model(s, p, "hammer", hammer(), WHITE, 0.7f);
                           // The tilt of 30 degrees is on the root, so code that sets this
                           // object's rotation outright replaces it.
                           object.localRotation = glm::angleAxis(-PI / 6.0f, glm::vec3(0.0f, 0.0f, 1.0f));
                           return object;
                       }});
    auto zap = Once<Mesh>([] {
        return std::shared_ptr<const Mesh>(MeshBuilder().Gem(GemShapes::Bolt(), 0.16f, 0.08f, WHITE).Build("zap"));
    });
    entries.push_back({"_Boosters/zap", [zap](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "zap", zap(), glm::vec4(1.0f, 0.85f, 0.15f, 1.0f), 0.8f);
                       }});
    auto shuffle = Once<Mesh>([] {
        MeshBuilder b;
        const glm::vec4 green(0.3f, 0.85f, 0.5f, 1.0f);
        // Two arcs half a turn apart, each covering 0.36 of the circle and starting 0.3 radians
        // on. An arrowhead sits where its arc ends: the first at 0.3 + 2 pi * 0.36, about 2.56
        // radians, near (-0.25, 0.16), and the second opposite. Changing the 0.36 in one place
        // means changing it in the other.
        for (int k = 0; k < 2; ++k) {
            const float turn = PI * static_cast<float>(k);
            b.Torus(0.3f, 0.07f, 16, 8, green, At({0.0f, 0.0f, 0.0f}, turn + 0.3f), 0.36f);
            const float a = turn + 0.3f + 2.0f * PI * 0.36f;
            b.Slab(MeshBuilder::Polygon(3, 0.14f, a + PI), 0.1f, green,
                   At({0.3f * std::cos(a), 0.3f * std::sin(a), 0.0f}));
        }
        return std::shared_ptr<const Mesh>(b.Build("shuffle"));
    });
    entries.push_back({"_Boosters/shuffle", [shuffle](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "shuffle", shuffle(), WHITE, 0.7f);
                       }});
    auto tile = Once<Image>([] {
        return std::shared_ptr<const Image>(Picture("Tile", 64, [](float u, float v) {
            // The distance is negative inside the square, so the inner factor below climbs from 0
            // at the edge to 1 at a depth of 0.18.
            const float d = RoundedSquare(u, v, 0.25f);
            // A faint inner shadow along the upper and left edges, as if the cell were pressed in.
            const float inner = std::clamp(-d / 0.18f, 0.0f, 1.0f);
            // Lighter towards the bottom, since v grows downwards, and darkened near the upper
            // left. With u = 0, v = -1 and d = 0 the shade is 0.82 - 0.08 = 0.74, while the centre
            // has 0.9 and the lower edge about 0.98.
            const float shade =
                (0.9f + 0.08f * v) - 0.08f * (1.0f - inner) * std::clamp(0.5f - 0.5f * v - 0.3f * u, 0.0f, 1.0f);
            return glm::vec4(shade, shade, shade + 0.01f, Edge(d, 0.06f));
        }));
    });
    entries.push_back(
        {"_Tile/Tile", [tile](Scene& s, SceneObject* p) -> SceneObject& {
             return Backdrop(Sprite(s, p, "Tile", tile(), {1.0f, 1.0f}, glm::vec4(1.0f, 1.0f, 1.0f, 1.0f)));
         }});
    auto plate = Once<Image>([] {
        return std::shared_ptr<const Image>(Picture("TileBackground", 64, [](float u, float v) {
            return glm::vec4(1.0f, 1.0f, 1.0f, Edge(RoundedSquare(u, v, 0.12f), 0.04f));
        }));
    });
    entries.push_back({"_Tile/TileBackground", [plate](Scene& s, SceneObject* p) -> SceneObject& {
                           return Backdrop(Sprite(s, p, "TileBackground", plate(), {1.0f, 1.0f},
                                                  glm::vec4(0.3f, 0.42f, 0.62f, 0.9f), -10));
                       }});
    auto glow = Once<Image>([] {
        return std::shared_ptr<const Image>(Picture("TileGlow", 64, [](float u, float v) {
            const float r = std::sqrt(u * u + v * v);
            // Squared for a soft fall-off: halfway out the alpha is 0.25. The clamp keeps the
            // corners of the picture, where r passes 1, fully clear.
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
                           // At -100 against the plate's -10, the sky is ordered behind the plate.
                           return Backdrop(Sprite(s, p, "Sky", sky(), {1.0f, 1.0f}, WHITE, -100));
                       }});
    entries.push_back({"_Tile/TileGlow", [glow](Scene& s, SceneObject* p) -> SceneObject& {
                           // At 1.4 units it spills 0.2 over each side of a one-unit cell. It is
                           // not marked as backdrop, unlike the tile and the plate.
                           return Sprite(s, p, "TileGlow", glow(), {1.4f, 1.4f});
                       }});
    auto fence = Once<Mesh>([] {
        MeshBuilder b;
        const glm::vec4 wood(0.78f, 0.55f, 0.32f, 1.0f);
        // The post is one unit long and its end blocks, centred at 0.48 either way, reach 0.54, so
        // the whole is 1.08 long. The fence folder is not among the board items, so it keeps that
        // length and is not shrunk with the things inside the cells.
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
                           // Turning the root is enough here, as the fence has no text that must
                           // stay upright.
                           object.localRotation = glm::angleAxis(PI / 2.0f, glm::vec3(0.0f, 0.0f, 1.0f));
                           return object;
                       }});
    auto cloud = Once<Mesh>([] {
        MeshBuilder b;
        const glm::vec3 puffs[] = {
            {-0.3f, -0.05f, 0.0f}, {0.0f, 0.08f, 0.0f}, {0.3f, -0.04f, 0.0f}, {0.12f, -0.12f, -0.05f}};
        const float sizes[] = {0.22f, 0.3f, 0.24f, 0.2f};
        // The puffs are flattened to 0.85 in height and 0.6 in depth, and they overlap so that
        // they read as one cloud.
        for (int k = 0; k < 4; ++k) b.Sphere(sizes[k], 16, WHITE, At(puffs[k], 0.0f, {1.0f, 0.85f, 0.6f}));
        return std::shared_ptr<const Mesh>(b.Build("cloud", false));
    });
    entries.push_back({"_Clouds/Cloud", [cloud](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "Cloud", cloud(), glm::vec4(1.0f, 1.0f, 1.0f, 0.95f), 0.1f);
                       }});
    auto heart = Once<Mesh>([] {
        return std::shared_ptr<const Mesh>(
            MeshBuilder().Slab(MeshBuilder::Heart(0.8f, 32), 0.2f, WHITE).Build("heart", false));
    });
    entries.push_back({"_Effects/Heart", [heart](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "Heart", heart(), glm::vec4(0.95f, 0.25f, 0.35f, 1.0f), 0.7f);
                       }});
    auto z = Once<Mesh>([] {
        // Two bars and the diagonal between them.
        MeshBuilder b;
        b.Box({0.64f, 0.15f, 0.14f}, WHITE, At({0.0f, 0.33f, 0.0f}));
        b.Box({0.64f, 0.15f, 0.14f}, WHITE, At({0.0f, -0.33f, 0.0f}));
        // Half its length at 0.83 radians ends near (0.28, 0.31), inside the bars, which cover
        // 0.32 across and 0.255 to 0.405 up. It is 0.01 thinner than they are, so the overlapping
        // faces do not lie in one plane.
        b.Box({0.84f, 0.15f, 0.13f}, WHITE, At({0.0f, 0.0f, 0.0f}, 0.83f));
        return std::shared_ptr<const Mesh>(b.Build("z"));
    });
    entries.push_back({"_Effects/SleepZ", [z](Scene& s, SceneObject* p) -> SceneObject& {
                           return Model(s, p, "SleepZ", z(), glm::vec4(0.55f, 0.6f, 1.0f, 1.0f), 0.4f);
                       }});
    return entries;
}

// Size is applied in this one place, so the factories above can draw at full size. The old factory
// is copied into the new one before it is overwritten. A new object is shrunk once each time it is
// made, while its mesh comes from the cache after the first.
const std::vector<Entry>& BoardEntries() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> made = MakeBoardEntries();
        for (Entry& entry : made) {
            if (!GameResources::IsBoardItem(entry.name)) continue;
            entry.factory = [make = entry.factory](Scene& s, SceneObject* p) -> SceneObject& {
                return Baked(make(s, p), ITEM_SIZE);
            };
        }
        return made;
    }();
    return entries;
}

// Starts from a copy of the board's list, so Names still sees the board alone. The appended lists
// are temporaries, which is why their entries can be moved out. They do not pass through the
// shrinking step and arrive at the size their own makers gave them.
const std::vector<Entry>& AllEntries() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> all = BoardEntries();
        for (auto more : {GoalResources::Entries, DragonModels::Entries, EffectResources::Entries}) {
            for (Entry& entry : more()) all.push_back(std::move(entry));
        }
        return all;
    }();
    return entries;
}

std::vector<std::string> NamesOf(const std::vector<Entry>& entries) {
    std::vector<std::string> names;
    for (const Entry& entry : entries) names.push_back(entry.name);
    return names;
}

}  // namespace

// Tests for a folder at the very start of the name, slash included: "_Ice/IcePieces" passes,
// "_Tile/Tile" and "_Boosters/hammer" do not. A new kind of item that should fit a cell needs its
// folder added here, or it appears at full model size.
bool GameResources::IsBoardItem(const std::string& name) {
    // The ice's pieces stand in for an ice block, so they share its size.
    for (const char* folder :
         {"_Gems/", "_Stone/", "_Ice/", "_Portal/", "_Bomb/", "_Dynamite/", "_Lock/", "_Turtle/"}) {
        if (name.rfind(folder, 0) == 0) return true;
    }
    return false;
}

void GameResources::RegisterAll(platform::Resources& resources) {
    for (const Entry& entry : AllEntries()) resources.Register(entry.name, entry.factory);
    resources.RegisterSprite("CoinIcon", CoinIcon());
    // The interface's shapes, for layouts to slice.
    resources.RegisterSprite("PillEnd", UiSprites::Disc());
    resources.RegisterSprite("RoundedRect", UiSprites::RoundedRect());
    resources.RegisterSprite("RoundedTop", UiSprites::RoundedTop());
    resources.RegisterSprite("SoftShadow", UiSprites::SoftShadow());
    resources.RegisterSprite("Cross", UiSprites::Cross());
    // The inline sprites of texts, by name as well as by their place in the sheet.
    const std::vector<std::shared_ptr<const Image>> sheet = SpriteSheet();
    // Matched to the sheet by position, so these names must keep the order in which SpriteSheet
    // lists its first pictures.
    const char* const named[] = {"Sprite/Coin", "Sprite/Hammer", "Sprite/Zap", "Sprite/Shuffle", "Sprite/Star"};
    // Past the named pictures the gems count from zero: with five names, index 5 becomes
    // "Sprite/Gem0" and index 6 "Sprite/Gem1".
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        resources.RegisterSprite(i < std::size(named) ? named[i] : "Sprite/Gem" + std::to_string(i - std::size(named)),
                                 sheet[i]);
    }
    resources.RegisterSpriteSheet("Default", sheet);
    MetaResources::RegisterAll(resources);
}

// The board's own list, in the order it was built, without goals, dragons or effects. The returned
// reference stays valid, as the list is static.
const std::vector<std::string>& GameResources::Names() {
    static const std::vector<std::string> names = NamesOf(BoardEntries());
    return names;
}

// Covers the entries with factories from this catalogue. The sprites and whatever MetaResources
// registers are not in it.
const std::vector<std::string>& GameResources::AllNames() {
    static const std::vector<std::string> names = NamesOf(AllEntries());
    return names;
}

// The position in this list is the picture's index in the "Default" sheet, so inserting one in the
// middle shifts the index of all that follow. The vector is put together anew on each call.
std::vector<std::shared_ptr<const platform::Image>> GameResources::SpriteSheet() {
    std::vector<std::shared_ptr<const Image>> sheet = {CoinIcon(), ItemPictures::Hammer(), ItemPictures::Zap(),
                                                       ItemPictures::Shuffle(), ItemPictures::Star()};
    for (int i = 0; i < GemShapes::GEM_COUNT; ++i) sheet.push_back(ItemPictures::Gem(i));
    return sheet;
}

}  // namespace quillmere

namespace quillmere {

std::shared_ptr<const platform::Image> GameResources::CoinIcon() {
    static const std::shared_ptr<const platform::Image> icon = kit::Picture("CoinIcon", 48, [](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        const float rim = r > 0.72f ? 0.8f : 1.0f;
        const float shine = 0.9f + 0.1f * v;
        return glm::vec4(1.0f * rim * shine, 0.78f * rim * shine, 0.2f * rim, kit::Edge(r - 0.95f, 0.08f));
    });
    return icon;
}

}  // namespace quillmere
