#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "game/BaseView.h"
#include "game/ViewInterfaces.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/scene/RoutineHandle.h"
#include "progress/Chest.h"
#include "progress/ChestReward.h"

namespace quillmere {

namespace platform {
class Button;
class ObjectPool;
class ParticleSystem;
class RectTransform;
class UiImage;
class UiText;
}  // namespace platform

// The opening of a chest: the chest flies from where it was shown to the
// middle of the screen, breathes until the player taps, bursts open with its
// reward spinning above it, and the player claims the reward, or for level
// and daily chests first doubles it with a rewarded advert. The rewards fly
// to the top bar's coins, or to where boosters are counted.
class OpenChestView final : public BaseView, public IOpenChestView {
public:
    enum class Stage { Idle, FlyingIn, WaitingForTap, Opened, Claimed };

    static constexpr float BACKGROUND_ALPHA = 0.98f;
    static constexpr float SHUFFLE_GLOW_ALPHA = 0.1f;
    static constexpr float FLY_IN_SECONDS = 1.5f;
    static constexpr float TAP_AFTER = 1.5f;  // s into the fly-in
    // Its proportions at rest: a little wider than high, as it sits open.
    static constexpr glm::vec3 END_SCALE{6.5f, 5.5f, 5.5f};
    // World objects of the screen stand this far in front of the camera,
    // nearer than the canvas plane, so they draw over the dimmed interface.
    static constexpr float CHEST_DISTANCE = 3.0f;
    static constexpr float ITEM_DISTANCE = 2.0f;
    static constexpr float ITEM_SIZE = 200.0f;  // canvas units
    static constexpr float ITEM_RAISE = 90.0f;  // canvas units above the reward label
    static constexpr float ITEM_TURN_SECONDS = 5.0f;
    // A reward of more items flies as this many, each carrying a share; only
    // the first few play their sounds.
    static constexpr int MAX_REWARD_FLIGHTS = 40;
    static constexpr int MAX_REWARD_SOUNDS = 12;
    static constexpr float BOOSTER_FLIGHT_SCALE = 2.0f;
    static constexpr float COIN_FLIGHT_SCALE = 1.25f;
    static constexpr const char* AD_FAILED = "Advertisement is not ready. Please try again later.";

    platform::UiImage* background = nullptr;
    platform::SceneObject* buttonsWithoutDoubleUp = nullptr;
    platform::SceneObject* buttonsWithDoubleUp = nullptr;
    platform::Button* claimButton = nullptr;  // without double-up
    platform::Button* claimButtonWithDoubleUp = nullptr;  // beside the double-up
    platform::Button* doubleUpButton = nullptr;
    platform::UiText* chestTapToOpen = nullptr;
    platform::UiImage* chestShuffleGlow = nullptr;
    platform::SceneObject* chestOpenGlow = nullptr;
    platform::UiText* chestItemCount = nullptr;
    platform::RectTransform* chestToOpenPosition = nullptr;
    platform::ParticleSystem* burst = nullptr;
    bool currentAd = false;  // a rewarded advert was asked for and has not answered yet

    void Create() override;
    void Visible(bool visible, bool animate) override;
    void Open(const Chest& chestToOpen, platform::SceneObject* chestObject, glm::vec3 chestPosition,
              glm::vec3 chestScale, bool doubleUpButtonEnabled, Action finished) override;

    // The extent of a model's first mesh at scale 1 (of a chest, its body: the lid sits on top).
    static glm::vec3 ModelSize(const platform::SceneObject& model);

    Stage stage() const { return stage_; }
    // The reward the tap credited (absent before it).
    const std::optional<ChestReward>& reward() const { return reward_; }
    // The chest's scene object while the screen shows it.
    platform::SceneObject* chestModel() const { return chest_.Get(); }
    platform::SceneObject* rewardItem() const { return item_.Get(); }

protected:
    void Update() override;
    void LateUpdate() override;

private:
    platform::Routine Opening();
    void OpenTheChest();
    void DoubleUp();
    void Claim(bool doubleUp);
    // One flying item that adds `share` to the counter it lands on.
    void FlyReward(glm::vec3 from, int share, bool withSound);
    void ReturnItem();
    void SetButtonsUsable(bool usable);
    void ClearButtons();
    float Breath() const;
    glm::vec3 LabelPoint(float distance) const;

    Chest chestToOpen_;
    platform::Handle<platform::SceneObject> chest_;
    platform::Handle<platform::SceneObject> lid_;
    glm::vec3 chestPosition_{0.0f};
    glm::vec3 chestScale_{1.0f};
    glm::vec3 endScale_{1.0f};
    bool doubleUpEnabled_ = false;
    Action finished_;
    std::optional<ChestReward> reward_;
    platform::Handle<platform::SceneObject> item_;
    platform::ObjectPool* itemPool_ = nullptr;
    float itemSize_ = 1.0f;  // the item model's height or width, whichever is more
    float labelRestY_ = 0.0f;
    static constexpr float LABEL_SHOWS_FROM = 0.84f;  // of its rise: above the lid from there
    Stage stage_ = Stage::Idle;
    double waitBegan_ = 0.0;
    std::vector<platform::RoutineHandle> running_;
    platform::RoutineHandle itemSpin_;
};

}  // namespace quillmere
