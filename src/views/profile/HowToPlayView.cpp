/*
 * Shows a tall page of help in a pop-up, which can be dragged or moved on step by step with taps.
 * Create wires the page up, and each opening starts it at the top again.
 */
#include "views/profile/HowToPlayView.h"

#include <algorithm>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "game/Game.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"

namespace quillmere {

void HowToPlayView::Create() {
    FindPopup("PopUpText");
    popup = FindRecursive<platform::RectTransform>("PopUp");
    content = FindRecursive<platform::RectTransform>("Content");
    if (close != nullptr) close->AddListener([this]() { ClosePopUp(); });
    if (content == nullptr) return;
    if (platform::SceneObject* window = content->Object().Parent()) {
        auto& scroll = window->AddComponent<platform::ScrollList>();
        scroll.content = content;
    }
    if (auto* page = content->Object().GetComponent<platform::Button>()) page->AddListener([this]() { ScrollOn(); });
}

void HowToPlayView::Visible(bool visible, bool animate) {
    // A step still running would go on writing the position and undo the return to the top.
    StopRoutine(scroll_);
    if (visible && content != nullptr) content->anchoredPosition.y = 0.0f;
    Show(visible, animate, 0.2f);
}

float HowToPlayView::ScrollRange() const {
    if (content == nullptr || content->Object().Parent() == nullptr) return 0.0f;
    const auto* window = content->Object().Parent()->GetComponent<platform::RectTransform>();
    if (window == nullptr) return 0.0f;
    // Zero when the page is shorter than its window, so it never moves.
    return std::max(0.0f, content->LocalRect().size.y - window->LocalRect().size.y);
}

void HowToPlayView::ScrollOn() {
    if (content == nullptr) return;
    StopRoutine(scroll_);
    platform::RectTransform* page = content;
    const float from = page->anchoredPosition.y;
    // With a range of 300, a first tap goes from 0 to 250 and the next only to 300.
    const float to = std::min(from + TAP_SCROLL, ScrollRange());
    scroll_ = AnimationExtensions::Animate(
        *this, [page](float y) { page->anchoredPosition.y = y; }, from, to, 0.25f, 0.0f, Easing::Circular::Out);
}

}  // namespace quillmere
