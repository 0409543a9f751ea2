#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "game/ITappable.h"
#include "platform/scene/Component.h"
#include "platform/scene/RoutineHandle.h"

namespace quillmere {

class FlowersView;
class Game;

namespace platform {
class MeshRenderer;
class ParticleSystem;
}  // namespace platform

// One spot of the garden, on its "FlowerContainer": the flower kind chosen
// for it, awake or asleep (the model's blend shape 0), its sleep "Z"s and
// the sparkles of a kind waiting to be unlocked. A tap on an awake flower
// opens the picker for its spot; on a sleeping one it tells the time left.
class FlowerView final : public platform::Component, public ITappable {
public:
    // The models are about 2 units tall; the garden shows them at 1.2, so
    // five fit beside the menu's middle.
    static constexpr float MODEL_SCALE = 0.6f;
    static constexpr float HEIGHT = 2.0f * MODEL_SCALE;  // from the foot to the blossom's top
    static constexpr float BOUNCE_SECONDS = 0.225f;
    static constexpr float SLEEP_SECONDS = 2.0f;

    Game* game = nullptr;
    FlowersView* flowersView = nullptr;
    int index = 0;  // the garden spot, 0 to 4
    platform::SceneObject* flower = nullptr;  // the model's copy
    platform::MeshRenderer* renderer = nullptr;  // blend shape 0: 0 awake … 1 asleep
    bool isSleeping = false;
    bool visible = true;
    int spawnSleepZin = 0;  // frames until the next "Z" of a flower sleeping at night
    platform::ParticleSystem* flowerReadyToBeUnlocked = nullptr;

    FlowerView& Load(int spot, Game& controller, FlowersView& garden);
    // Shows the kind `id` in this spot; animated, it grows in with a bounce.
    void Load(const std::string& id, bool animate);
    void Visible(bool shown, bool animate);
    void Sleep(bool sleeping, bool animate, bool playAudio);
    void OnTap() override;
    void AnimateBounce(float effect);
    void AnimateZ();
    void PlaySpawnEffect();

    const std::string& FlowerId() const { return id_; }
    // The sleep pose's weight now, 0 … 1.
    float SleepWeight() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void SetSleepWeight(float weight);
    static int NextZDelay();

    std::string id_;
    platform::RoutineHandle sleepAnimation_;
    platform::RoutineHandle bounce_;
    platform::RoutineHandle fallingAsleepZs_;
};

}  // namespace quillmere
