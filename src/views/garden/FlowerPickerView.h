#pragma once

#include <optional>
#include <vector>

#include "game/BaseView.h"
#include "platform/core/Json.h"
#include "platform/scene/RoutineHandle.h"
#include "views/garden/FlowerCard.h"

namespace quillmere {

namespace platform {
class Button;
class RectTransform;
class ScrollList;
class UiText;
}  // namespace platform

// The flower picker: a scrolling grid of one card per catalogue kind, where
// the player chooses the kind for the garden spot being edited or, with
// enough score collected, unlocks a new kind on a locked card. The camera
// looks at that spot's flower above the cards.
class FlowerPickerView final : public BaseView {
public:
    static constexpr int COLUMNS = 5;
    static constexpr float ROW_HEIGHT = 196.0f;  // canvas units
    static constexpr float CARD_IN_SECONDS = 0.3f;
    static constexpr float CARD_IN_STAGGER = 0.05f;
    static constexpr float WOBBLE_DEGREES = 7.0f;

    std::vector<FlowerCard> cards;  // by card position, 0 to 49
    platform::SceneObject* flowerCardTemplate = nullptr;  // "FlowerCard", hidden
    platform::SceneObject* flowerCardsContainer = nullptr;  // "FlowerCards"
    platform::RectTransform* content = nullptr;  // "Content", the scrolled rectangle
    platform::RectTransform* flowerProgressBar = nullptr;
    platform::UiText* flowerProgressText = nullptr;
    platform::UiText* flowerInfoText = nullptr;
    platform::ScrollList* scroll = nullptr;
    platform::Button* close = nullptr;  // "Close"
    int currentlyFocusedFlower = 0;  // the garden spot being edited

    void Create() override;
    void Visible(bool visible, bool animate) override;

    void Open(int index);
    void CreateCards();
    void UpdateData();
    void ResetCardRotations();
    void AnimateCardsIn();
    // What a tap on the card at `position` does.
    void CardPressed(int position);

protected:
    void Update() override;

private:
    void SpotShows(const std::string& id);

    std::optional<Json> cardNode_;  // the template's node of the layout, built once per card
    std::vector<platform::RoutineHandle> cardsIn_;
};

}  // namespace quillmere
