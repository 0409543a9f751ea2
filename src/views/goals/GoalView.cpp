/*
 * Builds the models, bar and tap box of one goal and keeps them in step with the level's goal of
 * the same gem. Load comes first: it stores the game, position and scale that the other methods
 * work from. After that Update and the bar methods copy the level's counts through
 * FollowLevelGoal, and CheckIfCompleted swaps the egg for the dragon. Movements run as routines on
 * this component and capture it by pointer. Most are held in a handle, so that starting one again
 * stops the run before it. A part whose resource can't be made stays null, which is why the parts
 * are tested before use.
 */
#include "views/goals/GoalView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "animation/AnimateFlyUp.h"
#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioEvents.h"
#include "game/AssetPools.h"
#include "game/Game.h"
#include "platform/core/Random.h"
#include "platform/render/Animator.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "progress/Dragons.h"
#include "resources/GoalResources.h"
#include "views/goals/GoalsView.h"

namespace quillmere {
namespace {

using platform::SceneObject;

constexpr float PI = 3.14159265358979f;
const glm::vec3 UP(0.0f, 1.0f, 0.0f);

// A copy of a resource under `parent`, placed in the parent's units.
SceneObject* Place(Game& game, std::string_view resource, SceneObject& parent, glm::vec3 position, float scale) {
    SceneObject* object = game.InstantiateResource(resource);
    // Null is passed on rather than treated as an error; Load then carries on without that part.
    if (object == nullptr) return nullptr;
    object->SetParent(&parent, false);
    object->localPosition = position;
    object->localScale = glm::vec3(scale);
    return object;
}

float RandomBetween(float low, float high) { return Random::Shared().Range(low, high); }

// The point on the screen where `world` shows, `distance` units in front of the camera.
glm::vec3 InFrontOfCamera(const platform::Camera* camera, glm::vec3 world, float distance) {
    // With no main camera the point comes back unchanged, so the broken egg or dragon simply plays
    // where it stands.
    if (camera == nullptr) return world;
    return camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)) + camera->Forward() * distance;
}

}  // namespace

