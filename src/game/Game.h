#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "board/Direction.h"
#include "board/Level.h"
#include "board/Step.h"
#include "game/ViewInterfaces.h"
#include "game/Views.h"
#include "online/OnlineHost.h"
#include "online/WebRequest.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "progress/Achievements.h"
#include "progress/GameData.h"
#include "progress/PlayerProgress.h"

namespace quillmere {

class AccountHandler;
class InAppPurchases;
class Notifications;
class OnlineServicesCore;
class RewardedAdService;
class TournamentLoader;
class WebApi;
class Chest;
class AssetPools;
class AudioData;
class AudioPlayer;
class CameraAnimation;
class Clouds;
class Dialog;
class SettingsStore;
class AnalyticsService;
class LevelData;
class TextAssets;

namespace platform {
class Application;
class FrameLoop;
class Layouts;
class Resources;
}  // namespace platform

class Game;

// What the start-up hands the controller when it is made. A view reaches
// these only through its `game`. The saved game is written only to
// `settings`, and the named analytics events and the counter batches go
// only to `analytics`; text resources come only from `assets`, the campaign
// only from `levels` and layouts only from `layouts` (with the kinds it was
// made with). The one thing still process-wide is the shared Random (its one
// sequence is part of the rules).
struct GameServices {
    platform::FrameLoop* loop = nullptr;  // scene reload, quit, frame rate
    platform::Resources* resources = nullptr;  // models and pictures by name
    const platform::Layouts* layouts = nullptr;  // the screens' layouts, with the widgets' kinds (required)
    const TextAssets* assets = nullptr;  // the text resources of the assets folder (required)
    const LevelData* levels = nullptr;  // the campaign, read once from `assets` (required)
    platform::Application* application = nullptr;  // links, focus, opening web and mail links
    AudioData* audioData = nullptr;  // the sound catalogue
    SettingsStore* settings = nullptr;  // the store the saved game lives in (required)
    AnalyticsService* analytics = nullptr;  // where the named events and the counter batches go (required)
    ViewTable views;  // the screens this game is built with
    bool debugMenu = false;  // the development menu (view DebugMenu)

    // Makers of the online handlers; an unset one gives the offline form.
    std::function<std::unique_ptr<AccountHandler>(Game&)> makeAccount;
    std::function<std::unique_ptr<InAppPurchases>(Game&)> makeInAppPurchases;
    std::function<std::unique_ptr<Notifications>(Game&)> makeNotifications;
    std::function<std::unique_ptr<RewardedAdService>(Game&)> makeRewardedAds;
    std::function<std::unique_ptr<OnlineServicesCore>(Game&)> makeOnlineCore;
    std::function<std::unique_ptr<TournamentLoader>(Game&)> makeTournamentLoader;
    std::function<std::unique_ptr<WebApi>(Game&)> makeWebApi;
    // The coins-and-boosters purchase effect, which the screens' library
    // provides; unset, what follows the effect comes at once.
    std::function<void(Game&, int coins, int boosters, std::function<void()> onComplete)> animatePurchase;
};

// The one controller of the running game, a component on the scene object
// "Game". It owns the saved game, the online handlers, the sound player, the
// views and the toast, and it runs a level: a swipe becomes board steps, the
// steps go to the saved game and the views, and after each move it decides
// whether the level is completed or failed.
class Game final : public platform::Component, public OnlineHost {
public:
    // Adds the controller to `object` and runs the first start-up phase; the
    // second runs before its first frame.
    static Game& Create(platform::SceneObject& object, GameServices services);

    explicit Game(GameServices services);
    ~Game() override;

    GameServices services;

private:
    AnalyticsEvents counters_;  // the pending analytics counters, stored with the saved game
    GameData data_;  // changed by the controller's level play and, for the views, by `progress`

public:
    // The saved game, read-only to the views: they change it through `progress`.
    const GameData& data = data_;
    PlayerProgress progress{data_, [this](const GameData& record) { record.Save(Store()); }, *services.analytics};
    const Achievements achievements;  // measured against the campaign of `services.levels`
    // The board shown: the saved game's current level, or the attempt being watched.
    const Level& currentLevel() const { return watched_ ? *watched_ : data_.currentLevel; }
    std::unique_ptr<AccountHandler> account;
    std::unique_ptr<InAppPurchases> inAppPurchases;
    std::unique_ptr<Notifications> notifications;
    std::unique_ptr<RewardedAdService> rewardedAds;
    std::unique_ptr<WebApi> webApi;  // the leaderboard and the tournament results, for the screens
    AudioPlayer* audio = nullptr;
    std::unique_ptr<Views> views;
    Dialog* dialog = nullptr;
    CameraAnimation* camera = nullptr;
    std::unique_ptr<AssetPools> pools;  // the scene's object pools

    // ---- Level play
    void MoveToDirection(Direction direction);
    void CheckIfLevelIsCompletedOrFailed(float delay);
    void ShowLevelFailedView(float delay);
    void ShowTournamentResults(float delay);
    void LevelFailed(bool animate);
    void EndLevel(bool loseFlower);
    void PlayLevel(bool animate);
    void LoadLevel(bool animate);
    void LoadLevel(const Level& level, bool animate);
    void LoadTournament(const std::string& tournament);
    void ChangeLevel(int levelNumber, bool animate);
    void PreviousLevel(bool animate) { ChangeLevel(data_.level - 1, animate); }
    void NextLevel(bool animate) { ChangeLevel(data_.level + 1, animate); }
    void Undo(bool animate);
    void Shuffle();
    void Hammer(int index);
    void Zap(int index);

