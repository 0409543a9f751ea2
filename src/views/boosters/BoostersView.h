#pragma once

#include <map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "board/Booster.h"
#include "game/BaseView.h"
#include "game/ViewInterfaces.h"
#include "platform/scene/RoutineHandle.h"

namespace quillmere {

namespace platform {
class Button;
class RectTransform;
class UiText;
}  // namespace platform

// The row of five buttons below the board: undo (with its price), hammer,
// zap and shuffle (with the player's counts), and the shop. Undo pays and
// takes the last move back; a booster button opens the booster-use view. The
// row shows from level 6 on, never in a tournament.
class BoostersView final : public BaseView, public IBoostersView {
public:
    platform::SceneObject* boosterUndo = nullptr;
    platform::Button* boosterUndoButton = nullptr;
    platform::SceneObject* boosterHammer = nullptr;
    platform::Button* boosterHammerButton = nullptr;
    platform::UiText* boosterHammerCount = nullptr;
    platform::SceneObject* boosterZap = nullptr;
    platform::Button* boosterZapButton = nullptr;
    platform::UiText* boosterZapCount = nullptr;
    platform::SceneObject* boosterShuffle = nullptr;
    platform::Button* boosterShuffleButton = nullptr;
    platform::UiText* boosterShuffleCount = nullptr;
    platform::SceneObject* boosterShop = nullptr;
    platform::Button* boosterShopButton = nullptr;
    // Where each booster's icon rests (its anchored position, canvas units),
    // taken when it first jumps, so later jumps start from the same place.
    std::map<Booster, glm::vec2> boosterIconPositions;

    // The first level that shows the row.
    static constexpr int FIRST_LEVEL = 6;

    void Create() override;
    void DataUpdated(const GameData& data) override;
    void Visible(bool visible, bool animate) override;
    void ViewChanged(View view, bool animate) override;

    void HideOtherBoosterButtons(Booster booster);
    void EnableAllBoosterButtons();
    // The hammer, zap, shuffle and shop buttons take presses or not (undo always does).
    void DetectInput(bool enabled) override;
    void AnimateIn();
    void AnimateUndoSpin();
    void AnimateBoosterJump(Booster booster);
    platform::Button* GetBoosterButton(Booster booster) const;
    platform::UiText* GetBoosterCount(Booster booster) const;
    void SpoofBoosterCountIncrementByOne(Booster booster);

    // Where a booster's icon stands in the world, for a flight that starts
    // from the button: just in front of the interface's plane, facing as the
    // camera does, scaled so a model one unit tall looks as tall as the icon.
    struct Placement {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float scale = 1.0f;
    };
    Placement IconPlacement(Booster booster) const;

    // The presses of the buttons.
    void UndoPressed();
    void BoosterPressed(Booster booster);
    void ShopPressed();

private:
    platform::RectTransform* IconOf(platform::Button* button) const;
    void OpenShop();

    std::vector<platform::RoutineHandle> slides_;  // the panels sliding in
    platform::RoutineHandle undoSpin_;
    std::map<Booster, platform::RoutineHandle> jumps_;
};

}  // namespace quillmere