void GoalView::Load(Game& controller, const Goal& shown, glm::vec3 position, float eggScale) {
    game = &controller;
    goal = shown;
    scale = eggScale;
    position_ = position;
    // A goal that is already complete when loaded counts as opened, so CheckIfCompleted won't
    // burst its egg or play the hatching sound again.
    eggOpened = goal.completed();

    if (const auto name = Dragons::LoadEgg(goal.tile)) egg = Place(*game, *name, Object(), position, scale);
    if (egg != nullptr) {
        // Taken before anything tilts the egg. TiltEgg and the broken egg build their rotations
        // from this value, so it must be the resource's own standing turn.
        eggRotation_ = egg->localRotation;
        egg->SetActive(!goal.completed());
    }

    eggShattered = Place(*game, "_Eggs/egg_shattered", Object(), position, scale);
    if (eggShattered != nullptr) {
        // With no whole egg this is still the identity rotation the member starts with.
        eggShattered->localRotation = eggRotation_;
        // The pieces borrow the whole egg's material, so one broken-egg resource serves eggs of
        // differing looks.
        const auto* shell = egg != nullptr ? egg->GetComponentInChildren<platform::MeshRenderer>(true) : nullptr;
        if (shell != nullptr) {
            for (SceneObject* piece : eggShattered->Children()) {
                if (auto* look = piece->GetComponent<platform::MeshRenderer>()) look->material = shell->material;
            }
        }
        eggShattered->SetActive(false);
    }

    if (const auto name = Dragons::LoadDragon(goal.tile)) dragon = Place(*game, *name, Object(), position, scale);
    if (dragon != nullptr) {
        dragon->SetActive(goal.completed());
        dragonAnimator = dragon->GetComponentInChildren<platform::Animator>(true);
    }
    if (dragonAnimator != nullptr) {
        dragonAnimator->SetBool("Fly", false);
        // The state is started directly and the flag set to match. From then on Update rewrites
        // the flag while the dragon is active, and clears it when the board is visible.
        if (game->data.isNightTime()) {
            dragonAnimator->Play("Sleep");
            dragonAnimator->SetBool("Sleep", true);
        }
        // Slightly different speeds keep the dragons of a row from moving in step.
        dragonAnimator->speed = RandomBetween(0.8f, 1.0f);
    }

    shadow = Place(*game, "_Effects/Shadow", Object(), position, scale);
    if (SceneObject* sparkle =
            Place(*game, "_Effects/GoalSparkle", Object(), position + glm::vec3(0.0f, 0.5f, -1.0f), scale)) {
        goalSparkle = sparkle->GetComponentInChildren<platform::ParticleSystem>(true);
    }

    progressBar = Place(*game, "_Goal/ProgressBar", Object(), position + progressBarOffset, 1.0f);
    // The logarithm lets the bar grow more slowly than the egg. At egg scale 1.25 it gives 1.14 ×
    // log2(2.25), about 1.33; at 2.08 it gives about 1.85.
    progressBarScale = glm::vec3(1.0f) * progressBarSize * std::log2(scale + 1.0f);
    // Four eggs stand closer than one bar is wide: each bar keeps to its egg's share of the row.
    const float share =
        GoalsView::ROW_WIDTH / static_cast<float>(std::max<std::size_t>(controller.currentLevel().goals.size(), 1));
    // Caps the bar at 94% of its share and leaves narrower bars alone. With four goals a share is
    // 4.2 / 4 = 1.05 units, so BAR_WIDTH times the scale ends at 0.987 or less. AnimateIn shrinks
    // the bar back to this same scale.
    progressBarScale *= std::min(1.0f, 0.94f * share / (GoalResources::BAR_WIDTH * progressBarScale.x));
    if (progressBar != nullptr) {
        progressBar->localScale = progressBarScale;
        progressBarScaler = progressBar->FindRecursive("HighlightScaler");
        if (SceneObject* text = progressBar->FindRecursive("ProgressText")) {
            progressBarText = text->GetComponent<platform::TextRenderer>();
        }
        // The gem is on loan from the tile pool, and Clear has to give it back. Being a child of
        // the bar, it is placed and sized in the bar's units.
        if (platform::ObjectPool* gems = game->pools ? game->pools->Tile(goal.tile) : nullptr) {
            progressBarObject = &gems->Get();
            progressBarObject->SetParent(progressBar, false);
            progressBarObject->localPosition = {0.375f, 0.01f, -0.1f};
            progressBarObject->localScale = glm::vec3(0.5f);
            progressBarObject->SetActive(!goal.completed());
        }
    }

    // The goal view's object stays at the origin, so the box has to be moved to the egg through
    // its centre. Raising the centre by 1 with a height of 2 makes the box reach from the egg's
    // foot to 2 units above it, whatever the egg's scale.
    collider = &Object().AddComponent<platform::BoxCollider>();
    collider->center = position + glm::vec3(0.0f, 1.0f, 0.0f);
    collider->size = {1.5f, 2.0f, 2.0f};

    // Comes after the bar's text and fill have been found, or the first counts would not show.
    UpdateProgressBar();
}

// The order matters. Routines stop first because their callbacks use the parts; the gem goes back
// to its pool before the object is destroyed, or it would be destroyed along with the bar. The
// view must not be used afterwards, and GoalsView drops its pointers right after calling this.
void GoalView::Clear() {
    StopAllRoutines();
    if (progressBarObject != nullptr && game != nullptr && game->pools) {
        if (platform::ObjectPool* gems = game->pools->Tile(goal.tile)) gems->Return(*progressBarObject);
    }
    progressBarObject = nullptr;
    // The egg, the broken egg, the dragon, the shadow, the sparkle and the bar are children: they go with it.
    GetScene().Destroy(Object());
    egg = eggShattered = dragon = shadow = progressBar = progressBarScaler = nullptr;
    dragonAnimator = nullptr;
    goalSparkle = nullptr;
    progressBarText = nullptr;
    collider = nullptr;
}

// The first goal with the same gem wins. If the level has none, the counts last copied stay as
// they are.
void GoalView::FollowLevelGoal() {
    if (game == nullptr) return;
    for (const Goal& current : game->currentLevel().goals) {
        if (current.tile == goal.tile) {
            goal = current;
            return;
        }
    }
}

void GoalView::UpdateProgressBar() {
    FollowLevelGoal();
    if (progressBarText != nullptr) progressBarText->text = goal.text();
    if (progressBarScaler != nullptr) progressBarScaler->localScale.x = goal.percentage();
}

