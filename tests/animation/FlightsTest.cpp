/*
 * Flies items through a headless scene frame by frame and compares their positions, turns, sizes
 * and completion frames with predicted ones. The predictions draw from `expected`, which is seeded
 * like the shared generator, so each test must draw the same ranges in the same order as the
 * effect does. AnimateCollectedEffect is added to an object, started by one Animate call and gone
 * once its flight ends; the action passed in is counted by the fixture. AnimateFlyUp takes its
 * object from a pool and gives it back when the heart has shrunk.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "EffectFixture.h"
#include "animation/AnimateCollectedEffect.h"
#include "animation/AnimateFlyUp.h"
#include "platform/resources/ObjectPool.h"
#include "platform/scene/Scene.h"

namespace quillmere {
namespace {

using platform::SceneObject;

constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};

// The rotation `degrees` about the up axis, compared by where it turns +Z.
void ExpectTurnedAboutUp(const SceneObject& object, float degrees) {
    // Turning +Z about the up axis by an angle gives (sin, 0, cos), so 90° must point along +X and
    // 180° along −Z. Whole turns cannot be told apart: 450° passes as 90°.
    const glm::vec3 forward = object.localRotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const float radians = glm::radians(degrees);
    EXPECT_NEAR(forward.x, std::sin(radians), 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    EXPECT_NEAR(forward.z, std::cos(radians), 1e-4f);
}

float Distance(const SceneObject& object, glm::vec3 goal) { return glm::length(goal - object.Position()); }

// Records the completions of AnimateCollectedEffect flights. Both fields are written by the action
// from Completion(); a test that runs several flights has to set the count back to 0 itself.
class FlightTest : public EffectFixture {
protected:
    explicit FlightTest(float frameTime = 0.125f) : EffectFixture(frameTime) {}

    // Completions heard, with the frame of the last one.
    int completions = 0;
    // No frame has this number, so it means that no completion has been heard.
    std::int64_t completedOn = -1;
    // The action captures the fixture and reads the frame count when it is called, not when it is
    // made, so it must not outlive the test.
    AnimateCollectedEffect::Action Completion() {
        return [this] {
            ++completions;
            completedOn = FrameCount();
        };
    }
};

// 1/64 s frames: long enough flights to see them home in on the goal.
class FineFlightTest : public FlightTest {
protected:
    FineFlightTest() : FlightTest(1.0f / 64.0f) {}
};

// Checks the fall step by step, then that the completion comes exactly once, one frame after the
// last move, with only the component removed and the item kept.
TEST_F(FlightTest, ACollectedItemWithoutAGoalFallsForTwoSecondsAndFinishesWhereItIs) {
    const struct {
        float delay;
        int framesBeforeMoving;  // the wait lasts at least a frame
    } cases[] = {{0.0f, 0}, {0.5f, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        // Puts both generators back to the seed, so the two delays are flown with the same speeds.
        Reseed();
        completions = 0;
        SceneObject& item = scene.CreateObject("Item");
        item.localPosition = {1.0f, 2.0f, 3.0f};
        const std::int64_t calledAfter = FrameCount();
        item.AddComponent<AnimateCollectedEffect>().AnimateCollected(c.delay, false, {50.0f, 50.0f, 50.0f},
                                                                     Completion(), 90.0f);
        // Sideways speed is drawn before upward speed; swapping these two lines would predict a
        // different flight.
        const float vx = expected.Range(-2.0f, 2.0f);
        const float vy = expected.Range(15.0f, 17.5f);
        Frames(c.framesBeforeMoving);
        EXPECT_EQ(item.localPosition, glm::vec3(1.0f, 2.0f, 3.0f));

        // 16 frames of 1/8 s, gravity 42 down: y gains 2 vy − 42 × (1 + … + 16) / 64.
        Frames(16);
        // Gravity is taken off the speed before each move, so the fall is a sum and not the 84 of
        // the smooth formula: 42 × 136 / 64 = 89.25. Along z the item moves 2 a second towards the
        // negative side, 4 in all.
        const glm::vec3 landed(1.0f + 2.0f * vx, 2.0f + 2.0f * vy - 89.25f, 3.0f - 4.0f);
        EXPECT_NEAR(item.localPosition.x, landed.x, 1e-4f);
        EXPECT_NEAR(item.localPosition.y, landed.y, 1e-3f);
        EXPECT_NEAR(item.localPosition.z, landed.z, 1e-4f);
        ExpectTurnedAboutUp(item, 180.0f);  // 90° a second for 2 s
        EXPECT_EQ(completions, 0);

        // The sixteen moves use up the two seconds, and the next frame completes without moving.
        // Counted from the call that is frame 17 without a delay and frame 20 with the delay of
        // 0.5 s.
        Frames(1);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(completedOn, calledAfter + c.framesBeforeMoving + 17);
        EXPECT_NEAR(item.localPosition.y, landed.y, 1e-3f);  // not moved to the goal
        EXPECT_EQ(item.GetComponent<AnimateCollectedEffect>(), nullptr);
        EXPECT_FALSE(item.IsDestroyed());
        Frames(20);
        EXPECT_EQ(completions, 1);
    }
}

// Follows one flight through two phases: free rise with no pull, then a fall in which each frame
// shortens the distance to the goal by a fixed share.
TEST_F(FineFlightTest, ACollectedItemHomesInOnceFallingAndFinishesWithinReach) {
    SceneObject& item = scene.CreateObject("Item");
    const glm::vec3 goal(0.0f, 2.0f, 0.0f);
    item.AddComponent<AnimateCollectedEffect>().AnimateCollected(0.0f, true, goal, Completion(), 0.0f);
    // The sideways speed is not needed here, but it has to be drawn so that the next draw is the
    // upward one.
    expected.Range(-2.0f, 2.0f);
    const float vy = expected.Range(15.0f, 17.5f);
    // It falls from the step on which gravity (42 × 1/64 a step) has eaten the upward speed.
    const int fallsFrom = static_cast<int>(std::floor(vy * 64.0f / 42.0f)) + 1;
    float height = 0.0f;
    // With vy = 16, for example, 16 × 64 / 42 is 24.4, so steps 1 to 24 still rise, the last at a
    // speed of 0.25, and step 25 is the first to fall.
    for (int step = 1; step < fallsFrom; ++step) {
        Frames(1);
        EXPECT_GT(item.localPosition.y, height) << step;  // still rising: no pull
        height = item.localPosition.y;
    }
    float left = Distance(item, goal);
    // The limit of 128 steps ends the loop if no completion arrives; the check after the loop then
    // fails instead of the test hanging.
    for (int step = fallsFrom; completions == 0 && step < 128; ++step) {
        Frames(1);
        // Each falling frame closes 4.5 % of the distance, whatever the speed.
        EXPECT_NEAR(Distance(item, goal), left * 0.955f, 1e-4f) << step;
        left = Distance(item, goal);
        // Completion is due on the very frame that brings the squared distance under 0.2, a
        // distance of about 0.447, neither earlier nor later.
        EXPECT_EQ(completions, left * left < 0.2f ? 1 : 0) << step;
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(item.GetComponent<AnimateCollectedEffect>(), nullptr);
}

TEST_F(FineFlightTest, APurchasedItemHopsOnceAndFliesToItsGoal) {
    SceneObject& coin = scene.CreateObject("Coin");
    const glm::vec3 goal(3.0f, 1.0f, 0.0f);
    coin.AddComponent<AnimateCollectedEffect>().AnimatePurchased(goal, Completion());
    const float vx = expected.Range(-5.0f, 5.0f);
    const float vy = expected.Range(17.5f, 24.0f);
    // The first step runs at once. Gravity is added whole each frame: the
    // upward 17.5 … 24 drops by 20, still above any release speed (−15 … −3).
    const glm::vec3 hop = glm::vec3(vx, vy - 20.0f, 0.0f) / 64.0f;
    // No frame has run since the call, so these values can only come from a step taken inside
    // AnimatePurchased.
    EXPECT_NEAR(coin.localPosition.x, hop.x, 1e-6f);
    EXPECT_NEAR(coin.localPosition.y, hop.y, 1e-6f);
    ExpectTurnedAboutUp(coin, 1080.0f / 64.0f);
    // From the second, 40 down is below every release speed: 10 % closer each frame.
    float left = Distance(coin, goal);
    // Starts at 1 because the hop has already been made.
    int steps = 1;
    while (completions == 0 && steps < 128) {
        Frames(1);
        ++steps;
        EXPECT_NEAR(Distance(coin, goal), left * 0.9f, 1e-4f) << steps;
        left = Distance(coin, goal);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_LT(left * left, 0.1f);
    // Each frame leaves 0.9 of the distance, so dividing the square by 0.81 gives back the squared
    // distance of the frame before.
    EXPECT_GE(left * left / 0.81f, 0.1f);  // the frame before was not yet within reach
    EXPECT_EQ(coin.GetComponent<AnimateCollectedEffect>(), nullptr);
}

TEST_F(FlightTest, AChestRewardCurvesToItsEndGrowingAndSpinning) {
    SceneObject& reward = scene.CreateObject("Reward");
    const glm::vec3 start(1.0f, -2.0f, 0.0f);
    const glm::vec3 end(-3.0f, 6.0f, 1.0f);
    reward.localPosition = start;
    const float scale = 0.25f;
    const std::int64_t calledAfter = FrameCount();
    reward.AddComponent<AnimateCollectedEffect>().AnimateChestReward(scale, end, Completion());
    const float angle = glm::radians(expected.Range(0.0f, 360.0f));
    // The middle control point lies 5 from the start in the xy plane, in a direction measured from
    // straight up: 0° gives (0, 5, 0) and 90° gives (−5, 0, 0). The angle is drawn before the
    // duration.
    const glm::vec3 middle = start + 5.0f * glm::vec3(-std::sin(angle), std::cos(angle), 0.0f);
    const float seconds = expected.Range(1.0f, 1.5f);
    // Steps of 1/8 s until the time passes the duration; the first runs at once.
    const int steps = static_cast<int>(std::floor(seconds * 8.0f)) + 1;
    // Each pass checks first and runs a frame afterwards, so step 1 looks at what the call itself
    // did. With a duration of 1.2 s there are 10 steps: one from the call, nine from frames, and
    // the tenth frame completes.
    for (int step = 1; step <= steps; ++step) {
        // The size tells how far along the curve it is.
        const float t = (reward.localScale.x - scale) / (1.0f - scale);
        // Mixing twice with the same t gives a quadratic Bézier curve from start to end. Because t
        // is read back from the size, with 0.625 meaning halfway, this ties position to size but
        // does not fix how t advances with time.
        const glm::vec3 onCurve = glm::mix(glm::mix(start, middle, t), glm::mix(middle, end, t), t);
        EXPECT_LT(glm::length(reward.localPosition - onCurve), 1e-4f) << step;
        ExpectTurnedAboutUp(reward, 90.0f * static_cast<float>(step));  // 720° a second
        EXPECT_EQ(completions, 0);
        Frames(1);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedOn, calledAfter + steps);
    // Compared exactly: the last frame has to put the item on the end point, not merely near it.
    EXPECT_EQ(reward.localPosition, end);
    EXPECT_FLOAT_EQ(reward.localScale.x, 1.0f);
    EXPECT_EQ(reward.GetComponent<AnimateCollectedEffect>(), nullptr);
    EXPECT_FALSE(reward.IsDestroyed());
}

// Runs each kind of flight twice, removing the item once by destroying it and once by deactivating
// it. In both cases the completion must stay silent.
TEST_F(FlightTest, AFlightWhoseItemIsRemovedEndsWithoutItsCompletion) {
    using Start = std::function<void(AnimateCollectedEffect&, AnimateCollectedEffect::Action)>;
    // The three calls take different arguments, so each is wrapped to share one signature.
    const struct {
        const char* name;
        Start start;
    } flights[] = {
        {"chest reward",
         [](AnimateCollectedEffect& e, auto done) {
             e.AnimateChestReward(0.5f, {4, 4, 0}, done);
         }},
        {"collected",
         [](AnimateCollectedEffect& e, auto done) {
             e.AnimateCollected(0.25f, true, {4, 4, 0}, done, 0);
         }},
        {"purchased",
         [](AnimateCollectedEffect& e, auto done) {
             e.AnimatePurchased({4, 4, 0}, done);
         }},
    };
    for (const auto& flight : flights) {
        for (const bool destroy : {true, false}) {
            SCOPED_TRACE(std::string(flight.name) + (destroy ? ", destroyed" : ", deactivated"));
            completions = 0;
            SceneObject& item = scene.CreateObject("Item");
            flight.start(item.AddComponent<AnimateCollectedEffect>(), Completion());
            // Three frames are 0.375 s, longer than the 0.25 s delay of the collected flight, so
            // that one is also past its wait.
            Frames(3);
            // Read before the removal and compared only in the deactivated case, since a destroyed
            // item must not be touched again.
            const glm::vec3 at = item.localPosition;
            if (destroy) {
                scene.Destroy(item);
            } else {
                item.SetActive(false);
            }
            Frames(1);
            if (!destroy) {
                EXPECT_EQ(item.GetComponent<AnimateCollectedEffect>(), nullptr);
                item.SetActive(true);  // as when a pool hands it out again
                // 24 frames are 3 s, longer than the longest chest flight of 1.5 s and the fall of
                // 2 s, so a flight that had survived would have moved the item by now.
                Frames(24);
                EXPECT_EQ(item.localPosition, at);
            } else {
                Frames(24);
            }
            EXPECT_EQ(completions, 0);
        }
    }
}

class FlyUpTest : public EffectFixture {
protected:
    // Being a member of the derived fixture, the pool is built after the scene it refers to and
    // destroyed before it.
    platform::ObjectPool hearts{
        [](platform::Scene& into, SceneObject* parent) -> SceneObject& { return into.CreateObject("Heart", parent); },
        scene};
};

TEST_F(FlyUpTest, AHeartFloatsUpSwayingAndShrinksBackIntoItsPool) {
    SceneObject& heart = AnimateFlyUp::Animate(hearts, {1.0f, 2.0f, 3.0f}, 0.8f).Object();
    const float size = expected.Range(0.8f, 1.2f);
    EXPECT_EQ(heart.Position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(heart.localScale, glm::vec3(size));

    Frames(1);
    // The sway uses the size before this frame's shrinking, and its sign depends on that size: at
    // 0.8 it is about 0.989 and the heart moves left by 0.124, at 1.0 it is about −0.544 and the
    // heart moves right.
    const float sway = std::sin(10.0f * size);  // to the left
    EXPECT_NEAR(heart.Position().x, 1.0f - sway / 8.0f, 1e-5f);
    EXPECT_NEAR(heart.Position().y, 2.0f + 0.8f / 8.0f, 1e-5f);
    EXPECT_FLOAT_EQ(heart.Position().z, 3.0f);
    EXPECT_FLOAT_EQ(heart.localScale.y, size - 0.0625f);
    const glm::vec3 up = heart.Rotation() * UP;
    // The heart leans the way it sways. As the sway is at most 1 against 3 upwards, the lean stays
    // below about 18.4°, and its front keeps facing +Z.
    const glm::vec3 tilt = glm::normalize(glm::vec3(-sway, 3.0f, 0.0f));
    EXPECT_NEAR(glm::dot(up, tilt), 1.0f, 1e-5f);
    const glm::vec3 facing = heart.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(facing.z, 1.0f, 1e-5f);

    // 1/16 smaller each frame; back in the pool on the frame it is under 0.1.
    int frames = 1;
    // For a size of 1.0 this gives 15: after 14 frames the heart measures 0.125 and is still
    // flying, after 15 it measures 0.0625 and goes back. One frame has already run, so 13 more
    // lead up to the last one.
    for (float s = size - 0.0625f; !(s < 0.1f); s -= 0.0625f) ++frames;
    Frames(frames - 2);
    EXPECT_TRUE(heart.ActiveSelf());
    EXPECT_EQ(hearts.Count(), 0u);
    Frames(1);
    EXPECT_FALSE(heart.ActiveSelf());
    EXPECT_EQ(hearts.Count(), 1u);
    EXPECT_EQ(heart.GetComponent<AnimateFlyUp>(), nullptr);
}

TEST_F(FlyUpTest, ACopyTakenBackMidFlightDoesNotFlyOnWhenHandedOutAgain) {
    SceneObject& heart = AnimateFlyUp::Animate(hearts, {0.0f, 0.0f, 0.0f}).Object();
    Frames(2);
    hearts.Return(heart);
    SceneObject& again = hearts.Get();
    // The remaining checks only mean something if the pool hands out the very same object, so the
    // test stops here otherwise.
    ASSERT_EQ(&again, &heart);
    Frames(3);
    EXPECT_EQ(heart.GetComponent<AnimateFlyUp>(), nullptr);
    // Two frames of flight had moved and shrunk the heart, so a zero position and a size of 1 show
    // that neither the old flight nor its placement is left.
    EXPECT_EQ(heart.localPosition, glm::vec3(0.0f));
    EXPECT_EQ(heart.localScale, glm::vec3(1.0f));
}

}  // namespace
}  // namespace quillmere
