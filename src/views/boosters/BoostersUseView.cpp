/*
 * Runs the use of one booster, from its selection to its effect on the board. Open starts the
 * BoosterTap routine, which waits for a usable tap or a cancelling one and reports it to
 * TapReported. There the use is booked and the animation started. Hammer and zap change the game
 * in the animation's last callback, after Close, whereas shuffle does so at once while its dice
 * flies on. Models come from pools, follow blended poses and are reached through handles, so a
 * step whose model has gone leaves it alone.
 */
#include "views/boosters/BoostersUseView.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "animation/AnimateCollectedEffect.h"
#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "animation/Rotations.h"
#include "audio/AudioEvents.h"
#include "game/AssetPools.h"
#include "game/CameraAnimation.h"
#include "game/Game.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "views/board/LevelView.h"
#include "views/boosters/BoostersView.h"

namespace quillmere {
namespace {

using platform::SceneObject;

// glm::quat takes w first, so this is the identity.
const glm::quat NO_ROTATION(1.0f, 0.0f, 0.0f, 0.0f);

// A pose of a flying booster: where it is, how it turns, how large it is.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation = NO_ROTATION;
    float scale = 1.0f;

    // Position and scale run straight and the rotation takes the short way round, so whole turns
    // are lost in a blend; the zap adds its spins separately for that reason.
    static Pose Blend(const Pose& a, const Pose& b, float t) {
        return {a.position + (b.position - a.position) * t, glm::slerp(a.rotation, b.rotation, t),
                a.scale + (b.scale - a.scale) * t};
    }
    void ApplyTo(SceneObject& object) const {
        object.SetPosition(position);
        object.SetRotation(rotation);
        object.localScale = glm::vec3(scale);
    }
};

// Sets `pose(t)` on the object while it exists.
AnimationExtensions::FloatSetter Posing(platform::Handle<SceneObject> object, std::function<Pose(float)> pose) {
    // The handle is resolved on every call, so an object that disappears midway ends the movement
    // quietly.
    return [object, pose = std::move(pose)](float t) {
        if (SceneObject* o = object.Get()) pose(t).ApplyTo(*o);
    };
}

}  // namespace

const char* BoostersUseView::InfoText(Booster booster) {
    switch (booster) {
    case Booster::Hammer:
        return "Tap an item to remove it!";
    case Booster::Zap:
        return "Tap any gem to level it up!";
    case Booster::Shuffle:
        return "Tap anywhere to shuffle the game board!";
    }
    return "";
}

void BoostersUseView::Create() {
    boosterInfo = FindRecursive<platform::UiText>("BoosterInfo");
    // The charge stays inactive until AnimateZapHit needs it, while the hit effect is left active
    // and merely played. Either resource may be missing, so the code that uses them tests for
    // null.
    if (SceneObject* charge = game->InstantiateResource("_Effects/ZapCharge")) {
        zapCharge = charge->GetComponentInChildren<platform::ParticleSystem>(true);
        charge->SetActive(false);
    }
    if (SceneObject* hit = game->InstantiateResource("_Effects/ZapHit")) {
        zapHit = hit->GetComponentInChildren<platform::ParticleSystem>(true);
    }
}

void BoostersUseView::Visible(bool visible, bool /*animate*/) { Object().SetActive(visible); }

// Shows the hint, plays the selection sound and starts waiting for the tap. Nothing is booked yet:
// that happens in TapReported, so a cancelled booster costs nothing.
void BoostersUseView::Open(Booster booster, bool consumeBooster) {
    if (boosterInfo != nullptr) boosterInfo->text = InfoText(booster);
    switch (booster) {
    case Booster::Shuffle:
        game->Play(AudioEvents::SHUFFLE_SELECT);
        break;
    case Booster::Zap:
        game->Play(AudioEvents::ZAP_SELECT);
        break;
    case Booster::Hammer:
        game->Play(AudioEvents::HAMMER_SELECT);
        break;
    }
    if (auto* row = game->views->Get<BoostersView>(View::Boosters)) row->HideOtherBoosterButtons(booster);
    // An earlier wait has to end first, or one tap would be reported by two routines.
    StopRoutine(tap_);
    tap_ = StartRoutine(BoosterTap(booster, [this, booster, consumeBooster](bool success, int index) {
        TapReported(booster, consumeBooster, success, index);
    }));
}

