/*
 * Keeps the tournament panel in step with the score and claims each star's coins when its limit is
 * reached. Create binds the interface parts and DataUpdated redraws them from the game data. Step
 * does a lighter refresh of score and bar during play, then claims the stars reached and starts
 * their coin flights. Stars() ties the three sets of fields to their rewards and limits, so that
 * one loop serves them all.
 */
#include "views/online/TournamentThreeStarsView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "animation/AnimateCollectedEffect.h"
#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioEvents.h"
#include "game/AssetPools.h"
#include "game/Game.h"
#include "game/ViewInterfaces.h"
#include "platform/render/Camera.h"
#include "platform/resources/ObjectPool.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameData.h"

namespace quillmere {
namespace {

// Flying coins start where the interface shows them, as near the camera as
// the coins that fly to the counter end.
constexpr float COIN_DISTANCE = 1.5f;  // world units in front of the camera

glm::vec3 WorldPointOf(const platform::SceneObject& element) {
    const auto* rect = element.GetComponent<platform::RectTransform>();
    const platform::Camera* camera = platform::Camera::Main(element.GetScene());
    if (rect == nullptr || camera == nullptr) return element.Position();
    // The rectangle gives only a point on the screen; the depth comes from moving COIN_DISTANCE
    // along the camera's view.
    return camera->ScreenToWorldPoint(rect->ScreenRect().Center()) + camera->Forward() * COIN_DISTANCE;
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

// The text and object members of Star are references to this view's fields, so the array can be
// rebuilt on each call, and writing through a const Star still sets the field. Create relies on
// that.
std::array<TournamentThreeStarsView::Star, 3> TournamentThreeStarsView::Stars() {
    return {
        {{GameData::ONE_STAR_REWARD, &Level::oneStarLimit, oneStarScore, oneStarCoins, oneStarLabel, oneStarCompleted},
         {GameData::TWO_STAR_REWARD, &Level::twoStarLimit, twoStarScore, twoStarCoins, twoStarLabel, twoStarCompleted},
         {GameData::THREE_STAR_REWARD, &Level::threeStarLimit, threeStarScore, threeStarCoins, threeStarLabel,
          threeStarCompleted}}};
}

float TournamentThreeStarsView::ProgressBarScale(int score, int oneStarLimit, int twoStarLimit, int threeStarLimit) {
    const auto s = static_cast<float>(score);
    const auto l1 = static_cast<float>(oneStarLimit);
    const auto l2 = static_cast<float>(twoStarLimit);
    const auto l3 = static_cast<float>(threeStarLimit);
    // With limits 1000, 2000 and 4000, a score of 3000 fills 0.5 + 0.25 + 0.5 * 0.25 = 0.875. The
    // clamps hold a part not yet reached at 0 and a passed one at 1.
    const float scale =
        Clamp01(s / l1) * 0.5f + Clamp01((s - l1) / (l2 - l1)) * 0.25f + Clamp01((s - l2) / (l3 - l2)) * 0.25f;
    // A gap of 0 with the score exactly on it divides 0 by 0, and a NaN must not reach the bar's
    // scale.
    return std::isnan(scale) ? 0.0f : scale;
}

void TournamentThreeStarsView::Create() {
    // Beneath the other pop-ups: the results and the toast show over it.
    Object().SetSiblingIndex(0);
    title = FindRecursive<platform::UiText>("Title");
    score = FindRecursive<platform::UiText>("Score");
    progressBar = FindRecursive("ProgressBar");
    const char* const names[] = {"One", "Two", "Three"};
    std::size_t i = 0;
    for (const Star& star : Stars()) {
        const std::string name = names[i++];
        star.scoreText = FindRecursive<platform::UiText>(name + "StarScore");
        star.coins = FindRecursive<platform::UiText>(name + "StarCoins");
        star.label = FindRecursive(name + "StarLabel");
        star.completed = FindRecursive(name + "StarCompleted");
        if (star.coins != nullptr) star.coins->text = std::to_string(star.reward);
    }
    // The title comes from the back end: shown as the text it is.
    if (title != nullptr) title->richText = false;
    DataUpdated(game->data);
}

void TournamentThreeStarsView::Visible(bool visible, bool /*animate*/) { Object().SetActive(visible); }

void TournamentThreeStarsView::ViewChanged(View view, bool animate) {
    if (view == View::Menu || (view == View::Level && !game->currentLevel().isTournament())) Visible(false, animate);
}

void TournamentThreeStarsView::DataUpdated(const GameData& data) {
    const Level& level = data.currentLevel;
    if (!level.isTournament()) return;
    if (title != nullptr) title->text = level.tournamentTitle;
    if (score != nullptr) score->text = "Score: " + std::to_string(level.score);
    UpdateProgressBar();
    for (const Star& star : Stars()) {
        // A claim is looked up by tournament and reward amount, so two stars with equal rewards
        // could not be told apart.
        const bool claimed = data.HasCompletedTournamentReward(level.tournamentId, star.reward);
        if (star.scoreText != nullptr) star.scoreText->text = std::to_string(level.*star.limit);
        if (star.coins != nullptr) star.coins->Object().SetActive(!claimed);
        if (star.completed != nullptr) star.completed->SetActive(claimed);
    }
}

void TournamentThreeStarsView::UpdateProgressBar() {
    if (progressBar == nullptr) return;
    const Level& level = game->currentLevel();
    progressBar->localScale = {
        ProgressBarScale(level.score, level.oneStarLimit, level.twoStarLimit, level.threeStarLimit), 1.0f, 1.0f};
}

void TournamentThreeStarsView::Step(const Steps& /*steps*/) {
    const Level& level = game->currentLevel();
    // A watched attempt earns the watcher nothing.
    if (!level.isTournament() || game->Watching()) return;
    if (score != nullptr) score->text = "Score: " + std::to_string(level.score);
    UpdateProgressBar();
    for (const Star& star : Stars()) {
        // Each star is checked on its own, so a score that jumps past two limits in one step can
        // claim both.
        if (level.score < level.*star.limit) continue;
        // Taken before DataUpdated hides the coins text of a claimed star.
        const glm::vec3 from = star.coins != nullptr ? WorldPointOf(star.coins->Object()) : Object().Position();
        // The score can stay past the limit in later steps, so only a claim that comes back Done
        // goes on to the animation.
        if (game->progress.ClaimTournamentReward(level.tournamentId, star.reward) != PlayerProgress::Outcome::Done)
            continue;
        DataUpdated(game->data);
        if (star.label != nullptr) {
            // Copied out because the tween outlives `star`, which belongs to this loop.
            platform::SceneObject* label = star.label;
            AnimationExtensions::Animate(
                *this, [label](float s) { label->localScale = glm::vec3(s); }, 2.0f, 1.0f, 0.2f, 0.0f,
                Easing::Circular::In);
        }
        StartRoutine(AnimateTournamentReward(star.reward, from, {}));
    }
}

platform::Routine TournamentThreeStarsView::AnimateTournamentReward(int coins, glm::vec3 startPos,
                                                                    std::function<void()> onComplete) {
    game->Play(AudioEvents::TOURNAMENT_REWARD);
    auto* topBar = game->ViewAs<ITopBarView>(View::TopBar);
    platform::ObjectPool* pool = game->pools != nullptr ? game->pools->Tile(Tile::Coin) : nullptr;
    // Without a pool or a top bar no coin flies, but the wait and onComplete below still follow.
    for (int i = 0; i < coins && pool != nullptr && topBar != nullptr; ++i) {
        platform::SceneObject& coin = pool->Get();
        coin.SetPosition(startPos);
        // The landing callback holds the game, not this view, and looks the top bar up again when
        // it runs.
        Game* controller = game;
        coin.AddComponent<AnimateCollectedEffect>().AnimateChestReward(
            2.0f, topBar->GetCoinsPosition(), [controller, pool, &coin]() {
                pool->Return(coin);
                if (auto* bar = controller->ViewAs<ITopBarView>(View::TopBar)) bar->IncrementCoinsNumber(1);
            });
        // Spreads the coins out: a reward of 50 takes 50 frames to launch.
        co_await platform::NextFrame{};
    }
    co_await platform::WaitSeconds(2.0f);
    if (onComplete) onComplete();
}

}  // namespace quillmere
