/*
 * Checks that the resources behind the meta screens have the names, child objects, components and
 * proportions those screens rely on. The fixture registers everything as the game does, and Make
 * puts copies into one scene, where they stay until the test ends. Bounds measures a single
 * object's mesh in world space, optionally with its first blend shape mixed in, which is how
 * flowers, chest lids and logo letters are judged without drawing. Pixel samples the finished
 * pictures in the same spirit. Only the particle tests run frames.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "progress/Avatars.h"
#include "progress/Flowers.h"
#include "resources/GameResources.h"
#include "resources/meta/MetaResources.h"

namespace quillmere {
namespace {

using platform::SceneObject;

class MetaResourcesTest : public ::testing::Test {
protected:
    // Through the game's own registration, as the screens will find them.
    MetaResourcesTest() { GameResources::RegisterAll(resources); }

    // Throws instead of returning null, so tests can use the reference unchecked; GoogleTest
    // reports the exception as a failure of the running test.
    SceneObject& Make(const std::string& name) {
        SceneObject* object = resources.Instantiate(name, scene);
        if (object == nullptr) throw std::runtime_error("no resource " + name);
        return *object;
    }

    platform::Resources resources;
    // The order of these three matters: the loop is built on the backend, and the scene reference
    // is taken from the loop.
    platform::HeadlessBackend backend;
    platform::FrameLoop loop{backend};
    platform::Scene& scene = loop.GetScene();
};

// Starts inside out, so the first point compared sets both ends. A mesh without vertices keeps low
// above high.
struct Box {
    glm::vec3 low{1e9f};
    glm::vec3 high{-1e9f};
};

// The world-space bounds of a mesh as its object places it, with its blend
// shape 0 mixed in by `weight`.
Box Bounds(const SceneObject& object, float weight = 0.0f) {
    Box box;
    // The object must carry a MeshRenderer with a mesh. Children are not visited, so a chest's
    // bounds leave out its separate lid.
    const platform::Mesh& mesh = *object.GetComponent<platform::MeshRenderer>()->mesh;
    const glm::mat4 world = object.LocalToWorld();
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        glm::vec3 p = mesh.positions[i];
        // Mixed in before the world transform, because the deltas are in the mesh's own space. At
        // weight 0 the blend shapes are not touched, so meshes without any can be measured too.
        if (weight != 0.0f) p += weight * mesh.blendShapes[0].deltaPositions[i];
        const glm::vec3 w(world * glm::vec4(p, 1.0f));
        box.low = glm::min(box.low, w);
        box.high = glm::max(box.high, w);
    }
    return box;
}

TEST_F(MetaResourcesTest, EveryNameTheMetaScreensUseIsThere) {
    std::vector<std::string> names = {"_Chests/LevelChest",
                                      "_Chests/DailyChest",
                                      "_Chests/AdChest",
                                      "_Chests/GoldenChest",
                                      "_NightSky/NightSky",
                                      "_Bubbles/TimeBubble",
                                      "_Bubbles/NewBubble",
                                      "_Star/Star",
                                      "_Effects/Burst",
                                      "_Effects/Spawn",
                                      "_Effects/FlowerToBeUnlocked",
                                      "_Logo/Logo"};
    for (const Flower& flower : Flowers::flowers()) names.push_back(flower.resource);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(resources.Exists(name));
        // Being registered is not enough: the name must also be in the list that the loop below
        // walks.
        EXPECT_NE(std::find(MetaResources::Names().begin(), MetaResources::Names().end(), name),
                  MetaResources::Names().end());
    }
    // A name is cut after its last slash, so "_Chests/LevelChest" must give an object called
    // "LevelChest".
    for (const std::string& name : MetaResources::Names()) {
        SCOPED_TRACE(name);
        // Each is named after the last part of its resource name, as found in the scene.
        EXPECT_EQ(Make(name).Name(), name.substr(name.rfind('/') + 1));
    }
}

TEST_F(MetaResourcesTest, EveryFlowerSleepsByItsFirstBlendShapeWithinItsTriangles) {
    // Gathers mesh addresses to show that no two flowers share one. The objects stay in the scene
    // meanwhile, so an address cannot be freed and used again.
    std::set<const platform::Mesh*> meshes;
    for (const Flower& flower : Flowers::flowers()) {
        SCOPED_TRACE(flower.resource);
        SceneObject& object = Make(flower.resource);
        // Held as const, which is why the weight is set through a second lookup further down and
        // then read back through this pointer.
        const auto* renderer = object.GetComponent<platform::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        const platform::Mesh& mesh = *renderer->mesh;
        meshes.insert(&mesh);
        EXPECT_LT(mesh.indices.size() / 3, 2500u);  // five of them stand in the garden at once
        ASSERT_GE(mesh.blendShapes.size(), 1u);
        // Has to hold before the sleeping bounds are taken, as Bounds reads one delta for each
        // vertex.
        ASSERT_EQ(mesh.blendShapes[0].deltaPositions.size(), mesh.positions.size());
        const Box awake = Bounds(object);
        const Box asleep = Bounds(object, 1.0f);
        // About 2 tall on the ground; asleep the head bows well below where it stood.
        EXPECT_NEAR(awake.low.y, 0.0f, 0.05f);
        EXPECT_GT(awake.high.y, 1.7f);
        EXPECT_LT(awake.high.y, 2.4f);
        EXPECT_LT(asleep.high.y, awake.high.y - 0.1f);
        // The garden may change the weight while it lives.
        object.GetComponent<platform::MeshRenderer>()->SetBlendShapeWeight(0, 0.5f);
        EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 0.5f);
    }
    EXPECT_EQ(meshes.size(), Flowers::flowers().size());
}

TEST_F(MetaResourcesTest, EveryChestLidIsHingedAtTheBackAndSwingsOpenUpwards) {
    for (const char* name : {"_Chests/LevelChest", "_Chests/DailyChest", "_Chests/AdChest", "_Chests/GoldenChest"}) {
        SCOPED_TRACE(name);
        SceneObject& chest = Make(name);
        SceneObject* top = chest.Find("Top");
        ASSERT_NE(top, nullptr);
        ASSERT_NE(top->GetComponent<platform::MeshRenderer>(), nullptr);
        // Only the body, as the lid is a child with a mesh of its own.
        const Box body = Bounds(chest);
        EXPECT_NEAR(body.high.x - body.low.x, 1.5f, 0.15f);
        // The opening swing starts from −90° about x: shut, lying on the body.
        top->localRotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
        // The lid turns about its own origin, which therefore has to be the hinge. At -90 degrees
        // a lid point one unit above it, (0, 1, 0), lands at (0, 0, -1), towards the front; at +30
        // degrees the same point is at about (0, 0.87, 0.5), raised and behind.
        const Box shut = Bounds(*top);
        // The lid may sink up to 0.08 into the body and still count as lying on it.
        EXPECT_GT(shut.low.y, body.high.y - 0.08f);
        EXPECT_LT(shut.low.z, body.low.z + 0.1f);  // reaching over the front
        EXPECT_NEAR(shut.high.z, body.high.z, 0.1f);  // to the back
        // At +30°, turned over on its back edge: risen high, all of it behind the chest's back.
        top->localRotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(1.0f, 0.0f, 0.0f));
        const Box open = Bounds(*top);
        EXPECT_GT(open.high.y, shut.high.y + 0.4f);
        // Even the lid's foremost point must be behind the body's back, give or take 0.1, so an
        // open lid does not hang over the opening.
        EXPECT_GT(open.low.z, body.high.z - 0.1f);
    }
}

TEST_F(MetaResourcesTest, TheBubblesCarryWhatTheGardenLooksForAndCatchTaps) {
    SceneObject& time = Make("_Bubbles/TimeBubble");
    ASSERT_NE(time.Find("Pointer"), nullptr);
    ASSERT_NE(time.Find("Text"), nullptr);
    EXPECT_NE(time.Find("Text")->GetComponent<platform::TextRenderer>(), nullptr);
    SceneObject& fresh = Make("_Bubbles/NewBubble");
    for (SceneObject* bubble : {&time, &fresh}) {
        SCOPED_TRACE(bubble->Name());
        // Puts the bubble on the ray's path: the ray starts at z = -10 with the same x and y, and
        // reaches this centre after 15 of its 100 units.
        bubble->localPosition = {3.0f, 2.0f, 5.0f};
        const auto hit = platform::BoxCollider::Raycast(scene, {3.0f, 2.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, 100.0f);
        ASSERT_TRUE(hit.has_value());
        // The collider must sit on the bubble's root, not on a child such as "Pointer", for the
        // hit to lead back to the bubble.
        EXPECT_EQ(&hit->collider->Object(), bubble);
        // Clears the way, so that this bubble cannot catch the ray meant for the next one.
        bubble->localPosition = {-30.0f, 0.0f, 0.0f};
    }
}

TEST_F(MetaResourcesTest, TheNightSkyAndTheEffectsAreParticlesTheScreensCanPlay) {
    SceneObject& sky = Make("_NightSky/NightSky");
    EXPECT_NE(sky.GetComponent<platform::SpriteRenderer>(), nullptr);
    ASSERT_NE(sky.Find("Moon"), nullptr);
    auto* twinkles = sky.GetComponentInChildren<platform::ParticleSystem>();
    ASSERT_NE(twinkles, nullptr);
    // Nothing calls Play on the sky's particles, so they have to start by themselves within these
    // frames.
    loop.Run(120);
    EXPECT_FALSE(twinkles->Particles().empty());
    for (const char* name : {"_Effects/Burst", "_Effects/Spawn", "_Effects/FlowerToBeUnlocked"}) {
        SCOPED_TRACE(name);
        auto* particles = Make(name).GetComponent<platform::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        EXPECT_FALSE(particles->IsPlaying());  // until the screen plays it
        particles->Play();
        // The particles are looked at after the last of these frames, so at least one must still
        // be alive by then.
        loop.Run(30);
        EXPECT_FALSE(particles->Particles().empty());
    }
}

TEST_F(MetaResourcesTest, TheLogoSpellsItsWordLetterByLetterFromTheLeft) {
    SceneObject& logo = Make("_Logo/Logo");
    std::string word;
    float x = -1e9f;
    // The children's order is the spelling, and the strictly rising x makes sure that it also
    // reads that way on screen; two letters at the same x fail.
    for (const SceneObject* letter : logo.Children()) {
        word += letter->Name();
        ASSERT_NE(letter->GetComponent<platform::MeshRenderer>(), nullptr);
        EXPECT_GT(letter->localPosition.x, x);
        x = letter->localPosition.x;
    }
    EXPECT_EQ(word, "QUILLMERE");
    const Box q = Bounds(*logo.Children().front());
    const Box e = Bounds(*logo.Children().back());
    // The gap between the first and last letter sets the least width, and the next line caps the
    // whole word from edge to edge.
    EXPECT_GT(e.low.x - q.high.x, 4.0f);
    EXPECT_LT(e.high.x - q.low.x, 6.5f);
}

// A picture's pixel, as 0 … 1 channels.
glm::vec4 Pixel(const platform::Image& image, float u, float v) {
    // Cutting to a whole number can give one column too many: in a picture 100 wide, u = 0.5 is
    // column 50, but u = 1 gives 100 and is clamped to 99.
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(image.width)), 0, image.width - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(image.height)), 0, image.height - 1);
    const std::size_t i = static_cast<std::size_t>((y * image.width + x) * 4);
    return glm::vec4(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]) / 255.0f;
}

TEST_F(MetaResourcesTest, EveryPictureIsASpriteOfItsOwn) {
    std::set<std::vector<std::uint8_t>> seen;
    std::vector<std::string> names;
    for (const Flower& flower : Flowers::flowers()) names.push_back(flower.render);
    for (const std::string& name : Avatars::avatars()) names.push_back(name);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto image = resources.Sprite(name);
        ASSERT_NE(image, nullptr);
        ASSERT_FALSE(image->Empty());
        // Pixel indexes the bytes from width and height alone, so the buffer has to match them
        // before any sample is taken.
        ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(image->width * image->height * 4));
        // Drawn in its middle, clear in its corners: a flower or a round portrait, not a square.
        EXPECT_GT(Pixel(*image, 0.5f, 0.4f).a, 0.9f);
        EXPECT_LT(Pixel(*image, 0.01f, 0.01f).a, 0.1f);
        EXPECT_LT(Pixel(*image, 0.99f, 0.01f).a, 0.1f);
        // The set compares whole pixel buffers, so two names giving identical pictures fail even
        // when the images are separate objects.
        EXPECT_TRUE(seen.insert(image->rgba).second) << "the same picture as another";
    }
}

TEST_F(MetaResourcesTest, EachAvatarIsTheDragonOfItsGemInTheGemsColour) {
    for (int avatar = 0; avatar < Avatars::count; ++avatar) {
        SCOPED_TRACE(avatar);
        const auto image = resources.Sprite(Avatars::avatars()[static_cast<std::size_t>(avatar)]);
        ASSERT_NE(image, nullptr);
        // The gem comes from the avatar mapping, so the two numberings need not agree.
        const Color gem = Tiles::GetTileColor(Avatars::AvatarToGem(avatar));
        // Its brow, above the eyes: the dragon's skin, lit a little.
        const glm::vec4 skin = Pixel(*image, 0.5f, 0.33f);
        const glm::vec3 expected(gem.r, gem.g, gem.b);
        // A distance over all three channels: being 0.08 off in each gives about 0.139 and passes,
        // 0.09 in each gives about 0.156 and fails.
        EXPECT_LT(glm::length(glm::vec3(skin) - expected), 0.15f);
    }
}

}  // namespace
}  // namespace quillmere