// Pops only while this view is the current one, so a late or repeated call cannot close some other
// view.
void BoostersUseView::Close() {
    if (game->views->IsCurrent(View::BoosterUse)) game->views->PopToPrevious(false);
}

void BoostersUseView::TapReported(Booster booster, bool consumeBooster, bool success, int index) {
    // No Hammer, Zap or Shuffle call follows a cancelled tap, so the check for the end of the
    // level is made from here.
    if (!success) {
        Close();
        game->CheckIfLevelIsCompletedOrFailed(0.0f);
        return;
    }
    // Booked before the animation begins and not when it lands: either the player's own booster or
    // the one granted for an advert.
    if (consumeBooster) {
        game->progress.UseBooster(booster);
        game->UpdateViews();
    } else {
        game->progress.LevelAdvertBoosterUsed();
    }
    switch (booster) {
    case Booster::Hammer:
        game->Play(AudioEvents::HAMMER_USE);
        AnimateHammerHit(index, [this, index]() {
            // The order matters: this view is left first, so the board changes with the previous
            // view current again.
            Close();
            game->Hammer(index);
        });
        break;
    case Booster::Zap:
        game->Play(AudioEvents::ZAP_USE);
        AnimateZapHit(index, [this, index]() {
            Close();
            game->Zap(index);
        });
        break;
    case Booster::Shuffle:
        // The dice is only for show, so nothing waits for it and the shuffle happens straight
        // away.
        AnimateShuffleDice();
        Close();
        game->Shuffle();
        break;
    }
}

// Looks at the input once a frame and reports exactly once, then ends. A tap that doesn't fit is
// ignored and the waiting goes on.
platform::Routine BoostersUseView::BoosterTap(Booster booster, Picked onComplete) {
    auto* board = game->views->Get<LevelView>(View::Level);
    if (board != nullptr) board->ShowBoosterHighlights(booster);
    const platform::Input& input = GetInput();
    // Taps are refused for a short time after opening, so a hasty second tap doesn't use the
    // booster. Cancelling is tested earlier in the loop and works from the first frame.
    float refused = REFUSE_TAPS_FOR;
    int frames = 0;
    for (;;) {
        co_await platform::NextFrame{};
        refused = std::max(0.0f, refused - GetTime().frameTime);
        // Repeated at intervals for as long as the wait lasts, so the highlights don't run out
        // after the first showing.
        if (++frames % HIGHLIGHT_EVERY == 0 && board != nullptr) board->ShowBoosterHighlights(booster);
        if (!input.PointerPressedThisFrame()) continue;
        const glm::vec2 at = input.PointerPosition();
        // CANCEL_AREA is a share of the screen's height, so the strip keeps its proportion on
        // every display.
        if (at.y < CANCEL_AREA * input.ScreenSize().y) {
            onComplete(false, -1);
            co_return;
        }
        if (refused > 0.0f) continue;
        // Shuffle concerns the whole board, so any tap outside the strip will do and the index
        // stays -1.
        if (booster == Booster::Shuffle) {
            onComplete(true, -1);
            co_return;
        }
        // Without a board every tap counts as a miss, and cancelling is the only way out for
        // hammer and zap.
        const int index = board != nullptr ? board->TappedTileIndex(at) : -1;
        if (index < 0) continue;
        const Tile tile = game->currentLevel().GetTile(index);
        // Zap levels up gems and nothing else; the hammer takes whatever is not listed as
        // non-removable.
        if (booster == Booster::Zap && !Tiles::IsGem(tile)) continue;
        if (booster == Booster::Hammer && Tiles::nonRemovableTiles.Contains(tile)) continue;
        onComplete(true, index);
        co_return;
    }
}

namespace {

// A booster model from its pool, standing on its button's icon.
SceneObject* TakeBooster(Game& game, Booster booster, Pose& start) {
    // Returns null if the booster has no pool, and callers then go on without a model.
    platform::ObjectPool* pool = game.pools->Booster(booster);
    if (pool == nullptr) return nullptr;
    SceneObject& object = pool->Get();
    // With no booster row, `start` keeps the caller's default: the origin, unturned, at scale 1.
    if (auto* row = game.views->Get<BoostersView>(View::Boosters)) {
        const BoostersView::Placement icon = row->IconPlacement(booster);
        start = {icon.position, icon.rotation, icon.scale};
    }
    // Pooled objects come back as their last use left them, turned or scaled, so the full pose is
    // set anew.
    start.ApplyTo(object);
    return &object;
}

// Thrown off the board by the collect effect, spinning; back in its pool when it has fallen.
void ThrowAway(Game& game, Booster booster, SceneObject& object) {
    platform::ObjectPool* pool = game.pools->Booster(booster);
    // The callback goes by handle, so an object that was destroyed during its fall is not handed
    // back to the pool.
    const auto handle = object.GetHandle();
    object.AddComponent<AnimateCollectedEffect>().AnimateCollected(
        0.0f, false, glm::vec3(0.0f),
        [pool, handle]() {
            if (SceneObject* o = handle.Get()) pool->Return(*o);
        },
        1080.0f);
}

}  // namespace

