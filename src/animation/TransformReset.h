#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace quillmere {

// Remembers its object's local placement when first shown, and puts it back
// on Reset (after an animation that moved it, such as the menu's logo).
class TransformReset final : public platform::Component {
public:
    glm::vec3 initialPosition{0.0f};
    glm::quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 initialScale{1.0f};

    void Reset();

protected:
    void OnEnable() override;

private:
    bool remembered_ = false;
};

}  // namespace quillmere
