#include "animation/AnimateFlyUp.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "animation/Rotations.h"
#include "platform/core/Random.h"
#include "platform/resources/ObjectPool.h"
#include "platform/scene/Scene.h"

namespace quillmere {

AnimateFlyUp& AnimateFlyUp::Animate(platform::ObjectPool& assetPool, glm::vec3 position, float speedUp) {
    platform::SceneObject& copy = assetPool.Get();
    copy.SetPosition(position);
    copy.localScale = glm::vec3(Random::Shared().Range(0.8f, 1.2f));
    return copy.AddComponent<AnimateFlyUp>(assetPool, speedUp);
}

void AnimateFlyUp::Update() {
    platform::SceneObject& object = Object();
    const float dt = GetTime().frameTime;
    // The sway follows the size, so each copy sways its own way as it shrinks.
    const float sway = std::sin(10.0f * object.localScale.x);
    const glm::vec3 left = -Rotations::RIGHT;
    object.SetPosition(object.Position() + (Rotations::UP * speedUp + left * sway) * dt);
    object.SetRotation(glm::quatLookAtLH(Rotations::FORWARD, Rotations::UP * 3.0f + left * sway));
    object.localScale -= glm::vec3(0.5f * dt);
    if (object.localScale.x < 0.1f) {
        assetPool.Return(object);
        GetScene().Destroy(*this);
    }
}

void AnimateFlyUp::OnDisable() {
    // Left on a copy that goes back to a pool, it would fly again with the next Get.
    GetScene().Destroy(*this);
}

}  // namespace quillmere
