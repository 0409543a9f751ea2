/*
 * Adds each behaviour to objects in a headless scene, runs a few frames and compares the
 * placement, anchors or camera size with values worked out from the frame time or the screen. The
 * cloud test predicts random values by drawing from `expected` in the same order as Clouds draws
 * from the shared generator. The safe area and promo tests instead change the screen through the
 * backend and the input, then run a frame so that the components can react. Several tests loop
 * over cases in one scene, so they clean up or reset the clock between them.
 */
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "EffectFixture.h"
#include "animation/AnimateObject.h"
#include "animation/Clouds.h"
#include "animation/PromoCameraAdjust.h"
#include "animation/PromoLogoAdjust.h"
#include "animation/Rotations.h"
#include "animation/SafeArea.h"
#include "animation/TransformReset.h"
#include "platform/render/Camera.h"
#include "platform/resources/ObjectPool.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace quillmere {
namespace {

using platform::SceneObject;

// Compares the distance between the two points, not each axis by itself, and prints the actual
// point on failure.
void ExpectNear(const glm::vec3& actual, const glm::vec3& wanted, float tolerance = 1e-4f) {
    EXPECT_LT(glm::length(actual - wanted), tolerance) << actual.x << ", " << actual.y << ", " << actual.z;
}

// A quaternion and its negative describe the same rotation, hence the absolute value. The dot
// product is the cosine of half the angle between the two, so the tolerance allows about half a
// degree.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& wanted) {
    EXPECT_NEAR(std::fabs(glm::dot(actual, wanted)), 1.0f, 1e-5f);
}

class CloudsTest : public EffectFixture {
protected:
    platform::ObjectPool pool{
        [](platform::Scene& into, SceneObject* parent) -> SceneObject& { return into.CreateObject("Cloud", parent); },
        scene};
};

TEST_F(CloudsTest, CloudsSpreadAcrossTheBandDriftRightAndComeBackFromTheLeft) {
    Clouds& clouds = scene.CreateObject("Game").AddComponent<Clouds>(pool);
    Frames(1);  // made at start, then drifted for 1/8 s
    // The upper bound of the integer range is excluded, so this gives 4 to 7. It has to be drawn
    // before the values of the single clouds.
    const int count = expected.Range(4, 8);
    // Stops the test on a mismatch, because the loop indexes the list by this count.
    ASSERT_EQ(clouds.clouds.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        // Spaces the clouds evenly over a band 20 wide: five clouds start from −10, −6, −2, 2 and
        // 6, each then shifted by up to 1 either way. The draws per cloud run scale, x, y, z.
        const float h = static_cast<float>(i) / static_cast<float>(count);
        const float scale = expected.Range(0.8f, 1.4f);
        const float x = expected.Range(-1.0f, 1.0f) + h * 20.0f - 10.0f;
        const float y = expected.Range(3.0f, 7.0f);
        const float z = expected.Range(35.0f, 42.0f);
        const SceneObject& cloud = *clouds.clouds[static_cast<std::size_t>(i)];
        EXPECT_EQ(cloud.localScale, glm::vec3(scale));
        // Drift is 0.1 a second divided by the scale, so a cloud of scale 1.25 has moved 0.01
        // after this frame.
        ExpectNear(cloud.Position(), {x + 0.1f * 0.125f / scale, y, z}, 1e-5f);  // big ones drift slower
    }

    SceneObject& first = *clouds.clouds.front();
    // Just short of the right edge at 10. Even the slowest cloud, of scale 1.4, moves about 0.009
    // a frame, so the next frame is sure to carry it over.
    first.SetPosition({9.99999f, 5.0f, 40.0f});
    Frames(1);
    // A returning cloud gets a new scale, y and z but draws no x, as it restarts at exactly −10.
    // The other clouds are still well short of the edge, so none of them draws in between.
    const float scale = expected.Range(0.8f, 1.4f);
    const float y = expected.Range(3.0f, 7.0f);
    const float z = expected.Range(35.0f, 42.0f);
    EXPECT_EQ(first.localScale, glm::vec3(scale));
    EXPECT_EQ(first.Position(), glm::vec3(-10.0f, y, z));
}

// Tries forty seeds and collects the counts. Comparing whole sets checks both ways: no count
// outside 4 to 7 turns up, and each of the four does.
TEST_F(CloudsTest, FourToSevenCloudsAreMade) {
    std::set<std::size_t> counts;
    for (int seed = 1; seed <= 40; ++seed) {
        Random::Shared().InitState(seed);
        SceneObject& game = scene.CreateObject("Game");
        const Clouds& clouds = game.AddComponent<Clouds>(pool);
        Frames(1);
        counts.insert(clouds.clouds.size());
        // The clouds go back to the pool while the component that lists them still exists; once
        // the game object is destroyed, the list must not be read.
        for (const auto& cloud : clouds.clouds) pool.Return(*cloud);
        scene.Destroy(game);
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{4, 5, 6, 7}));
}

