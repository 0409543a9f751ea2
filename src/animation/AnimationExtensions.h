#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/RoutineHandle.h"

namespace quillmere {

// Value tweens run as routines on a host component: one step per frame, the
// first at once when started. Stopping the returned handle, deactivating the
// host's object or destroying the host ends a tween without its onComplete.
// Starting a tween never stops an older one on the same setter: owners that
// restart an animation stop the previous handle first.
class AnimationExtensions final {
public:
    using FloatSetter = std::function<void(float)>;
    using VectorSetter = std::function<void(glm::vec3)>;
    using Ease = std::function<float(float)>;  // empty: linear
    using Action = std::function<void()>;

    // Runs onComplete after `delay` seconds; at once (before returning) when
    // the delay is 0 or less.
    static platform::RoutineHandle Delay(platform::Component& host, float delay, Action onComplete);

    // Sets from + (to − from) × ease(progress) every frame for `inSeconds`,
    // after holding `from` for |delay| seconds; onComplete runs the frame
    // after the last value. Overshooting eases are cut at `from` and `to`.
    static platform::RoutineHandle Animate(platform::Component& host, VectorSetter setter, glm::vec3 from, glm::vec3 to,
                                           float inSeconds, float delay = 0.0f, Ease ease = {}, Action onComplete = {});
    static platform::RoutineHandle Animate(platform::Component& host, FloatSetter setter, float from, float to,
                                           float inSeconds, float delay = 0.0f, Ease ease = {}, Action onComplete = {});

    // Repeats from → to every `inSeconds` for ever; the owner stops it.
    static platform::RoutineHandle AnimateLoop(platform::Component& host, FloatSetter setter, float from, float to,
                                               float inSeconds, Ease ease = {});

    // The same operations as bare routines, for awaiting inside another routine.
    static platform::Routine DelayCoroutine(float delay, Action onComplete);
    static platform::Routine AnimationCoroutine(VectorSetter setter, glm::vec3 from, glm::vec3 to, float inSeconds,
                                                float delay, Ease ease, Action onComplete);
    static platform::Routine AnimationCoroutine(FloatSetter setter, float from, float to, float inSeconds, float delay,
                                                Ease ease, Action onComplete);
    static platform::Routine AnimationLoopCoroutine(FloatSetter setter, float from, float to, float inSeconds,
                                                    Ease ease);

    // The eased, clamped progress of a tween `time` seconds in.
    static float Progress(float time, float inSeconds, const Ease& ease);
};

}  // namespace quillmere