// Shows the count handed in rather than the level's own, so the bar advances as gems land. When
// the count reaches the target, the decision passes to CheckIfCompleted, which asks the level's
// real goal.
void GoalView::SpoofProgressBar(int count, float goalScale) {
    FollowLevelGoal();
    if (count >= goal.goal) {
        CheckIfCompleted();
        return;
    }
    // Gems may land out of order: after 5, a late 4 is ignored and the bar does not step back.
    // Since lastCount starts at 0, a count that passes is above 0 and below the target, so the
    // division further down can't be by zero. For 5 of 20 the text is "5 / 20" and the fill 0.25.
    if (goal.completed() || count <= lastCount) return;
    lastCount = count;
    if (progressBarText != nullptr) progressBarText->text = std::to_string(count) + " / " + std::to_string(goal.goal);
    if (progressBarScaler != nullptr) {
        progressBarScaler->localScale.x =
            std::clamp(static_cast<float>(count) / static_cast<float>(goal.goal), 0.0f, 1.0f);
    }
    if (egg != nullptr) {
        // Gems can land less than 0.3 s apart; stopping the earlier pop keeps two of them from
        // writing the egg's scale at once.
        StopRoutine(eggScaleAnimation_);
        eggScaleAnimation_ = AnimationExtensions::Animate(
            *this, [this](glm::vec3 s) { egg->localScale = s; }, glm::vec3(goalScale * 1.75f), glm::vec3(goalScale),
            0.3f, 0.0f, Easing::Circular::Out);
    }
    if (progressBarObject != nullptr) {
        StopRoutine(barGemAnimation_);
        // Ends at 0.5, the size Load gave the gem, so repeated landings don't change its resting
        // size.
        barGemAnimation_ = AnimationExtensions::Animate(
            *this, [this](glm::vec3 s) { progressBarObject->localScale = s; }, glm::vec3(1.25f), glm::vec3(0.5f), 0.4f,
            0.0f, Easing::Bounce::Out);
    }
    game->Play(AudioEvents::GEM_FEED_EGG);
}

// Safe to call repeatedly: eggOpened is set before anything else happens, so the hatching runs
// once per Load. It can be reached from any landing whose count meets the target, and does nothing
// while the level's goal is still incomplete.
void GoalView::CheckIfCompleted() {
    FollowLevelGoal();
    if (!goal.completed() || eggOpened) return;
    eggOpened = true;
    // The dragon is switched on before its "WakeUp" state is played further down.
    if (dragon != nullptr) dragon->SetActive(true);
    if (egg != nullptr) egg->SetActive(false);
    if (progressBarObject != nullptr) progressBarObject->SetActive(false);
    // SpoofProgressBar hands over without writing the last count, so the finished text and fill
    // are set here.
    UpdateProgressBar();
    StopRoutine(shatter_);
    shatter_ = StartRoutine(AnimateEggShatter());
    if (dragonAnimator != nullptr) dragonAnimator->Play("WakeUp");
    game->Play(AudioEvents::DRAGON_HATCH);
}

platform::Routine GoalView::AnimateEggShatter() {
    if (egg == nullptr || eggShattered == nullptr) co_return;
    // The hidden egg still has a position, so it can serve as the starting point even though
    // CheckIfCompleted has already switched it off.
    eggShattered->SetPosition(InFrontOfCamera(platform::Camera::Main(GetScene()), egg->Position(), 1.0f));
    eggShattered->localRotation =
        glm::angleAxis(glm::radians(static_cast<float>(Random::Shared().Range(0, 360))), UP) * eggRotation_;
    eggShattered->SetActive(true);

    struct Piece {
        SceneObject* object;
        glm::vec3 velocity;
    };
    std::vector<Piece> pieces;
    // Read after the move and the turn, so the directions below are measured where the burst
    // really takes place.
    const glm::vec3 centre = eggShattered->Position();
    for (SceneObject* child : eggShattered->Children()) {
        glm::vec3 direction = child->Position() - centre;
        const float length = glm::length(direction);
        // A piece sitting at the centre has no direction of its own. Zero avoids dividing by a
        // length near 0, and the piece still gets the lift and the push along z.
        direction = length < 1e-5f ? glm::vec3(0.0f) : direction / length;
        const glm::vec3 velocity =
            direction * RandomBetween(5.0f, 10.0f) + glm::vec3(0.0f, RandomBetween(0.5f, 2.0f), -1.0f);
        pieces.push_back({child, velocity});
    }

    const platform::Time& time = co_await platform::CurrentTime();
    constexpr glm::vec3 GRAVITY(0.0f, -25.0f, 0.0f);
    // `time` is a reference, so frameTime is read afresh after each NextFrame. Speed is changed
    // before position, which makes gravity act from the first step: at a frame of 0.02 s a piece
    // loses 0.5 units per second.
    for (float elapsed = 0.0f; elapsed < 2.0f; elapsed += time.frameTime) {
        const float dt = time.frameTime;
        for (Piece& piece : pieces) {
            piece.velocity += GRAVITY * dt;
            piece.object->SetPosition(piece.object->Position() + piece.velocity * dt);
            // One full turn a second. Multiplying from the left turns the piece about the world's
            // vertical, whatever way it already lies.
            piece.object->SetRotation(glm::angleAxis(2.0f * PI * dt, UP) * piece.object->Rotation());
        }
        co_await platform::NextFrame{};
    }
    // The pieces stay where they flew to under the hidden parent; CheckIfCompleted starts this
    // routine once per Load.
    eggShattered->SetActive(false);
}

