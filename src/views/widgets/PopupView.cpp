/*
 * Looks up a pop-up's parts by name and runs its entrance as two separate tweens, one for the
 * background's alpha and one for the panel's scale. FindPopup must come first, since the other
 * methods work on the pointers it stores and skip the background or panel when it is null. Each
 * tween's handle is kept so that a later entrance can stop it.
 */
#include "views/widgets/PopupView.h"

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioEvents.h"
#include "game/Game.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillmere {

namespace {
constexpr float GROW_SECONDS = 0.3f;
}  // namespace

void PopupView::FindPopup(std::string_view bodyName) {
    bg = Object().GetComponent<platform::UiImage>();
    popup = FindRecursive<platform::RectTransform>("Popup");
    close = FindRecursive<platform::Button>("ClosePopUp");
    // The title is searched for inside the ribbon only, so a text of the same name elsewhere in
    // the view is not taken.
    if (platform::SceneObject* ribbon = FindRecursive("PopUpHeader")) {
        if (platform::SceneObject* text = FindRecursive(*ribbon, "PopUpHeaderText")) {
            header = text->GetComponent<platform::UiText>();
        }
    }
    body = FindRecursive<platform::UiText>(bodyName);
}

platform::Button* PopupView::FindButton(std::string_view name) const { return FindRecursive<platform::Button>(name); }

void PopupView::AnimatePopupIn(float dimSeconds, float delay, std::function<void()> grown, float dimmed) {
    StopRoutine(dim_);
    StopRoutine(grow_);
    if (bg != nullptr) {
        bg->color = {0.0f, 0.0f, 0.0f, 0.0f};
        platform::UiImage* image = bg;
        dim_ = AnimationExtensions::Animate(
            *this, [image](float a) { image->color.a = a; }, 0.0f, dimmed, dimSeconds);
    }
    if (popup != nullptr) {
        platform::SceneObject* panel = &popup->Object();
        // Zeroed here rather than left to the tween, so the panel does not stand at full size
        // during `delay`.
        panel->localScale = glm::vec3(0.0f);
        grow_ = AnimationExtensions::Animate(
            *this, [panel](float s) { panel->localScale = glm::vec3(s); }, 0.0f, 1.0f, GROW_SECONDS, delay,
            Easing::Circular::Out, std::move(grown));
    } else if (grown) {
        // Without a panel there is no tween to wait for, so the callback runs at once, before this
        // method returns.
        grown();
    }
}

void PopupView::GrowPanel() {
    if (popup == nullptr) return;
    StopRoutine(grow_);
    platform::SceneObject* panel = &popup->Object();
    grow_ = AnimationExtensions::Animate(
        *this, [panel](float s) { panel->localScale = glm::vec3(s); }, 0.0f, 1.0f, GROW_SECONDS, 0.0f,
        Easing::Circular::Out);
}

void PopupView::ShowPopupAtOnce(float dimmed) {
    StopRoutine(dim_);
    StopRoutine(grow_);
    if (bg != nullptr) bg->color.a = dimmed;
    if (popup != nullptr) popup->Object().localScale = glm::vec3(1.0f);
}

void PopupView::ClosePopUp() {
    game->Play(AudioEvents::SETTINGS_HIDE);
    game->views->PopToPrevious(true);
}

void PopupView::Show(bool visible, bool animate, float dimSeconds) {
    Object().SetActive(visible);
    // Shown without animation, the view keeps whatever alpha and scale it last had;
    // ShowPopupAtOnce is what sets the final ones.
    if (!visible || !animate) return;
    AnimatePopupIn(dimSeconds);
    game->Play(AudioEvents::SETTINGS_SHOW);
}

}  // namespace quillmere
