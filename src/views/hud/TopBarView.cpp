/*
 * Fills the bar at the top of the screen and keeps it in step with the game. Create finds the
 * elements and wires the buttons, DataUpdated writes saved values straight in, and Step animates
 * what a move changed. ViewChanged switches between the board's and the menu's elements. The next
 * tile is a pooled world object: LoadNextObject swaps it, and LateUpdate turns it and puts it back
 * at its slot on the screen. shownScore_ and shownCoins_ hold what the bar displays, which for
 * coins can lag behind the game's data.
 */
#include "views/hud/TopBarView.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioEvents.h"
#include "game/AssetPools.h"
#include "game/Game.h"
#include "platform/core/OutsideText.h"
#include "platform/resources/ObjectPool.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/Avatars.h"
#include "views/widgets/FoundParts.h"
#include "views/hud/InterfaceIcons.h"
#include "views/widgets/InterfacePoint.h"

namespace quillmere {

using platform::SceneObject;

void TopBarView::Create() {
    SceneObject* canvas = GetScene().Find("Canvas");
    topBar = canvas != nullptr ? FindRecursive(*canvas, "TopBar") : nullptr;
    // Without the bar the element pointers keep their null defaults, which is why later methods
    // test them before use.
    if (topBar == nullptr) return;
    InterfaceIcons::Apply(*topBar);
    // The search starts at the bar, so elements of the same name elsewhere on the canvas are not
    // picked up.
    auto find = [this](std::string_view name) { return FindRecursive(*topBar, name); };
    levelScore = find("LevelScore");
    levelScoreText = parts::Of<platform::UiText>(find("LevelScoreText"));
    levelStar = find("LevelStar");
    levelNumber = parts::Of<platform::UiText>(find("LevelNumber"));
    player = find("Player");
    playerButton = parts::Of<platform::Button>(player);
    playerName = parts::Of<platform::UiText>(find("PlayerName"));
    avatar = parts::Of<platform::UiImage>(find("PlayerAvatar"));
    coins = find("Coins");
    coinsButton = parts::Of<platform::Button>(coins);
    coinsNumber = parts::Of<platform::UiText>(find("CoinsNumber"));
    next = find("Next");
    nextPosition = parts::Of<platform::RectTransform>(find("NextPosition"));
    settingsButton = parts::Of<platform::Button>(find("SettingsButton"));
    // Coins land on the coin picture when the counter has one.
    coinsTarget_ = parts::Of<platform::RectTransform>(find("CoinsIcon"));
    if (coinsTarget_ == nullptr) coinsTarget_ = parts::Of<platform::RectTransform>(coins);
    // A player's name is theirs: shown as typed, never as markup.
    if (playerName != nullptr) playerName->richText = false;

    if (coinsButton != nullptr) coinsButton->AddListener([this]() { OpenFromBar(View::Shop, false); });
    if (settingsButton != nullptr) settingsButton->AddListener([this]() { OpenFromBar(View::Settings, false); });
    if (playerButton != nullptr) playerButton->AddListener([this]() { OpenFromBar(View::Profile, true); });
}

// Opens a screen from one of the bar's buttons. The flower picker, if current, is popped first, so
// the new screen does not open on top of it. With `change` the view goes through Change, and the
// profile sound plays only if that returned a view.
void TopBarView::OpenFromBar(View view, bool change) {
    Views& views = *game->views;
    if (views.IsCurrent(View::FlowerPicker)) views.PopToPrevious(false);
    if (!change) {
        views.Open(view, true);
    } else if (views.Change(view, true) != nullptr) {
        game->Play(AudioEvents::PROFILE_SHOW);
    }
}

void TopBarView::ViewChanged(View view, bool /*animate*/) {
    parts::Show(topBar, view != View::Profile);
    // Asks whether the level is visible, not whether it is the new view, so the board's elements
    // do not depend on `view` itself.
    const bool onBoard = game->views->IsVisible(View::Level);
    ShowNextSlot();
    parts::Show(levelScore, onBoard);
    parts::Show(levelStar, onBoard);
    parts::Show(player, !onBoard);
    parts::Show(avatar, !onBoard);
    const auto* menu = game->ViewAs<IMenuScreen>(View::Menu);
    // The three buttons are dead only in the menu while its chest screen is pending; with no menu
    // object they stay pressable.
    const bool pressable = !(view == View::Menu && menu != nullptr && menu->ChestScreenPending());
    parts::Pressable(coinsButton, pressable);
    parts::Pressable(settingsButton, pressable);
    parts::Pressable(playerButton, pressable);
}

// The next tile is a model in front of the interface: under a screen that
// covers the bar it would show through, so its slot goes with the bar.
void TopBarView::ShowNextSlot() {
    const View top = game->views->topMostView();
    // Overlays that are not views report through nextCovered_, views are read from the top of the
    // stack. Both ViewChanged and CoverNextTile end up here, so the slot is worked out from both
    // whichever changes first.
    const bool barCovered = nextCovered_ || top == View::Shop || top == View::LevelCompleted || top == View::OpenChest;
    parts::Show(next, game->views->IsVisible(View::Level) && !barCovered);
}

void TopBarView::CoverNextTile(bool covered) {
    nextCovered_ = covered;
    ShowNextSlot();
}

void TopBarView::DataUpdated(const GameData& data) {
    // Set without a pop, and it becomes the value AnimateScore compares the next score with.
    shownScore_ = data.currentLevel.score;
    if (levelScoreText != nullptr) levelScoreText->text = std::to_string(shownScore_);
    ShowCoins(data.coins);
    if (levelNumber != nullptr) {
        levelNumber->text = game->views->IsVisible(View::TwoPlayer) ? "1vs1" : std::to_string(data.level);
    }
    if (playerName != nullptr) playerName->text = OutsideText::Clean(data.name, NAME_LENGTH);
    if (data.avatar != loadedAvatar && avatar != nullptr) {
        // Remembered even if no picture is found, so a missing one is not looked up again until
        // the index changes.
        loadedAvatar = data.avatar;
        // An index outside the catalogue, or a picture the game lacks, leaves the frame empty.
        std::shared_ptr<const platform::Image> picture;
        if (data.avatar >= 0 && data.avatar < Avatars::count && game->services.resources != nullptr) {
            picture = game->services.resources->Sprite(Avatars::avatars()[static_cast<std::size_t>(data.avatar)]);
        }
        avatar->sprite = picture;
        avatar->color = glm::vec4(1.0f, 1.0f, 1.0f, picture ? 1.0f : 0.0f);
    }
}

void TopBarView::Step(const Steps& /*steps*/) {
    AnimateScore(game->currentLevel().score);
    LoadNextObject(game->currentLevel().next());
}

void TopBarView::ShowCoins(int value) {
    shownCoins_ = value;
    if (coinsNumber != nullptr) coinsNumber->text = std::to_string(value);
}

void TopBarView::UpdateCoinsNumber() { ShowCoins(game->data.coins); }

// Shows fewer coins than the player has, so that IncrementCoinsNumber can count them in. With 120
// coins and 100 shown, an increment of 10 shows 110, and later ones stop at 120.
void TopBarView::SpoofCoinsNumber(int coinsShown) { ShowCoins(std::min(game->data.coins, coinsShown)); }

void TopBarView::IncrementCoinsNumber(int increment) {
    ShowCoins(std::min(game->data.coins, shownCoins_ + increment));
    if (coinsNumber != nullptr) Pop(coinsNumber->Object(), coinsPop_);
    game->Play(AudioEvents::COIN_COLLECTED);
}

void TopBarView::AnimateScore(int newScore) {
    // Only a rising score pops; a lower one, as after a fresh start, is just written. The
    // comparison has to come before shownScore_ is overwritten.
    if (shownScore_ < newScore && levelScoreText != nullptr) Pop(levelScoreText->Object(), scorePop_);
    shownScore_ = newScore;
    if (levelScoreText != nullptr) levelScoreText->text = std::to_string(newScore);
}

// Makes an element jump to 1.5 times its size and shrink back to 1 in 0.2 s. Each element brings
// its own `running` handle, so a score pop does not stop a coin pop, while a second pop of the
// same element replaces the first. The lambda holds a handle, not a pointer, because the element
// may be gone before the animation ends.
void TopBarView::Pop(SceneObject& element, platform::RoutineHandle& running) {
    StopRoutine(running);
    auto target = element.GetHandle();
    running = AnimationExtensions::Animate(
        *this,
        [target](float scale) {
            if (SceneObject* object = target.Get()) object->localScale = glm::vec3(scale, scale, 1.0f);
        },
        1.5f, 1.0f, 0.2f, 0.0f, Easing::Circular::In);
}

// Replaces the tile in the slot: the old copy goes back to its pool and one for `tile` is taken
// out. When there is no pool for the tile or no slot, the slot stays empty.
void TopBarView::LoadNextObject(Tile tile) {
    // nextObject is valid only while its handle resolves, so this check comes before anything is
    // read through it.
    if (nextHandle_.Get() == nullptr) nextObject = nullptr;
    // Taken before the old copy is returned; the new tile carries on the turn from the same angle
    // instead of jumping back to the start.
    const glm::quat rotation = nextObject != nullptr ? nextObject->localRotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    StopRoutine(nextObjectAnimation);
    if (nextObject != nullptr && previouslyLoadedNext != Tile::Empty) {
        // The pool is chosen by the tile the copy was taken for, so previouslyLoadedNext may
        // change only after this.
        if (platform::ObjectPool* pool = game->pools->Tile(previouslyLoadedNext)) pool->Return(*nextObject);
    }
    nextObject = nullptr;
    previouslyLoadedNext = tile;
    platform::ObjectPool* pool = game->pools != nullptr ? game->pools->Tile(tile) : nullptr;
    if (pool == nullptr || nextPosition == nullptr) return;  // nothing comes next
    nextObject = &pool->Get();
    nextHandle_ = nextObject->GetHandle();
    // A Crystal appears at its normal size with no pop or sound; other tiles start at 1.15 × 7.5 =
    // 8.625 and drop to 1.15 in 0.3 s.
    const bool pops = tile != Tile::Crystal;
    nextScale_ = pops ? NEXT_SCALE * NEXT_POP : NEXT_SCALE;
    // Needs nextScale_ set just above, so that the tile has the right place and size before the
    // first LateUpdate.
    PlaceNextObject();
    nextObject->SetParent(&nextPosition->Object(), true);
    nextObject->localRotation = rotation;
    if (!pops) return;
    // The animation changes only nextScale_; PlaceNextObject puts it on the tile in LateUpdate.
    nextObjectAnimation = AnimationExtensions::Animate(
        *this, [this](float scale) { nextScale_ = scale; }, NEXT_SCALE * NEXT_POP, NEXT_SCALE, 0.3f, 0.0f,
        Easing::Bounce::Out);
    game->Play(AudioEvents::NEXT_UP_YELLOW);
}

void TopBarView::PlaceNextObject() {
    if (nextObject == nullptr || nextPosition == nullptr) return;
    // The slot is an interface element: the tile stands at its point on the
    // screen, so it stays in the slot while the camera moves.
    nextObject->SetPosition(InterfacePoint::World(*nextPosition, DEPTH));
    nextObject->localScale = glm::vec3(nextScale_);
}

void TopBarView::LateUpdate() {
    // A reload of the scene takes pooled copies with it.
    if (nextHandle_.Get() == nullptr) nextObject = nullptr;
    if (nextObject == nullptr) return;
    // Scaled by the frame's time so the speed does not depend on the frame rate: a frame of 0.05 s
    // turns the tile by 1 degree.
    const float turn = glm::radians(NEXT_TURN) * GetTime().frameTime;
    nextObject->localRotation = nextObject->localRotation * glm::angleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f));
    PlaceNextObject();
}

glm::vec3 TopBarView::GetCoinsPosition() const {
    // With neither a coin picture nor a counter in the layout, callers get the world origin.
    return coinsTarget_ != nullptr ? InterfacePoint::World(*coinsTarget_, DEPTH) : glm::vec3(0.0f);
}

}  // namespace quillmere
