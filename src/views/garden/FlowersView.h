#pragma once

#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "game/BaseView.h"
#include "game/ViewInterfaces.h"
#include "platform/scene/RoutineHandle.h"

namespace quillmere {

class FlowerView;

namespace platform {
class ParticleSystem;
class TextRenderer;
}  // namespace platform

// The garden in front of the menu: five flower spots under the scene object
// "Flowers", the bubble that tells when the next flower wakes and the one
// that says a new kind can be unlocked. It follows the saved game: spots
// appear from level 12 on, one a level, and the lowest spots sleep first.
class FlowersView final : public BaseView, public IFlowersView {
public:
    static constexpr int SPOTS = 5;
    static const std::array<glm::vec3, SPOTS> positions;
    // Where spot `i` stands beside `goals` eggs: the two front spots step
    // aside from a row of three or four, so no daisy hides an egg or its counter.
    static glm::vec3 SpotBeside(int i, std::size_t goals);
    static constexpr float TIME_BUBBLE_SECONDS = 10.0f;
    // Above the flower's foot: the bubbles' tails just touch its blossom.
    static constexpr float TIME_BUBBLE_HEIGHT = 1.75f;
    static constexpr float NEW_BUBBLE_HEIGHT = 1.8f;
    // The sleep "Z"s are a third of their model's size beside these flowers.
    static constexpr float Z_SCALE = 0.35f;

    std::vector<FlowerView*> flowers;  // by spot
    platform::SceneObject* flowersObject = nullptr;  // "Flowers"
    platform::SceneObject* timeBubble = nullptr;  // made on first use
    platform::SceneObject* timeBubblePointer = nullptr;
    platform::TextRenderer* timeBubbleText = nullptr;
    platform::RoutineHandle timer;  // the time bubble's hiding
    platform::SceneObject* newBubble = nullptr;
    platform::ParticleSystem* spawnEffect = nullptr;
    platform::RoutineHandle spawnAnimation;
    platform::SceneObject* sleepZs = nullptr;  // where flying "Z"s take their size from

    void Create() override;
    void ViewChanged(View view, bool animate) override;
    void DataUpdated(const GameData& data) override;

    FlowerView* Get(int index) const;
    void WakeUpFlower(bool playAudio) override;
    void SetFlowerAsleep();
    void ShowTimeLeft(const FlowerView& flower);
    void HideTimeLeft();
    int GetLastAwakeFlower() const;
    int FlowersAwakeCount() const;
    int FlowersSleepingCount() const;
    bool IsFlowerVisible(int i) const;
    void AnimateSpawnEffect(glm::vec3 position, float duration, float emissionRate);
    // The awake flower the new-kind bubble stands over: the last awake one
    // that shows (null when none shows).
    FlowerView* NewBubbleFlower() const;

protected:
    void Update() override;

private:
    void ShowNewBubble();
};

}  // namespace quillmere
