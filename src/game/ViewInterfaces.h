#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "board/Booster.h"
#include "board/Level.h"
#include "board/Step.h"
#include "board/Tile.h"

namespace quillmere {

class Chest;

namespace platform {
class RectTransform;
class SceneObject;
}  // namespace platform

// What the controller asks of particular views. The views live a layer
// above the controller, so it reaches them through these: a view class
// implements the one for its view, and the controller finds it with
// `views->Get<ILevelView>(View::Level)`. A view the game does not have yet
// is simply not found, and the call is skipped.
using Action = std::function<void()>;

class ILevelView {
public:
    virtual ~ILevelView() = default;
    virtual void ReloadAssets() = 0;
    virtual void ClearAssets() = 0;
    virtual void AnimateIn() = 0;
    virtual void AnimateSteps(const Steps& steps) = 0;
    virtual void UndoTakenTextAnimation(int undoCount, float delay) = 0;
    virtual void AnimateItemsUndoOut(Action onComplete) = 0;
    virtual void AnimateItemsUndoIn(Action onComplete) = 0;
    virtual void AnimateShuffle(Action onComplete) = 0;
    // Items are still moving, popping or flying (the scripted runner waits for this).
    virtual bool IsAnimating() const = 0;
};

class IGoalsView {
public:
    virtual ~IGoalsView() = default;
    virtual void LoadAssets() = 0;
    virtual void ReloadAssets() = 0;
    virtual void AnimateIn() = 0;
    virtual void AnimateEggShake() = 0;
};

class ITopBarView {
public:
    virtual ~ITopBarView() = default;
    virtual void LoadNextObject(Tile tile) = 0;
    virtual glm::vec3 GetCoinsPosition() const = 0;
    virtual void IncrementCoinsNumber(int increment) = 0;
    // Hides the next tile's picture while an advert covers the bar.
    virtual void CoverNextTile(bool covered) = 0;
};

class IBoostersView {
public:
    virtual ~IBoostersView() = default;
    virtual void DetectInput(bool enabled) = 0;
};

// The booster in use over the board, as the level-failed screen opens it.
class IBoosterUseView {
public:
    virtual ~IBoosterUseView() = default;
    // `consumeBooster`: one of the player's boosters is taken when it is used.
    virtual void Open(Booster booster, bool consumeBooster) = 0;
};

class ILevelCompletedView {
public:
    virtual ~ILevelCompletedView() = default;
    virtual void Show(int levelNumber, const std::vector<int>& gems, float delay) = 0;
};

// The level-failed and tournament-results screens both open with a delay.
class IOpenWithDelay {
public:
    virtual ~IOpenWithDelay() = default;
    virtual void Open(float delay) = 0;
};

class IMenuView {
public:
    virtual ~IMenuView() = default;
    virtual bool OpenChestIfThereIsOne() = 0;
    virtual void AnimateButtonJumping(bool jump) = 0;
    // The play button pressed from the keyboard, when it takes presses.
    virtual void PressPlay() = 0;
};

// What the other screens ask of the menu: the top bar, the chest screen and
// the completed screen sit beside it, so they reach it through this.
class IMenuScreen {
public:
    virtual ~IMenuScreen() = default;
    // A chest waits and its screen will open before play: the menu's buttons hold still.
    virtual bool ChestScreenPending() const = 0;
    // Where a chest's booster flies to; null when the menu has no play button.
    virtual platform::RectTransform* PlayButtonRect() const = 0;
    virtual void PlayButtonAnimation(float delay) = 0;
    virtual void AnimateGameProgressBar() = 0;
};

class ILogoView {
public:
    virtual ~ILogoView() = default;
    virtual void AnimateIn(float delay, bool playAudio) = 0;
};

class IFlowersView {
public:
    virtual ~IFlowersView() = default;
    virtual void WakeUpFlower(bool playAudio) = 0;
};

class INightTimeView {
public:
    virtual ~INightTimeView() = default;
    virtual void SetNightTime(bool night, bool animate, float time) = 0;
};

class IOpenChestView {
public:
    virtual ~IOpenChestView() = default;
    // The chest screen calls `finished` once when the player has taken the reward.
    virtual void Open(const Chest& chest, platform::SceneObject* chestObject, glm::vec3 chestPosition,
                      glm::vec3 chestScale, bool doubleUpButtonEnabled, Action finished) = 0;
};

class IAskToEnableNotificationsView {
public:
    virtual ~IAskToEnableNotificationsView() = default;
    virtual void AnimateIn(float delay, bool animate) = 0;
};

class ITournamentOverwriteView {
public:
    virtual ~ITournamentOverwriteView() = default;
    virtual void EndLevelAndLoad(const Level& level) = 0;
};

// The controls over a watched attempt (Game::WatchReplay shows its board).
class IReplayView {
public:
    virtual ~IReplayView() = default;
    // Plays `swipes` (the recording after its seed) on the watched board.
    // `link` opens the same attempt anywhere ("quillmere://replay/TOURNAMENT/UID").
    virtual void Watch(const std::string& playerName, int score, std::vector<int> swipes, const std::string& link) = 0;
};

}  // namespace quillmere
