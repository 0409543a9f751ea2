/*
 * Controls the whole game from one component: it loads the saved data and makes the services
 * first, then builds audio, pools and views, and from then on turns keys, taps and service answers
 * into calls on the level, the data and the views. A swipe goes through the level's Step() to
 * StepTaken(), which records the steps and tells the views, and then to the check that opens a
 * result screen. The player's own board is `data_.currentLevel`; a watched attempt lives apart in
 * `watched_`, and while it is set, moves, undo and boosters are ignored. Views are looked up at
 * each use and may be absent.
 */
#include "game/Game.h"

#include <algorithm>

#include "animation/AnimateCollectedEffect.h"
#include "animation/AnimationExtensions.h"
#include "animation/Clouds.h"
#include "audio/AudioEvents.h"
#include "audio/AudioPlayer.h"
#include "audio/SoundSettings.h"
#include "board/LevelData.h"
#include "board/Playback.h"
#include "board/TournamentId.h"
#include "game/AssetPools.h"
#include "game/CameraAnimation.h"
#include "game/Dialog.h"
#include "game/ITappable.h"
#include "online/OnlineServices.h"
#include "platform/app/Application.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Layout.h"
#include "progress/DailyCupDays.h"
#include "progress/GameSettings.h"
#include "progress/Stats.h"

