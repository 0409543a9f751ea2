#pragma once

#include <glm/vec3.hpp>

#include "animation/AnimationExtensions.h"
#include "platform/scene/Component.h"

namespace quillmere {

// A flight of a collected or bought item to where it is counted. Add the
// effect to the item and start one flight on it; when the flight ends it runs
// its completion and removes itself (the item stays, for its owner to return
// to its pool). Deactivating or destroying the item ends the flight without
// its completion, and the effect goes too. Starting another flight on the
// same effect replaces the running one.
class AnimateCollectedEffect final : public platform::Component {
public:
    using Action = AnimationExtensions::Action;

    // Chest rewards, tournament coins and shop boosters: a curve through a
    // point 5 units off in a random direction of the screen plane to `endPos`
    // in 1 to 1.5 s, growing from `scale` to 1 and spinning. `onComplete` is required.
    void AnimateChestReward(float scale, glm::vec3 endPos, Action onComplete);
    // Items collected on the board: after `delay` s they jump and fall for at
    // most 2 s, homing on `goalPosition` once falling when `animateToGoal`;
    // they turn by `rotateY` degrees per second about their up axis.
    void AnimateCollected(float delay, bool animateToGoal, glm::vec3 goalPosition, Action onComplete, float rotateY);
    // Bought coins and boosters: a hop, then homing on `goalPosition`; 2 s at most.
    void AnimatePurchased(glm::vec3 goalPosition, Action onComplete);

protected:
    void OnDisable() override;

private:
    // What differs between the two falling flights.
    struct Fall {
        glm::vec3 velocity;
        glm::vec3 gravity;
        bool gravityPerFrame;  // added whole each frame, not times the frame time
        float releaseSpeed;  // homing starts once the vertical velocity is below this
        float homing;  // share of the remaining distance covered each homing frame
        float arrival;  // squared distance to the goal that counts as arrived
        float spin;  // degrees per second about the up axis
    };

    platform::Routine ChestRewardsAnimation(float scale, glm::vec3 endPos, Action onComplete);
    platform::Routine CollectedAnimation(float delay, bool animateToGoal, glm::vec3 goalPosition, Action onComplete,
                                         float rotateY);
    platform::Routine PurchasedAnimation(glm::vec3 goalPosition, Action onComplete);
    platform::Routine Falling(Fall fall, glm::vec3 goalPosition);
    void Fly(platform::Routine flight);
    void Finish(const Action& onComplete);

    platform::RoutineHandle flight_;
};

}  // namespace quillmere
