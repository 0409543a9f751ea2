#pragma once

#include <glm/vec3.hpp>

#include "animation/AnimationExtensions.h"
#include "game/BaseView.h"
#include "platform/scene/RoutineHandle.h"

namespace quillmere {

namespace platform {
class SpriteRenderer;
}

// An arrow over the board that shows the best swipe when the player waits:
// 2.5 s per level number without a move, 12 s at most. Its object is the
// arrow itself, at the scene root.
class SwipeHintView final : public BaseView {
public:
    using Action = AnimationExtensions::Action;

    float timeToDisplay = 12.0f;  // seconds, the longest wait
    platform::RoutineHandle timer;
    platform::RoutineHandle animation;
    platform::SpriteRenderer* sprite = nullptr;

    void Create() override;
    void ViewChanged(View view, bool animate) override;
    void Step(const Steps& steps) override;

    void StartTimer();
    void ClearTimer();
    void AnimateArrow(Action onComplete);
    void Animate(glm::vec3 from, glm::vec3 to, Action onComplete);

    // The swipe the arrow shows on the current board; in the levels whose
    // tutorial hand teaches the first squash, one that squashes now if any does.
    static Direction HintDirection(const Game& game);
    // The wait before the hint in a level: min(level × 2.5, timeToDisplay) seconds.
    float Wait(int level) const;
    bool Showing() const;

private:
    void Place(glm::vec3 from, glm::vec3 to, float t);
};

}  // namespace quillmere
