#pragma once

#include <string>

#include "views/garden/MetaPopupView.h"

namespace quillmere {

namespace platform {
class UiText;
}

// The night-skip pop-up the play button opens at night: it counts down to
// the next flower waking and ends the night for a free skip or
// SKIP_NIGHT_COST coins. It closes by itself when the night is over.
class NightSkipView final : public MetaPopupView {
public:
    static constexpr const char* TIME_LEFT = "{TIME_LEFT}";

    platform::UiText* header = nullptr;  // "PopUpHeaderText"
    platform::UiText* body = nullptr;  // "NightSkipText"
    std::string text;  // the body's designed text, with TIME_LEFT in it
    platform::Button* skipNightButton = nullptr;
    platform::UiText* cost = nullptr;  // "SkipNightButtonCost"
    platform::SceneObject* free = nullptr;  // "SkipNightButtonFree"
    platform::UiText* freeLeft = nullptr;  // "SkipNightButtonFreeLeft"
    bool openShop = false;  // the player already pressed once without the coins

    void Create() override;
    void Visible(bool visible, bool animate) override;
    void SkipNight();

protected:
    void Shown() override;
    void Update() override;
};

}  // namespace quillmere
