#pragma once

#include <glm/vec3.hpp>

#include "animation/ShapeCurve.h"
#include "platform/scene/Component.h"

namespace quillmere {

// A reward star that appears with a flourish each time it is shown: it turns
// three times per spin about its up axis, stays invisible for the first
// second, then pops past its size and settles to it.
class AnimateStarSpin final : public platform::Component {
public:
    explicit AnimateStarSpin(float spinCount = 1.0f) : spins(spinCount) {}

    glm::vec3 scale{1.0f};  // its local scale when first shown
    float spins = 1.0f;  // seconds of turning, three turns each; read when shown
    // Size over the growing tween: from nothing past 1.5 back to 1.
    static const ShapeCurve scaleCurve;

protected:
    void OnEnable() override;

private:
    platform::RoutineHandle spin_;
    platform::RoutineHandle grow_;
    bool scaleKnown_ = false;
};

}  // namespace quillmere
