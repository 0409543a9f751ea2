#pragma once

#include <glm/vec3.hpp>

#include "board/Goal.h"
#include "game/ITappable.h"
#include "platform/scene/Component.h"

namespace quillmere {

class Game;

// One goal: its egg, the dragon that hatches from it, the progress bar with
// a small gem, a shadow, a sparkle and the tap box.
class GoalView final : public platform::Component, public ITappable {
public:
    Game* game = nullptr;
    Goal goal;
    float scale = 1.0f;
    int lastCount = 0;
    bool eggOpened = false;
    platform::SceneObject* egg = nullptr;

    void Load(Game& controller, const Goal& shown, glm::vec3 position, float eggScale);
    void Clear();
    void CheckIfCompleted();
    void UpdateProgressBar();
    // A collected gem of this goal landed; `count` is the goal's count after it.
    void SpoofProgressBar(int count, float goalScale);
    void AnimateIn(float delay);
    void AnimateLevelCompletedDragon(float delay);
    void AnimateDragonToEggPosition();
    void AnimateEggShake();
    void AnimateEggShakeSmall();
    void OnTap() override;
};

}  // namespace quillmere
