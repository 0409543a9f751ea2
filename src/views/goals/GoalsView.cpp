/*
 * Lines up one GoalView for each goal of the current level and passes the game's calls on to all
 * of them. LoadAssets does nothing while a row is loaded, so a changed level needs ReloadAssets,
 * which clears first.
 */
#include "views/goals/GoalsView.h"

#include <algorithm>

#include "game/Game.h"
#include "platform/scene/Scene.h"
#include "views/goals/GoalView.h"

namespace quillmere {

// Views other than these two leave the bars as they were.
void GoalsView::ViewChanged(View view, bool /*animate*/) {
    if (view == View::Menu) ShowGoalProgressBars(false);
    if (view == View::Level) ShowGoalProgressBars(true);
}

// One goal gives about 2.08, two 1.67, three or more 1.25.
float GoalsView::GoalScale() const {
    const auto goals = static_cast<float>(game->currentLevel().goals.size());
    return 2.5f - 1.25f * std::clamp(goals / 3.0f, 0.0f, 1.0f);
}

void GoalsView::LoadAssets() {
    if (assetsLoaded) return;
    const std::vector<Goal>& goals = game->currentLevel().goals;
    const float s = GoalScale();
    const auto n = static_cast<float>(goals.size());
    // Each egg stands in the middle of its share. Four goals give x = -1.575, -0.525, 0.525 and
    // 1.575; a single one stands at 0.
    for (std::size_t i = 0; i < goals.size(); ++i) {
        // Spread evenly across 4.2 units, above and behind the board.
        const float a = std::clamp((static_cast<float>(i) + 0.5f) / n, 0.0f, 1.0f);
        GoalView& view = GetScene().CreateObject("GoalView").AddComponent<GoalView>();
        view.Load(*game, goals[i], {ROW_LEFT + ROW_WIDTH * a, 2.75f, 10.0f}, s);
        goalViews.push_back(&view);
    }
    assetsLoaded = true;
}

void GoalsView::ClearAssets() {
    if (!assetsLoaded) return;
    // Clear destroys the view's object, so the pointers are dropped straight afterwards.
    for (GoalView* view : goalViews) view->Clear();
    goalViews.clear();
    assetsLoaded = false;
}

void GoalsView::ReloadAssets() {
    ClearAssets();
    LoadAssets();
}

GoalView* GoalsView::GetGoalView(const Goal& goal) const {
    for (GoalView* view : goalViews) {
        if (view->goal.tile == goal.tile) return view;
    }
    return nullptr;
}

void GoalsView::ShowGoalProgressBars(bool show) {
    for (GoalView* view : goalViews) {
        if (view->progressBar != nullptr) view->progressBar->SetActive(show);
    }
}

void GoalsView::AnimateIn() {
    float delay = 0.0f;
    for (GoalView* view : goalViews) {
        view->AnimateIn(delay);
        // The third egg thus starts 0.2 s after the first.
        delay += 0.1f;
    }
}

void GoalsView::AnimateLevelCompletedDragons(float delay) {
    for (GoalView* view : goalViews) view->AnimateLevelCompletedDragon(delay);
}

void GoalsView::AnimateDragonsToEggPositions() {
    for (GoalView* view : goalViews) view->AnimateDragonToEggPosition();
}

void GoalsView::AnimateEggShake() {
    for (GoalView* view : goalViews) view->AnimateEggShake();
}

}  // namespace quillmere
