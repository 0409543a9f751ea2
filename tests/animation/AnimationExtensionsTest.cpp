/*
 * Checks frame by frame which values the tween, delay and loop helpers hand to their setters, and
 * when they call back. The fixture runs a frame loop on a headless backend with a fixed step;
 * Record logs each value with its frame number, and MarkComplete notes the frame of completion.
 * Starting a tween already runs its first step, so one begun on frame n has a sample on n, and
 * loop.Run then adds a step per frame until it ends.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animation/AAnimation.h"
#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"

namespace quillmere {
namespace {

using platform::FrameLoop;
using platform::HeadlessBackend;
using platform::RoutineHandle;
using platform::SceneObject;

// Routines run on a component, and deactivating its object ends them; this one has no behaviour of
// its own.
class Host final : public platform::Component {};

// Frames of 1/8 s: every time in these tests is exact in binary, so the
// frame on which a tween moves or ends is known exactly.
class TweenTest : public ::testing::Test {
public:
    // The order of these members matters: the loop takes the backend, the scene comes from the
    // loop and the host from the scene, so moving one up would initialise it from something not
    // yet built.
    HeadlessBackend backend{0.125f};
    FrameLoop loop{backend};
    platform::Scene& scene = loop.GetScene();
    SceneObject& object = scene.CreateObject("Host");
    Host& host = object.AddComponent<Host>();

    // Every value the setter received, with the frame it came on.
    struct Sample {
        std::int64_t frame;
        float value;
        bool operator==(const Sample&) const = default;
    };
    std::vector<Sample> samples;
    // -1 stands for not completed, since frame numbers start at 0.
    std::int64_t completedOn = -1;

    AnimationExtensions::FloatSetter Record() {
        return [this](float value) { samples.push_back({scene.GetTime().frameCount, value}); };
    }
    AnimationExtensions::Action MarkComplete() {
        return [this] { completedOn = scene.GetTime().frameCount; };
    }
};

TEST_F(TweenTest, AnimateStepsOncePerFrameAndCompletesTheFrameAfterTheLastValue) {
    loop.RunFrame();  // started during frame 1
    const RoutineHandle handle =
        AnimationExtensions::Animate(host, Record(), 0.0f, 1.0f, 0.5f, 0.0f, {}, MarkComplete());
    // The first step runs at once.
    ASSERT_EQ(samples.size(), 1u);
    loop.Run(10);
    // time after each step: 0.125, 0.25, 0.375, 0.5 (not yet past 0.5), 0.625 (past).
    EXPECT_EQ(samples, (std::vector<Sample>{{1, 0.25f}, {2, 0.5f}, {3, 0.75f}, {4, 1.0f}, {5, 1.0f}}));
    EXPECT_EQ(completedOn, 6);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(TweenTest, DelayHoldsTheStartValueFromTheFirstFrame) {
    for (const float delay : {0.5f, -0.5f}) {  // a negative delay counts as its absolute value
        SCOPED_TRACE(delay);
        samples.clear();
        completedOn = -1;
        // The second round starts on frame 10, so the expected frames are counted from here.
        const std::int64_t start = scene.GetTime().frameCount;
        AnimationExtensions::Animate(host, Record(), 2.0f, 4.0f, 0.25f, delay, {}, MarkComplete());
        loop.Run(10);
        // time: -0.375, -0.25, -0.125, 0 → held at 2; then 0.125, 0.25, 0.375.
        const std::vector<Sample> expected{{start, 2.0f},     {start + 1, 2.0f}, {start + 2, 2.0f}, {start + 3, 2.0f},
                                           {start + 4, 3.0f}, {start + 5, 4.0f}, {start + 6, 4.0f}};
        EXPECT_EQ(samples, expected);
        EXPECT_EQ(completedOn, start + 7);
    }
}

TEST_F(TweenTest, OvershootingEasesAreClampedAtTheEnds) {
    // Back::Out runs past the end value and Back::In dips below the start, so together they try
    // both limits; both write into the same samples.
    AnimationExtensions::Animate(host, Record(), 10.0f, 20.0f, 1.0f, 0.0f, Easing::Back::Out);
    AnimationExtensions::Animate(host, Record(), 10.0f, 20.0f, 1.0f, 0.0f, Easing::Back::In);
    loop.Run(20);
    ASSERT_FALSE(samples.empty());
    bool reachedEnd = false;
    for (const Sample& sample : samples) {
        EXPECT_GE(sample.value, 10.0f);
        EXPECT_LE(sample.value, 20.0f);
        reachedEnd = reachedEnd || sample.value == 20.0f;
    }
    EXPECT_TRUE(reachedEnd);
}

TEST_F(TweenTest, EaseShapesTheValues) {
    AnimationExtensions::Animate(host, Record(), 0.0f, 8.0f, 0.5f, 0.0f, Easing::Quadratic::In);
    loop.Run(6);
    ASSERT_GE(samples.size(), 4u);
    // Steps of 0.125 s over 0.5 s are quarters of the way; sample 2, at 0.75, would be 8 × 0.5625
    // = 4.5 and is not checked.
    EXPECT_FLOAT_EQ(samples[0].value, 0.5f);  // 8 × 0.25²
    EXPECT_FLOAT_EQ(samples[1].value, 2.0f);  // 8 × 0.5²
    EXPECT_FLOAT_EQ(samples[3].value, 8.0f);
}

TEST_F(TweenTest, VectorFormSetsEachComponent) {
    std::vector<glm::vec3> values;
    AnimationExtensions::Animate(
        host, [&](glm::vec3 v) { values.push_back(v); }, glm::vec3(0.0f, 10.0f, -4.0f), glm::vec3(4.0f, 0.0f, 4.0f),
        0.25f);
    loop.Run(5);
    // The first step is halfway: x from 0 to 4 gives 2, y from 10 to 0 gives 5, z from -4 to 4
    // gives 0. The end value comes twice, at 0.25 s and again on the step past it.
    EXPECT_EQ(values, (std::vector<glm::vec3>{{2.0f, 5.0f, 0.0f}, {4.0f, 0.0f, 4.0f}, {4.0f, 0.0f, 4.0f}}));
}

TEST_F(TweenTest, StoppingOrLosingTheHostSkipsOnComplete) {
    const struct {
        const char* name;
        void (*stop)(TweenTest&, const RoutineHandle&);
    } cases[] = {
        {"handle", [](TweenTest& t, const RoutineHandle& h) { t.host.StopRoutine(h); }},
        {"deactivate", [](TweenTest& t, const RoutineHandle&) { t.object.SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Switched on again so that a case does not depend on how the one before left the object.
        object.SetActive(true);
        samples.clear();
        completedOn = -1;
        const RoutineHandle handle =
            AnimationExtensions::Animate(host, Record(), 0.0f, 1.0f, 0.5f, 0.0f, {}, MarkComplete());
        // One step at the start and two here bring the time to 0.375 of 0.5 s, so the tween is
        // still under way when it is stopped.
        loop.Run(2);
        c.stop(*this, handle);
        const std::size_t seen = samples.size();
        loop.Run(10);
        EXPECT_EQ(samples.size(), seen);
        EXPECT_EQ(completedOn, -1);
        EXPECT_FALSE(handle.IsRunning());
    }
}

TEST_F(TweenTest, DelayRunsItsActionAfterTheTimeOrAtOnce) {
    bool ran = false;
    AnimationExtensions::Delay(host, 0.0f, [&] { ran = true; });
    EXPECT_TRUE(ran);  // before Delay returned
    ran = false;
    AnimationExtensions::Delay(host, -1.0f, [&] { ran = true; });
    EXPECT_TRUE(ran);

    const std::int64_t start = scene.GetTime().frameCount;
    AnimationExtensions::Delay(host, 0.5f, MarkComplete());
    loop.Run(10);
    // Remaining 0.5 → 0.375 → 0.25 → 0.125 → 0, then it runs.
    EXPECT_EQ(completedOn, start + 4);
}

TEST_F(TweenTest, AnimateLoopRestartsEveryPeriod) {
    const RoutineHandle handle = AnimationExtensions::AnimateLoop(host, Record(), 0.0f, 1.0f, 2.0f);
    loop.Run(40);
    // One sample from the start and one from each of the 40 frames.
    ASSERT_EQ(samples.size(), 41u);
    // Step i (from 0) is at time (i + 1) / 8; every 16 steps the value is back at 0.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Step 15 is at exactly 2 s and reads 16 % 16 = 0: the end of a period shows the start
        // value, not 1.
        const float expected = static_cast<float>((i + 1) % 16) / 16.0f;
        EXPECT_FLOAT_EQ(samples[i].value, expected) << i;
    }
    EXPECT_TRUE(handle.IsRunning());  // never completes
    host.StopRoutine(handle);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(TweenTest, RoutineBodiesCanBeAwaitedInsideARoutine) {
    // The lambda is kept in a named local because a coroutine reaches its captures through the
    // lambda object, which has to outlive the routine; with a temporary, this would be read from a
    // dead object.
    auto sequence = [this]() -> platform::Routine {
        co_await AnimationExtensions::AnimationCoroutine(Record(), 0.0f, 1.0f, 0.125f, 0.0f, {}, {});
        co_await AnimationExtensions::DelayCoroutine(0.25f, MarkComplete());
    };
    host.StartRoutine(sequence());
    loop.Run(10);
    EXPECT_EQ(samples, (std::vector<Sample>{{0, 1.0f}, {1, 1.0f}}));
    // The tween ends on frame 2; the delay starts there, counts 0.25 → 0.125 → 0.
    EXPECT_EQ(completedOn, 4);
}

TEST_F(TweenTest, AAnimationRemovesItselfAfterTheCallersCompletion) {
    SceneObject& target = scene.CreateObject("Target");
    AAnimation& animation = target.AddComponent<AAnimation>();
    // A handle is needed for the later check, because the reference may not be used once the
    // component has removed itself.
    const auto handle = animation.GetHandle<AAnimation>();
    bool completionSawComponent = false;
    animation.Animate(Record(), 0.0f, 1.0f, 0.25f, 0.0f, {},
                      [&] { completionSawComponent = target.GetComponent<AAnimation>() != nullptr; });
    EXPECT_TRUE(animation.animation.IsRunning());
    loop.Run(10);
    EXPECT_TRUE(completionSawComponent);
    EXPECT_FALSE(handle);
    EXPECT_EQ(target.GetComponent<AAnimation>(), nullptr);
    EXPECT_EQ(samples.back().value, 1.0f);
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEnd) {
    AnimationExtensions::Animate(host, Record(), 3.0f, 5.0f, 0.0f, 0.0f, {}, MarkComplete());
    loop.Run(3);
    // The first step, at 0.125 s, is already past a length of 0, so the end value is set once and
    // not repeated.
    EXPECT_EQ(samples, (std::vector<Sample>{{0, 5.0f}}));
    EXPECT_EQ(completedOn, 1);
}

}  // namespace
}  // namespace quillmere
