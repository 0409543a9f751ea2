/*
 * Drags a content rectangle with the pointer, but only when the press began inside this element's
 * own rectangle. Each update handles press, movement and release in that order: the press stores
 * the pointer position, each movement is taken from the last stored one, and the release clears
 * the state.
 */
#include "platform/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace quillmere::platform {

void ScrollList::Update() {
    const Input& input = GetInput();
    const RectTransform* view = Object().GetComponent<RectTransform>();
    if (view == nullptr || content == nullptr) return;
    const glm::vec2 pointer = input.PointerPosition();
    if (input.PointerPressedThisFrame()) {
        pressedInside_ = view->ScreenRect().Contains(pointer);
        dragging_ = false;
        lastX_ = pointer.x;
        lastY_ = pointer.y;
    }
    if (pressedInside_ && input.PointerHeld()) {
        const Canvas* canvas = view->GetCanvas();
        const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
        // The pointer moves in screen pixels while the offset is in canvas units: at scale 2, a 10
        // pixel drag moves the content 5 units.
        const glm::vec2 delta = (pointer - glm::vec2(lastX_, lastY_)) / scale;
        lastX_ = pointer.x;
        lastY_ = pointer.y;
        if (std::fabs(delta.x) + std::fabs(delta.y) > 0.0f) dragging_ = true;
        if (horizontal) content->anchoredPosition.x += delta.x;
        if (vertical) content->anchoredPosition.y += delta.y;
        // A longer content keeps covering the view; a shorter one stays inside it.
        const Rect viewRect = view->LocalRect();
        const Rect contentRect = content->LocalRect();
        for (int axis = 0; axis < 2; ++axis) {
            // With a view from 0 to 100, content 300 long gives -200, so its start may lie from
            // -200 to 0; content 40 long gives 60, so from 0 to 60.
            const float farEnd = viewRect.min[axis] + viewRect.size[axis] - contentRect.size[axis];
            const float low = std::min(farEnd, viewRect.min[axis]);
            const float high = std::max(farEnd, viewRect.min[axis]);
            content->anchoredPosition[axis] += std::clamp(contentRect.min[axis], low, high) - contentRect.min[axis];
        }
    }
    if (input.PointerReleasedThisFrame()) {
        pressedInside_ = false;
        dragging_ = false;
    }
}

}  // namespace quillmere::platform
