/*
 * Runs a single garden spot: it swaps the flower model, blends it between awake and asleep, and
 * answers taps. The isSleeping flag is the state that counts, and the model's blend shape follows
 * it through SetSleepWeight, either at once or by an animation. The three-argument Load has to
 * come first, because the other methods use the game and garden pointers it stores. Effects shared
 * between spots, such as the spawn particles and the time bubble, are asked for from FlowersView.
 */
#include "views/garden/FlowerView.h"

#include <glm/gtc/quaternion.hpp>

#include "animation/AnimateFlyUp.h"
#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "animation/ShapeCurve.h"
#include "audio/AudioEvents.h"
#include "game/AssetPools.h"
#include "game/CameraAnimation.h"
#include "game/Game.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "progress/Flowers.h"
#include "views/garden/FlowerPickerView.h"
#include "views/garden/FlowersView.h"

namespace quillmere {

namespace {

// Where the camera looks at a flower whose picker is open: the flower stands
// in the upper half of the screen, above the cards.
constexpr glm::vec3 PICKER_CAMERA_OFFSET{0.0f, 2.7f, -38.0f};
constexpr float PICKER_CAMERA_TILT = 5.5f;  // degrees about x
constexpr float PICKER_CAMERA_SIZE = 3.0f;
constexpr float PICKER_CAMERA_SECONDS = 0.3f;

// A falling-asleep flower sighs out "Z"s at these seconds.
constexpr float FALLING_ASLEEP_ZS[] = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f};

}  // namespace

// Counted in frames, not seconds, as Update takes one off per call: 120 lasts two seconds at 60
// frames per second. The random spread keeps sleeping flowers from sighing in step.
int FlowerView::NextZDelay() { return Random::Shared().Range(100, 300); }

FlowerView& FlowerView::Load(int spot, Game& controller, FlowersView& garden) {
    game = &controller;
    flowersView = &garden;
    index = spot;
    Load(game->data.GetFlowerId(index), false);
    spawnSleepZin = NextZDelay();
    if (platform::SceneObject* sparkles = game->InstantiateResource("_Effects/FlowerToBeUnlocked")) {
        sparkles->SetParent(&Object(), false);
        sparkles->localPosition = {0.0f, HEIGHT * 0.5f, 0.0f};
        flowerReadyToBeUnlocked = sparkles->GetComponent<platform::ParticleSystem>();
    }
    return *this;
}

// Both pointers are cleared before the new model is made, so a resource that fails to load leaves
// an empty spot and not a pointer to a destroyed object. The pose is then applied again because
// the new model knows nothing of the flower's sleep.
void FlowerView::Load(const std::string& id, bool animate) {
    if (flower != nullptr) GetScene().Destroy(*flower);
    flower = nullptr;
    renderer = nullptr;
    const Flower& kind = Flowers::GetFlower(id);
    id_ = kind.id;
    if (platform::SceneObject* model = game->InstantiateResource(kind.resource)) {
        model->SetParent(&Object(), false);
        model->localScale = glm::vec3(MODEL_SCALE);
        flower = model;
        renderer = model->GetComponentInChildren<platform::MeshRenderer>(true);
    }
    SetSleepWeight(isSleeping ? 1.0f : 0.0f);
    if (animate) {
        flowersView->AnimateSpawnEffect(Object().Position(), 1.0f, 10.0f);
        AnimateBounce(0.85f);
    }
}

// Repeated calls with the same value do nothing, so the spawn effect plays only on a real change.
// The flag and the object are switched on before the effect, since Sleep skips its animation for a
// hidden flower.
void FlowerView::Visible(bool shown, bool animate) {
    if (shown == visible) return;
    visible = shown;
    Object().SetActive(shown);
    if (shown && animate) PlaySpawnEffect();
}

void FlowerView::PlaySpawnEffect() {
    game->Play(AudioEvents::FLOWER_SPAWNED);
    // Pretends to be asleep so that Sleep sees a change and doesn't return early; the flower then
    // opens up over two seconds and ends awake. The wake sound is left out because the spawn sound
    // is already playing.
    isSleeping = true;
    SetSleepWeight(1.0f);
    Sleep(false, true, false);
    flowersView->AnimateSpawnEffect(Object().Position(), 5.0f, 30.0f);
}

