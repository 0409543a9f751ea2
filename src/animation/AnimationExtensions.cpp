/*
 * Steps values once a frame inside coroutines. Delay, Animate and AnimateLoop build a routine and
 * hand it to the host's StartRoutine, while the Coroutine variants return the same routine
 * unstarted. Both setter types share one Interpolate template, which takes its eased share from
 * Progress; the loop wraps and eases its own share.
 */
#include "animation/AnimationExtensions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillmere {

using platform::CurrentTime;
using platform::NextFrame;
using platform::Routine;
using platform::RoutineHandle;
using platform::Time;

// Clamped before the ease, so the ease only sees 0 to 1, and again after it. In a 2 s tween, time
// −0.5 gives 0, which is how a delay holds the start value, and time 3 gives 1.
float AnimationExtensions::Progress(float time, float inSeconds, const Ease& ease) {
    // A zero or negative duration jumps straight to the end value.
    float p = inSeconds > 0.0f ? std::clamp(time / inSeconds, 0.0f, 1.0f) : 1.0f;
    if (ease) p = ease(p);
    return std::clamp(p, 0.0f, 1.0f);
}

Routine AnimationExtensions::DelayCoroutine(float delay, Action onComplete) {
    const Time& clock = co_await CurrentTime();
    // The frame time comes off before the wait: a delay of 0.05 at 0.02 s a frame waits three
    // frames.
    while (delay > 0.0f) {
        delay -= clock.frameTime;
        co_await NextFrame();
    }
    if (onComplete) onComplete();
}

namespace {

// One tween of a value from `from` to `to`, for floats and vectors alike.
template <class T, class Setter>
Routine Interpolate(Setter setter, T from, T to, float inSeconds, float delay, AnimationExtensions::Ease ease,
                    AnimationExtensions::Action onComplete) {
    const Time& clock = co_await CurrentTime();
    // The delay is time below zero; fabs makes −0.5 wait half a second just as 0.5 does.
    float time = -std::fabs(delay);
    // Tested before time advances, so the last pass runs past the end and Progress clamps it to 1.
    // For 0.1 s at 0.04 s a frame, the passes see 0.04, 0.08 and 0.12; without that last one the
    // tween would stop short of `to`.
    while (time <= inSeconds) {
        time += clock.frameTime;
        const float p = AnimationExtensions::Progress(time, inSeconds, ease);
        setter(from + (to - from) * p);
        co_await NextFrame();
    }
    if (onComplete) onComplete();
}

}  // namespace

// Not a coroutine itself: it returns Interpolate's routine, whose by-value parameters keep the
// setter, ease and completion alive between frames.
Routine AnimationExtensions::AnimationCoroutine(VectorSetter setter, glm::vec3 from, glm::vec3 to, float inSeconds,
                                                float delay, Ease ease, Action onComplete) {
    return Interpolate(std::move(setter), from, to, inSeconds, delay, std::move(ease), std::move(onComplete));
}

Routine AnimationExtensions::AnimationCoroutine(FloatSetter setter, float from, float to, float inSeconds, float delay,
                                                Ease ease, Action onComplete) {
    return Interpolate(std::move(setter), from, to, inSeconds, delay, std::move(ease), std::move(onComplete));
}

Routine AnimationExtensions::AnimationLoopCoroutine(FloatSetter setter, float from, float to, float inSeconds,
                                                    Ease ease) {
    const Time& clock = co_await CurrentTime();
    float time = 0.0f;
    for (;;) {
        time += clock.frameTime;
        // Stays 1 for a duration of 0 or less, which avoids the division.
        float p = 1.0f;
        if (inSeconds > 0.0f) {
            const float cycles = time / inSeconds;
            // Keeps only the fraction of the cycle: 2.5 s into a 2 s loop is 1.25 cycles, so 0.25.
            // Each cycle jumps back to `from` rather than swinging back.
            p = std::clamp(cycles - std::floor(cycles), 0.0f, 1.0f);
        }
        if (ease) p = ease(p);
        p = std::clamp(p, 0.0f, 1.0f);
        setter(from + (to - from) * p);
        co_await NextFrame();
    }
}

RoutineHandle AnimationExtensions::Delay(platform::Component& host, float delay, Action onComplete) {
    return host.StartRoutine(DelayCoroutine(delay, std::move(onComplete)));
}

RoutineHandle AnimationExtensions::Animate(platform::Component& host, VectorSetter setter, glm::vec3 from, glm::vec3 to,
                                           float inSeconds, float delay, Ease ease, Action onComplete) {
    return host.StartRoutine(
        AnimationCoroutine(std::move(setter), from, to, inSeconds, delay, std::move(ease), std::move(onComplete)));
}

RoutineHandle AnimationExtensions::Animate(platform::Component& host, FloatSetter setter, float from, float to,
                                           float inSeconds, float delay, Ease ease, Action onComplete) {
    return host.StartRoutine(
        AnimationCoroutine(std::move(setter), from, to, inSeconds, delay, std::move(ease), std::move(onComplete)));
}

RoutineHandle AnimationExtensions::AnimateLoop(platform::Component& host, FloatSetter setter, float from, float to,
                                               float inSeconds, Ease ease) {
    return host.StartRoutine(AnimationLoopCoroutine(std::move(setter), from, to, inSeconds, std::move(ease)));
}

}  // namespace quillmere
