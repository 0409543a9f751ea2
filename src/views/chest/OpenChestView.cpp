/*
 * Plays the opening of a chest and hands over its reward, driven by stage_. Open resets the view
 * and starts Opening, which flies the chest to its place and then lets Update wait for a tap;
 * OpenTheChest claims the reward and brings up the buttons, and Claim, directly or after
 * DoubleUp's advert, sends the reward flying and closes the view. The player's progress receives
 * the reward before the flights start, so they and the counters are display. Animations of the
 * view are collected in running_ for the next Open to stop, and scene objects are held by handles
 * because they can vanish in the middle of an animation.
 */
#include "views/chest/OpenChestView.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "animation/AnimateCollectedEffect.h"
#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "animation/Rotations.h"
#include "animation/ShapeCurve.h"
#include "audio/AudioEvents.h"
#include "game/AssetPools.h"
#include "game/Dialog.h"
#include "game/Game.h"
#include "online/OnlineServices.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/ObjectPool.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "views/effects/IBoosterPurchaseTargets.h"
#include "views/widgets/InterfacePoint.h"
#include "views/hud/TopBarView.h"

namespace quillmere {

namespace {

using platform::SceneObject;

constexpr float LID_CLOSED = -90.0f;  // degrees about x
constexpr float LID_SWING = 120.0f;  // to +30°, open

// The first object of this name below `object`, active or not.
SceneObject* Below(SceneObject* object, std::string_view name) {
    // Null in gives null out, as in PartOf, so Create can nest the two and end with a null button
    // when a level of the layout is absent.
    return object != nullptr ? object->FindRecursive(name) : nullptr;
}

template <class T>
T* PartOf(SceneObject* object) {
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

void Show(SceneObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

// The angles about x and y (degrees) of a rotation made as about z, then x, then y.
glm::vec2 PitchAndTurn(const glm::quat& rotation) {
    // Turning about z leaves the forward axis in place, so that angle is lost and the other two
    // can be read from where forward points. A forward of (0, -0.5, 0.87) gives a pitch of 30° and
    // a turn of 0°. The clamp keeps rounding just past 1 from making asin return NaN.
    const glm::vec3 forward = rotation * Rotations::FORWARD;
    return {glm::degrees(std::asin(std::clamp(-forward.y, -1.0f, 1.0f))),
            glm::degrees(std::atan2(forward.x, forward.z))};
}

// The sound of a booster won from a chest, as it appears or as it lands.
std::string_view RewardSound(Booster booster, bool collected) {
    switch (booster) {
    case Booster::Hammer:
        return collected ? AudioEvents::CHEST_REWARD_HAMMER_COLLECTED : AudioEvents::CHEST_REWARD_HAMMER;
    case Booster::Zap:
        return collected ? AudioEvents::CHEST_REWARD_ZAP_COLLECTED : AudioEvents::CHEST_REWARD_ZAP;
    case Booster::Shuffle:
        return collected ? AudioEvents::CHEST_REWARD_SHUFFLE_COLLECTED : AudioEvents::CHEST_REWARD_SHUFFLE;
    }
    // Reached by a value outside the three cases, which gets the hammer's appearing sound whatever
    // `collected` says.
    return AudioEvents::CHEST_REWARD_HAMMER;
}

}  // namespace

// Measures the mesh's own box, before any scale of the object, from the one renderer that the
// lookup returns. Callers multiply by a scale or divide by the result to reach a wanted size.
glm::vec3 OpenChestView::ModelSize(const SceneObject& model) {
    const auto* renderer = model.GetComponentInChildren<platform::MeshRenderer>(true);
    // Without a mesh the model counts as a unit cube, so the sizes worked out from it stay finite.
    if (renderer == nullptr || !renderer->mesh || renderer->mesh->positions.empty()) return glm::vec3(1.0f);
    // The bounds start inverted, so the first vertex sets both. lowest() is needed because min()
    // of a float is the smallest positive value and would be wrong for a mesh lying wholly below
    // zero.
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : renderer->mesh->positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // A flat model has no extent on one axis; the floor of 0.001 keeps divisions by this size from
    // being divisions by zero.
    return glm::max(high - low, glm::vec3(1e-3f));
}

void OpenChestView::Create() {
    background = Object().GetComponent<platform::UiImage>();
    buttonsWithoutDoubleUp = FindRecursive("ButtonsWithoutDoubleUp");
    buttonsWithDoubleUp = FindRecursive("ButtonsWithDoubleUp");
    // Both groups hold a button named "ClaimButton", so each is searched for below its own group
    // rather than from the view's root.
    claimButton = PartOf<platform::Button>(Below(buttonsWithoutDoubleUp, "ClaimButton"));
    claimButtonWithDoubleUp = PartOf<platform::Button>(Below(buttonsWithDoubleUp, "ClaimButton"));
    doubleUpButton = PartOf<platform::Button>(Below(buttonsWithDoubleUp, "DoubleUpButton"));
    chestTapToOpen = FindRecursive<platform::UiText>("ChestTapToOpen");
    chestShuffleGlow = FindRecursive<platform::UiImage>("ChestShuffleGlow");
    chestOpenGlow = FindRecursive("ChestOpenGlow");
    chestItemCount = FindRecursive<platform::UiText>("ChestItemCount");
    chestToOpenPosition = FindRecursive<platform::RectTransform>("ChestToOpenPosition");
    if (auto* label =
            chestItemCount != nullptr ? chestItemCount->Object().GetComponent<platform::RectTransform>() : nullptr) {
        // Kept from the layout before any opening moves the label, which starts at 0 and rises to
        // this height.
        labelRestY_ = label->anchoredPosition.y;
    }
    if (SceneObject* effect = game->InstantiateResource("_Effects/Burst")) {
        effect->SetParent(&Object(), false);
        burst = effect->GetComponentInChildren<platform::ParticleSystem>(true);
    }
}

void OpenChestView::Visible(bool visible, bool /*animate*/) {
    Object().SetActive(visible);
    if (visible) return;
    // The item belongs to a pool and is given back, while the chest is destroyed: from Open on,
    // the view owns the chest object it was handed.
    ReturnItem();
    if (SceneObject* chest = chest_.Get()) GetScene().Destroy(*chest);
    chest_ = {};
    lid_ = {};
}

// OpenTheChest adds listeners at each opening, so they have to be removed in between; otherwise
// one press would call Claim or DoubleUp several times.
void OpenChestView::ClearButtons() {
    for (platform::Button* button : {claimButton, claimButtonWithDoubleUp, doubleUpButton}) {
        if (button != nullptr) button->RemoveAllListeners();
    }
}

void OpenChestView::SetButtonsUsable(bool usable) {
    for (platform::Button* button : {claimButton, claimButtonWithDoubleUp, doubleUpButton}) {
        if (button != nullptr) button->interactable = usable;
    }
}

void OpenChestView::Open(const Chest& chestToOpen, platform::SceneObject* chestObject, glm::vec3 chestPosition,
                         glm::vec3 chestScale, bool doubleUpButtonEnabled, Action finished) {
    // Opening itself is in this list, so a chest still flying in when the next one is opened can't
    // go on to change stage_ or the new chest's scale.
    for (const platform::RoutineHandle& running : running_) StopRoutine(running);
    running_.clear();
    ReturnItem();
    // The same object may be passed again, and then it must survive to be shown once more.
    if (SceneObject* previous = chest_.Get(); previous != nullptr && previous != chestObject)
        GetScene().Destroy(*previous);
    chestToOpen_ = chestToOpen;
    chest_ = chestObject != nullptr ? chestObject->GetHandle() : platform::Handle<SceneObject>{};
    lid_ = {};
    chestPosition_ = chestPosition;
    chestScale_ = chestScale;
    doubleUpEnabled_ = doubleUpButtonEnabled;
    finished_ = std::move(finished);
    // With no reward and the stage back at FlyingIn, Claim does nothing until the new chest has
    // been opened. Clearing currentAd makes DoubleUp's callback ignore an advert that belonged to
    // the previous chest.
    reward_.reset();
    currentAd = false;
    stage_ = Stage::FlyingIn;

    Show(buttonsWithoutDoubleUp, false);
    Show(buttonsWithDoubleUp, false);
    Show(chestOpenGlow, false);
    if (chestItemCount != nullptr) chestItemCount->Object().SetActive(false);
    // The chest stays hidden until Opening has moved it to its start on the next frame.
    Show(chestObject, false);
    ClearButtons();
    SetButtonsUsable(true);

    auto fade = [this](platform::UiImage* image, float to) {
        if (image == nullptr) return;
        // The fade starts 0.2 s later, so the alpha is zeroed here to keep the image from showing
        // at its old strength meanwhile.
        image->color.a = 0.0f;
        running_.push_back(AnimationExtensions::Animate(
            *this, [image](float a) { image->color.a = a; }, 0.0f, to, 0.25f, 0.2f, Easing::Circular::Out));
    };
    fade(background, BACKGROUND_ALPHA);
    fade(chestShuffleGlow, SHUFFLE_GLOW_ALPHA);
    if (platform::UiText* text = chestTapToOpen) {
        text->color.a = 0.0f;
        running_.push_back(AnimationExtensions::Animate(
            *this, [text](float a) { text->color.a = a; }, 0.0f, 1.0f, 1.0f, 0.25f, Easing::Circular::In));
    }
    game->Play(AudioEvents::CHEST_SHOW);
    running_.push_back(StartRoutine(Opening()));
}

platform::Routine OpenChestView::Opening() {
    co_await platform::NextFrame{};

    SceneObject* chest = chest_.Get();
    // Without a place in the layout the chest ends where it started, at its own width.
    const glm::vec3 end =
        chestToOpenPosition != nullptr ? InterfacePoint::World(*chestToOpenPosition, CHEST_DISTANCE) : chestPosition_;
    if (chest != nullptr) {
        if (SceneObject* top = chest->FindRecursive("Top")) lid_ = top->GetHandle();
        // With no parent, local scale and world scale are the same, so chestScale_ can be assigned
        // as it is.
        chest->SetParent(nullptr, true);
        chest->localScale = chestScale_;
        chest->SetPosition(chestPosition_);
        chest->SetActive(true);

        // As wide as its place on the screen, in the proportions it rests in.
        const glm::vec3 model = ModelSize(*chest);
        const float width = chestToOpenPosition != nullptr
                                ? InterfacePoint::WorldSize(*chestToOpenPosition, chestToOpenPosition->sizeDelta.x)
                                : model.x * chestScale_.x;
        // One factor for all three axes keeps END_SCALE's proportions. For a width of 2 and a
        // model 1 wide, the x scale becomes END_SCALE.x * 2 / END_SCALE.x = 2, which is exactly
        // the width wanted.
        endScale_ = END_SCALE * (width / (model.x * END_SCALE.x));
        // The burst sits at the top of the landed chest, its height being the model's height times
        // the final y scale.
        if (burst != nullptr) burst->Object().SetPosition(end + Rotations::UP * (model.y * endScale_.y));

        const glm::vec3 start = chest->Position();
        const glm::vec3 startScale = chest->LossyScale();
        const glm::vec2 angles = PitchAndTurn(chest->Rotation());
        const ShapeCurve x({{0.1f, start.x}, {1.0f, end.x}});
        // A dip, then a hop over the middle of the way.
        const ShapeCurve y(
            {{0.0f, start.y}, {0.2f, start.y - 0.1f}, {0.6f, (start.y + end.y) * 0.5f + 1.25f}, {1.0f, end.y}});
        // Ends at -360°, the same facing as 0°, so the chest spins on its way yet arrives facing
        // front. The roll goes from -5° to 0° over the same time.
        const ShapeCurve turn({{0.2f, angles.y}, {1.0f, -360.0f}});
        // Multiplies the height alone: squashed to half before the leap, stretched to one and a
        // half at 0.6, and back to 1 from 0.8 on.
        const ShapeCurve squash({{0.0f, 1.0f}, {0.2f, 0.5f}, {0.3f, 0.5f}, {0.6f, 1.5f}, {0.8f, 1.0f}, {1.0f, 1.0f}});
        const glm::vec3 endScale = endScale_;
        const platform::Handle<SceneObject> handle = chest_;
        const platform::RoutineHandle flight = AnimationExtensions::Animate(
            *this,
            [=](float t) {
                SceneObject* flying = handle.Get();
                if (flying == nullptr) return;
                const float c = std::clamp(t, 0.0f, 1.0f);
                flying->SetPosition({x.Evaluate(t), y.Evaluate(t), start.z + c * (end.z - start.z)});
                flying->localRotation = Rotations::Euler({angles.x, turn.Evaluate(t), c * 5.0f - 5.0f});
                glm::vec3 scale = startScale + c * (endScale - startScale);
                scale.y *= squash.Evaluate(t);
                flying->localScale = scale;
            },
            0.0f, 1.0f, FLY_IN_SECONDS, 0.1f, Easing::Circular::Out);
        running_.push_back(flight);

        co_await platform::WaitSeconds(TAP_AFTER);
        // The last tenth of a second of the flight is the breath's.
        StopRoutine(flight);
        // The handle is asked again after the wait, since the chest may have been destroyed
        // meanwhile. Setting the final pose by hand makes up for the part of the flight that was
        // cut off.
        if (SceneObject* landed = chest_.Get()) {
            landed->SetPosition(end);
            landed->localRotation = Rotations::Euler({angles.x, -360.0f, 0.0f});
            landed->localScale = endScale_;
        }
    } else {
        // Without a chest the wait is the same, so a tap can still open it and the reward isn't
        // lost.
        co_await platform::WaitSeconds(TAP_AFTER);
    }
    // Set after the flight has stopped, because from here on Update writes the chest's y scale.
    // The breath is timed from this moment, so its sine starts at 0 and the height doesn't jump.
    stage_ = Stage::WaitingForTap;
    waitBegan_ = GetTime().runningTime;
}

float OpenChestView::Breath() const {
    // Swings between 0.95 and 1.05 of the resting height, one breath taking 2π / 4, about 1.57 s.
    return endScale_.y * (1.0f + 0.05f * static_cast<float>(std::sin(4.0 * (GetTime().runningTime - waitBegan_))));
}

void OpenChestView::Update() {
    if (stage_ != Stage::WaitingForTap) return;
    if (SceneObject* chest = chest_.Get()) chest->localScale.y = Breath();
    const platform::Input& input = GetInput();
    if (input.PointerPressedThisFrame() || input.KeyHeld(platform::Key::Enter)) OpenTheChest();
}

void OpenChestView::OpenTheChest() {
    // Leaving WaitingForTap first stops both the breath, which would fight the bounce over the y
    // scale, and a second opening by a later tap.
    stage_ = Stage::Opened;
    game->Play(AudioEvents::CHEST_OPEN);
    // The reward is claimed on opening, not on the button's press; Claim later shows what was
    // gained here.
    reward_ = game->progress.ClaimChest(chestToOpen_);
    if (chestTapToOpen != nullptr) chestTapToOpen->color.a = 0.0f;

    if (chest_) {
        const ShapeCurve bounce({{0.0f, 1.0f}, {0.5f, 0.5f}, {0.8f, 1.25f}, {1.0f, 1.0f}});
        const platform::Handle<SceneObject> handle = chest_;
        const float restY = endScale_.y;
        running_.push_back(AnimationExtensions::Animate(
            *this,
            [handle, bounce, restY](float u) {
                if (SceneObject* c = handle.Get()) c->localScale.y = restY * bounce.Evaluate(u);
            },
            0.0f, 1.0f, 0.3f, 0.0f, Easing::Circular::Out));
    }
    if (platform::UiImage* glow = chestShuffleGlow) {
        // The flash returns to the alpha the glow has at this moment, even if its fade-in hasn't
        // finished.
        const float rest = glow->color.a;
        const ShapeCurve flash({{0.0f, rest}, {0.02f, 1.0f}, {0.3f, 1.0f}, {1.0f, rest}});
        running_.push_back(AnimationExtensions::Animate(
            *this, [glow, flash](float u) { glow->color.a = flash.Evaluate(u); }, 0.0f, 1.0f, 2.0f, 0.0f,
            Easing::Sinusoidal::InOut));
    }
    running_.push_back(AnimationExtensions::Delay(*this, 0.2f, [this]() {
        if (burst != nullptr) burst->Play();
        Show(chestOpenGlow, true);
    }));
    if (lid_) {
        const platform::Handle<SceneObject> lid = lid_;
        running_.push_back(AnimationExtensions::Animate(
            *this,
            [lid](float p) {
                if (SceneObject* top = lid.Get()) {
                    // Progress 0 is -90°, a half is -30° and 1 is +30°; the clamp holds the lid
                    // between closed and open however the easing swings.
                    const float degrees = LID_CLOSED + LID_SWING * std::clamp(p, 0.0f, 1.0f);
                    top->localRotation = glm::angleAxis(glm::radians(degrees), Rotations::RIGHT);
                }
            },
            0.0f, 1.0f, 0.5f, 0.0f, Easing::Bounce::InOut));
    }

    if (chestItemCount != nullptr && reward_) {
        chestItemCount->text = "+" + std::to_string(reward_->count);
        chestItemCount->Object().SetActive(true);
        if (auto* label = chestItemCount->Object().GetComponent<platform::RectTransform>()) {
            label->anchoredPosition.y = 0.0f;
            // It rises out of the chest, whose model draws over the interface: shown only once
            // it has cleared the opening lid.
            platform::UiText* text = chestItemCount;
            const float rest = labelRestY_;
            text->color.a = 0.0f;
            running_.push_back(AnimationExtensions::Animate(
                *this,
                [label, text, rest](float y) {
                    label->anchoredPosition.y = y;
                    // A label whose rest is 0 has no way to rise, so it counts as fully risen
                    // instead of dividing by zero.
                    const float risen = rest != 0.0f ? y / rest : 1.0f;
                    // The factor 2 completes the fade halfway through the remaining rise. Were
                    // LABEL_SHOWS_FROM 0.6, the label would be clear at 0.6 of its height and
                    // solid from 0.8 on.
                    text->color.a =
                        std::clamp((risen - LABEL_SHOWS_FROM) / (1.0f - LABEL_SHOWS_FROM) * 2.0f, 0.0f, 1.0f);
                },
                0.0f, labelRestY_, 1.0f, 0.0f, Easing::Circular::Out));
        }
    }
    if (reward_ && game->pools != nullptr) {
        // The pool is remembered along with the item, because ReturnItem must give the item back
        // to the pool it came from.
        itemPool_ = reward_->type == ChestRewardType::Coins ? game->pools->Tile(Tile::Coin)
                                                            : game->pools->Booster(reward_->booster);
        if (itemPool_ != nullptr) {
            SceneObject& item = itemPool_->Get();
            item_ = item.GetHandle();
            const glm::vec3 size = ModelSize(item);
            // Taken once at scale 1; LateUpdate divides by it to bring items of different models
            // to the same size.
            itemSize_ = std::max(size.x, size.y);
            const platform::Handle<SceneObject> handle = item_;
            itemSpin_ = AnimationExtensions::AnimateLoop(
                *this,
                [handle](float degrees) {
                    if (SceneObject* spun = handle.Get())
                        spun->localRotation = glm::angleAxis(glm::radians(degrees), Rotations::UP);
                },
                0.0f, 360.0f, ITEM_TURN_SECONDS);
            // Puts the item over the label at once, so it isn't left where the pool had it until
            // the next LateUpdate.
            LateUpdate();
        }
    }

    // The buttons come up a second later, after the lid and the label have had their time; their
    // listeners are attached right away.
    running_.push_back(AnimationExtensions::Delay(
        *this, 1.0f, [this]() { Show(doubleUpEnabled_ ? buttonsWithDoubleUp : buttonsWithoutDoubleUp, true); }));
    for (platform::Button* claim : {claimButton, claimButtonWithDoubleUp}) {
        if (claim != nullptr) claim->AddListener([this]() { Claim(false); });
    }
    if (doubleUpButton != nullptr) doubleUpButton->AddListener([this]() { DoubleUp(); });
}

glm::vec3 OpenChestView::LabelPoint(float distance) const {
    const auto* label =
        chestItemCount != nullptr ? chestItemCount->Object().GetComponent<platform::RectTransform>() : nullptr;
    return label != nullptr ? InterfacePoint::World(*label, distance) : chestPosition_;
}

void OpenChestView::LateUpdate() {
    // The reward's item stands above its label as the label rises.
    SceneObject* item = item_.Get();
    const auto* label =
        chestItemCount != nullptr ? chestItemCount->Object().GetComponent<platform::RectTransform>() : nullptr;
    if (item == nullptr || label == nullptr) return;
    const platform::Camera* camera = platform::Camera::Main(GetScene());
    // Raises the item along the camera's up rather than the world's, so it stands above the label
    // on the screen even under a tilted camera.
    const glm::vec3 up = camera != nullptr ? camera->Object().Rotation() * Rotations::UP : Rotations::UP;
    item->SetPosition(LabelPoint(ITEM_DISTANCE) + up * InterfacePoint::WorldSize(*label, ITEM_RAISE));
    // A wanted world size of 0.6 for a model measuring 1.2 gives a scale of 0.5, the same on all
    // axes.
    item->localScale = glm::vec3(InterfacePoint::WorldSize(*label, ITEM_SIZE) / itemSize_);
}

void OpenChestView::ReturnItem() {
    // The spin is stopped before the item goes back, so it can't keep turning an object that the
    // pool has lent out again.
    StopRoutine(itemSpin_);
    if (SceneObject* item = item_.Get(); item != nullptr && itemPool_ != nullptr) itemPool_->Return(*item);
    item_ = {};
}

void OpenChestView::DoubleUp() {
    // Blocks the claim buttons as well, so the single reward can't be claimed while the advert is
    // running. A failed advert gives them back.
    SetButtonsUsable(false);
    const GameData& data = game->data;
    game->progress.AdvertAskedForChest(chestToOpen_);
    game->ShowLoadingSpinner();
    currentAd = true;
    const bool allowSkip = platform::Application::Platform() == "Android" && data.level <= 50;
    // The advert answers later, when this view may be gone; the handle lets the callback find that
    // out instead of using a dangling `this`.
    const platform::Handle<OpenChestView> self = GetHandle<OpenChestView>();
    game->rewardedAds->Show(allowSkip, [self](bool rewarded) {
        OpenChestView* view = self.Get();
        // currentAd is cleared right after this test, so a repeated answer is ignored, as is one
        // that arrives after Open has started another chest.
        if (view == nullptr || !view->currentAd) return;
        view->currentAd = false;
        Game& controller = *view->game;
        controller.ClearLoadingSpinner();
        if (!rewarded) {
            view->SetButtonsUsable(true);
            if (controller.dialog != nullptr) controller.dialog->Show(AD_FAILED, 2.0f);
            return;
        }
        // Has to come before Claim(true), which takes the doubled count off data.coins to find
        // where the coin counter restarts.
        controller.progress.ClaimChestAgain(view->chestToOpen_);
        view->Claim(true);
    });
}

void OpenChestView::Claim(bool doubleUp) {
    // The stage moves on at once, so a second press can't launch the reward again.
    if (stage_ != Stage::Opened || !reward_) return;
    stage_ = Stage::Claimed;
    // Multiplies in 64 bits, since doubling a large count could overflow an int: 1.5 billion
    // doubled is 3 billion and is cut to 2147483647.
    const int n = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{reward_->count} * (doubleUp ? 2 : 1), 0,
                                                            std::numeric_limits<int>::max()));
    // Read while the label is still in place; the flights start where the item has been hovering.
    const glm::vec3 from = LabelPoint(ITEM_DISTANCE);
    ClearButtons();
    if (burst != nullptr) burst->Stop();
    // The item goes back before the flights draw from the pools, so it can be lent out again as
    // one of them.
    ReturnItem();
    if (SceneObject* chest = chest_.Get()) GetScene().Destroy(*chest);
    chest_ = {};
    game->Play(AudioEvents::CHEST_CLAIM);
    // The counter goes back by what flies, and counts up to the balance as the coins land.
    if (reward_->type == ChestRewardType::Coins) {
        if (auto* topBar = game->ViewAs<TopBarView>(View::TopBar)) topBar->SpoofCoinsNumber(game->data.coins - n);
    }
    // A big reward flies as a bounded shower: each item carries its share,
    // and the counter it lands on counts the whole reward.
    const int flights = std::min(n, MAX_REWARD_FLIGHTS);
    // The first n % flights items carry one more, so the shares add up to n: 23 over 10 flights is
    // three of 3 and seven of 2. With n at 0 there are no flights, and the division isn't reached.
    for (int i = 0; i < flights; ++i) FlyReward(from, n / flights + (i < n % flights ? 1 : 0), i < MAX_REWARD_SOUNDS);
    // Moved out and cleared before the view closes, so a callback that opens the next chest can
    // set finished_ anew without losing it.
    Action finished = std::move(finished_);
    finished_ = nullptr;
    game->views->Close(View::OpenChest, true);
    if (finished) finished();
}

// Expects reward_ to be set, which Claim has checked. The flight ends after the view has closed,
// so the landing callbacks capture the controller, the pool and plain values, not `this`.
void OpenChestView::FlyReward(glm::vec3 from, int share, bool withSound) {
    Game* controller = game;
    if (controller->pools == nullptr) return;
    auto* topBar = controller->ViewAs<ITopBarView>(View::TopBar);
    if (reward_->type == ChestRewardType::Coins) {
        platform::ObjectPool* coins = controller->pools->Tile(Tile::Coin);
        if (coins == nullptr || topBar == nullptr) return;
        SceneObject& coin = coins->Get();
        coin.SetPosition(from);
        if (withSound) controller->Play(AudioEvents::CHEST_REWARD_COINS);
        // On landing the coin returns to its pool and the counter grows by this coin's share; the
        // top bar is looked up again because it may have changed during the flight.
        coin.AddComponent<AnimateCollectedEffect>().AnimateChestReward(
            COIN_FLIGHT_SCALE, topBar->GetCoinsPosition(), [controller, coins, landed = coin.GetHandle(), share]() {
                if (SceneObject* flown = landed.Get()) coins->Return(*flown);
                if (auto* bar = controller->ViewAs<ITopBarView>(View::TopBar)) bar->IncrementCoinsNumber(share);
            });
        return;
    }
    const Booster booster = reward_->booster;
    platform::ObjectPool* pool = controller->pools->Booster(booster);
    if (pool == nullptr) return;
    SceneObject& item = pool->Get();
    item.SetPosition(from);
    if (withSound) controller->Play(RewardSound(booster, false));
    // A chest of the shop pays into the shop's booster button, a level chest into the play button.
    glm::vec3 to = from;
    auto* shop =
        controller->views->IsVisible(View::Shop) ? controller->ViewAs<IBoosterPurchaseTargets>(View::Shop) : nullptr;
    auto* menu = controller->ViewAs<IMenuScreen>(View::Menu);
    if (shop != nullptr) {
        to = shop->BoosterPurchaseButton(booster);
    } else if (platform::RectTransform* rect = menu != nullptr ? menu->PlayButtonRect() : nullptr) {
        to = InterfacePoint::World(*rect, ITEM_DISTANCE);
    }
    // Decided at the start, so the landing matches the target that was flown to, even if the shop
    // has been closed or opened in between.
    const bool toShop = shop != nullptr;
    item.AddComponent<AnimateCollectedEffect>().AnimateChestReward(
        BOOSTER_FLIGHT_SCALE, to, [controller, pool, landed = item.GetHandle(), booster, toShop, share, withSound]() {
            if (SceneObject* flown = landed.Get()) pool->Return(*flown);
            if (toShop) {
                if (auto* target = controller->ViewAs<IBoosterPurchaseTargets>(View::Shop)) {
                    // The shop's counter moves by single steps, so a flight carrying 3 boosters
                    // makes three of them. The play button shows no count and just plays its
                    // animation for each landing.
                    for (int i = 0; i < share; ++i) target->IncrementBoosterCountByOne(booster);
                }
            } else if (auto* play = controller->ViewAs<IMenuScreen>(View::Menu)) {
                play->PlayButtonAnimation(0.0f);
            }
            if (withSound) controller->Play(RewardSound(booster, true));
        });
}

}  // namespace quillmere
