#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "game/BaseView.h"
#include "platform/scene/RoutineHandle.h"
#include "views/widgets/RowList.h"

namespace quillmere {

class Achievement;
class Achievements;
class GameData;

namespace platform {
class Button;
class RectTransform;
class UiText;
}  // namespace platform

// The achievements list: one row per achievement with its current tier, a
// progress bar or the claim button of a tier that is met, and the
// achievement's model turning beside it. Claiming pays the tier's coins
// (flown to the top bar) and shows the next tier in the same row.
class AchievementsView final : public BaseView {
public:
    // Where a row stands in the list.
    enum class RowState { Claimable, InProgress, Completed };

    struct Item {
        const Achievement* achievement = nullptr;
        platform::SceneObject* row = nullptr;
        platform::RectTransform* itemPosition = nullptr;  // the row's "ItemPosition"
        platform::Button* claim = nullptr;  // the row's "ClaimButton"
        platform::SceneObject* model = nullptr;  // in the world, in front of `itemPosition`
        glm::quat modelRotation{1.0f, 0.0f, 0.0f, 0.0f};  // as the model was made
        glm::vec3 modelCentre{0.0f};  // of its shape, in its own space: the point placed on `itemPosition`
        float modelSize = 1.0f;  // the larger of its height and its width as it turns
        float turn = 0.0f;  // degrees about the vertical axis
    };

    static constexpr float TURN_SPEED = 30.0f;  // degrees per second
    static constexpr float MODEL_DEPTH = 2.0f;  // world units in front of the camera: over the interface
    static constexpr float MODEL_FILL = 0.8f;  // of the row's "ItemPosition", whatever the model's own size

    platform::RectTransform* safeArea = nullptr;  // "SafeArea", which slides in and out
    platform::RectTransform* content = nullptr;  // "Content", the scrolled list
    platform::UiText* achievementsTitle = nullptr;
    platform::Button* close = nullptr;
    RowList rows;  // made from the template row "Achievement"
    std::vector<Item> items;

    void Create() override;
    void Visible(bool visible, bool animate) override;

    // The achievements in the order of the list: claimable tiers first, then the
    // achievements in progress, the completed ones last; by `order` within each.
    static std::vector<const Achievement*> Sorted(const Achievements& achievements, const GameData& data);
    static RowState StateOf(const Achievement& achievement, const GameData& data);

    // Claims the current tier of the item's achievement (once: the claim
    // button goes until the row is filled again).
    void Claim(Item& item);

protected:
    void LateUpdate() override;

private:
    void BuildRows();
    void ClearRows();
    void Fill(Item& item);
    float SlideDistance() const;

    platform::RectTransform* list_ = nullptr;  // the rectangle the rows scroll in
    platform::RoutineHandle slide_;
};

}  // namespace quillmere