void GoalView::Update() {
    if (game == nullptr) return;
    FollowLevelGoal();
    if (egg != nullptr && egg->ActiveSelf()) {
        // The pulse is 3 in the menu. On the board it quickens with the square of the progress: 3
        // when empty, 5 at half, 11 when full.
        float r = 3.0f;
        if (game->views && game->views->IsCurrent(View::Level)) {
            const float filled = goal.percentage();
            r = 8.0f * filled * filled + 3.0f;
        }
        const auto t = static_cast<float>(GetTime().runningTime);
        // Shifting x by half a turn makes the egg narrow as it grows tall. At scale 1.25 the
        // height runs between 1.20 and 1.30 and the width between 1.225 and 1.275, in opposite
        // directions.
        egg->localScale = {scale + 0.025f * std::sin(r * t + PI), scale + 0.05f * std::sin(r * t), scale};
    }
    if (dragon != nullptr && dragon->ActiveSelf() && dragonAnimator != nullptr && game->views) {
        dragonAnimator->SetBool("Sleep", game->data.isNightTime() && !game->views->IsVisible(View::Level));
    }
}

// Clear sets the egg pointer to null after destroying the object, so a non-null pointer alone
// doesn't prove that the egg may still be touched.
void GoalView::OnDisable() {
    // A goal view that goes away takes its egg with it; one only switched off leaves it at rest.
    if (egg != nullptr && !Object().IsDestroyed()) egg->localScale = glm::vec3(scale);
}

// Taps count while the menu or the level is the current view. The night is tested first, so then
// an egg and a dragon alike send up a "Z", without the egg's shake or the dragon's smile. By day
// an egg shakes and returns early, and a dragon smiles and sends up a heart.
void GoalView::OnTap() {
    if (game == nullptr || !game->views || !game->views->IsCurrent({View::Menu, View::Level})) return;
    // The dragon's live position is used because it may have risen from the egg's place.
    const glm::vec3 p = dragon != nullptr ? dragon->Position() : position_;
    const float d = dragon != nullptr ? dragon->localScale.x : scale;
    const float r = RandomBetween(-0.25f, 0.25f);
    platform::ObjectPool* symbol = nullptr;
    if (game->data.isNightTime()) {
        game->Play(AudioEvents::EGG_TAPPED);
        symbol = game->pools ? &game->pools->sleepZs : nullptr;
    } else if (dragon == nullptr || !dragon->ActiveSelf()) {
        if (egg == nullptr || !egg->ActiveSelf()) return;
        game->Play(AudioEvents::EGG_TAPPED);
        AnimateEggShakeSmall();
        return;
    } else {
        game->Play(AudioEvents::DRAGON_TAPPED);
        if (dragonAnimator != nullptr) dragonAnimator->CrossFade("Smile", 0.05f);
        symbol = game->pools ? &game->pools->hearts : nullptr;
    }
    if (symbol != nullptr)
        AnimateFlyUp::Animate(*symbol, p + glm::vec3(0.0f, 1.3f * d, 0.0f) + glm::vec3(-r, 0.0f, 0.0f), 0.7f);
}

