#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace quillmere {

namespace platform {
class ObjectPool;
}

// A symbol that floats up, swaying, and shrinks away (hearts above a tapped
// dragon, sleep "Z"s): it goes back to its pool once it is a tenth of its
// size, and the behaviour removes itself. It also goes, without returning the
// copy, when its object is deactivated or destroyed by someone else.
class AnimateFlyUp final : public platform::Component {
public:
    explicit AnimateFlyUp(platform::ObjectPool& pool, float speed = 0.7f) : assetPool(pool), speedUp(speed) {}

    platform::ObjectPool& assetPool;  // where the copy goes back; lives across frames
    float speedUp = 0.7f;  // units per second

    // Takes a copy from `assetPool`, puts it at `position` with a random size
    // of 0.8 to 1.2 and sends it up.
    static AnimateFlyUp& Animate(platform::ObjectPool& assetPool, glm::vec3 position, float speedUp = 0.7f);

protected:
    void Update() override;
    void OnDisable() override;
};

}  // namespace quillmere
