/*
 * Finds the UI control under a screen point and turns presses and releases of the primary pointer
 * into held states and clicks. Update asks ControlAt for the topmost control, climbs from there to
 * a button and remembers it between frames through handles. The button then tells its own
 * listeners through SetHeld and Click. The scale between screen pixels and canvas units also comes
 * from here.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"

namespace quillmere::platform {
namespace {

bool TakesPointer(const SceneObject& object) {
    if (const auto* image = object.GetComponent<UiImage>();
        image != nullptr && image->IsActiveAndEnabled() && image->raycastTarget)
        return true;
    if (const auto* text = object.GetComponent<UiText>();
        text != nullptr && text->IsActiveAndEnabled() && text->raycastTarget)
        return true;
    // A button counts even while it is not interactable, so a disabled one still covers what lies
    // beneath it; Update will not hold it and Click ignores it.
    const auto* button = object.GetComponent<Button>();
    return button != nullptr && button->IsActiveAndEnabled();
}

// Depth first in drawing order; the last hit is the topmost.
void Hit(const SceneObject& object, glm::vec2 screen, RectTransform*& found) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* rect = object.GetComponent<RectTransform>()) {
        const bool inside = rect->ScreenRect().Contains(screen);
        if (TakesPointer(object) && inside) found = rect;
        // A scroll list's children show only inside it: scrolled out, they are out of reach too.
        if (!inside && object.GetComponent<ScrollList>() != nullptr) return;
    }
    // Children are searched even when the point misses this rectangle, because they may reach
    // beyond it.
    for (const SceneObject* child : object.Children()) Hit(*child, screen, found);
}

void CollectCanvases(const SceneObject& object, std::vector<Canvas*>& out) {
    if (!object.ActiveInHierarchy()) return;
    for (Canvas* canvas : object.GetComponents<Canvas>()) {
        if (canvas->IsActiveAndEnabled()) out.push_back(canvas);
    }
    for (const SceneObject* child : object.Children()) CollectCanvases(*child, out);
}

}  // namespace

void Button::Click() {
    if (!interactable) return;
    // A copy: a listener may add or remove listeners.
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const auto& listener : listeners) {
        if (listener) listener();
    }
}

void Button::SetHeld(bool held) {
    if (held == held_) return;
    // Set before the listeners run, so IsHeld already gives the new state inside them.
    held_ = held;
    const std::vector<std::function<void(bool)>> listeners = heldListeners_;
    for (const auto& listener : listeners) {
        if (listener) listener(held);
    }
}

float Canvas::ScaleFactor() const {
    const glm::vec2 screen = GetScene().GetInput().ScreenSize();
    // A size of zero would send the logarithm to minus infinity, and CanvasRect divides by the
    // result.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    // Blending logarithms gives a weighted geometric mean: a 2160 × 1920 screen against 1080 ×
    // 1920 gives 1 and 0, so a match of 0.5 yields 2^0.5, about 1.41.
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
}

Rect Canvas::CanvasRect() const { return Rect{glm::vec2(0.0f), GetScene().GetInput().ScreenSize() / ScaleFactor()}; }

RectTransform* Canvas::ControlAt(glm::vec2 screen) const {
    RectTransform* found = nullptr;
    for (const SceneObject* child : Object().Children()) Hit(*child, screen, found);
    return found;
}

bool Canvas::IsPointerOverControl(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (const SceneObject* root : scene.Roots()) CollectCanvases(*root, canvases);
    const glm::vec2 pointer = scene.GetInput().PointerPosition();
    for (const Canvas* canvas : canvases) {
        if (canvas->ControlAt(pointer) != nullptr) return true;
    }
    return false;
}

void Canvas::Update() {
    const Input& input = GetInput();
    auto buttonAt = [this](glm::vec2 at) -> Button* {
        // A label inside a button may be the topmost hit, so the walk climbs its parents, ending
        // after the canvas's own object.
        RectTransform* control = ControlAt(at);
        // The button is the control itself or the nearest one above it.
        for (SceneObject* object = control != nullptr ? &control->Object() : nullptr; object != nullptr;
             object = object == &Object() ? nullptr : object->Parent()) {
            if (auto* button = object->GetComponent<Button>(); button != nullptr && button->IsActiveAndEnabled())
                return button;
        }
        return nullptr;
    };
    if (input.PointerPressedThisFrame()) {
        Button* button = buttonAt(input.PointerPosition());
        pressed_ = button != nullptr ? button->GetHandle<Button>() : Handle<Button>();
        pressedAt_ = input.PointerPosition();
    }
    // Held: the press began on it, is still down and is over it.
    Button* holding = pressed_.Get();
    // pressed_ stays set while the pointer wanders off, so coming back over the button holds it
    // again.
    if (holding != nullptr && (input.PointerReleasedThisFrame() || !holding->interactable ||
                               !holding->IsActiveAndEnabled() || buttonAt(input.PointerPosition()) != holding)) {
        holding = nullptr;
    }
    if (Button* was = held_.Get(); was != nullptr && was != holding) was->SetHeld(false);
    held_ = holding != nullptr ? holding->GetHandle<Button>() : Handle<Button>();
    if (holding != nullptr) holding->SetHeld(true);
    if (input.PointerReleasedThisFrame()) {
        Button* pressed = pressed_.Get();
        // Forgotten before Click runs, so the press is spent whatever the listeners do.
        pressed_ = {};
        const glm::vec2 moved = input.PointerPosition() - pressedAt_;
        // Compares squared lengths. A move of (12, 16) gives 400, which is not above 20 × 20, so
        // it still clicks; only the end points count, not the path between.
        const bool dragged = moved.x * moved.x + moved.y * moved.y > DRAG_THRESHOLD * DRAG_THRESHOLD;
        if (pressed != nullptr && !dragged && buttonAt(input.PointerPosition()) == pressed) pressed->Click();
    }
}

}  // namespace quillmere::platform
