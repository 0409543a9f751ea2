#pragma once

#include <array>
#include <functional>

#include <glm/vec3.hpp>

#include "game/BaseView.h"
#include "platform/scene/Routine.h"

namespace quillmere {

class Level;

namespace platform {
class RectTransform;
class UiText;
}  // namespace platform

// The tournament's panel over the board: its title, the score, a bar towards
// the three star limits and, at each limit, the coins it gives. A star's
// coins are given once per tournament, the first time the score reaches its
// limit, and fly to the top bar's counter; a claimed star shows its tick.
class TournamentThreeStarsView final : public BaseView {
public:
    platform::UiText* title = nullptr;  // "Title"
    platform::UiText* score = nullptr;  // "Score"
    platform::UiText* oneStarScore = nullptr;
    platform::UiText* oneStarCoins = nullptr;
    platform::SceneObject* oneStarLabel = nullptr;
    platform::SceneObject* oneStarCompleted = nullptr;
    platform::UiText* twoStarScore = nullptr;
    platform::UiText* twoStarCoins = nullptr;
    platform::SceneObject* twoStarLabel = nullptr;
    platform::SceneObject* twoStarCompleted = nullptr;
    platform::UiText* threeStarScore = nullptr;
    platform::UiText* threeStarCoins = nullptr;
    platform::SceneObject* threeStarLabel = nullptr;
    platform::SceneObject* threeStarCompleted = nullptr;
    platform::SceneObject* progressBar = nullptr;  // "ProgressBar", filled by its horizontal scale

    // How far the bar is filled for `score`: half at the first limit, three
    // quarters at the second, all at the third; 0 where a limit gap of 0 leaves it undefined.
    static float ProgressBarScale(int score, int oneStarLimit, int twoStarLimit, int threeStarLimit);

    void Create() override;
    void Visible(bool visible, bool animate) override;
    void ViewChanged(View view, bool animate) override;
    void DataUpdated(const GameData& data) override;
    void Step(const Steps& steps) override;

    void UpdateProgressBar();
    // `coins` coins, one a frame, fly from `startPos` (world) to the top bar's counter, which counts them in.
    platform::Routine AnimateTournamentReward(int coins, glm::vec3 startPos, std::function<void()> onComplete);

private:
    struct Star {
        int reward;
        int Level::*limit;
        platform::UiText*& scoreText;
        platform::UiText*& coins;
        platform::SceneObject*& label;
        platform::SceneObject*& completed;
    };
    std::array<Star, 3> Stars();
};

}  // namespace quillmere
