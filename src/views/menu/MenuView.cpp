/*
 * Runs the home screen: finds its parts on the canvas, shows or hides them as views change, and
 * leads a press of play to a level, a night screen or a notice. After a completed level
 * AnimateGameProgressBar fills the bar by one step and then either hands a waiting chest to the
 * chest screen or pops the play button. ChestScreenPending decides both that and whether the
 * buttons take presses, so the two agree. The bar's chest, the sparkles and the burst are world
 * objects, placed from interface rectangles at DEPTH.
 */
#include "views/menu/MenuView.h"

#include <cmath>
#include <string>

#include "animation/AnimationExtensions.h"
#include "animation/ButtonDownOnClick.h"
#include "animation/Easing.h"
#include "audio/AudioEvents.h"
#include "game/CameraAnimation.h"
#include "game/Dialog.h"
#include "game/Game.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "views/widgets/FoundParts.h"
#include "views/hud/InterfaceIcons.h"
#include "views/widgets/InterfacePoint.h"
#include "views/chest/OpenChestView.h"
#include "views/menu/DailyCupEntry.h"
#include "views/results/LevelCompletedView.h"

namespace quillmere {

using platform::RectTransform;
using platform::SceneObject;

namespace {

// A world particle effect by resource name, at the scene root; null when the game has none of that name.
platform::ParticleSystem* Effect(Game& game, const char* resource) {
    SceneObject* object = game.InstantiateResource(resource);
    return object != nullptr ? object->GetComponentInChildren<platform::ParticleSystem>(true) : nullptr;
}

}  // namespace

glm::quat MenuView::cameraRotation() { return glm::angleAxis(glm::radians(3.0f), glm::vec3(1.0f, 0.0f, 0.0f)); }

// Counts the steps since the last chest level. With a chest every 10 levels, level 14 gives 13 %
// 10 = 3 and a fill of 0.3. The second modulo keeps the result from going negative: level 0, which
// AnimateGameProgressBar asks for at level 1, gives -1, then 9, and a fill of 0.9.
float MenuView::ProgressAt(int level) {
    const int every = GameData::CHEST_EVERY_LEVEL;
    const int step = ((level - 1) % every + every) % every;
    return static_cast<float>(step) / static_cast<float>(every);
}

bool MenuView::ChestScreenPending(Game& game) {
    return game.data.HasUnopenedChest() && game.views != nullptr && game.views->Get(View::OpenChest) != nullptr;
}

platform::RectTransform* MenuView::PlayButtonRect() const {
    return playButton != nullptr ? playButton->Object().GetComponent<platform::RectTransform>() : nullptr;
}

// A part the layout lacks leaves its pointer null, which is why the uses below check first.
// Without a canvas nothing is bound at all.
void MenuView::Create() {
    SceneObject* canvas = GetScene().Find("Canvas");
    if (canvas == nullptr) return;
    InterfaceIcons::Apply(*canvas);
    auto find = [canvas](std::string_view name) { return FindRecursive(*canvas, name); };
    bottomBar = find("BottomBar");
    playButton = parts::Of<platform::Button>(find("PlayButton"));
    playLevelNumber = parts::Of<platform::UiText>(find("PlayLevelNumber"));
    playButtonShadow = find("PlayButtonShadow");
    gameProgress = find("GameProgress");
    gameProgressBar = parts::Of<RectTransform>(find("GameProgressBar"));
    gameProgressChest = parts::Of<RectTransform>(find("Chest"));
    returnToFailedLevel = parts::Of<platform::Button>(find("ReturnToFailedLevel"));
    returnToFailedLevelRect = parts::Of<RectTransform>(find("ReturnToFailedLevel"));
    shopButton = parts::Of<platform::Button>(find("ShopButton"));
    shopNotification = find("ShopNotification");
    topPlayersButton = parts::Of<platform::Button>(find("LeaderboardsButton"));
    achievementsButton = parts::Of<platform::Button>(find("AchievementsButton"));
    achievementsNotification = find("AchievementsNotification");
    sparkleMarker_ = parts::Of<RectTransform>(find("GameProgressSparkle"));
    supportEmail_ = find("SupportEmail");
    // Read once, before any slide moves the button; read again in the middle of a slide, the
    // resting place would drift.
    if (returnToFailedLevelRect != nullptr) returnRestX_ = returnToFailedLevelRect->anchoredPosition.x;
    if (SceneObject* entry = find("DailyCupButton")) {
        dailyCup = &entry->AddComponent<DailyCupEntry>();
        dailyCup->Bind(*game);
    }

    playBurst = Effect(*game, "_Effects/PlayBurst");
    gameProgressSparkle = Effect(*game, "_Effects/Sparkle");
    if (gameProgressSparkle != nullptr) {
        // Sparks at the tip of the filling bar, not over the whole screen.
        gameProgressSparkle->Stop();
        gameProgressSparkle->shapeRadius = 0.15f;
        gameProgressSparkle->startSpeed = 1.2f;
    }
    if (gameProgressChest != nullptr) {
        chestModel_ = game->InstantiateResource(LEVEL_CHEST);
        if (chestModel_ != nullptr) {
            chestModel_->SetParent(&gameProgressChest->Object(), false);
            // Measured before LateUpdate first scales the model, since the scale there is worked
            // out from the size at scale 1.
            chestBody_ = OpenChestView::ModelSize(*chestModel_);
        }
    }
    parts::Show(supportEmail_, false);

    if (playButton != nullptr) {
        playButton->AddListener([this]() { PlayPressed(); });
        // The play button sinks while held and hops while it waits for the player.
        playPress_ = &playButton->Object().AddComponent<ButtonDownOnClick>();
        playPress_->offset = {0.0f, -10.0f};
        playPress_->jumpAmount = 16.0f;
    }
    if (shopButton != nullptr) shopButton->AddListener([this]() { game->views->Open(View::Shop, true); });
    if (topPlayersButton != nullptr)
        topPlayersButton->AddListener([this]() { game->views->Open(View::TopPlayers, true); });
    if (achievementsButton != nullptr) {
        achievementsButton->AddListener([this]() { game->views->Open(View::Achievements, true); });
    }
    if (returnToFailedLevel != nullptr) returnToFailedLevel->AddListener([this]() { ReturnPressed(); });
    // Hidden until the menu is changed to: a game that starts on its level
    // never shows the menu, whose play button would take presses meant for
    // the screens over the board.
    Visible(false, false);
}

void MenuView::Visible(bool visible, bool /*animate*/) {
    parts::Show(gameProgress, visible);
    parts::Show(playButton, visible);
    parts::Show(playButtonShadow, visible);
    if (dailyCup != nullptr) dailyCup->Object().SetActive(visible);
    if (!visible) {
        parts::Show(bottomBar, false);
        parts::Show(returnToFailedLevel, false);
        returnShown_ = false;
        return;
    }
    parts::Show(bottomBar, game->data.level > 5);
    const bool showReturn = game->data.ShowReturnToFailedLevelButton();
    parts::Show(returnToFailedLevel, showReturn);
    // The button slides in only when it goes from hidden to shown. Pop-ups leave the menu's parts
    // visible, so coming back from one does not repeat the slide; Visible(false) clears
    // returnShown_ and allows it again.
    if (showReturn && !returnShown_ && returnToFailedLevelRect != nullptr) {
        StopRoutine(returnSlide_);
        RectTransform* rect = returnToFailedLevelRect;
        // Set at once because the slide waits 0.3 seconds; otherwise the button would stand at its
        // resting place and then jump 100 units to the left.
        rect->anchoredPosition.x = returnRestX_ - 100.0f;
        returnSlide_ = AnimationExtensions::Animate(
            *this, [rect](float x) { rect->anchoredPosition.x = x; }, returnRestX_ - 100.0f, returnRestX_, 0.2f, 0.3f,
            Easing::Circular::Out);
    }
    returnShown_ = showReturn;
}

void MenuView::ViewChanged(View view, bool animate) {
    // The chest is a model in front of the interface: over the menu's pop-ups it would stand above them.
    if (chestModel_ != nullptr) chestModel_->SetActive(view == View::Menu);
    // The flower picker is the one view that hides the menu's parts here. For other views they
    // stay as they are, and only the chest is hidden and the bar's animations stopped.
    if (view == View::FlowerPicker) {
        Visible(false, false);
        return;
    }
    // The bar's chest stands in front of the interface: a screen over the menu would show it through.
    parts::Show(chestModel_, view == View::Menu);
    if (view != View::Menu) {
        // The fill ends by opening a chest or popping the play button, and neither may happen once
        // another view has come up.
        StopProgressBarAnimations();
        return;
    }
    Visible(true, animate);
    parts::Show(shopNotification, game->data.DisplayDailyChestNotification());
    parts::Show(achievementsNotification, game->data.HasUnclaimedAchievements(game->achievements));
    AnimateButtonJumping(!game->data.isNightTime());
    // While a chest waits, these buttons take no presses, so the player cannot leave before it
    // opens. This class works the state out only here, so they come back with a later change to
    // the menu, when no chest is pending.
    const bool pressable = !ChestScreenPending(*game);
    parts::Pressable(playButton, pressable);
    parts::Pressable(topPlayersButton, pressable);
    parts::Pressable(shopButton, pressable);
    parts::Pressable(achievementsButton, pressable);
    if (dailyCup != nullptr) {
        parts::Pressable(dailyCup->button, pressable);
        dailyCup->Refresh();
    }
    if (game->camera != nullptr) {
        if (animate) {
            game->camera->AnimateTo(cameraPosition, cameraRotation(), 0.0f, 0.5f, 0.0f);
        } else {
            game->camera->SetTo(cameraPosition, cameraRotation(), 0.0f);
        }
    }
}

void MenuView::DataUpdated(const GameData& data) {
    SetProgress(ProgressAt(data.level));
    if (playLevelNumber != nullptr) playLevelNumber->text = "Level " + std::to_string(data.level);
}

void MenuView::SetProgress(float fill) {
    // The fill is a horizontal scale and not a width, so 0.3 shows three tenths of the bar.
    if (gameProgressBar != nullptr) gameProgressBar->Object().localScale.x = fill;
}

// Goes through the button's own click and so reaches PlayPressed like a real press. A button that
// is disabled, or hidden by itself or a parent, ignores the call.
void MenuView::PressPlay() {
    if (playButton != nullptr && playButton->IsActiveAndEnabled() && playButton->Object().ActiveInHierarchy())
        playButton->Click();
}

// The order of the checks matters: the end of the levels comes before the night, so a player with
// no level left gets the notice at night too, and a level starts only when neither holds.
void MenuView::PlayPressed() {
    if (game->data.MaxLevelReached(*game->services.levels)) {
        if (game->dialog != nullptr) game->dialog->Show("More levels coming soon!", 2.0f);
        // The completed screen is built with the game, so its view is that class.
        if (auto* completed = static_cast<LevelCompletedView*>(game->views->Get(View::LevelCompleted))) {
            if (completed->confettis != nullptr) completed->confettis->Play();
        }
        game->Play(AudioEvents::PLAY_BUTTON_MAX_LEVEL_REACHED);
        return;
    }
    if (game->data.isNightTime()) {
        // Night screens come with the garden: until they are built in, play waits for the day.
        if (!nightInfoShown && game->data.stats.totalNightStarts <= 1) {
            // The flag is set only if the view really opened, so a failed try leaves the
            // explanation due at the next press. Once it has been shown, or after the first night
            // start, presses lead to the skip screen.
            if (game->views->Open(View::NightInfo, true) != nullptr) nightInfoShown = true;
        } else {
            game->views->Open(View::NightSkip, true);
        }
        return;
    }
    game->PlayLevel(true);
    game->Play(AudioEvents::PLAY_BUTTON_PRESSED);
}

void MenuView::ReturnPressed() {
    game->LoadLevel(false);
    game->CheckIfLevelIsCompletedOrFailed(0.25f);
    game->Play(AudioEvents::RETURN_TO_LEVEL);
}

bool MenuView::OpenChestIfThereIsOne() {
    // Without a chest screen the chest waits, unopened, for a game that has one.
    if (!ChestScreenPending(*game)) return false;
    // The chest screen gets a copy because the bar's own model is hidden as soon as the view is no
    // longer the menu. The copy takes over the world position, rotation and scale, so it begins
    // exactly where the bar's chest stood. If either model is missing, the position stays at the
    // origin and the scale at 1.
    SceneObject* copy = game->InstantiateResource(LEVEL_CHEST);
    glm::vec3 position(0.0f);
    glm::vec3 scale(1.0f);
    if (chestModel_ != nullptr && copy != nullptr) {
        position = chestModel_->Position();
        scale = chestModel_->LossyScale();
        copy->SetPosition(position);
        copy->localRotation = chestModel_->Rotation();
        copy->localScale = scale;
    }
    // Claimed, the chest leaves the bar empty for the next one.
    game->OpenChest(*game->data.unopenedChest, copy, position, scale, true,
                    [this]() { SetProgress(ProgressAt(game->data.level)); });
    game->progress.LevelChestOpened();
    return true;
}

void MenuView::AnimateButtonJumping(bool jump) {
    if (playPress_ != nullptr) playPress_->SetJump(jump);
}

void MenuView::PlayButtonAnimation(float delay) {
    // A new call replaces one still waiting, so calls in quick succession give a single pop.
    StopRoutine(playPopDelay_);
    playPopDelay_ = AnimationExtensions::Delay(*this, delay, [this]() {
        // Checked when the delay ends and not at the call, since the player may have left the menu
        // in between.
        if (!game->views->IsCurrent(View::Menu) || playButton == nullptr) return;
        SceneObject* button = &playButton->Object();
        // Two pops at once would both write the button's scale.
        StopRoutine(playPop_);
        playPop_ = AnimationExtensions::Animate(
            *this, [button](float s) { button->localScale = glm::vec3(s, s, 1.0f); }, 1.15f, 1.0f, 0.2f, 0.0f,
            Easing::Circular::In);
        if (playBurst != nullptr) {
            if (auto* rect = button->GetComponent<RectTransform>()) {
                playBurst->Object().SetPosition(InterfacePoint::World(*rect, DEPTH));
            }
            playBurst->Play();
        }
        game->Play(AudioEvents::PLAY_BUTTON_POP);
    });
}

// Expects the data to stand at the next level already and fills from the level just completed.
// After level 10 the level is 11: the bar runs from 0.9 to 1.0, although ProgressAt(11) is 0. That
// is why the end is `from` plus a step and not the new level's progress. The step of 0.1 fits a
// chest every 10 levels.
void MenuView::AnimateGameProgressBar() {
    StopProgressBarAnimations();
    // The fill starts after 0.8 seconds and lasts 0.75, so the sound comes a quarter of a second
    // into its slow start.
    progressBarAnimations.push_back(
        AnimationExtensions::Delay(*this, 1.05f, [this]() { game->Play(AudioEvents::CHEST_BAR_FILL); }));
    const float from = ProgressAt(game->data.level - 1);
    // Put back at once, because DataUpdated may have set the new level's fill and the animation
    // only begins after its delay.
    SetProgress(from);
    progressBarAnimations.push_back(AnimationExtensions::Animate(
        *this,
        [this, from](float fill) {
            SetProgress(fill);
            if (fill > from) EmitSparkles(Random::Shared().Range(0, 2));
        },
        from, from + 0.1f, 0.75f, 0.8f, Easing::Circular::InOut,
        [this]() {
            // The pop invites the player to go on, so it is left out when a chest takes the
            // screen.
            if (!OpenChestIfThereIsOne()) PlayButtonAnimation(0.25f);
        }));
}

void MenuView::EmitSparkles(int count) {
    if (gameProgressSparkle == nullptr || sparkleMarker_ == nullptr || count <= 0) return;
    // Looked up for each burst, because the fill's end moves while the bar grows.
    gameProgressSparkle->Object().SetPosition(InterfacePoint::World(*sparkleMarker_, DEPTH));
    gameProgressSparkle->Emit(count);
}

// Clears the sound's delay and the fill together and leaves the bar at the fill it had reached.
void MenuView::StopProgressBarAnimations() {
    for (const platform::RoutineHandle& running : progressBarAnimations) StopRoutine(running);
    progressBarAnimations.clear();
}

void MenuView::LateUpdate() {
    // The chest stands in its place on the bar whatever the camera does.
    if (chestModel_ == nullptr || gameProgressChest == nullptr || !chestModel_->ActiveInHierarchy()) return;
    // As wide as its place on the bar, its body's middle on the place's middle.
    const float scale = InterfacePoint::WorldSize(*gameProgressChest, gameProgressChest->sizeDelta.x) / chestBody_.x;
    // The place's width in the world over the body's width at scale 1: a place 0.3 wide and a body
    // 1.2 wide give 0.25. One factor for all axes keeps the chest's proportions.
    chestModel_->localScale = glm::vec3(scale);
    // A gentle rock to and fro, so the prize catches the eye.
    const float sway = 0.18f * static_cast<float>(std::sin(GetTime().runningTime * 1.6));
    // The right-hand turn applies first: the chest tilts by 14 degrees about its own x axis, then
    // sways about the upright axis. The sway reaches 0.18 radians, about 10 degrees, to each side,
    // and one full rock takes about 3.9 seconds.
    chestModel_->localRotation = glm::angleAxis(sway, glm::vec3(0.0f, 1.0f, 0.0f)) *
                                 glm::angleAxis(glm::radians(-14.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 up = chestModel_->localRotation * glm::vec3(0.0f, 1.0f, 0.0f);
    // The model is placed by the foot of its body, so it goes down by half the scaled height to
    // bring the middle onto the place: a height of 1.2 at scale 0.25 gives 0.15. Moving along the
    // tilted up axis, and not straight down, keeps the middle still while the chest rocks.
    chestModel_->SetPosition(InterfacePoint::World(*gameProgressChest, DEPTH) - up * (0.5f * chestBody_.y * scale));
}

}  // namespace quillmere
