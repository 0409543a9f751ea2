#include "views/garden/MetaPopupView.h"

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillmere {

void MetaPopupView::FindPopup() {
    bg = Object().GetComponent<platform::UiImage>();
    popup = FindRecursive<platform::RectTransform>("Popup");
    close = Wire("ClosePopUp");
}

platform::Button* MetaPopupView::Wire(std::string_view name) {
    auto* button = FindRecursive<platform::Button>(name);
    if (button != nullptr) button->RemoveAllListeners();
    return button;
}

void MetaPopupView::Visible(bool visible, bool animate) {
    Object().SetActive(visible);
    if (!visible) return;
    StopRoutine(dim_);
    StopRoutine(grow_);
    if (!animate) {
        if (bg != nullptr) bg->color.a = DIMMED;
        if (popup != nullptr) popup->Object().localScale = glm::vec3(1.0f);
        return;
    }
    if (bg != nullptr) {
        platform::UiImage* image = bg;
        dim_ = AnimationExtensions::Animate(
            *this, [image](float a) { image->color.a = a; }, 0.0f, DIMMED, SHOW_SECONDS);
    }
    if (popup != nullptr) {
        platform::SceneObject* panel = &popup->Object();
        grow_ = AnimationExtensions::Animate(
            *this, [panel](float s) { panel->localScale = glm::vec3(s, s, 1.0f); }, 0.0f, 1.0f, SHOW_SECONDS, 0.0f,
            Easing::Circular::Out);
    }
    Shown();
}

}  // namespace quillmere
