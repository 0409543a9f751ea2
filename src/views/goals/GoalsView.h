#pragma once

#include <vector>

#include "board/Goal.h"
#include "game/BaseView.h"
#include "game/ViewInterfaces.h"

namespace quillmere {

class GoalView;

// The eggs of the current level's goals, standing above the board (and in
// the menu): one GoalView per goal, in the order of the level's goals. A
// companion panel, never on the view stack.
class GoalsView final : public BaseView, public IGoalsView {
public:
    static constexpr float ROW_WIDTH = 4.2f;  // world units the eggs are spread across
    static constexpr float ROW_LEFT = -2.1f;
    std::vector<GoalView*> goalViews;
    bool assetsLoaded = false;

    void ViewChanged(View view, bool animate) override;
    void LoadAssets() override;
    void ReloadAssets() override;
    void ClearAssets();
    // The first goal view whose goal collects the same gem as `goal`; null when none.
    GoalView* GetGoalView(const Goal& goal) const;
    void ShowGoalProgressBars(bool show);
    // 2.5 − 1.25 × clamp(goals / 3, 0, 1).
    float GoalScale() const;
    void AnimateIn() override;
    void AnimateLevelCompletedDragons(float delay);
    void AnimateDragonsToEggPositions();
    void AnimateEggShake() override;
};

}  // namespace quillmere