// Starts from the stored standing turn and not from the current rotation, so successive tilts
// don't add up.
void GoalView::TiltEgg(float degrees) {
    if (egg != nullptr)
        egg->localRotation = eggRotation_ * glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

// The angle runs down from whole turns to 0, and the sine is 0 at both ends, so the egg starts and
// finishes upright. A fractional `turns` would make it jump at the start. One turn with 3 degrees
// swings to -3 first, then to +3.
void GoalView::Shake(float turns, float seconds, float degrees) {
    if (egg == nullptr) return;
    StopRoutine(shakeAnimation_);
    shakeAnimation_ = AnimationExtensions::Animate(
        *this, [this, degrees](float a) { TiltEgg(std::sin(a) * degrees); }, turns * 2.0f * PI, 0.0f, seconds, 0.0f,
        Easing::Sinusoidal::Out);
}

void GoalView::AnimateEggShake() { Shake(2.0f, RandomBetween(0.8f, 1.0f), 7.5f); }

void GoalView::AnimateEggShakeSmall() {
    // The sign decides which side the first swing goes to.
    const float flip = Random::Shared().Range(0, 2) == 0 ? 1.0f : -1.0f;
    Shake(1.0f, RandomBetween(0.4f, 0.6f), 3.0f * flip);
}

void GoalView::AnimateIn(float delay) {
    if (egg != nullptr) {
        StopRoutine(dropAnimation_);
        dropAnimation_ = AnimationExtensions::Animate(
            *this, [this](glm::vec3 p) { egg->localPosition = p; }, position_ + glm::vec3(0.0f, 5.0f, 0.0f), position_,
            0.9f, delay, Easing::Bounce::Out);
    }
    // Every egg lands at about the same moment, whatever its delay.
    AnimationExtensions::Delay(*this, 0.5f, [this]() { game->Play(AudioEvents::EGG_HIT_GROUND); });
    if (progressBar != nullptr) {
        progressBar->SetActive(false);
        // The same handle holds first the wait and then the shrinking, so stopping it ends
        // whichever is under way. With a delay of 0.2 s the bar appears at 0.42 s and settles from
        // scale 3 in 0.2 s.
        StopRoutine(barAnimation_);
        barAnimation_ = AnimationExtensions::Delay(*this, delay + 0.22f, [this]() {
            progressBar->SetActive(true);
            barAnimation_ = AnimationExtensions::Animate(
                *this, [this](glm::vec3 s) { progressBar->localScale = s; }, glm::vec3(3.0f), progressBarScale, 0.2f,
                0.0f, Easing::Exponential::Out);
        });
    }
    if (goalSparkle != nullptr) goalSparkle->Play();
}

// The dragon is moved in front of the camera at once, even when a delay is given. The flying state
// starts after `delay` and the rise of 0.75 units 0.2 s later.
void GoalView::AnimateLevelCompletedDragon(float delay) {
    if (dragon == nullptr) return;
    const glm::vec3 start = InFrontOfCamera(platform::Camera::Main(GetScene()), dragon->Position(), 1.5f);
    dragon->SetPosition(start);
    StopRoutine(dragonAnimation_);
    dragonAnimation_ = AnimationExtensions::Animate(
        *this, [this](glm::vec3 p) { dragon->SetPosition(p); }, start, start + glm::vec3(0.0f, 0.75f, 0.0f), 1.0f,
        delay + 0.2f, Easing::Exponential::Out);
    AnimationExtensions::Delay(*this, delay, [this]() {
        if (dragonAnimator == nullptr) return;
        dragonAnimator->SetBool("Fly", true);
        dragonAnimator->speed = RandomBetween(0.9f, 1.1f);
    });
}

// Brings the dragon back from AnimateLevelCompletedDragon. It shares that method's handle, so a
// rise still under way is stopped and the return starts from wherever the dragon is. position_ can
// serve as a world position because the parent stays at the origin.
void GoalView::AnimateDragonToEggPosition() {
    if (dragon == nullptr) return;
    if (dragonAnimator != nullptr) {
        dragonAnimator->SetBool("Fly", false);
        dragonAnimator->speed = RandomBetween(0.8f, 1.0f);
    }
    StopRoutine(dragonAnimation_);
    dragonAnimation_ = AnimationExtensions::Animate(
        *this, [this](glm::vec3 p) { dragon->SetPosition(p); }, dragon->Position(), position_, 0.5f, 0.0f,
        Easing::Exponential::Out);
}

}  // namespace quillmere
