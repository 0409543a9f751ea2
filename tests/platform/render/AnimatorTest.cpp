/*
 * Runs an Animator through whole frames of a headless loop and checks which state it is in, how
 * long it has been there and how far a cross-fade has come. The tests add states and transitions,
 * then change parameters or speed and run frames, because a changed parameter or a finished clip
 * shows its effect when a frame runs. Play and CrossFade act at once, without a frame. The step of
 * 1/8 s is exact in binary, which keeps the expected times simple.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/Animator.h"

namespace quillmere::platform {
namespace {

class AnimatorTest : public ::testing::Test {
protected:
    HeadlessBackend backend{0.125f};
    FrameLoop loop{backend};
    Animator& animator = loop.GetScene().CreateObject("Dragon").AddComponent<Animator>();
};

TEST_F(AnimatorTest, FollowsItsBooleanParameters) {
    std::vector<std::string> entered;
    animator.onStateEntered = [&](const std::string& state) { entered.push_back(state); };
    // The first state added becomes current without a call to Play. The callback is already set
    // here, so the empty list after the first frame shows that this initial state is not reported
    // as entered.
    animator.AddState("Idle");
    animator.AddState("Happy");
    animator.AddState("Sleep");
    animator.AddTransition("Idle", "Happy", "happy", true);
    animator.AddTransition("Happy", "Idle", "happy", false);
    animator.AddTransition(Animator::ANY_STATE, "Sleep", "asleep", true);
    EXPECT_EQ(animator.CurrentState(), "Idle");

    loop.RunFrame();
    EXPECT_TRUE(entered.empty());
    animator.SetBool("happy", true);
    loop.RunFrame();
    EXPECT_EQ(animator.CurrentState(), "Happy");
    animator.SetBool("asleep", true);
    loop.RunFrame();
    EXPECT_TRUE(animator.IsInState("Sleep"));
    // The frame that entered Sleep adds no time to it, so three more frames give 3 × 0.125 = 0.375
    // s.
    loop.Run(3);
    EXPECT_FLOAT_EQ(animator.TimeInState(), 0.375f);
    Log::Capture capture;
    animator.Play("Nowhere");  // ignored
    EXPECT_TRUE(capture.Contains("Animator has no state Nowhere"));
    EXPECT_EQ(animator.CurrentState(), "Sleep");
    EXPECT_EQ(entered, (std::vector<std::string>{"Happy", "Sleep"}));
}

TEST_F(AnimatorTest, ClipsEndByThemselvesInStateTimeAndCrossFadeToTheirNext) {
    animator.AddState("Idle");
    animator.AddState("WakeUp", {.length = 1.0f, .next = "Idle", .fade = 0.5f});
    animator.speed = 0.5f;  // a frame of 1/8 s is 1/16 s of state time
    animator.Play("WakeUp");
    EXPECT_FLOAT_EQ(animator.Blend(), 1.0f);  // no fade asked for

    loop.Run(15);
    EXPECT_TRUE(animator.IsInState("WakeUp"));
    EXPECT_FLOAT_EQ(animator.TimeInState(), 0.9375f);
    loop.RunFrame();
    ASSERT_TRUE(animator.IsInState("Idle"));
    EXPECT_EQ(animator.PreviousState(), "WakeUp");
    EXPECT_FLOAT_EQ(animator.Blend(), 0.0f);

    // The fade runs on state time, as the clips do: two frames at half speed are 0.125 s, and
    // 0.125 / 0.5 gives a blend of 0.25. Six more frames complete the 0.5 s.
    loop.Run(2);
    EXPECT_FLOAT_EQ(animator.Blend(), 0.25f);
    EXPECT_FLOAT_EQ(animator.PreviousTimeInState(), 1.125f);  // the clip it left keeps its clock for the blend
    loop.Run(6);
    EXPECT_FLOAT_EQ(animator.Blend(), 1.0f);
    EXPECT_TRUE(animator.IsInState("Idle"));  // a state without a length stays

    // A speed of 0 holds the state; entering the current state starts it over.
    animator.speed = 0.0f;
    loop.Run(4);
    EXPECT_FLOAT_EQ(animator.TimeInState(), 0.5f);
    animator.CrossFade("Idle", 0.25f);
    EXPECT_FLOAT_EQ(animator.TimeInState(), 0.0f);
    EXPECT_EQ(animator.PreviousState(), "Idle");
    EXPECT_FLOAT_EQ(animator.Blend(), 0.0f);
}

TEST_F(AnimatorTest, TransitionsCrossFadeOverTheirOwnTime) {
    animator.AddState("Idle");
    animator.AddState("Fly");
    animator.AddTransition(Animator::ANY_STATE, "Fly", "Fly", true, 0.5f);
    animator.AddTransition("Fly", "Idle", "Fly", false);
    animator.SetBool("Fly", true);
    loop.RunFrame();
    ASSERT_TRUE(animator.IsInState("Fly"));
    // The parameter is still true here, so the any-state transition goes on matching its own
    // target. Entering Fly again each frame would hold the blend at 0; instead it reaches 0.25 /
    // 0.5.
    loop.Run(2);
    EXPECT_FLOAT_EQ(animator.Blend(), 0.5f);
    animator.SetBool("Fly", false);
    loop.RunFrame();
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_FLOAT_EQ(animator.Blend(), 1.0f);
    loop.Run(3);
    EXPECT_TRUE(animator.IsInState("Idle"));  // a transition to the current state does not restart it
    EXPECT_FLOAT_EQ(animator.TimeInState(), 0.375f);
}

}  // namespace
}  // namespace quillmere::platform
