#pragma once

#include <functional>
#include <string_view>

#include "game/BaseView.h"
#include "platform/scene/RoutineHandle.h"

namespace quillmere {

namespace platform {
class Button;
class RectTransform;
class UiImage;
class UiText;
}  // namespace platform

// The common part of the pop-ups (layout kind "Popup"): the
// view's own image that dims the screen, the panel "Popup", its close button
// "ClosePopUp", the header text "PopUpHeaderText" inside "PopUpHeader" and
// the body text, all found once by name, and the way the pop-up comes in.
class PopupView : public BaseView {
public:
    platform::RectTransform* popup = nullptr;  // "Popup"
    platform::UiImage* bg = nullptr;  // the view's own image
    platform::Button* close = nullptr;  // "ClosePopUp"
    platform::UiText* header = nullptr;  // "PopUpHeaderText"
    platform::UiText* body = nullptr;

    static constexpr float DIMMED = 0.6f;  // the background's alpha once the pop-up is in

protected:
    // Finds the parts; `bodyName` is the body text's name. Call from Create().
    void FindPopup(std::string_view bodyName);
    // The background dims from clear black to `dimmed` over `dimSeconds`
    // (linear) from now, and the panel grows from nothing to its size in 0.3 s
    // after `delay` (Circular.Out); `grown` runs when it has. A new entrance
    // stops the tweens of the one before.
    void AnimatePopupIn(float dimSeconds, float delay = 0.0f, std::function<void()> grown = {}, float dimmed = DIMMED);
    // Only the panel's growth, at once.
    void GrowPanel();
    // In at once: any entrance stopped, the background at `dimmed`, the panel at its size.
    void ShowPopupAtOnce(float dimmed = DIMMED);
    // "settings_hide" and the pop-up leaves the stack (animated).
    void ClosePopUp();
    // Shows or hides the view's object; shown with animation, it comes in
    // (AnimatePopupIn over `dimSeconds`) with "settings_show".
    void Show(bool visible, bool animate, float dimSeconds);
    platform::Button* FindButton(std::string_view name) const;

private:
    platform::RoutineHandle dim_;
    platform::RoutineHandle grow_;
};

}  // namespace quillmere