// Two animations in a row: the hammer rises beside the tile in 1.0, then strikes in 0.2.
// `onComplete` runs at the moment of impact, not when the hammer has fallen away.
void BoostersUseView::AnimateHammerHit(int index, Action onComplete) {
    Pose start;
    SceneObject* hammer = TakeBooster(*game, Booster::Hammer, start);
    auto* board = game->views->Get<LevelView>(View::Level);
    // The booster is already booked, so its effect must follow even when there is nothing to show.
    if (hammer == nullptr || board == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    const glm::vec3 c = board->GetTilePosition(index);
    Random& random = Random::Shared();
    // Height and yaw vary a little, so no two swings look quite the same.
    const float r = random.Range(1.75f, 2.5f);
    const float yaw = static_cast<float>(random.Range(-60, -50));
    Pose mid{{c.x - 1.65f, c.y + r, c.z - 5.0f}, Rotations::Euler({55.0f, yaw, -10.0f}), 3.0f};
    // Built on mid's rotation, so the swing follows the random yaw. The hammer comes in from 1.65
    // to 0.65 left of the tile's centre and down to 1.2 above it.
    Pose end{{c.x - 0.65f, c.y + 1.2f, c.z - 5.0f}, mid.rotation * Rotations::Euler({-10.0f, 185.0f, -235.0f}), 3.5f};
    const auto handle = hammer->GetHandle();
    // The animations run on the game and not on this view, which closes as part of `onComplete`.
    Game& controller = *game;
    AnimationExtensions::Animate(
        controller, Posing(handle, [start, mid](float t) { return Pose::Blend(start, mid, t); }), 0.0f, 1.0f, 1.0f,
        0.0f, Easing::Cubic::Out, [&controller, handle, mid, end, index, onComplete]() {
            AnimationExtensions::Animate(
                controller, Posing(handle, [mid, end](float t) { return Pose::Blend(mid, end, t); }), 0.0f, 1.0f, 0.2f,
                0.0f, Easing::Circular::In, [&controller, handle, index, onComplete]() {
                    if (controller.camera != nullptr) controller.camera->Shake();
                    // The board is looked up afresh, as more than a second has passed since the
                    // swing began.
                    if (auto* level = controller.views->Get<LevelView>(View::Level)) level->ShowSmokeEffect(index);
                    if (SceneObject* object = handle.Get()) ThrowAway(controller, Booster::Hammer, *object);
                    if (onComplete) onComplete();
                });
        });
}

// Three animations chained through their callbacks: charge for 1.5, spin for 1.25 and strike for
// 0.1, so `onComplete` comes after 2.85 in all.
void BoostersUseView::AnimateZapHit(int index, Action onComplete) {
    Pose start;
    SceneObject* zap = TakeBooster(*game, Booster::Zap, start);
    auto* board = game->views->Get<LevelView>(View::Level);
    if (zap == nullptr || board == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    const glm::vec3 c = board->GetTilePosition(index);
    // Charging takes place at a fixed x and y whatever was tapped; only the depth follows the
    // tile.
    const glm::vec3 midPoint(0.0f, 3.0f, c.z - 5.0f);
    const glm::vec3 endPoint(c.x, c.y + 0.5f, c.z - 5.0f);
    // Looking along +z with its up axis pointing back to where it charged.
    const glm::vec3 up = glm::normalize(midPoint - endPoint);
    // For a strike from (0, 3) down to (3, 0), up is about (-0.71, 0.71), so the turn is
    // atan2(0.71, 0.71) = 45 degrees; straight down it is 0.
    const glm::quat endRotation = glm::angleAxis(std::atan2(-up.x, up.y), Rotations::FORWARD);
    const Pose mid{midPoint, NO_ROTATION, 4.0f};
    const Pose end{endPoint, endRotation, 5.0f};
    platform::ParticleSystem* charge = zapCharge;
    float speed = 1.0f;
    if (charge != nullptr) {
        charge->Object().SetPosition(midPoint);
        charge->Object().SetActive(true);
        charge->Play();
        // Remembered because the charge phase drives the speed up from zero; it is put back when
        // the spin ends.
        speed = charge->simulationSpeed;
    }
    const auto handle = zap->GetHandle();
    Game& controller = *game;
    // Multiplied on the right, so the model spins about its own up axis even when it is tilted.
    auto turned = [](glm::quat rotation, float degrees) {
        return rotation * glm::angleAxis(glm::radians(degrees), Rotations::UP);
    };
    // Charge: up to the middle of the screen, turning twice, while the charge builds.
    AnimationExtensions::Animate(
        controller,
        [handle, start, mid, charge, speed, turned](float t) {
            const float k = Easing::Cubic::Out(t);
            Pose pose = Pose::Blend(start, mid, k);
            // The spin uses the plain `t` and ends at 720 degrees, two whole turns, so the next
            // phase can start from no rotation without a jump.
            pose.rotation = turned(pose.rotation, t * 720.0f);
            if (SceneObject* o = handle.Get()) pose.ApplyTo(*o);
            if (charge != nullptr) charge->simulationSpeed = Easing::Circular::InOut(t) * speed;
        },
        0.0f, 1.0f, 1.5f, 0.0f, {},
        [this, &controller, handle, mid, end, charge, speed, index, turned, onComplete]() {
            // Spin: faster and faster, growing.
            AnimationExtensions::Animate(
                controller,
                [handle, mid, end, turned](float t) {
                    // At the end this is (1 + 1) * 720 = 1440 degrees, four whole turns, so the
                    // strike again starts from no rotation. The scale grows from 4 to 5 meanwhile.
                    Pose pose{mid.position, turned(NO_ROTATION, (Easing::Circular::In(t) + t) * 720.0f),
                              mid.scale + (end.scale - mid.scale) * t};
                    if (SceneObject* o = handle.Get()) pose.ApplyTo(*o);
                },
                0.0f, 1.0f, 1.25f, 0.0f, {},
                [this, &controller, handle, mid, end, charge, speed, index, onComplete]() {
                    // Put back as found, so the next zap reads the full speed and not a slowed
                    // one.
                    if (charge != nullptr) {
                        charge->simulationSpeed = speed;
                        charge->Object().SetActive(false);
                    }
                    // Strike: down onto the gem, shrinking into it.
                    const Pose from{mid.position, NO_ROTATION, end.scale};
                    // Scale 0 at the end makes the model vanish into the gem, so its return to the
                    // pool is not seen.
                    const Pose to{end.position, end.rotation, 0.0f};
                    AnimationExtensions::Animate(
                        controller, Posing(handle, [from, to](float t) { return Pose::Blend(from, to, t); }), 0.0f,
                        1.0f, 0.1f, 0.0f, {}, [this, &controller, handle, index, onComplete]() {
                            if (SceneObject* object = handle.Get())
                                controller.pools->Booster(Booster::Zap)->Return(*object);
                            auto* level = controller.views->Get<LevelView>(View::Level);
                            // The hit is placed and played before `onComplete`, since that closes
                            // the view and changes the gem beneath it.
                            if (zapHit != nullptr && level != nullptr) {
                                zapHit->Object().SetPosition(level->GetTilePosition(index) +
                                                             glm::vec3(0.0f, 0.0f, -1.0f));
                                zapHit->Play();
                            }
                            if (controller.camera != nullptr) controller.camera->Shake();
                            if (onComplete) onComplete();
                        });
                });
        });
}

void BoostersUseView::AnimateShuffleDice() {
    Pose start;
    SceneObject* dice = TakeBooster(*game, Booster::Shuffle, start);
    if (dice == nullptr) return;
    const auto handle = dice->GetHandle();
    // Only the scale is driven here, up to three times the icon's size; the movement belongs to
    // ThrowAway, which runs at the same time.
    AnimationExtensions::Animate(
        *game,
        [handle](float s) {
            if (SceneObject* o = handle.Get()) o->localScale = glm::vec3(s);
        },
        start.scale, start.scale * 3.0f, 1.0f, 0.0f, Easing::Circular::Out);
    // Also brings the dice back to its pool. The larger scale does no harm there, as TakeBooster
    // sets it anew.
    ThrowAway(*game, Booster::Shuffle, *dice);
}

}  // namespace quillmere
