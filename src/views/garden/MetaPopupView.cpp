/*
 * Finds and shows a small pop-up: the animated path ends in Shown, while hiding it or showing it
 * at once returns before that call.
 */
#include "views/garden/MetaPopupView.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace quillmere {

void MetaPopupView::FindPopup() {
    PopupView::FindPopup({});
    close = Wire("ClosePopUp");
}

platform::Button* MetaPopupView::Wire(std::string_view name) {
    platform::Button* button = FindButton(name);
    // Listeners left from an earlier wiring would otherwise fire as well.
    if (button != nullptr) button->RemoveAllListeners();
    return button;
}

void MetaPopupView::Visible(bool visible, bool animate) {
    Object().SetActive(visible);
    if (!visible) return;
    if (!animate) {
        ShowPopupAtOnce();
        return;
    }
    AnimatePopupIn(SHOW_SECONDS);
    Shown();
}

}  // namespace quillmere
