#pragma once

#include <string_view>

#include "game/BaseView.h"
#include "platform/scene/RoutineHandle.h"

namespace quillmere {

namespace platform {
class Button;
class RectTransform;
class UiImage;
}  // namespace platform

// The garden's and the night's small pop-ups (layout kind "Popup"): the
// view's own image dims the screen, "Popup" is the panel, "ClosePopUp" its
// close button. Shown with animation, the screen dims from clear to 0.6 and
// the panel grows from nothing, both in 0.3 s.
class MetaPopupView : public BaseView {
public:
    static constexpr float DIMMED = 0.6f;
    static constexpr float SHOW_SECONDS = 0.3f;

    platform::UiImage* bg = nullptr;
    platform::RectTransform* popup = nullptr;
    platform::Button* close = nullptr;

    void Visible(bool visible, bool animate) override;

protected:
    // Finds the parts; call first in Create().
    void FindPopup();
    // The button of this name in the pop-up, its listeners cleared; null when there is none.
    platform::Button* Wire(std::string_view name);
    // Runs when the pop-up is shown with animation, after the dim and the growth have begun.
    virtual void Shown() {}

private:
    platform::RoutineHandle dim_;
    platform::RoutineHandle grow_;
};

}  // namespace quillmere
