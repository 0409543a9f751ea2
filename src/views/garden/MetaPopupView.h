#pragma once

#include <string_view>

#include "views/widgets/PopupView.h"

namespace quillmere {

// The garden's and the night's small pop-ups: the common pop-up (its dimmed
// background, panel "Popup" and close button "ClosePopUp") shown with
// animation as the screen dims from clear to 0.6 while the panel grows from
// nothing, both in 0.3 s; each pop-up wires its own buttons.
class MetaPopupView : public PopupView {
public:
    static constexpr float SHOW_SECONDS = 0.3f;

    void Visible(bool visible, bool animate) override;

protected:
    // Finds the parts; call first in Create().
    void FindPopup();
    // The button of this name in the pop-up, its listeners cleared; null when there is none.
    platform::Button* Wire(std::string_view name);
    // Runs when the pop-up is shown with animation, after the dim and the growth have begun.
    virtual void Shown() {}
};

}  // namespace quillmere
