/*
 * Three public calls each build a flight coroutine and hand it to `Fly`, which keeps one flight
 * per effect in `flight_`. The chest flight follows a timed curve, while the other two fill in a
 * `Fall` and share the frame loop in `Falling`. Flights that run to their end pass through
 * `Finish`, which calls back and then destroys the effect.
 */
#include "animation/AnimateCollectedEffect.h"

#include <limits>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "animation/Easing.h"
#include "animation/Rotations.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"

namespace quillmere {

using platform::CurrentTime;
using platform::NextFrame;
using platform::Routine;
using platform::Time;

namespace {

constexpr float FLIGHT_SECONDS = 2.0f;  // the falling flights end by then, arrived or not

}  // namespace

void AnimateCollectedEffect::AnimateChestReward(float scale, glm::vec3 endPos, Action onComplete) {
    Fly(ChestRewardsAnimation(scale, endPos, std::move(onComplete)));
}

void AnimateCollectedEffect::AnimateCollected(float delay, bool animateToGoal, glm::vec3 goalPosition,
                                              Action onComplete, float rotateY) {
    Fly(CollectedAnimation(delay, animateToGoal, goalPosition, std::move(onComplete), rotateY));
}

void AnimateCollectedEffect::AnimatePurchased(glm::vec3 goalPosition, Action onComplete) {
    Fly(PurchasedAnimation(goalPosition, std::move(onComplete)));
}

void AnimateCollectedEffect::Fly(Routine flight) {
    // A replaced flight never reaches `Finish`, so its callback is dropped and the effect stays
    // for the new flight.
    StopRoutine(flight_);
    flight_ = StartRoutine(std::move(flight));
}

void AnimateCollectedEffect::OnDisable() {
    // The flight stopped with its object; an effect without one has no use.
    GetScene().Destroy(*this);
}

// Called as the last step of a flight, whether it arrived or ran out of time, so the callback
// can't assume the item is at its goal.
void AnimateCollectedEffect::Finish(const Action& onComplete) {
    if (onComplete) onComplete();
    GetScene().Destroy(*this);
}

Routine AnimateCollectedEffect::ChestRewardsAnimation(float scale, glm::vec3 endPos, Action onComplete) {
    platform::SceneObject& object = Object();
    const glm::vec3 start = object.Position();
    Random& random = Random::Shared();
    const float angle = random.Range(0.0f, 360.0f);
    // The up vector is turned about the forward axis, so the offset stays in the screen plane: 0
    // degrees gives 5 units up, 180 gives 5 down.
    const glm::vec3 middle = start + glm::angleAxis(glm::radians(angle), Rotations::FORWARD) * Rotations::UP * 5.0f;
    const float seconds = random.Range(1.0f, 1.5f);
    const Time& clock = co_await CurrentTime();
    co_await AnimationExtensions::AnimationCoroutine(
        [&](float t) {
            // Nested mixes make a quadratic curve that `middle` bends: at t = 0.5 the position is
            // a quarter `start`, half `middle` and a quarter `endPos`.
            object.SetPosition(glm::mix(glm::mix(start, middle, t), glm::mix(middle, endPos, t), t));
            object.localScale = glm::vec3(scale + (1.0f - scale) * t);
            Rotations::TurnAboutUp(object.localRotation, 720.0f * clock.frameTime);
        },
        0.0f, 1.0f, seconds, 0.0f, Easing::Circular::InOut, {});
    Finish(onComplete);
}

Routine AnimateCollectedEffect::CollectedAnimation(float delay, bool animateToGoal, glm::vec3 goalPosition,
                                                   Action onComplete, float rotateY) {
    Random& random = Random::Shared();
    const float vx = random.Range(-2.0f, 2.0f);
    const float vy = random.Range(15.0f, 17.5f);
    // The rise lasts vy / 42 seconds, about 0.36 to 0.42 s, before the vertical velocity turns
    // negative and homing can begin.
    const Fall fall{
        .velocity = {vx, vy, -2.0f},
        .gravity = {0.0f, -42.0f, 0.0f},
        .gravityPerFrame = false,
        // Homing as soon as it falls; without a goal it never homes.
        .releaseSpeed = animateToGoal ? 0.0f : -std::numeric_limits<float>::infinity(),
        .homing = 0.045f,
        .arrival = 0.2f,
        .spin = rotateY,
    };
    // The wait comes before `Falling` starts its own budget, so the delay adds to the 2 s of
    // flight.
    co_await platform::WaitSeconds(delay);
    co_await Falling(fall, goalPosition);
    Finish(onComplete);
}

Routine AnimateCollectedEffect::PurchasedAnimation(glm::vec3 goalPosition, Action onComplete) {
    Random& random = Random::Shared();
    const float vx = random.Range(-5.0f, 5.0f);
    const float vy = random.Range(17.5f, 24.0f);
    const float releaseSpeed = random.Range(-15.0f, -3.0f);
    // Whole gravity steps make the hop one frame long: vy = 24 goes to 4 and then -16, vy = 17.5
    // to -2.5 and then -22.5, so each draw of `releaseSpeed` is passed on the second frame, not
    // the first.
    const Fall fall{
        .velocity = {vx, vy, 0.0f},
        .gravity = {0.0f, -20.0f, 0.0f},
        .gravityPerFrame = true,
        .releaseSpeed = releaseSpeed,
        .homing = 0.1f,
        .arrival = 0.1f,
        .spin = 1080.0f,
    };
    co_await Falling(fall, goalPosition);
    Finish(onComplete);
}

// Returns on arrival or when the budget is spent; the caller continues the same way in both cases.
Routine AnimateCollectedEffect::Falling(Fall fall, glm::vec3 goalPosition) {
    platform::SceneObject& object = Object();
    const Time& clock = co_await CurrentTime();
    float budget = FLIGHT_SECONDS;
    while (budget > 0.0f) {
        const float dt = clock.frameTime;
        budget -= dt;
        fall.velocity += fall.gravityPerFrame ? fall.gravity : fall.gravity * dt;
        const glm::vec3 at = object.Position();
        // Gravity points down in both flights, so once the velocity is below `releaseSpeed` it
        // stays there and homing doesn't switch back. From then on the velocity no longer moves
        // the item.
        if (fall.velocity.y < fall.releaseSpeed) {
            // The share is taken per frame, not per second: at 0.1, a distance of 10 becomes 9,
            // then 8.1. It never reaches zero, which is why arrival needs a threshold.
            const glm::vec3 next = at + (goalPosition - at) * fall.homing;
            object.SetPosition(next);
            const glm::vec3 left = goalPosition - next;
            // Compared squared to save a root: 0.2 means within about 0.45 units.
            if (glm::dot(left, left) < fall.arrival) co_return;
        } else {
            object.SetPosition(at + fall.velocity * dt);
        }
        Rotations::TurnAboutUp(object.localRotation, fall.spin * dt);
        co_await NextFrame();
    }
}

}  // namespace quillmere
