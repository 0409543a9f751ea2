#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/BaseView.h"
#include "platform/scene/Routine.h"
#include "platform/scene/RoutineHandle.h"

namespace quillmere {

namespace platform {
class Button;
class ParticleSystem;
class RectTransform;
class UiImage;
class UiText;
}  // namespace platform

// The unlock of a new flower kind: a mystery card bounces in and sways until
// the player taps, spins seven turns into the new kind's picture, and the
// coins that came with it count up; claiming flies them to the top bar and
// puts the kind into the garden spot.
class FlowerPickedView final : public BaseView {
public:
    static constexpr float BACKGROUND_ALPHA = 0.98f;
    static constexpr float GLOW_ALPHA = 0.1f;
    static constexpr float TAP_AFTER = 0.75f;  // s before a tap reveals
    static constexpr float SPIN_SECONDS = 3.5f;
    static constexpr float SPIN_DEGREES = -2520.0f;  // seven turns
    static constexpr float SWAY_DEGREES = 7.0f;
    // The effects stand a unit in front of the interface's plane.
    static constexpr float EFFECTS_DISTANCE = 4.0f;

    platform::UiImage* background = nullptr;
    platform::UiImage* glow = nullptr;
    platform::UiText* text = nullptr;
    platform::UiText* coins = nullptr;
    platform::RectTransform* card = nullptr;
    platform::SceneObject* mystery = nullptr;
    platform::UiImage* middle = nullptr;
    platform::UiImage* highlight = nullptr;
    platform::Button* claimButton = nullptr;
    platform::ParticleSystem* burst = nullptr;
    platform::ParticleSystem* sparkle = nullptr;

    void Create() override;
    void Visible(bool visible, bool animate) override;
    // Shows the unlock of `id` with `newCoins` coins; `completed` runs once
    // the player has claimed it, before the view pops.
    void Show(const std::string& id, int newCoins, std::function<void()> completed);

    // The card is revealed and its claim button waits.
    bool Revealed() const { return revealed_; }

protected:
    void Update() override;

private:
    platform::Routine Sequence();
    void Claim();
    void Track(platform::RoutineHandle handle) { running_.push_back(handle); }
    void StopAll();
    float CardAngle() const;

    std::string id_;
    int newCoins_ = 0;
    std::function<void()> completed_;
    bool swaying_ = false;
    bool revealed_ = false;
    std::vector<platform::RoutineHandle> running_;
};

}  // namespace quillmere
