#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace quillmere {

namespace platform {
class RectTransform;
}

// A glow that sweeps once across its button, from x = −deltaX to deltaX,
// each time it is shown; hidden, it waits at the start.
class ButtonGlow final : public platform::Component {
public:
    explicit ButtonGlow(float delaySeconds = 0.0f) : delay(delaySeconds) {}

    platform::Handle<platform::RectTransform> rectTransform;
    float deltaX = 500.0f;  // canvas units either side of the centre
    float delay = 0.0f;  // seconds before the sweep; read when shown
    platform::RoutineHandle animation;

    void Animate();
    void Reset();

protected:
    void OnEnable() override { Animate(); }
    void OnDisable() override { Reset(); }
};

}  // namespace quillmere
