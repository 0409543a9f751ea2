/*
 * Makes the entries for the ten dragons. Each gets a palette from its gem's tile colour and five
 * meshes put together from simple solids; the eye and lid meshes are shared by all ten. An entry's
 * lambda asks for the meshes, hangs the parts under a "Body" object at their pivots, sets up the
 * animator's states and binds a DragonRig. Bind has to come last, because it takes the parts'
 * placement at that moment as their rest.
 */
#include "resources/DragonModels.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include <glm/common.hpp>

#include "board/Tile.h"
#include "platform/render/Animator.h"
#include "resources/DragonRig.h"
#include "resources/GemShapes.h"
#include "resources/MeshBuilder.h"

namespace quillmere {
namespace {

using namespace kit;
using glm::vec3;
using glm::vec4;
using platform::Mesh;
using platform::Scene;
using platform::SceneObject;

// Where the parts turn, in the body's space (the feet at the origin).
const vec3 NECK(0.0f, 0.55f, -0.02f);
// The dragon looks towards -z: snout and eyes have a negative z, so the positive z here and in
// SHOULDER lies behind it.
const vec3 TAIL_ROOT(0.14f, 0.12f, 0.18f);
// DragonRig::Apply tells the wings apart by the sign of their resting x, so x has to stay positive
// here; at zero both would flap the same way round.
const vec3 SHOULDER(0.18f, 0.46f, 0.12f);  // the left one; the right is mirrored
const vec3 EYE(0.1f, 0.24f, -0.235f);  // from the neck; the right one mirrored
constexpr float RIM = 0.022f;

// The colours of one dragon, from its gem's.
struct Palette {
    vec4 skin, belly, snout, membrane, dark, horn;
};

// Belly, snout and membrane are the skin mixed towards cream or white, dark is the skin multiplied
// down, and the horn is the same on every dragon. A skin channel of 0.2 gives 0.2 * 0.62 + 0.38 =
// 0.504 for the membrane and 0.2 * 0.72 = 0.144 for dark. Alpha is 1 throughout, whatever the tile
// colour holds.
Palette PaletteOf(int dragon) {
    const Color c = Tiles::GetTileColor(Tiles::Gem(dragon));
    const vec3 skin(c.r, c.g, c.b);
    // A warm cream, so a blue dragon's belly is not grey.
    const vec3 cream(1.0f, 0.94f, 0.74f);
    return {vec4(skin, 1.0f),
            vec4(glm::mix(skin, cream, 0.78f), 1.0f),
            vec4(glm::mix(skin, cream, 0.5f), 1.0f),
            vec4(glm::mix(skin, vec3(1.0f), 0.38f), 1.0f),
            vec4(skin * 0.72f, 1.0f),
            vec4(1.0f, 0.92f, 0.74f, 1.0f)};
}

MeshBuilder Rimmed() {
    MeshBuilder b;
    b.Rim(RIM, GemShapes::RIM_SHADE);
    return b;
}

// Modelled with the feet at y = 0: the trunk's lowest point is 0.32 - 0.3 * 1.08 = -0.004. The
// belly reaches z = -0.27 and the trunk only -0.25, so the belly shows as a patch in front.
std::shared_ptr<const Mesh> Torso(const Palette& p) {
    MeshBuilder b = Rimmed();
    b.Sphere(0.3f, 14, p.skin, At({0.0f, 0.32f, 0.02f}, 0.0f, {1.0f, 1.08f, 0.9f}));
    b.Sphere(0.22f, 12, p.belly, At({0.0f, 0.3f, -0.16f}, 0.0f, {0.92f, 1.08f, 0.5f}));
    for (const float side : {-1.0f, 1.0f}) {
        b.Sphere(0.1f, 8, p.skin * vec4(0.9f, 0.9f, 0.9f, 1.0f),
                 At({0.15f * side, 0.045f, -0.1f}, 0.0f, {1.1f, 0.55f, 1.3f}));
        b.Sphere(0.065f, 8, p.skin, At({0.2f * side, 0.33f, -0.17f}, 0.5f * side, {0.9f, 1.2f, 0.9f}));
    }
    return b.Build("dragon torso");
}

std::shared_ptr<const Mesh> Head(const Palette& p) {
    MeshBuilder b = Rimmed();
    b.Sphere(0.26f, 14, p.skin, At({0.0f, 0.2f, 0.0f}, 0.0f, {1.12f, 0.95f, 1.0f}));
    b.Sphere(0.14f, 12, p.snout, At({0.0f, 0.1f, -0.2f}, 0.0f, {1.2f, 0.78f, 0.9f}));
    const std::vector<glm::vec2> cone = {{1e-4f, 0.0f}, {0.045f, 0.0f}, {0.03f, 0.08f}, {1e-4f, 0.15f}};
    for (const float side : {-1.0f, 1.0f}) {
        b.Lathe(cone, 6, p.horn, At({0.12f * side, 0.4f, 0.04f}, -0.4f * side));
        b.Sphere(0.05f, 8, vec4(1.0f, 0.62f, 0.68f, 1.0f), At({0.19f * side, 0.14f, -0.19f}, 0.0f, {1.2f, 0.7f, 0.4f}));
        b.Sphere(0.018f, 6, p.dark * vec4(0.6f, 0.6f, 0.6f, 1.0f), At({0.045f * side, 0.13f, -0.316f}));
    }
    // A tuft between the horns, and a little smile.
    b.Lathe({{1e-4f, 0.0f}, {0.035f, 0.0f}, {1e-4f, 0.09f}}, 6, p.dark, At({0.0f, 0.43f, 0.02f}));
    b.Torus(0.045f, 0.01f, 8, 4, vec4(0.3f, 0.16f, 0.2f, 1.0f), At({0.0f, 0.055f, -0.312f}, PI), 0.5f);
    return b.Build("dragon head");
}

// Makes either wing with the shoulder at the origin, so that the object's own rotation flaps it;
// `side` is 1 for the left and -1 for the right.
std::shared_ptr<const Mesh> Wing(const Palette& p, float side) {
    // The left wing (at +x) from its shoulder: a bony top edge out to the tip and a scalloped trailing edge.
    std::vector<glm::vec2> outline = {{0.0f, -0.05f}, {0.14f, -0.09f}, {0.18f, 0.01f}, {0.27f, 0.0f}, {0.3f, 0.12f},
                                      {0.38f, 0.14f}, {0.42f, 0.3f},   {0.22f, 0.22f}, {0.0f, 0.07f}};
    if (side < 0.0f) {
        for (glm::vec2& q : outline) q.x = -q.x;
        std::reverse(outline.begin(), outline.end());  // counter-clockwise again
    }
    return Rimmed().Slab(outline, 0.035f, p.membrane).Build("dragon wing");
}

// Five shrinking balls, set closer than their radii add up to, so they join into one curl: the
// first two are 0.105 apart with radii 0.085 and 0.07.
std::shared_ptr<const Mesh> Tail(const Palette& p) {
    MeshBuilder b = Rimmed();
    const vec3 bones[] = {{0.0f, 0.0f, 0.0f},
                          {0.1f, -0.01f, 0.03f},
                          {0.19f, 0.02f, 0.03f},
                          {0.26f, 0.08f, 0.01f},
                          {0.29f, 0.15f, -0.01f}};
    const float sizes[] = {0.085f, 0.07f, 0.058f, 0.048f, 0.04f};
    for (std::size_t k = 0; k < std::size(bones); ++k) b.Sphere(sizes[k], 8, p.skin, At(bones[k]));
    b.Slab({{0.0f, -0.05f}, {0.065f, 0.0f}, {0.0f, 0.1f}, {-0.065f, 0.0f}}, 0.03f, p.dark,
           At({0.3f, 0.21f, -0.02f}, -0.35f));
    return b.Build("dragon tail");
}

std::shared_ptr<const Mesh> EyeMesh() {
    MeshBuilder b;
    b.Sphere(0.066f, 10, vec4(0.12f, 0.1f, 0.2f, 1.0f), At({0.0f, 0.0f, 0.0f}, 0.0f, {0.85f, 1.15f, 0.45f}));
    // The gleam reaches z = -0.043, past the eye's front at -0.03, so it is not hidden inside.
    // Both eyes use the mesh unmirrored and so gleam on the same side.
    b.Sphere(0.021f, 6, vec4(1.0f), At({-0.018f, 0.03f, -0.022f}));
    return b.Build("dragon eye");
}

std::shared_ptr<const Mesh> LidMesh() {
    // An arc ∩ (turned over it is ∪): a happy eye, or a sleeping one.
    return MeshBuilder()
        .Torus(0.05f, 0.016f, 10, 5, vec4(0.15f, 0.12f, 0.22f, 1.0f), At({0.0f, -0.01f, 0.0f}), 0.5f)
        .Build("dragon lid");
}

struct Meshes {
    std::function<std::shared_ptr<const Mesh>()> torso, head, wingLeft, wingRight, tail;
};

// The state names are the ones DragonRig::PoseOf compares with, and the timed states take their
// lengths from DragonRig, so clip and pose end together. No transition added here leads to
// "Smile": it has to be started by name.
void SetUpAnimator(platform::Animator& animator) {
    using platform::Animator;
    animator.AddState("Idle");
    animator.AddState("Sleep");
    animator.AddState("WakeUp", {.length = DragonRig::WAKE_UP_LENGTH, .next = "Idle", .fade = 0.3f});
    animator.AddState("Smile", {.length = DragonRig::SMILE_LENGTH, .next = "Idle", .fade = 0.25f});
    animator.AddState("Fly");
    animator.AddTransition(Animator::ANY_STATE, "Fly", "Fly", true, 0.3f);
    animator.AddTransition("Fly", "Idle", "Fly", false, 0.4f);
    // Not from "Fly": a dragon asked to fly and sleep at once flies, and
    // lands to sleep once it may.
    for (const char* awake : {"Idle", "WakeUp", "Smile"}) animator.AddTransition(awake, "Sleep", "Sleep", true, 0.8f);
    animator.AddTransition("Sleep", "WakeUp", "Sleep", false, 0.2f);
}

}  // namespace

std::vector<Entry> DragonModels::Entries() {
    std::vector<Entry> entries;
    auto eye = Once<Mesh>(EyeMesh);
    auto lid = Once<Mesh>(LidMesh);
    for (int dragon = 0; dragon < DRAGON_COUNT; ++dragon) {
        const Palette palette = PaletteOf(dragon);
        const Meshes meshes{
            Once<Mesh>([palette] { return Torso(palette); }), Once<Mesh>([palette] { return Head(palette); }),
            Once<Mesh>([palette] { return Wing(palette, 1.0f); }),
            Once<Mesh>([palette] { return Wing(palette, -1.0f); }), Once<Mesh>([palette] { return Tail(palette); })};
        const std::string name = std::to_string(dragon + 1) + "_dragon";
        entries.push_back(
            {"_Dragons/" + name, [meshes, eye, lid, name, dragon](Scene& s, SceneObject* p) -> SceneObject& {
                 constexpr float GLOSS = 0.65f;
                 SceneObject& root = s.CreateObject(name, p);
                 DragonRig::Parts parts;
                 parts.body = &s.CreateObject("Body", &root);
                 parts.torso = &Model(s, parts.body, "Torso", meshes.torso(), WHITE, GLOSS);
                 parts.tail = &Model(s, parts.body, "Tail", meshes.tail(), WHITE, GLOSS);
                 parts.tail->localPosition = TAIL_ROOT;
                 // Behind the body, swept back a little and raised.
                 const std::array<std::pair<const char*, float>, 2> sides = {{{"WingR", -1.0f}, {"WingL", 1.0f}}};
                 // Right is index 0 and left is index 1, the order DragonRig::Parts expects for
                 // wings, eyes and lids.
                 for (std::size_t i = 0; i < 2; ++i) {
                     const float side = sides[i].second;
                     SceneObject& wing = Model(s, parts.body, sides[i].first,
                                               side > 0.0f ? meshes.wingLeft() : meshes.wingRight(), WHITE, GLOSS);
                     wing.localPosition = SHOULDER * vec3(side, 1.0f, 1.0f);
                     // The right-hand turn acts first: 0.35 rad about y takes a wing tip at x =
                     // 0.42 back to a z of about 0.14, then 0.12 rad about z raises it. `side`
                     // mirrors both.
                     wing.localRotation = glm::angleAxis(0.12f * side, vec3(0.0f, 0.0f, 1.0f)) *
                                          glm::angleAxis(-0.35f * side, vec3(0.0f, 1.0f, 0.0f));
                     parts.wings[i] = &wing;
                 }
                 parts.head = &Model(s, parts.body, "Head", meshes.head(), WHITE, GLOSS);
                 parts.head->localPosition = NECK;
                 const std::array<std::pair<const char*, const char*>, 2> eyes = {{{"EyeR", "LidR"}, {"EyeL", "LidL"}}};
                 for (std::size_t i = 0; i < 2; ++i) {
                     const vec3 at = EYE * vec3(i == 0 ? -1.0f : 1.0f, 1.0f, 1.0f);
                     parts.eyes[i] = &Model(s, parts.head, eyes[i].first, eye(), WHITE, 0.9f);
                     parts.eyes[i]->localPosition = at;
                     parts.lids[i] = &Model(s, parts.head, eyes[i].second, lid(), WHITE, 0.5f);
                     parts.lids[i]->localPosition = at - vec3(0.0f, 0.0f, 0.01f);
                     parts.lids[i]->SetActive(false);
                 }
                 platform::Animator& animator = root.AddComponent<platform::Animator>();
                 SetUpAnimator(animator);
                 // Neighbours are 1.9 rad apart, about 0.3 of a cycle; dragon 2 gets 3.8.
                 root.AddComponent<DragonRig>().Bind(animator, parts, 1.9f * static_cast<float>(dragon));
                 return root;
             }});
    }
    return entries;
}

}  // namespace quillmere
