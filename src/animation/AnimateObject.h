#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace quillmere {

enum class AnimationType { None = 0, Position = 1, Scale = 2, Rotation = 3, Spin = 4 };

// A looping animator set up per scene object: it swings the local position,
// scale or rotation between `from` and `to` (|sin| of the running time over
// `time`), or spins from the rotation `from` by `to` degrees every `time` seconds.
class AnimateObject final : public platform::Component {
public:
    AnimationType animate = AnimationType::None;
    glm::vec3 from{1.0f};  // Euler degrees for the rotations
    glm::vec3 to{1.0f};
    float time = 1.0f;  // seconds
    float totalTime = 0.0f;  // seconds this has run, for the spin

protected:
    void Update() override;
};

}  // namespace quillmere
