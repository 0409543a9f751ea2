#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "board/Goal.h"
#include "game/ITappable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/RoutineHandle.h"

namespace quillmere {

class Game;

namespace platform {
class Animator;
class BoxCollider;
class ParticleSystem;
class SceneObject;
class TextRenderer;
}  // namespace platform

// One goal: its egg, the dragon that hatches from it, the progress bar with
// a small gem, a shadow, a sparkle and the tap box. Every part is a child of
// the goal view's own object (which stays at the origin), placed in world
// units; Clear takes them all away.
class GoalView final : public platform::Component, public ITappable {
public:
    Game* game = nullptr;
    // The goal as shown; its counts follow the current level's goal of the
    // same gem, so the bar and the hatching read the level's real progress.
    Goal goal;
    float scale = 1.0f;
    int lastCount = 0;
    bool eggOpened = false;
    platform::SceneObject* egg = nullptr;
    platform::SceneObject* eggShattered = nullptr;
    platform::SceneObject* dragon = nullptr;
    platform::Animator* dragonAnimator = nullptr;
    platform::SceneObject* shadow = nullptr;
    platform::ParticleSystem* goalSparkle = nullptr;
    platform::SceneObject* progressBar = nullptr;
    platform::SceneObject* progressBarScaler = nullptr;  // "HighlightScaler": the fill, scaled along x
    platform::TextRenderer* progressBarText = nullptr;  // "ProgressText"
    platform::SceneObject* progressBarObject = nullptr;  // the small gem on the bar, from the tile pool
    platform::BoxCollider* collider = nullptr;

    glm::vec3 progressBarOffset{0.0f, 0.05f, -5.5f};
    glm::vec3 progressBarScale{1.0f};
    static constexpr float progressBarSize = 1.14f;

    void Load(Game& controller, const Goal& shown, glm::vec3 position, float eggScale);
    void Clear();
    void CheckIfCompleted();
    void UpdateProgressBar();
    // A collected gem of this goal landed; `count` is the goal's count after it.
    void SpoofProgressBar(int count, float goalScale);
    void AnimateIn(float delay);
    void AnimateLevelCompletedDragon(float delay);
    void AnimateDragonToEggPosition();
    void AnimateEggShake();
    void AnimateEggShakeSmall();
    // The broken egg bursts towards the player; its pieces fly and fall for 2 s.
    platform::Routine AnimateEggShatter();
    void OnTap() override;

    // Where the egg stands (world units).
    glm::vec3 EggPosition() const { return position_; }

protected:
    // The egg breathes; the dragon sleeps at night unless the board is shown.
    void Update() override;
    void OnDisable() override;

private:
    // Copies the current level's counts of this goal's gem into `goal`.
    void FollowLevelGoal();
    // Tilts the egg about its own forward axis, keeping its standing turn.
    void TiltEgg(float degrees);
    void Shake(float turns, float seconds, float degrees);

    glm::vec3 position_{0.0f};
    glm::quat eggRotation_{1.0f, 0.0f, 0.0f, 0.0f};  // as the egg's resource stands it
    platform::RoutineHandle eggScaleAnimation_;
    platform::RoutineHandle barGemAnimation_;
    platform::RoutineHandle shakeAnimation_;
    platform::RoutineHandle dropAnimation_;
    platform::RoutineHandle barAnimation_;
    platform::RoutineHandle dragonAnimation_;
    platform::RoutineHandle shatter_;
};

}  // namespace quillmere