void FlowerView::Sleep(bool sleeping, bool animate, bool playAudio) {
    if (sleeping == isSleeping) return;
    isSleeping = sleeping;
    StopRoutine(sleepAnimation_);
    StopRoutine(fallingAsleepZs_);
    const float target = sleeping ? 1.0f : 0.0f;
    // A flower nobody can see takes its final pose at once, without sound or animation.
    if (!animate || !visible || !Object().ActiveInHierarchy()) {
        SetSleepWeight(target);
        return;
    }
    if (playAudio) game->Play(sleeping ? AudioEvents::FLOWER_FALL_SLEEP : AudioEvents::FLOWER_WAKE_UP);
    sleepAnimation_ = AnimationExtensions::Animate(
        *this, [this](float w) { SetSleepWeight(w); }, 1.0f - target, target, SLEEP_SECONDS, 0.0f,
        Easing::Circular::InOut);
    if (sleeping) {
        // The flower is passed as a parameter, not captured: the coroutine keeps its parameters,
        // while the captures of this temporary lambda would be gone after the first wait. The
        // waits are differences, 1.0 s and then 0.5 s four times.
        fallingAsleepZs_ = StartRoutine([](FlowerView& self) -> platform::Routine {
            float at = 0.0f;
            for (const float next : FALLING_ASLEEP_ZS) {
                co_await platform::WaitSeconds(next - at);
                at = next;
                self.AnimateZ();
            }
        }(*this));
    }
}

void FlowerView::OnEnable() {
    // Tweens stop while the spot is hidden: it shows its pose at once when it is back.
    SetSleepWeight(isSleeping ? 1.0f : 0.0f);
}

// Without a renderer this does nothing and SleepWeight reports 0, so isSleeping is the one to ask
// whether the flower sleeps.
void FlowerView::SetSleepWeight(float weight) {
    if (renderer != nullptr) renderer->SetBlendShapeWeight(0, weight);
}

float FlowerView::SleepWeight() const { return renderer != nullptr ? renderer->GetBlendShapeWeight(0) : 0.0f; }

void FlowerView::Update() {
    const GameData& data = game->data;
    // The countdown stands still away from the menu or by day and resumes where it stopped.
    if (isSleeping && data.isNightTime() && game->views->IsCurrent(View::Menu)) {
        if (--spawnSleepZin <= 0) {
            AnimateZ();
            spawnSleepZin = NextZDelay();
        }
    }
    if (flowerReadyToBeUnlocked != nullptr) {
        const bool sparkle = data.CanUnlockNewFlower() && !isSleeping;
        if (sparkle && !flowerReadyToBeUnlocked->IsPlaying()) flowerReadyToBeUnlocked->Play();
        if (!sparkle && flowerReadyToBeUnlocked->IsPlaying()) flowerReadyToBeUnlocked->Stop();
    }
}

void FlowerView::AnimateZ() {
    if (game->pools == nullptr) return;
    AnimateFlyUp& z =
        AnimateFlyUp::Animate(game->pools->sleepZs, Object().Position() + glm::vec3(0.0f, HEIGHT * 0.9f, -0.2f), 0.4f);
    // Under the garden's holder the "Z" takes the flowers' size; it keeps its place.
    if (flowersView->sleepZs != nullptr) {
        // Joining the holder without keeping the world pose lets the holder's scale apply but also
        // moves the "Z", so its position is read before and restored after.
        const glm::vec3 at = z.Object().Position();
        z.Object().SetParent(flowersView->sleepZs, false);
        z.Object().SetPosition(at);
    }
}

// Squashes the spot's height to the given effect and back: 0.85 dips to 85 percent. A new bounce
// replaces a running one and ends at full height again.
void FlowerView::AnimateBounce(float effect) {
    if (!visible) return;
    StopRoutine(bounce_);
    const ShapeCurve curve({{0.0f, 1.0f}, {0.5f, effect}, {1.0f, 1.0f}});
    platform::SceneObject* spot = &Object();
    bounce_ = AnimationExtensions::Animate(
        *this, [spot, curve](float t) { spot->localScale.y = curve.Evaluate(t); }, 0.0f, 1.0f, BOUNCE_SECONDS, 0.0f,
        Easing::Bounce::InOut);
}

void FlowerView::OnTap() {
    Views& views = *game->views;
    // The picker counts as a valid view too, so tapping another flower while it is open moves the
    // camera and the editing to that spot.
    if (!views.IsCurrent({View::Menu, View::Level, View::FlowerPicker})) return;
    if (views.IsCurrent(View::Menu) && game->data.HasUnopenedChest()) return;
    game->Play(AudioEvents::FLOWER_TAPPED);
    AnimateBounce(0.85f);
    if (isSleeping) {
        AnimateZ();
        flowersView->ShowTimeLeft(*this);
        return;
    }
    flowersView->HideTimeLeft();
    if (game->camera != nullptr) {
        const glm::quat tilt = glm::angleAxis(glm::radians(PICKER_CAMERA_TILT), glm::vec3(1.0f, 0.0f, 0.0f));
        game->camera->AnimateTo(Object().Position() + PICKER_CAMERA_OFFSET, tilt, PICKER_CAMERA_SIZE,
                                PICKER_CAMERA_SECONDS, 0.0f);
    }
    if (auto* picker = views.Get<FlowerPickerView>(View::FlowerPicker)) picker->Open(index);
}

}  // namespace quillmere
