/*
 * Drives dragons through their Animator and checks what the rig does with their named parts.
 * Dragons are made in the fixture's scene and moved on by its frame loop, because parameters,
 * clips and poses take effect as frames run. The first test follows the state changes and times
 * the clips, the second reads rotations, heights and visibility of the parts in each pose, and the
 * last adds up the triangles of a dragon's child tree.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "resources/DragonRig.h"
#include "resources/GameResources.h"
#include "resources/ResourcesTest.h"

namespace quillmere {
namespace {

using platform::Animator;
using platform::SceneObject;

class DragonModelsTest : public ResourcesTest {
protected:
    SceneObject& Dragon(int n) { return Make("_Dragons/" + std::to_string(n) + "_dragon"); }
    // A part found by name anywhere under the dragon.
    static SceneObject& Part(SceneObject& dragon, const char* name) {
        // A missing part fails the test but still needs a reference to return, so the dragon
        // itself stands in and the caller goes on without touching null. ASSERT_NE can't be used
        // here, since it works only in functions that return void.
        SceneObject* part = dragon.FindRecursive(name);
        EXPECT_NE(part, nullptr) << name;
        return part != nullptr ? *part : dragon;
    }
};

TEST_F(DragonModelsTest, EveryDragonFollowsFlyAndSleepAndComesBackFromItsClips) {
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        SceneObject& dragon = Dragon(n);
        auto* animator = dragon.GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(dragon.GetComponent<DragonRig>(), nullptr);
        EXPECT_EQ(animator->CurrentState(), "Idle");
        {
            Log::Capture capture;
            // No frame runs between Play and the check, so Play has to switch the state at once.
            // Idle comes last because the parameter steps below start from it.
            for (const char* state : {"Sleep", "WakeUp", "Smile", "Fly", "Idle"}) {
                animator->Play(state);
                EXPECT_TRUE(animator->IsInState(state)) << state;
            }
            EXPECT_TRUE(capture.Lines().empty());
        }
        animator->speed = 0.8f;  // the game's slowest
        // Parameters keep their values from step to step. Sleep is set in flight, so clearing Fly
        // gives Idle for one frame, and the repeated Fly false only lets a second frame run, in
        // which Idle goes on to Sleep.
        const struct {
            const char* parameter;
            bool value;
            const char* state;
        } steps[] = {
            {"Fly", true, "Fly"},   {"Sleep", true, "Fly"},  // a flying dragon does not fall asleep
            {"Fly", false, "Idle"}, {"Fly", false, "Sleep"}, {"Sleep", false, "WakeUp"},
        };
        for (const auto& step : steps) {
            animator->SetBool(step.parameter, step.value);
            loop.RunFrame();
            EXPECT_EQ(animator->CurrentState(), step.state) << step.parameter << " " << step.value;
        }
        // Awake again after its clip, which takes longer at 0.8 of the speed.
        const int frames = static_cast<int>(DragonRig::WAKE_UP_LENGTH / 0.8f * 60.0f);
        // A clip of one second would give 1 / 0.8 * 60 = 75 frames: WakeUp must still hold after
        // 72 more frames and be over after 77.
        loop.Run(frames - 3);
        EXPECT_TRUE(animator->IsInState("WakeUp"));
        loop.Run(5);
        EXPECT_TRUE(animator->IsInState("Idle"));
        animator->CrossFade("Smile", 0.05f);
        // Smile too has to end in Idle by itself; the two extra frames make up for the fraction
        // lost in the cast.
        loop.Run(static_cast<long>(DragonRig::SMILE_LENGTH / 0.8f * 60.0f) + 2);
        EXPECT_TRUE(animator->IsInState("Idle"));
        scene.Destroy(dragon);
    }
}

TEST_F(DragonModelsTest, TheRigPosesThePartsForEachStateAndLeavesTheRootAlone) {
    SceneObject& dragon = Dragon(3);
    // Values unlike the defaults, so that a rig writing to the root would show in the comparisons
    // at the end.
    dragon.localPosition = {1.0f, 2.0f, 3.0f};
    dragon.localScale = glm::vec3(1.5f);
    auto* animator = dragon.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    SceneObject& body = Part(dragon, "Body");
    auto eyesOpen = [&] { return Part(dragon, "EyeL").ActiveSelf() && Part(dragon, "EyeR").ActiveSelf(); };
    auto arcs = [&] { return Part(dragon, "LidL").ActiveSelf() && Part(dragon, "LidR").ActiveSelf(); };

    loop.Run(10);
    EXPECT_TRUE(eyesOpen());
    EXPECT_FALSE(arcs());

    // Asleep: eyes shut (arcs hanging down), head nodding down.
    animator->Play("Sleep");
    loop.Run(3);
    EXPECT_FALSE(eyesOpen());
    EXPECT_TRUE(arcs());
    // The face looks along -z, so turning that direction by the head's own rotation shows where
    // the nose points. A y of -0.15 is a nod of about 9 degrees.
    const glm::vec3 nose = Part(dragon, "Head").localRotation * glm::vec3(0.0f, 0.0f, -1.0f);
    EXPECT_LT(nose.y, -0.15f);

    // Smiling: happy arcs and a hop off the ground.
    animator->CrossFade("Smile", 0.05f);
    // The hop is judged by its peak over 30 frames, as a single frame could catch the body on the
    // ground.
    float highest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        loop.RunFrame();
        highest = std::max(highest, body.localPosition.y);
        EXPECT_TRUE(arcs());
    }
    EXPECT_GT(highest, 0.1f);

    // Flying: off the ground, wings beating.
    animator->SetBool("Fly", true);
    // The y of a turned unit vector lies between -1 and 1, so these starting values give way to
    // the first tips measured.
    float lowestWing = 1.0f, highestWing = -1.0f;
    for (int frame = 0; frame < 60; ++frame) {
        loop.RunFrame();
        const float tip = (Part(dragon, "WingL").localRotation * glm::vec3(1.0f, 0.0f, 0.0f)).y;
        lowestWing = std::min(lowestWing, tip);
        highestWing = std::max(highestWing, tip);
        // Frames 0 to 30 are left for the take-off; from 31 on the body has to stay up.
        if (frame > 30) {
            EXPECT_GT(body.localPosition.y, 0.1f);
        }
    }
    EXPECT_GT(highestWing - lowestWing, 0.5f);
    EXPECT_TRUE(eyesOpen());

    // The game places, scales and turns the root: the rig never does.
    EXPECT_EQ(dragon.localPosition, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(dragon.localScale, glm::vec3(1.5f));
    EXPECT_EQ(dragon.localRotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(DragonModelsTest, ADragonStaysUnderItsTriangleBudget) {
    for (int n = 1; n <= 10; ++n) {
        SceneObject& dragon = Dragon(n);
        std::size_t triangles = 0;
        // A lambda can't call itself by its own name while its type is being deduced, so it
        // receives itself as an argument to walk the children.
        auto count = [&](const SceneObject& object, auto& self) -> void {
            if (const auto* renderer = object.GetComponent<platform::MeshRenderer>())
                triangles += renderer->mesh->indices.size() / 3;
            for (const SceneObject* child : object.Children()) self(*child, self);
        };
        count(dragon, count);
        EXPECT_LT(triangles, 3000u) << n;
    }
}

}  // namespace
}  // namespace quillmere