class SafeAreaTest : public EffectFixture {
protected:
    // The canvas member is already built when this body runs, although it is declared further
    // down.
    SafeAreaTest() { canvas.AddComponent<platform::Canvas>(); }

    // Makes a panel under the canvas that fills its parent until SafeArea narrows its anchors. The
    // RectTransform is added before SafeArea.
    platform::RectTransform& Panel() {
        SceneObject& panel = scene.CreateObject("SafeArea", &canvas);
        platform::RectTransform& rect = panel.AddComponent<platform::RectTransform>();
        rect.Stretch();
        panel.AddComponent<SafeArea>();
        return rect;
    }

    SceneObject& canvas = scene.CreateObject("Canvas");
};

TEST_F(SafeAreaTest, ThePanelsFitTheSafeAreaAndFollowItsChanges) {
    // The rectangle is x, y, width and height with y counted from the bottom, so on a screen 1920
    // high it reaches from 60 to 60 + 1800 = 1860.
    scene.GetInput().SetSafeArea({0.0f, 60.0f, 1080.0f, 1800.0f});  // a notch on top, a bar below
    platform::RectTransform& first = Panel();
    platform::RectTransform& second = Panel();
    Frames(1);
    for (const platform::RectTransform* panel : {&first, &second}) {
        EXPECT_EQ(panel->anchorMin, glm::vec2(0.0f, 60.0f / 1920.0f));
        EXPECT_EQ(panel->anchorMax, glm::vec2(1.0f, 1860.0f / 1920.0f));
    }

    // The rows build on one another, so their order matters: the second keeps the screen of the
    // first and changes only the safe area, which must be enough to trigger an update. In the
    // last, an empty safe area stands for the whole screen.
    const struct {
        const char* change;
        glm::vec2 screen;
        glm::vec4 safe;
        glm::vec2 anchorMin;
        glm::vec2 anchorMax;
    } changes[] = {
        {"turned sideways",
         {1920.0f, 1080.0f},
         {80.0f, 0.0f, 1760.0f, 1080.0f},
         {80.0f / 1920.0f, 0.0f},
         {1840.0f / 1920.0f, 1.0f}},
        {"the safe area alone",
         {1920.0f, 1080.0f},
         {0.0f, 0.0f, 1840.0f, 1080.0f},
         {0.0f, 0.0f},
         {1840.0f / 1920.0f, 1.0f}},
        {"the window resized, no safe area", {960.0f, 540.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        backend.SetScreenSize(c.screen);
        scene.GetInput().SetSafeArea(c.safe);
        Frames(1);
        // Both panels are checked after the same frame, so one panel noticing a change must not
        // keep the other from following it.
        for (const platform::RectTransform* panel : {&first, &second}) {
            EXPECT_EQ(panel->anchorMin, c.anchorMin);
            EXPECT_EQ(panel->anchorMax, c.anchorMax);
        }
    }
}

// Frames of π/4 s with `time` 1: the swing |sin| is √½, 1, √½, 0, … frame by frame.
class AnimateObjectTest : public EffectFixture {
protected:
    // The frame time is π/4, which puts the swing at its start, top and middle values on whole
    // frames.
    AnimateObjectTest() : EffectFixture(0.78539816f) {}
};

TEST_F(AnimateObjectTest, EachTypeSwingsOrSpinsItsPart) {
    const float half = std::sqrt(0.5f);
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    // Each row gives the full placement expected after its number of frames. For "rotation part
    // way" the third frame is at |sin(3π/4)| = 0.707, so the turn is 63.6° of 90°; the spin does
    // not swing and reaches 45 × 3π/4, about 106°.
    const struct {
        const char* name;
        AnimationType type;
        glm::vec3 from;
        glm::vec3 to;
        int frames;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    } cases[] = {
        {"position", AnimationType::Position, {0, 0, 0}, {2, 4, 6}, 1, glm::vec3(2, 4, 6) * half, none, {1, 1, 1}},
        {"position at the top", AnimationType::Position, {0, 0, 0}, {2, 4, 6}, 2, {2, 4, 6}, none, {1, 1, 1}},
        {"position back down", AnimationType::Position, {1, 1, 1}, {2, 4, 6}, 4, {1, 1, 1}, none, {1, 1, 1}},
        {"scale", AnimationType::Scale, {1, 1, 1}, {3, 1, 2}, 2, {0, 0, 0}, none, {3, 1, 2}},
        {"rotation",
         AnimationType::Rotation,
         {0, 0, 0},
         {0, 90, 0},
         2,
         {0, 0, 0},
         glm::angleAxis(glm::radians(90.0f), Rotations::UP),
         {1, 1, 1}},
        {"rotation part way",
         AnimationType::Rotation,
         {0, 0, 0},
         {0, 90, 0},
         3,
         {0, 0, 0},
         glm::angleAxis(glm::radians(90.0f * half), Rotations::UP),
         {1, 1, 1}},
        // Spin: tilted by `from`, then 45° a second about y for 3π/4 s.
        {"spin",
         AnimationType::Spin,
         {90, 0, 0},
         {0, 45, 0},
         3,
         {0, 0, 0},
         Rotations::Euler({90, 0, 0}) * glm::angleAxis(glm::radians(45.0f * 3.0f * 0.78539816f), Rotations::UP),
         {1, 1, 1}},
        {"none", AnimationType::None, {5, 5, 5}, {7, 7, 7}, 3, {0, 0, 0}, none, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& object = scene.CreateObject(c.name);
        AnimateObject& animator = object.AddComponent<AnimateObject>();
        animator.animate = c.type;
        animator.from = c.from;
        animator.to = c.to;
        scene.GetTime().runningTime = 0.0;  // each case swings from time 0
        Frames(c.frames);
        // Position, rotation and scale are compared in each case, so a type that also disturbed a
        // part it should leave alone would fail.
        ExpectNear(object.localPosition, c.position);
        ExpectSameRotation(object.localRotation, c.rotation);
        ExpectNear(object.localScale, c.scale);
        // The component's own time keeps counting for the type None as well, though nothing moves.
        EXPECT_NEAR(animator.totalTime, 0.78539816f * static_cast<float>(c.frames), 1e-5f);
        scene.Destroy(object);
    }
}

using TransformResetTest = EffectFixture;
using PromoAdjustTest = EffectFixture;

// Checks that the stored placement is taken when the object is first shown, not when the component
// is added, and that showing it again does not replace it.
TEST_F(TransformResetTest, ItPutsBackThePlacementItFirstShowedWith) {
    SceneObject& logo = scene.CreateObject("Logo");
    logo.SetActive(false);
    TransformReset& reset = logo.AddComponent<TransformReset>();
    // Placed while hidden: that is the placement it is first shown with.
    logo.localPosition = {1.0f, 2.0f, 3.0f};
    logo.localRotation = glm::angleAxis(0.5f, Rotations::FORWARD);
    logo.localScale = glm::vec3(2.0f);
    logo.SetActive(true);
    // The second round matters: the object has been hidden and shown again at scale 5, and Reset
    // must still bring back 2.
    for (int showing = 0; showing < 2; ++showing) {
        logo.localPosition = {9.0f, 9.0f, 9.0f};
        logo.localRotation = glm::angleAxis(1.5f, Rotations::UP);
        logo.localScale = glm::vec3(0.1f);
        reset.Reset();
        EXPECT_EQ(logo.localPosition, glm::vec3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(logo.localRotation, glm::angleAxis(0.5f, Rotations::FORWARD));
        EXPECT_EQ(logo.localScale, glm::vec3(2.0f));
        logo.localScale = glm::vec3(5.0f);
        logo.SetActive(false);  // shown again later: still the first placement
        logo.SetActive(true);
    }
}

TEST_F(PromoAdjustTest, TallScreensGetTheWiderCameraAndTheSmallerLogo) {
    // The limit is a height of more than 1.8 times the width: 1800 by 1000 is exactly 1.8 and not
    // tall, 1801 is. The landscape row covers a ratio below 1.
    const struct {
        glm::vec2 screen;
        bool tall;
    } cases[] = {{{1080.0f, 1920.0f}, false},
                 {{1000.0f, 1800.0f}, false},
                 {{1000.0f, 1801.0f}, true},
                 {{1080.0f, 2340.0f}, true},
                 {{1920.0f, 1080.0f}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.y);
        backend.SetScreenSize(c.screen);
        SceneObject& cameraObject = scene.CreateObject("Main Camera");
        platform::Camera& camera = cameraObject.AddComponent<platform::Camera>();
        cameraObject.AddComponent<PromoCameraAdjust>();
        SceneObject& logo = scene.CreateObject("Logo");
        logo.AddComponent<PromoLogoAdjust>();
        Frames(1);
        EXPECT_EQ(camera.orthographicSize, c.tall ? 6.5f : 5.0f);
        EXPECT_EQ(logo.localScale, glm::vec3(c.tall ? 0.8f : 1.0f));
        // New objects are made for each screen, so the camera size and logo scale of a tall case
        // cannot carry over into the next one.
        scene.Destroy(cameraObject);
        scene.Destroy(logo);
        Frames(1);
    }
}

}  // namespace
}  // namespace quillmere
