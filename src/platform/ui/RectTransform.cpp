/*
 * Works out where an element lies, from its anchors up to screen points. LocalRect places it in
 * canvas units by asking each parent's rectangle in turn, and ToScreen gathers the scales along
 * the same chain. ScreenRect combines the two without rotation, which ScreenTurn supplies
 * separately as a matrix. Nothing is stored, so each call walks the parents again.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace quillmere::platform {

Component* RectTransform::CloneInto(SceneObject& object) const { return &object.AddComponent<RectTransform>(*this); }

Canvas* RectTransform::GetCanvas() const {
    for (const SceneObject* object = &Object(); object != nullptr; object = object->Parent()) {
        if (Canvas* canvas = object->GetComponent<Canvas>()) return canvas;
    }
    return nullptr;
}

Rect RectTransform::ParentRect() const {
    const SceneObject* parent = Object().Parent();
    if (parent != nullptr) {
        if (const auto* rect = parent->GetComponent<RectTransform>()) return rect->LocalRect();
        if (const auto* canvas = parent->GetComponent<Canvas>()) return canvas->CanvasRect();
    }
    // Covers an element on the canvas's own object; with no canvas here either, the empty
    // rectangle leaves just position and sizeDelta to place it.
    if (const auto* canvas = Object().GetComponent<Canvas>()) return canvas->CanvasRect();
    return Rect{};
}

Rect RectTransform::LocalRect() const {
    // A child's rect is laid out in its parent's rect; everything is in the
    // canvas's units, so the parent's rect is the space itself.
    const Rect parent = ParentRect();
    const glm::vec2 low = parent.min + anchorMin * parent.size;
    const glm::vec2 high = parent.min + anchorMax * parent.size;
    // The size is the anchor span plus sizeDelta. In a parent 100 wide, anchors 0 and 1 with
    // sizeDelta -20 and a centred pivot give 80, from 10 to 90; both anchors at 0.5 with sizeDelta
    // 40 give 40, from 30 to 70.
    const glm::vec2 size = (high - low) + sizeDelta;
    const glm::vec2 pivotAt = low + (high - low) * pivot + anchoredPosition;
    return Rect{pivotAt - size * pivot, size};
}

void RectTransform::ToScreen(glm::vec2& scale, glm::vec2& offset) const {
    const SceneObject* parent = Object().Parent();
    const auto* parentRect = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
    if (parentRect != nullptr) {
        parentRect->ToScreen(scale, offset);
    } else {
        const Canvas* canvas = GetCanvas();
        scale = glm::vec2(canvas != nullptr ? canvas->ScaleFactor() : 1.0f);
        offset = glm::vec2(0.0f);
    }
    // Own scale around the pivot.
    const Rect rect = LocalRect();
    const glm::vec2 pivotAt = rect.min + rect.size * pivot;
    const glm::vec2 own(Object().localScale.x, Object().localScale.y);
    // p' = pivot + (p − pivot) × own, then the parent's mapping.
    offset = offset + scale * (pivotAt - pivotAt * own);
    // Must follow the offset, which needs the parent's scale. With parent scale 2, pivot 50 and
    // own scale 0.5, the offset grows by 50 and the scale becomes 1, so the pivot still lands on
    // 100.
    scale = scale * own;
}

Rect RectTransform::ScreenRect() const {
    glm::vec2 scale(1.0f);
    glm::vec2 offset(0.0f);
    ToScreen(scale, offset);
    const Rect rect = LocalRect();
    glm::vec2 a = rect.min * scale + offset;
    glm::vec2 b = rect.Max() * scale + offset;
    // A negative scale swaps the corners; sorting them keeps the size from going negative.
    const glm::vec2 low = glm::min(a, b);
    return Rect{low, glm::max(a, b) - low};
}

glm::mat3 RectTransform::ScreenTurn() const {
    glm::mat3 turn(1.0f);
    for (const SceneObject* object = &Object(); object != nullptr; object = object->Parent()) {
        const auto* rect = object->GetComponent<RectTransform>();
        if (rect == nullptr) break;
        const glm::vec3 x = object->localRotation * glm::vec3(1.0f, 0.0f, 0.0f);
        // Only the turn in the screen plane counts, read from where the rotation sends the x axis.
        const float angle = std::atan2(x.y, x.x);
        if (std::abs(angle) < 1e-6f) continue;
        const Rect area = rect->ScreenRect();
        const glm::vec2 pivotAt = area.min + area.size * rect->pivot;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // p' = pivot + R (p − pivot), columns first.
        const glm::mat3 own(
            glm::vec3(c, s, 0.0f), glm::vec3(-s, c, 0.0f),
            glm::vec3(pivotAt.x - (c * pivotAt.x - s * pivotAt.y), pivotAt.y - (s * pivotAt.x + c * pivotAt.y), 1.0f));
        // Multiplying from the left applies the element's own turn first and its ancestors' after
        // it, so each pivot can be taken from the unturned ScreenRect.
        turn = own * turn;
    }
    return turn;
}

}  // namespace quillmere::platform