namespace quillmere {

Game& Game::Create(platform::SceneObject& object, GameServices services) {
    Game& game = object.AddComponent<Game>(std::move(services));
    // The first phase runs before Create() returns, so the caller gets a controller with its data
    // loaded and its services made. The views do not exist yet; they come with Start().
    game.StartUpPhaseOne();
    return game;
}

namespace {

// The store, the analytics service, the layouts, the text assets and the
// campaign are required: `progress` holds on to the first two from the start,
// and `achievements` is measured against the campaign.
GameServices Checked(GameServices services) {
    QUILLMERE_ASSERT(services.settings != nullptr);
    QUILLMERE_ASSERT(services.analytics != nullptr);
    QUILLMERE_ASSERT(services.layouts != nullptr);
    QUILLMERE_ASSERT(services.assets != nullptr);
    QUILLMERE_ASSERT(services.levels != nullptr);
    return services;
}

}  // namespace

// `achievements` reads `services`, and members are initialised in the order they are declared, so
// `services` has to stay declared before it.
Game::Game(GameServices given)
    : services(Checked(std::move(given))), achievements(services.levels != nullptr ? services.levels->MaxLevel() : 0) {}

Game::~Game() = default;

void Game::Play(std::string_view audioEvent) {
    // Silent until the second phase has made the player, and for good when no audio data was
    // given.
    if (audio != nullptr) audio->Play(audioEvent);
}

platform::SceneObject* Game::InstantiateResource(std::string_view name) {
    // A name known to the resources wins over a layout of the same name.
    if (services.resources != nullptr && services.resources->Exists(name)) {
        return services.resources->Instantiate(name, GetScene());
    }
    return services.layouts->Instantiate(name, GetScene(), nullptr);
}

// ---- Start-up

void Game::StartUpPhaseOne() {
    if (services.loop != nullptr) services.loop->SetTargetFrameRate(60);
    GetInput().SetMultiTouchEnabled(false);
    // The counters first: a new game counts its first level start into them.
    counters_ = AnalyticsEvents::Load(Store());
    data_ = GameData::LoadSavedData(Store(), *services.levels, Analytics(), &counters_);
    data_.stats.CountInto(&counters_);  // an assigned record keeps its own list: this one
    // A service without a factory gets its offline counterpart, so later code can call it without
    // asking whether it is there. The tournament loader has no such fallback: it stays null, and
    // its users test for that.
    account = services.makeAccount ? services.makeAccount(*this) : std::make_unique<OfflineAccountHandler>();
    inAppPurchases =
        services.makeInAppPurchases ? services.makeInAppPurchases(*this) : std::make_unique<OfflineInAppPurchases>();
    notifications =
        services.makeNotifications ? services.makeNotifications(*this) : std::make_unique<OfflineNotifications>();
    rewardedAds =
        services.makeRewardedAds ? services.makeRewardedAds(*this) : std::make_unique<OfflineRewardedAdService>();
    if (services.makeTournamentLoader) tournaments = services.makeTournamentLoader(*this);
    webApi = services.makeWebApi ? services.makeWebApi(*this) : std::make_unique<OfflineWebApi>();
    // The core is captured by its own callback below, which keeps it alive until the answer has
    // come.
    std::shared_ptr<OnlineServicesCore> core(services.makeOnlineCore ? services.makeOnlineCore(*this).release()
                                                                     : new OfflineServicesCore());
    // The answer may come on a later frame, after a scene reload: it is for this controller only.
    auto self = GetHandle<Game>();
    core->InitializeAsync([self, core](bool ok, const std::string& error) {
        if (Game* game = self.Get()) game->OnlineServicesInitialized(ok, error);
    });
}

void Game::OnlineServicesInitialized(bool ok, const std::string& error) {
    // After a failure neither the purchases nor the advertisements are initialised, and kept
    // attempts stay in the list.
    if (!ok) {
        Log::Error("Could not initialise the online services: " + error);
        return;
    }
    inAppPurchases->Initialize();
    PostKeptTournamentAttempts();
    RewardedAdService::InitializationListener listener;
    listener.completed = []() { Log::Info("Advertisement service initialised."); };
    listener.failed = [](const std::string& kind, const std::string& message) {
        Log::Error("Advertisement service initialisation failed.");
        Log::Error(kind);
        Log::Error(message);
    };
    rewardedAds->Initialize(ADS_GAME_ID, false, listener);
}

void Game::PostKeptTournamentAttempts() {
    // The attempt on the board right now is the results screen's to post.
    const TournamentAttempt onBoard = data.CurrentTournamentAttempt(account->currentId());
    for (const TournamentAttempt& attempt : data.unpostedAttempts) {
        // Both halves matter: an ended attempt that equals the one on the board is left to its
        // results screen, while the other kept attempts are sent now.
        if (currentLevel().ended && attempt == onBoard) continue;
        keptAttemptPosts_.push_back(webApi->PostTournamentAttempt(
            data, attempt, [this, attempt](std::optional<TournamentResultsFromApi> answer) {
                if (!answer) return;  // kept for the next start
                Log::Info("A kept tournament attempt was posted: " +
                          std::string(answer->accepted ? "accepted" : "not accepted"));
                // An answer of "not accepted" settles the attempt just as "accepted" does; a
                // missing answer is the case that leaves it to be sent again.
                data_.AttemptPosted(attempt);
                data_.Save(Store());
            }));
    }
}

void Game::Start() { StartUpPhaseTwo(); }

// The order counts here: the sound settings are applied before the player is made from the same
// audio data, the pools exist before the clouds borrow one, and the views exist before one is
// shown or a launch link is handled.
void Game::StartUpPhaseTwo() {
    platform::Scene& scene = GetScene();
    if (services.audioData != nullptr && services.settings != nullptr) {
        SoundSettings::Load(*services.settings).Apply(*services.audioData);
    }
    if (services.audioData != nullptr) audio = &AudioPlayer::Create(Object(), *services.audioData, data_.soundsEnabled);
    pools = std::make_unique<AssetPools>(scene, *services.resources);
    views = Views::Create(*this, services.views, services.debugMenu);
    dialog = Dialog::Create(*this);
    if (platform::Camera* main = platform::Camera::Main(scene)) {
        // A camera that already carries the component keeps it, so it is not added twice.
        camera = main->Object().GetComponent<CameraAnimation>();
        if (camera == nullptr) camera = &main->Object().AddComponent<CameraAnimation>();
    }
    clouds = &Object().AddComponent<Clouds>(pools->clouds);
    data_.stats.SessionStarted();
    StartRoutine(PlayTimeCounter());
    // An unfinished level is shown as it was saved. PlayLevel() would load the level anew and
    // report another start.
    if (data_.HasUnfinishedLevel()) {
        LoadLevel(true);
    } else {
        views->Change(View::Menu, false);
        if (auto* menu = ViewAs<IMenuView>(View::Menu)) menu->OpenChestIfThereIsOne();
        if (auto* logo = ViewAs<ILogoView>(View::Logo)) logo->AnimateIn(0.0f, true);
    }
    views->UpdateData(data_);
    // Update() uses `views` without a test, so it waits for this flag.
    phaseTwoDone_ = true;
    if (services.application != nullptr) {
        // A launch link is handled once per run, not again after a scene reload.
        const std::string launch = services.application->TakeLaunchURL();
        if (!launch.empty()) DeepLinkOpened(launch);
        auto self = GetHandle<Game>();
        // The handler stays with the application, which can outlast this controller, so it holds a
        // handle and does nothing once the controller is gone.
        services.application->OnDeepLinkActivated([self](const std::string& url) {
            if (Game* game = self.Get()) game->DeepLinkOpened(url);
        });
    }
}

void Game::OnDestroy() {
    // Everything below lives on scene objects that go with the scene.
    views.reset();
}

platform::Routine Game::PlayTimeCounter() {
    for (;;) {
        // One tick a second, added in memory and written with the next save. Of 60 seconds with 20
        // spent in the menu, 60 go to the total and 40 to the level; time spent watching an
        // attempt is left out of the level's count.
        co_await platform::WaitSeconds(1.0f);
        data_.stats.totalPlaytimeSeconds += 1;
        if (views && views->IsCurrent(View::Level) && !watched_) data_.stats.levelPlaytimeSeconds += 1;
    }
}

// ---- Once per frame

void Game::Update() {
    if (!phaseTwoDone_) return;
    const platform::Input& input = GetInput();
    // Acts on the frame the focus changes: leaving the game sets the local notifications, coming
    // back clears them.
    if (input.FocusChangedThisFrame() && notifications) {
        if (input.HasFocus()) {
            notifications->ClearLocalNotifications();
        } else {
            notifications->SetLocalNotifications();
        }
    }
    // The focus belongs to one view: it goes when another comes on top.
    if (views->topMostView() != focusView_) {
        if (auto* ring = GetScene().FindComponent<platform::FocusRing>()) ring->Clear();
        // None differs from any open view, so the clearing repeats each frame until MoveFocus()
        // notes the view it put the focus in.
        focusView_ = View::None;
    }
    // The keys are read after the focus was cleared, so Enter cannot click a button left focused
    // in a view that is now covered.
    if (input.KeyPressedThisFrame(platform::Key::Tab)) MoveFocus(input.KeyHeld(platform::Key::Shift));
    if (input.KeyPressedThisFrame(platform::Key::Enter)) HandleEnterKey();
    if (input.KeyPressedThisFrame(platform::Key::Back)) HandleBackKey();
    DetectITappableTaps();
    CheckIfThereIsFlowersToWakeUp();
}

void Game::HandleBackKey() {
    // The desktop's Escape: the close button of the pop-up on top, if it has one.
    const View top = views->topMostView();
    // The menu and the board have nothing to close.
    if (top == View::None || top == View::Menu || top == View::Level) return;
    BaseView* view = views->Get(top);
    if (view == nullptr) return;
    // The common pop-up's close button, or a full screen's own "Close".
    platform::SceneObject* close = view->FindRecursive("ClosePopUp");
    // A "ClosePopUp" that exists but is hidden must not keep a visible "Close" from being found.
    if (close == nullptr || !close->ActiveInHierarchy()) close = view->FindRecursive("Close");
    if (close == nullptr || !close->ActiveInHierarchy()) return;
    if (platform::Button* button = close->GetComponent<platform::Button>();
        button != nullptr && platform::FocusRing::Shown(*button)) {
        // Clicking the button, rather than popping the view, runs whatever the view attached to
        // its closing.
        button->Click();
    }
}

void Game::MoveFocus(bool backwards) {
    const View top = views->topMostView();
    BaseView* view = top != View::None ? views->Get(top) : nullptr;
    if (view == nullptr) return;
    // The focus moves within these objects alone, so buttons of a view further down cannot be
    // reached with Tab.
    std::vector<const platform::SceneObject*> roots{&view->Object()};
    // On the board and in the menu the bar above them is part of the screen.
    if (top == View::Level || top == View::Menu) {
        platform::SceneObject* canvas = GetScene().Find("Canvas");
        if (platform::SceneObject* bar = canvas != nullptr ? BaseView::FindRecursive(*canvas, "TopBar") : nullptr) {
            roots.push_back(bar);
        }
    }
    platform::FocusRing::Of(GetScene()).Move(roots, backwards);
    // Tells Update() that the focus belongs to this view; without it the ring would be cleared on
    // the next frame.
    focusView_ = top;
}

void Game::HandleEnterKey() {
    const View top = views->topMostView();
    if (top == View::None) return;
    // A focused button comes first, in any view, the board included. The choices below apply when
    // nothing is focused or the focused button is not shown.
    if (auto* ring = GetScene().FindComponent<platform::FocusRing>()) {
        if (platform::Button* focused = ring->Focused(); focused != nullptr && platform::FocusRing::Shown(*focused)) {
            focused->Click();
            return;
        }
    }
    if (top == View::Level) return;  // the board has no primary button
    if (top == View::Menu) {
        if (auto* menu = ViewAs<IMenuView>(View::Menu)) menu->PressPlay();
        return;
    }
    // A pop-up's primary button: the first of its row of buttons, or its only button.
    BaseView* view = views->Get(top);
    if (view == nullptr) return;
    platform::SceneObject* row = view->FindRecursive("Buttons");
    const std::vector<platform::Button*> buttons = platform::FocusRing::Order(row != nullptr ? *row : view->Object());
    // Without a row of buttons it is unclear which one is primary, so Enter works just when there
    // is a single one: a "Buttons" row of two clicks the first, two loose buttons click nothing.
    if (!buttons.empty() && (row != nullptr || buttons.size() == 1)) buttons.front()->Click();
}

void Game::DetectITappableTaps() {
    platform::Scene& scene = GetScene();
    const platform::Input& input = scene.GetInput();
    // A press on a control belongs to the interface and must not also tap what lies behind it.
    if (!input.PointerPressedThisFrame() || platform::Canvas::IsPointerOverControl(scene)) return;
    platform::Camera* main = platform::Camera::Main(scene);
    if (main == nullptr) return;
    const platform::Camera::Ray ray = main->ScreenPointToRay(input.PointerPosition());
    // Looks for a collider up to 100 units along the ray.
    const auto hit = platform::BoxCollider::Raycast(scene, ray.origin, ray.direction, 100.0f);
    if (!hit) return;
    for (const auto& component : hit->collider->Object().Components()) {
        if (auto* tappable = dynamic_cast<ITappable*>(component.get())) {
            tappable->OnTap();
            // One tap reaches one component. Returning here also means the component list is not
            // walked further after OnTap(), which may have changed it.
            return;
        }
    }
}

void Game::CheckIfThereIsFlowersToWakeUp() {
    const int n = data_.CheckIfFlowersShouldWakeUp();
    if (n <= 0) return;
    if (auto* flowers = ViewAs<IFlowersView>(View::Flowers)) {
        // The flag is true for the first flower alone: three waking flowers get true, false,
        // false.
        for (int i = 0; i < n; ++i) flowers->WakeUpFlower(i == 0);
    }
    if (auto* night = ViewAs<INightTimeView>(View::NightTime)) night->SetNightTime(false, true, 4.0f);
    if (auto* menu = ViewAs<IMenuView>(View::Menu)) menu->AnimateButtonJumping(true);
}

// ---- From a swipe to the result screens

void Game::MoveToDirection(Direction direction) {
    if (direction == Direction::None || watched_) return;
    const std::optional<Steps> steps = data_.currentLevel.Step(direction, true);
    // No value and an empty list both leave the data and the views as they are. The check below
    // runs in either case.
    if (steps) StepTaken(*steps);
    CheckIfLevelIsCompletedOrFailed(1.0f);
}

void Game::StepTaken(const Steps& steps) {
    if (steps.empty()) return;
    // The data takes the steps before the views hear of them, so a view that reads the data while
    // it animates finds the new state.
    data_.Step(steps, Store());
    views->Step(steps);
}

// The order of the cases decides the outcome. A tournament board that has failed is a finished
// attempt, not a lost level. On other boards the goals are asked before Failed(), so a last move
// that reaches the goals and also leaves no way on counts as a win.
void Game::CheckIfLevelIsCompletedOrFailed(float delay) {
    if (watched_) return;
    Level& level = data_.currentLevel;
    if (level.isTournament() && level.Failed()) {
        level.ended = true;
        // Kept in the same save that ends it, the attempt is posted even if
        // the results screen never gets an answer (see PostKeptTournamentAttempts).
        data_.KeepTournamentAttempt(account->currentId());
        if (const auto day = DailyCupDays::DayOfTournament(level.tournamentId)) data_.DailyCupPlayed(*day);
        data_.Save(Store());
        ShowTournamentResults(delay * 1.5f);
    } else if (level.AllGoalsCompleted()) {
        // Read before data_.LevelCompleted(), so that the result screen names the level just won
        // whatever that call does to `data_.level`.
        const int completed = data_.level;
        data_.LevelCompleted(Store(), Analytics());
        LevelCompleted(completed, delay);
        SyncDataToCloud(false);
    } else if (level.Failed()) {
        data_.LevelFailed(Store(), Analytics());
        ShowLevelFailedView(delay * 1.5f);
    }
}

void Game::LevelCompleted(int completedLevelNumber, float delay) {
    // The final steps are worked out, scored and saved at once, and shown later, so leaving the
    // game during the animation does not lose them. With a delay of 1 the zoom takes 4 s from now,
    // the steps start at 1.5 s and the result screen is filled at 2 s, although it is opened
    // straight away.
    Steps finalSteps = data_.currentLevel.FinishLevel();
    data_.AddScoreToUnlockNewFlower(finalSteps);
    data_.Save(Store());
    std::vector<int> gems = data_.currentLevel.gemsCollected.value_or(std::vector<int>{});
    views->Open(View::LevelCompleted, true);
    if (camera != nullptr) camera->ZoomOut(0.3f, delay * 4.0f, 0.0f);
    Play(AudioEvents::LEVEL_COMPLETE_MUSIC);
    AnimationExtensions::Delay(*this, delay * 1.5f, [this, finalSteps = std::move(finalSteps)]() {
        // The view is looked up when the delay is over, not captured now, because the views may
        // have changed by then.
        if (auto* board = ViewAs<ILevelView>(View::Level)) board->AnimateSteps(finalSteps);
    });
    AnimationExtensions::Delay(*this, delay * 2.0f, [this, completedLevelNumber, gems = std::move(gems)]() {
        if (auto* screen = ViewAs<ILevelCompletedView>(View::LevelCompleted)) {
            screen->Show(completedLevelNumber, gems, 1.0f);
        }
        Play(AudioEvents::LEVEL_COMPLETE);
    });
}

void Game::ShowLevelFailedView(float delay) {
    views->Open(View::LevelFailed, true);
    if (auto* screen = ViewAs<IOpenWithDelay>(View::LevelFailed)) screen->Open(delay);
}

void Game::ShowTournamentResults(float delay) {
    // With the setting off no results screen opens. The attempt has been ended, kept and saved by
    // the caller before this.
    if (!GameSettings::POST_TOURNAMENT_RESULTS_FROM_EDITOR) {
        Log::Info(
            "Won't post the tournament results from editor unless GameSettings.POST_TOURNAMENT_RESULTS_FROM_EDITOR is "
            "turned on.");
        return;
    }
    views->Open(View::TournamentResults, true);
    if (auto* screen = ViewAs<IOpenWithDelay>(View::TournamentResults)) screen->Open(delay);
}

// ---- Leaving a level

void Game::FirstFlowerAsleepCheck() {
    // A count of exactly 1 makes this the explanation of the first loss; from the second flower on
    // it stays away.
    if (data_.currentLevel.flowerLostOnFail && data_.stats.totalFlowersFallenAsleep == 1) {
        views->Open(View::FlowerFallenAsleep, true);
    }
}

void Game::LevelFailed(bool animate) {
    Play(AudioEvents::LEVEL_FAILED);
    if (auto* board = ViewAs<ILevelView>(View::Level)) board->ClearAssets();
    views->Change(View::Menu, animate);
    UpdateViews();
    if (animate) {
        if (auto* goals = ViewAs<IGoalsView>(View::Goals)) goals->AnimateEggShake();
    }
    // Comes last, so that its pop-up opens on top of the menu and is not replaced by the change of
    // view above.
    FirstFlowerAsleepCheck();
}

void Game::EndLevel(bool /*loseFlower*/) {
    // Ending "the level" while watching leaves the watched attempt alone and the player's game as it is.
    if (watched_) return StopWatching();
    if (data_.currentLevel.isTournament()) {
        // A tournament board is just marked as ended; the campaign's own ending, with its record
        // and its report, does not apply to it.
        data_.currentLevel.ended = true;
    } else {
        data_.EndLevel(Store(), Analytics());
    }
    data_.Save(Store());
    views->Change(View::Menu, true);
    UpdateViews();
    FirstFlowerAsleepCheck();
}

// ---- Starting a level

void Game::PlayLevel(bool animate) {
    // Forgets a watched attempt first: while one is set, the moves on the new board would be
    // ignored.
    watched_.reset();
    data_.LoadCurrentLevel(*services.levels, true, Store());
    data_.LevelStarted(Analytics());
    UpdateViews();
    LoadLevel(animate);
}

void Game::LoadLevel(const Level& level, bool animate) {
    watched_.reset();
    data_.LoadLevel(level, Store());
    LoadLevel(animate);
    UpdateViews();
    Play(AudioEvents::LEVEL_START);
}

void Game::LoadLevel(bool animate) {
    // Shows the current board without changing the saved game, which is why a fresh start, a
    // resumed level and a watched attempt can share it. The callers put the right level in place
    // beforehand.
    views->Change(View::Level, animate);
    if (auto* board = ViewAs<ILevelView>(View::Level)) board->ReloadAssets();
    if (auto* goals = ViewAs<IGoalsView>(View::Goals)) goals->ReloadAssets();
    if (auto* top = ViewAs<ITopBarView>(View::TopBar)) top->LoadNextObject(currentLevel().next());
    const bool tournament = currentLevel().isTournament();
    // The tutorial belongs to campaign levels 1 to 5. A tournament played at level 3 does not show
    // it, since the number is the campaign's and not the board's.
    if (data_.level <= 5 && !tournament) {
        if (BaseView* tutorial = views->Get(View::Tutorial)) tutorial->Visible(true, animate);
    }
    if (tournament) {
        if (BaseView* avatar = views->Get(View::TournamentAvatar)) avatar->Visible(true, animate);
        if (BaseView* stars = views->Get(View::TournamentThreeStars)) stars->Visible(true, animate);
    }
    if (animate) {
        // Needs the items that ReloadAssets() has just made.
        if (auto* board = ViewAs<ILevelView>(View::Level)) board->AnimateIn();
        if (auto* goals = ViewAs<IGoalsView>(View::Goals)) goals->AnimateIn();
    }
}

void Game::LoadTournament(const std::string& tournament) {
    Log::Info("Loading tournament... " + tournament);
    data_.currentTournament = tournament;
    views->Open(View::LoadingSpinner, true);
    auto self = GetHandle<Game>();
    auto answered = [self](std::optional<TournamentRecord> record) {
        Game* game = self.Get();
        if (game == nullptr) return;
        // The spinner is taken away when it is still the current view; if something else has come
        // up meanwhile, popping would close that instead.
        if (game->views->IsCurrent(View::LoadingSpinner)) game->views->PopToPrevious(true);
        if (!record) {
            if (game->dialog != nullptr)
                game->dialog->Show("Could not load the tournament. Please try again later!", 2.0f);
            return;
        }
        if (!record->isRunning) {
            if (game->dialog != nullptr) game->dialog->Show(TOURNAMENT_ENDED, 2.0f);
            return;
        }
        Level level = std::move(record->level);
        // The id and the title are put on the level before it is loaded, since the level itself is
        // what gets saved and later asked which tournament it is.
        level.tournamentId = record->id;
        level.tournamentTitle = record->name;
        level.ClearGoals();
        level.Initialize(-1);
        const Level& current = game->currentLevel();
        // A board that was started and has neither ended nor failed would be lost, so the player
        // is asked first. In the other cases the tournament replaces it directly.
        if (!current.started || current.ended || current.failed) {
            game->LoadLevel(level, true);
        } else if (auto* overwrite = game->views->Open<ITournamentOverwriteView>(View::TournamentOverwrite, true)) {
            overwrite->EndLevelAndLoad(level);
        }
    };
    if (tournaments) {
        tournaments->Load(tournament, answered);
    } else {
        // Without a loader the same path runs with no record, which closes the spinner and shows
        // the message.
        answered(std::nullopt);
    }
}

void Game::ChangeLevel(int levelNumber, bool /*animate*/) {
    watched_.reset();
    // Kept within 1 and the last level: with 500 levels, -3 and 0 become 1 and 900 becomes 500.
    // The board itself is not loaded here, and the attempts start again from none.
    data_.level = levelNumber <= 0 ? 1 : std::min(levelNumber, services.levels->MaxLevel());
    data_.levelAttemps = 0;
    data_.Save(Store());
    UpdateViews();
}

// ---- Undo and boosters

void Game::Undo(bool animate) {
    if (watched_) return;
    // The first number of a playback sets up the board (see WatchReplay), so a playback of one
    // entry holds no move to take back. A level already won cannot be undone.
    if (data_.currentLevel.AllGoalsCompleted() || data_.currentLevel.playback.size() < 2) return;
    // Undoing from the failed screen leads back to the board beneath it.
    if (views->IsCurrent(View::LevelFailed)) views->PopToPrevious(false);
    // The step is taken back and saved before anything moves on the screen; the animation below
    // merely catches up with it.
    data_.Undo();
    data_.Save(Store());
    UpdateViews();
    auto* board = ViewAs<ILevelView>(View::Level);
    auto* goals = ViewAs<IGoalsView>(View::Goals);
    if (!animate) {
        if (board != nullptr) board->ReloadAssets();
        if (goals != nullptr) goals->ReloadAssets();
        return;
    }
    if (board == nullptr) return;
    board->UndoTakenTextAnimation(data_.currentLevel.undosTaken, 0.0f);
    // The items on the screen still show the old board while they leave. They are replaced from
    // the undone level in between, and the new ones then come in.
    board->AnimateItemsUndoOut([this]() {
        auto* level = ViewAs<ILevelView>(View::Level);
        if (level == nullptr) return;
        level->ReloadAssets();
        if (auto* eggs = ViewAs<IGoalsView>(View::Goals)) eggs->ReloadAssets();
        level->AnimateItemsUndoIn({});
    });
}

void Game::Shuffle() {
    if (watched_) return;
    data_.currentLevel.Shuffle();
    data_.Save(Store());
    auto* boosters = ViewAs<IBoostersView>(View::Boosters);
    // The boosters stay locked until `finished` runs, so that a second one cannot be used while
    // the board is being shuffled. Without a board view it runs at once, and the lock is released
    // either way.
    if (boosters != nullptr) boosters->DetectInput(false);
    Play(AudioEvents::SHUFFLE_USE);
    auto finished = [this]() {
        if (auto* row = ViewAs<IBoostersView>(View::Boosters)) row->DetectInput(true);
        CheckIfLevelIsCompletedOrFailed(1.0f);
    };
    if (auto* board = ViewAs<ILevelView>(View::Level)) {
        board->AnimateShuffle(finished);
    } else {
        finished();
    }
}

void Game::Hammer(int index) {
    if (watched_) return;
    const Steps steps = data_.currentLevel.Hammer(index);
    // Saved here as well, because StepTaken() returns early when the hammer caused no steps.
    data_.Save(Store());
    StepTaken(steps);
    CheckIfLevelIsCompletedOrFailed(1.0f);
}

void Game::Zap(int index) {
    if (watched_) return;
    const Steps steps = data_.currentLevel.Zap(index);
    data_.Save(Store());
    StepTaken(steps);
    CheckIfLevelIsCompletedOrFailed(1.0f);
}

// ---- Chests

void Game::OpenChest(const Chest& chestToOpen, platform::SceneObject* chestObject, glm::vec3 chestPosition,
                     glm::vec3 chestScale, bool doubleUpButtonEnabled, Action onComplete) {
    auto* screen = views->Open<IOpenChestView>(View::OpenChest, false);
    if (screen == nullptr) return;
    // A copy, because the chest behind the reference may be gone when the screen calls back.
    const Chest chest = chestToOpen;
    screen->Open(chest, chestObject, chestPosition, chestScale, doubleUpButtonEnabled,
                 [this, chest, onComplete = std::move(onComplete)]() { ChestFinished(chest, onComplete); });
}

void Game::ChestFinished(const Chest& chest, const Action& onComplete) {
    if (onComplete) onComplete();
    // The first daily chest leads to the question about notifications. It is marked as asked
    // before the view opens, so it comes up once, and returning here keeps the rating request from
    // opening on top of it.
    if (chest.dailyChest && !data_.askedToEnabledNotifications) {
        data_.askedToEnabledNotifications = true;
        data_.changesToBeSynced = true;
        if (auto* ask = views->Open<IAskToEnableNotificationsView>(View::AskToEnableNotifications, false)) {
            ask->AnimateIn(1.2f, false);
        }
        return;
    }
    static constexpr int RATE_US_LEVELS[] = {21, 51, 101, 201, 301, 401, 501};
    // The level number has to be in the list exactly: a level chest at 51 asks for a rating, one
    // at 50 or 52 does not. A player who has clicked it before is not asked again.
    if (!data_.rateUsClicked && chest.levelChest &&
        std::find(std::begin(RATE_US_LEVELS), std::end(RATE_US_LEVELS), data_.level) != std::end(RATE_US_LEVELS)) {
        views->Open(View::RateUs, true);
    }
}

// ---- Services

void Game::SyncDataToCloud(bool forceSync) {
    // One reason is enough to go on: being forced, signed in, at level 30 or beyond, or having
    // made a purchase. A signed-out player at level 29 without purchases sends the counters alone,
    // and `changesToBeSynced` stays set, so the changes go up at a later call.
    if (!forceSync && !account->IsSignedIn() && data_.level < 30 && data_.stats.totalPurchases <= 0) {
        counters_.Send(Analytics());
        return;
    }
    if (data_.changesToBeSynced) {
        // Cleared before saving, so that the stored game and the one sent to the cloud both say
        // there is nothing left to sync.
        data_.changesToBeSynced = false;
        data_.Save(Store());
        account->SyncGameDataToCloud(data_);
    }
    counters_.Send(Analytics());
}

void Game::AnimateCoinsCollected(int amount, glm::vec3 position) {
    auto* topBar = ViewAs<ITopBarView>(View::TopBar);
    if (topBar == nullptr || pools == nullptr) return;
    const glm::vec3 target = topBar->GetCoinsPosition();
    platform::ObjectPool* coins = pools->Tile(Tile::Coin);
    if (coins == nullptr) return;
    // One pooled coin for each unit, and the number in the bar rises by 1 as each arrives, so 5
    // coins count up in five steps. An amount of 0 or less makes none.
    for (int i = 0; i < amount; ++i) {
        platform::SceneObject& coin = coins->Get();
        coin.SetPosition(position);
        coin.AddComponent<AnimateCollectedEffect>().AnimateChestReward(2.0f, target, [this, coins, &coin]() {
            // The coin goes back to its pool on arrival, so the captured reference must not be
            // used after this.
            coins->Return(coin);
            if (auto* bar = ViewAs<ITopBarView>(View::TopBar)) bar->IncrementCoinsNumber(1);
        });
    }
}

void Game::UpdateViews() { views->UpdateData(data_); }

void Game::ShowLoadingSpinner() { views->Open(View::LoadingSpinner, true); }

void Game::ClearLoadingSpinner() {
    if (views->IsCurrent(View::LoadingSpinner)) views->PopToPrevious(true);
}

void Game::Toast(const std::string& text, float seconds) {
    if (dialog != nullptr) dialog->Show(text, seconds);
}

void Game::AnimatePurchase(int coins, int boosters, std::function<void()> onComplete) {
    if (services.animatePurchase) {
        services.animatePurchase(*this, coins, boosters, std::move(onComplete));
    } else if (onComplete) {
        // Without an animation the purchase still has to finish, so the callback runs at once.
        onComplete();
    }
}

void Game::CloseSignInView() {
    if (views && views->IsCurrent(View::SignIn)) views->PopToPrevious(true);
}

void Game::OfferCloudGame(const GameData& storedGame, std::function<void()> loadFromCloud) {
    // OnDestroy() drops the views, and a call that comes after it finds none.
    if (!views) return;
    if (auto* screen = views->Open<ILoadFromCloudView>(View::LoadCloudSave, true))
        screen->Open(storedGame, std::move(loadFromCloud));
}

void Game::ReloadScene() {
    if (services.loop != nullptr) services.loop->ReloadScene();
}

// ---- Deep links

void Game::DeepLinkOpened(const std::string& rawURL) {
    std::string link = rawURL;
    static constexpr std::string_view SCHEME = "quillmere://";
    for (std::size_t at = link.find(SCHEME); at != std::string::npos; at = link.find(SCHEME))
        link.erase(at, SCHEME.size());
    static const std::pair<const char*, const char*> RESTORE_LINKS[] = {
        {"restore/game", "game"},
        {"restore/coins", "coins"},
        {"reward/coins", "coins"},
        {"add/coins", "coins"},
        {"restore/freeNightSkips", "freeNightSkips"},
        {"reward/freeNightSkips", "freeNightSkips"},
        {"add/freeNightSkips", "freeNightSkips"},
    };
    for (const auto& [path, key] : RESTORE_LINKS) {
        // These links match as a whole: "restore/coins" is taken, "restore/coins/5" is not.
        // Several paths share a key and so ask the server for the same thing.
        if (link == path) {
            account->RestoreDataFromServer(key);
            return;
        }
    }
    static constexpr std::string_view TOURNAMENT = "tournament/";
    if (link.starts_with(TOURNAMENT)) {
        for (std::size_t at = link.find(TOURNAMENT); at != std::string::npos; at = link.find(TOURNAMENT)) {
            link.erase(at, TOURNAMENT.size());
        }
        // What remains must have the form of an id before it is passed to the loader and kept as
        // the current tournament.
        if (!IsTournamentId(link)) {
            Log::Warning("Ignored a tournament link with a malformed id.");
            return;
        }
        LoadTournament(link);
        return;
    }
    static constexpr std::string_view REPLAY = "replay/";
    if (link.starts_with(REPLAY)) {
        std::string tournamentId, uid;
        if (!ReplayLinkParts(std::string_view(link).substr(REPLAY.size()), &tournamentId, &uid)) {
            Log::Warning("Ignored a replay link with a malformed id.");
            return;
        }
        WatchAttempt(tournamentId, uid);
        return;
    }
    Log::Info("Ignored an unknown link.");
}

bool Game::ReplayLinkParts(std::string_view rest, std::string* tournamentId, std::string* uid) {
    // Split at the first slash: "abc/xyz" gives "abc" and "xyz". When it returns false, neither
    // output has been written.
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return false;
    const std::string_view tournament = rest.substr(0, slash);
    const std::string_view player = rest.substr(slash + 1);
    // A user id keeps the same rule as a tournament id: it stands in the link as it is.
    if (!IsTournamentId(tournament) || !IsTournamentId(player)) return false;
    *tournamentId = tournament;
    *uid = player;
    return true;
}

// ---- Watching a ranked attempt

void Game::WatchAttempt(const std::string& tournamentId, const std::string& uid) {
    // Needs two answers, the tournament's board and the player's recording, which may come in
    // either order. Both callbacks write into the shared `loaded` and then call `both`, which does
    // its work on the second call.
    if (!webApi || !tournaments) return;
    views->Open(View::LoadingSpinner, true);
    struct Loaded {
        std::optional<TournamentRecord> board;
        std::optional<TournamentRecordingFromApi> recording;
        int answers = 0;
    };
    auto loaded = std::make_shared<Loaded>();
    auto self = GetHandle<Game>();
    const std::string link = std::string(REPLAY_LINK_PREFIX) + tournamentId + "/" + uid;
    auto both = [self, loaded, link]() {
        Game* game = self.Get();
        // The first answer makes the count 1 and returns, the second makes it 2 and goes on. A
        // failed request counts as well, or the spinner would stay for good.
        if (game == nullptr || ++loaded->answers < 2) return;
        if (game->views->IsCurrent(View::LoadingSpinner)) game->views->PopToPrevious(true);
        std::optional<std::vector<int>> playback;
        if (loaded->recording) playback = Playback::FromText(loaded->recording->playback);
        // Tested from left to right, so the level is moved out of the record once the board and a
        // non-empty playback are known to be there. Whatever is missing, the player gets the same
        // message.
        if (!loaded->board || !playback || playback->empty() ||
            !game->WatchReplay(std::move(loaded->board->level), *playback)) {
            if (game->dialog != nullptr) game->dialog->Show(REPLAY_NOT_LOADED, 2.0f);
            return;
        }
        if (auto* replay = game->ViewAs<IReplayView>(View::Replay)) {
            // The first number went into setting up the board, so the view gets the rest: of 7, 2,
            // 0, 1 it is given 2, 0, 1.
            replay->Watch(loaded->recording->name, loaded->recording->score,
                          std::vector<int>(playback->begin() + 1, playback->end()), link);
        }
    };
    tournaments->Load(tournamentId, [loaded, both, tournamentId](std::optional<TournamentRecord> record) {
        if (record) {
            record->level.tournamentId = tournamentId;
            record->level.tournamentTitle = record->name;
        }
        loaded->board = std::move(record);
        both();
    });
    // Requests that have finished are dropped before the new one is added, so the list does not
    // grow with each replay.
    std::erase_if(watchCalls_, [](const WebRequest& call) { return !call.Running(); });
    watchCalls_.push_back(
        webApi->GetRecording(tournamentId, uid, [loaded, both](std::optional<TournamentRecordingFromApi> answer) {
            loaded->recording = std::move(answer);
            both();
        }));
}

bool Game::WatchReplay(Level board, const std::vector<int>& playback) {
    // Refused before anything has changed, so the caller can simply show its message.
    if (playback.empty() || playback[0] < 0) return false;
    board.ClearGoals();
    board.Initialize(playback[0]);
    // Set before the board is shown. LoadLevel() is called with the flag alone, because the
    // overload that takes a level would reset `watched_` and put this board into the player's
    // saved game.
    watched_ = std::make_unique<Level>(std::move(board));
    // LoadLevel() can show the tutorial but does not hide it, and one left open from a campaign
    // level would cover the replay.
    if (BaseView* tutorial = views->Get(View::Tutorial)) tutorial->Visible(false, false);
    LoadLevel(true);
    // The star panel claims rewards as the score grows: not for a watched
    // attempt; and the dragon above the board would be the watcher's own.
    if (BaseView* stars = views->Get(View::TournamentThreeStars)) stars->Visible(false, false);
    if (BaseView* avatar = views->Get(View::TournamentAvatar)) avatar->Visible(false, false);
    views->Open(View::Replay, true);
    Play(AudioEvents::LEVEL_START);
    return true;
}

std::optional<Steps> Game::ReplayStep(Direction direction) {
    // The counterpart of MoveToDirection() for the watched board: the views hear the steps, but
    // nothing is recorded or saved and no result screen is opened. No value means that no attempt
    // is being watched, or that its board has come to its end.
    if (!watched_ || watched_->Failed()) return std::nullopt;
    std::optional<Steps> steps = watched_->Step(direction, true);
    if (steps && !steps->empty()) views->Step(*steps);
    return steps;
}

void Game::StopWatching() {
    if (!watched_) return;
    // Dropped before the assets are reloaded, so that the board and the goals are rebuilt from the
    // player's own level.
    watched_.reset();
    views->Change(View::Menu, true);
    if (auto* board = ViewAs<ILevelView>(View::Level)) board->ReloadAssets();
    if (auto* goals = ViewAs<IGoalsView>(View::Goals)) goals->ReloadAssets();
    UpdateViews();
}

bool Game::IsTournamentId(std::string_view id) { return TournamentId::Valid(id); }

}  // namespace quillmere