    // ---- Watching a ranked attempt
    // Loads the tournament's board and the recording of `uid`'s ranked
    // attempt, then plays it in View::Replay.
    void WatchAttempt(const std::string& tournamentId, const std::string& uid);
    // Shows `board` (a tournament board, before it is prepared) prepared with
    // the recording's seed; the recorded swipes are played by ReplayStep.
    // Nothing of it reaches the saved game: the player's swipes and boosters
    // do nothing meanwhile, and the board's moves count no statistic.
    // False (nothing shown) for a recording without a seed.
    bool WatchReplay(Level board, const std::vector<int>& playback);
    bool Watching() const { return watched_ != nullptr; }
    // The next recorded swipe on the watched board, animated and heard as in
    // play; the steps it made (none at the end or for a swipe the board refuses).
    std::optional<Steps> ReplayStep(Direction direction);
    // Back to the player's own game, on the menu.
    void StopWatching();
    // "quillmere://replay/TOURNAMENT/UID": both must be link-safe ids.
    static bool ReplayLinkParts(std::string_view rest, std::string* tournamentId, std::string* uid);
    // What a watched attempt's link begins with; the tournament id and the uid follow.
    static constexpr const char* REPLAY_LINK_PREFIX = "quillmere://replay/";

    // ---- Meta game and services
    void OpenChest(const Chest& chestToOpen, platform::SceneObject* chestObject, glm::vec3 chestPosition,
                   glm::vec3 chestScale, bool doubleUpButtonEnabled, Action onComplete);
    void SyncDataToCloud(bool forceSync);
    void AnimateCoinsCollected(int amount, glm::vec3 position);
    void UpdateViews() override;
    void ShowLoadingSpinner();
    void ClearLoadingSpinner();
    void ReloadScene() override;
    void DeepLinkOpened(const std::string& rawURL);
    // A tournament link whose tournament the back end has closed.
    static constexpr const char* TOURNAMENT_ENDED = "This tournament has ended.";
    // The board or the recording of an attempt to watch did not come.
    static constexpr const char* REPLAY_NOT_LOADED = "Could not load this attempt. Please try again later!";
    // Plays an audio event (silent before the player exists).
    void Play(std::string_view audioEvent);

    // ---- For the online clients
    void Toast(const std::string& text, float seconds) override;
    void AnimatePurchase(int coins, int boosters, std::function<void()> onComplete) override;
    void CloseSignInView() override;
    void OfferCloudGame(const GameData& storedGame, std::function<void()> loadFromCloud) override;

    // ---- For the views
    // A copy of a model or layout by resource name, at the scene root; null
    // (logged) when there is none.
    platform::SceneObject* InstantiateResource(std::string_view name);
    // The view's interface, when the view exists and has it.
    template <class T>
    T* ViewAs(View view) {
        return views ? dynamic_cast<T*>(views->Get(view)) : nullptr;
    }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The advert service's id for this game.
    static constexpr const char* ADS_GAME_ID = "quillmere-desktop";

    // The online clients' way to the saved game; the views use `data` and `progress`.
    GameData& Data() override { return data_; }
    SettingsStore& Store() override { return *services.settings; }
    AnalyticsService& Analytics() override { return *services.analytics; }
    const LevelData& Levels() const override { return *services.levels; }
    void StepTaken(const Steps& steps);
    void LevelCompleted(int completedLevelNumber, float delay);
    // Taps on 3D objects, once per frame.
    void DetectITappableTaps();
    // A tournament id a link may carry: 1 to 64 letters, digits, "-" and "_".
    static bool IsTournamentId(std::string_view id);
    void StartUpPhaseOne();
    void StartUpPhaseTwo();
    void OnlineServicesInitialized(bool ok, const std::string& error);
    // Posts the saved game's `unpostedAttempts` (attempts whose results
    // screen got no verdict, in an earlier run or this one); each leaves the
    // list once the back end has judged it.
    void PostKeptTournamentAttempts();
    void CheckIfThereIsFlowersToWakeUp();
    void FirstFlowerAsleepCheck();
    void ChestFinished(const Chest& chest, const Action& onComplete);
    // The desktop's keys and the gamepad's buttons for the view on top:
    // Escape (B) presses the pop-up's "ClosePopUp"; Tab (Shift+Tab) moves the
    // focus ring among the view's buttons; Enter (A) presses the focused
    // button, or else the pop-up's primary button: the first active,
    // interactable button of its "Buttons" row in reading order (the
    // leftmost of a row), as Tab would reach them.
    void HandleBackKey();
    void HandleEnterKey();
    void MoveFocus(bool backwards);
    platform::Routine PlayTimeCounter();

    std::unique_ptr<TournamentLoader> tournaments;
    Clouds* clouds = nullptr;
    std::unique_ptr<Level> watched_;
    std::vector<WebRequest> watchCalls_;
    bool phaseTwoDone_ = false;
    std::vector<WebRequest> keptAttemptPosts_;
    View focusView_ = View::None;  // the view the focus ring is in
};

}  // namespace quillmere
