#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace quillmere::platform {

class Scene;

// A box in its object's local space that rays can hit (taps on 3D objects).
class BoxCollider final : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    struct Hit {
        BoxCollider* collider = nullptr;
        float distance = 0.0f;  // along the ray, world units
        glm::vec3 point{0.0f};
    };

    // The nearest active collider the ray meets within `maxDistance`.
    static std::optional<Hit> Raycast(const Scene& scene, const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance);
};

}  // namespace quillmere::platform
