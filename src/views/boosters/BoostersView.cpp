/*
 * Puts the row of booster buttons to work: Create finds the widgets by name and routes their
 * presses, and DataUpdated writes the real counts over whatever is shown. A booster press hands
 * the booster and the way it is paid for to the booster-use view, an undo press pays first and
 * then takes the move back, and a press that can't be paid for ends in the shop. ViewChanged
 * decides when the row shows and brings back buttons hidden while a booster was in use. Slides,
 * jumps and the undo spin keep their routine handles, so a restart stops the run still in
 * progress.
 */
#include "views/boosters/BoostersView.h"

#include <algorithm>
#include <string>

#include "animation/AnimationExtensions.h"
#include "animation/ButtonDownOnClick.h"
#include "animation/Easing.h"
#include "animation/ShapeCurve.h"
#include "audio/AudioEvents.h"
#include "game/Dialog.h"
#include "game/Game.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "resources/UiSprites.h"
#include "views/boosters/BoostersUseView.h"

namespace quillmere {
namespace {

constexpr float SLIDE_FROM = -200.0f;  // canvas units below the panels' place
constexpr float JUMP_HEIGHT = 0.5f;  // world units

platform::RectTransform* RectOf(platform::SceneObject* object) {
    return object != nullptr ? object->GetComponent<platform::RectTransform>() : nullptr;
}

}  // namespace

// The names must match the layout's objects. A name that isn't found leaves its pointer null, and
// the code below tests for that before use. The object without "Button" in its name is what
// AnimateIn slides; the button is what gets hidden, disabled or pressed.
void BoostersView::Create() {
    boosterUndo = FindRecursive("BoosterUndo");
    boosterUndoButton = FindRecursive<platform::Button>("BoosterUndoButton");
    boosterHammer = FindRecursive("BoosterHammer");
    boosterHammerButton = FindRecursive<platform::Button>("BoosterHammerButton");
    boosterHammerCount = FindRecursive<platform::UiText>("BoosterHammerCount");
    boosterZap = FindRecursive("BoosterZap");
    boosterZapButton = FindRecursive<platform::Button>("BoosterZapButton");
    boosterZapCount = FindRecursive<platform::UiText>("BoosterZapCount");
    boosterShuffle = FindRecursive("BoosterShuffle");
    boosterShuffleButton = FindRecursive<platform::Button>("BoosterShuffleButton");
    boosterShuffleCount = FindRecursive<platform::UiText>("BoosterShuffleCount");
    boosterShop = FindRecursive("BoosterShop");
    boosterShopButton = FindRecursive<platform::Button>("BoosterShopButton");
    if (auto* cost = FindRecursive<platform::UiText>("UndoCost")) cost->text = std::to_string(GameData::UNDO_COST);
    // The undo arrow is the interface's own shape; the boosters' pictures come with the layout.
    if (platform::RectTransform* icon = IconOf(boosterUndoButton)) {
        if (auto* image = icon->Object().GetComponent<platform::UiImage>()) image->sprite = UiSprites::UndoArrow();
    }

    if (boosterUndoButton != nullptr) boosterUndoButton->AddListener([this]() { UndoPressed(); });
    if (boosterHammerButton != nullptr) boosterHammerButton->AddListener([this]() { BoosterPressed(Booster::Hammer); });
    if (boosterZapButton != nullptr) boosterZapButton->AddListener([this]() { BoosterPressed(Booster::Zap); });
    if (boosterShuffleButton != nullptr)
        boosterShuffleButton->AddListener([this]() { BoosterPressed(Booster::Shuffle); });
    if (boosterShopButton != nullptr) boosterShopButton->AddListener([this]() { ShopPressed(); });
    for (platform::Button* button :
         {boosterUndoButton, boosterHammerButton, boosterZapButton, boosterShuffleButton, boosterShopButton}) {
        if (button != nullptr) button->Object().AddComponent<ButtonDownOnClick>();
    }
}

// Replaces any count that SpoofBoosterCountIncrementByOne has left on the way up, so the labels
// agree with the player's data again.
void BoostersView::DataUpdated(const GameData& data) {
    for (const Booster booster : {Booster::Hammer, Booster::Zap, Booster::Shuffle}) {
        if (platform::UiText* count = GetBoosterCount(booster))
            count->text = std::to_string(data.BoosterCount(booster));
    }
}

void BoostersView::Visible(bool visible, bool animate) {
    // Overrides the caller: asking to show the row on level 5 or in a tournament hides it instead.
    // The level is tested first, so currentLevel() isn't consulted below FIRST_LEVEL.
    if (game->data.level < FIRST_LEVEL || game->currentLevel().isTournament()) visible = false;
    Object().SetActive(visible);
    if (visible && animate) AnimateIn();
}

void BoostersView::ViewChanged(View view, bool animate) {
    // Runs before the view is looked at, so buttons taken away by HideOtherBoosterButtons return
    // on any change of view. Views not named below leave the row shown or hidden as it was.
    EnableAllBoosterButtons();
    if (view == View::Menu || view == View::FlowerPicker) {
        Visible(false, false);
    } else if (view == View::Level) {
        Visible(true, animate);
    } else if (view == View::BoosterUse) {
        // Shows the row directly, without the level test in Visible and without a slide.
        Object().SetActive(true);
    }
}

void BoostersView::AnimateIn() {
    // Slides from an earlier call would write the same y as the new ones, so they are stopped
    // before the list is emptied.
    for (const platform::RoutineHandle& slide : slides_) StopRoutine(slide);
    slides_.clear();
    slides_.push_back(AnimationExtensions::Delay(*this, 0.5f, [this]() { game->Play(AudioEvents::BOOSTERS_APPEAR); }));
    // The second number is the delay in seconds. Panels start 0.1 s apart and take 0.75 s each, so
    // the shop, starting at 0.9, settles 1.65 s after the call; the sound falls together with the
    // first panel.
    const std::pair<platform::SceneObject*, float> panels[] = {
        {boosterUndo, 0.5f}, {boosterHammer, 0.6f}, {boosterZap, 0.7f}, {boosterShuffle, 0.8f}, {boosterShop, 0.9f}};
    for (const auto& [panel, delay] : panels) {
        platform::RectTransform* rect = RectOf(panel);
        if (rect == nullptr) continue;
        // The slide outlives this call, so it holds a handle and does nothing once the panel is
        // gone.
        const auto handle = rect->GetHandle<platform::RectTransform>();
        slides_.push_back(AnimationExtensions::Animate(
            *this,
            [handle](float y) {
                if (platform::RectTransform* r = handle.Get()) r->anchoredPosition.y = y;
            },
            SLIDE_FROM, 0.0f, 0.75f, delay, Easing::Circular::Out));
    }
}

void BoostersView::EnableAllBoosterButtons() {
    for (platform::Button* button :
         {boosterUndoButton, boosterHammerButton, boosterZapButton, boosterShuffleButton, boosterShopButton}) {
        if (button != nullptr) button->Object().SetActive(true);
    }
}

// Works by deactivating whole buttons, which DetectInput doesn't touch: that one changes
// interactable and leaves the buttons in view. EnableAllBoosterButtons undoes this.
void BoostersView::HideOtherBoosterButtons(Booster booster) {
    for (const Booster other : {Booster::Hammer, Booster::Zap, Booster::Shuffle}) {
        if (platform::Button* button = GetBoosterButton(other)) button->Object().SetActive(other == booster);
    }
    if (boosterUndoButton != nullptr) boosterUndoButton->Object().SetActive(false);
    if (boosterShopButton != nullptr) boosterShopButton->Object().SetActive(false);
}

void BoostersView::DetectInput(bool enabled) {
    for (platform::Button* button : {boosterHammerButton, boosterZapButton, boosterShuffleButton, boosterShopButton}) {
        if (button != nullptr) button->interactable = enabled;
    }
}

platform::RectTransform* BoostersView::IconOf(platform::Button* button) const {
    return button != nullptr ? RectOf(button->Object().Find("Icon")) : nullptr;
}

void BoostersView::AnimateUndoSpin() {
    platform::RectTransform* icon = IconOf(boosterUndoButton);
    if (icon == nullptr) return;
    // A second undo within half a second starts the turn again from 0°. The full 360° ends where
    // it began, so the arrow is left upright.
    StopRoutine(undoSpin_);
    const auto handle = icon->Object().GetHandle();
    undoSpin_ = AnimationExtensions::Animate(
        *this,
        [handle](float degrees) {
            if (platform::SceneObject* object = handle.Get()) {
                object->localRotation = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
            }
        },
        0.0f, 360.0f, 0.5f, 0.0f, Easing::Circular::InOut);
}

void BoostersView::AnimateBoosterJump(Booster booster) {
    platform::RectTransform* icon = IconOf(GetBoosterButton(booster));
    if (icon == nullptr) return;
    // try_emplace stores the position on the first jump and afterwards returns the stored one.
    // With a rest y of 10 and a press while the icon is up at 40, the new jump still starts from
    // 10, so repeated presses can't make the icon climb.
    const glm::vec2 rest = boosterIconPositions.try_emplace(booster, icon->anchoredPosition).first->second;
    // Half a world unit, in the canvas units of this screen and zoom.
    float height = JUMP_HEIGHT * 100.0f;
    const platform::Camera* camera = platform::Camera::Main(GetScene());
    const platform::Canvas* canvas = icon->GetCanvas();
    // An orthographic size is half the visible height in world units. A canvas 1920 units high and
    // a size of 5 give 0.5 * 1920 / 10 = 96 canvas units; without a camera or canvas the fallback
    // stays at 50.
    if (camera != nullptr && canvas != nullptr && camera->orthographicSize > 0.0f) {
        height = JUMP_HEIGHT * canvas->CanvasRect().size.y / (2.0f * camera->orthographicSize);
    }
    // Full height at 0.4, back down at 0.75, then a small rebound to 0.35 of the height. The keys
    // are in eased progress, not in seconds, and the clamp below keeps the icon from dipping under
    // its rest or passing the full height.
    static const ShapeCurve hop({{0.0f, 0.0f}, {0.4f, 1.0f}, {0.75f, 0.0f}, {0.875f, 0.35f}, {1.0f, 0.0f}});
    StopRoutine(jumps_[booster]);
    const auto handle = icon->GetHandle<platform::RectTransform>();
    jumps_[booster] = AnimationExtensions::Animate(
        *this,
        [handle, rest, height](float t) {
            if (platform::RectTransform* r = handle.Get()) {
                r->anchoredPosition = rest + glm::vec2(0.0f, height * std::clamp(hop.Evaluate(t), 0.0f, 1.0f));
            }
        },
        0.0f, 1.0f, 0.5f, 0.0f, Easing::Sinusoidal::Out);
}

// Null for a value outside the three cases or a button the layout lacks; callers test for both at
// once.
platform::Button* BoostersView::GetBoosterButton(Booster booster) const {
    switch (booster) {
    case Booster::Hammer:
        return boosterHammerButton;
    case Booster::Zap:
        return boosterZapButton;
    case Booster::Shuffle:
        return boosterShuffleButton;
    }
    return nullptr;
}

platform::UiText* BoostersView::GetBoosterCount(Booster booster) const {
    switch (booster) {
    case Booster::Hammer:
        return boosterHammerCount;
    case Booster::Zap:
        return boosterZapCount;
    case Booster::Shuffle:
        return boosterShuffleCount;
    }
    return nullptr;
}

// Counts the label up as won boosters land, while the data already holds the final number. The
// button swells to 1.15 and shrinks back to mark the step.
void BoostersView::SpoofBoosterCountIncrementByOne(Booster booster) {
    platform::UiText* count = GetBoosterCount(booster);
    platform::Button* button = GetBoosterButton(booster);
    if (count == nullptr || button == nullptr) return;
    const int shown = std::atoi(count->text.c_str());
    // Never shows more than the player owns: with 5 in stock a label of 3 becomes 4, but a label
    // of 5 stays at 5. Text that isn't a number reads as 0.
    count->text = std::to_string(std::min(shown + 1, game->data.BoosterCount(booster)));
    const auto handle = button->Object().GetHandle();
    AnimationExtensions::Animate(
        *this,
        [handle](float s) {
            if (platform::SceneObject* object = handle.Get()) object->localScale = glm::vec3(s);
        },
        1.15f, 1.0f, 0.2f, 0.0f, Easing::Circular::In);
}

BoostersView::Placement BoostersView::IconPlacement(Booster booster) const {
    Placement placement;
    platform::RectTransform* icon = IconOf(GetBoosterButton(booster));
    const platform::Camera* camera = platform::Camera::Main(GetScene());
    // Without an icon or camera the caller gets the default placement: the origin, no rotation,
    // scale 1.
    if (icon == nullptr || camera == nullptr) return placement;
    const platform::Rect rect = icon->ScreenRect();
    const glm::vec2 screen = GetInput().ScreenSize();
    // Nearer than the interface's plane, so the booster shows over its button.
    const platform::Canvas* canvas = icon->GetCanvas();
    const float plane = canvas != nullptr && canvas->planeDistance > 0.0f ? canvas->planeDistance : 5.0f;
    // Starts from the icon's centre on the screen and goes along the camera's view to nine tenths
    // of the plane's distance, 4.5 units for the fallback of 5.
    placement.position = camera->ScreenToWorldPoint(rect.Center()) + camera->Forward() * (plane * 0.9f);
    placement.rotation = camera->Object().Rotation();
    // Turns the icon's height in pixels into world units. With an orthographic size of 5, an icon
    // 192 pixels high on a 1920-pixel screen gives 192 * 10 / 1920 = 1. A screen without height
    // leaves the scale at 1 and avoids dividing by zero.
    if (screen.y > 0.0f) placement.scale = rect.size.y * 2.0f * camera->orthographicSize / screen.y;
    return placement;
}

void BoostersView::OpenShop() { game->views->Open(View::Shop, true); }

void BoostersView::UndoPressed() {
    const Level& level = game->currentLevel();
    // Both tests come before the payment, so no coins go when the goals are met or there is no
    // move to take back.
    if (level.AllGoalsCompleted()) return;
    if (!level.hasUndos()) {
        game->Play(AudioEvents::NO_MORE_UNDO);
        return;
    }
    // PayForUndo must report Done before the move is taken back; any other outcome leaves the
    // board alone and opens the shop.
    if (game->progress.PayForUndo() == PlayerProgress::Outcome::Done) {
        game->Play(AudioEvents::UNDO);
        game->Undo(true);
        AnimateUndoSpin();
    } else {
        OpenShop();
        if (game->dialog != nullptr) game->dialog->Show("You don't have enough coins to undo!", 2.0f);
    }
}

void BoostersView::BoosterPressed(Booster booster) {
    const GameData& data = game->data;
    const Level& level = game->currentLevel();
    bool consume = true;
    if (data.BoosterCount(booster) <= 0) {
        // Out of this one: the shop, unless nothing is left at all and the level's advert still pays.
        if (!data.NoBoostersLeft() || !level.adWatched || level.adWatchedAndConsumed) {
            OpenShop();
            return;
        }
        consume = false;
    }
    game->views->Change(View::Level, false);
    // Opening the view and starting the booster are two steps: the first returns the view, and the
    // second tells it which booster is used and whether one leaves the stock.
    if (auto* use = game->views->Open<BoostersUseView>(View::BoosterUse, true)) use->Open(booster, consume);
    AnimateBoosterJump(booster);
}

void BoostersView::ShopPressed() {
    game->UpdateViews();
    OpenShop();
}

}  // namespace quillmere
