#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/BaseView.h"
#include "game/ViewInterfaces.h"
#include "platform/scene/Handle.h"
#include "platform/scene/RoutineHandle.h"

namespace quillmere {

class ButtonDownOnClick;
class DailyCupEntry;

namespace platform {
class Button;
class ParticleSystem;
class RectTransform;
class UiText;
}  // namespace platform

// The home screen: the play button with the next level's number, the bar
// towards the next level chest, the way back to a failed level and the
// bottom bar with its badges.
class MenuView final : public BaseView, public IMenuView, public IMenuScreen {
public:
    // Where the camera looks at the menu from.
    static constexpr glm::vec3 cameraPosition{0.0f, 4.75f, -20.0f};
    static glm::quat cameraRotation();
    // World objects of the menu (the chest, the sparkles, the burst) stand
    // this far in front of the camera, so they draw over the interface.
    static constexpr float DEPTH = 2.0f;
    // The chest at the end of the bar, and the one the chest screen opens.
    static constexpr const char* LEVEL_CHEST = "_Chests/LevelChest";

    platform::SceneObject* bottomBar = nullptr;
    platform::Button* playButton = nullptr;
    platform::UiText* playLevelNumber = nullptr;
    platform::SceneObject* playButtonShadow = nullptr;
    platform::SceneObject* gameProgress = nullptr;
    platform::RectTransform* gameProgressBar = nullptr;
    platform::RectTransform* gameProgressChest = nullptr;  // where the chest model stands
    platform::Button* returnToFailedLevel = nullptr;
    platform::RectTransform* returnToFailedLevelRect = nullptr;
    platform::Button* shopButton = nullptr;
    platform::SceneObject* shopNotification = nullptr;
    platform::Button* topPlayersButton = nullptr;
    platform::Button* achievementsButton = nullptr;
    platform::SceneObject* achievementsNotification = nullptr;
    DailyCupEntry* dailyCup = nullptr;  // "DailyCupButton"
    platform::ParticleSystem* playBurst = nullptr;
    platform::ParticleSystem* gameProgressSparkle = nullptr;
    bool nightInfoShown = false;
    std::vector<platform::RoutineHandle> progressBarAnimations;

    void Create() override;
    void Visible(bool visible, bool animate) override;
    void ViewChanged(View view, bool animate) override;
    void DataUpdated(const GameData& data) override;

    bool OpenChestIfThereIsOne() override;
    void PressPlay() override;
    void AnimateButtonJumping(bool jump) override;
    void PlayButtonAnimation(float delay) override;
    // The bar fills by one step after a completed level (the completed screen calls it).
    void AnimateGameProgressBar() override;
    bool ChestScreenPending() const override { return ChestScreenPending(*game); }
    platform::RectTransform* PlayButtonRect() const override;

    // A level chest waits and a chest screen is there to open it: the menu's
    // and the top bar's buttons wait for it. A game built without the chest
    // screen keeps its chest closed and its buttons working.
    static bool ChestScreenPending(Game& game);
    // The bar's fill at a level: 0 at levels 1, 11, 21 ... and 0.9 at 10, 20 ...
    static float ProgressAt(int level);

protected:
    void LateUpdate() override;

private:
    void PlayPressed();
    void ReturnPressed();
    void SetProgress(float fill);
    void StopProgressBarAnimations();
    void EmitSparkles(int count);

    platform::SceneObject* chestModel_ = nullptr;
    glm::vec3 chestBody_{1.0f};  // the bar's chest model's body at scale 1
    platform::SceneObject* supportEmail_ = nullptr;
    platform::RectTransform* sparkleMarker_ = nullptr;  // "GameProgressSparkle": the fill's end
    ButtonDownOnClick* playPress_ = nullptr;
    float returnRestX_ = 0.0f;
    bool returnShown_ = false;
    platform::RoutineHandle returnSlide_;
    platform::RoutineHandle playPopDelay_;
    platform::RoutineHandle playPop_;
};

}  // namespace quillmere
