/*
 * Lowers a face while the button on the same object is held and restores it on release or when
 * disabled. Each move goes through Apply, which sets the position from the stored rest height, so
 * repeated presses do not add up.
 */
#include "platform/ui/PressSink.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace quillmere::platform {

void PressSink::SetFace(RectTransform& target, float depthUnits) {
    // Lifts the old face before restY_ is read; otherwise setting the same face again while held
    // would store the sunk height as its rest.
    Apply(false);
    face_ = target.GetHandle<RectTransform>();
    restY_ = target.anchoredPosition.y;
    depth_ = depthUnits;
    if (auto* button = Object().GetComponent<Button>()) Apply(button->IsHeld());
}

void PressSink::OnEnable() {
    Button* button = Object().GetComponent<Button>();
    if (button == nullptr) return;
    // Enabling again must not add a second listener.
    if (!listening_) {
        listening_ = true;
        // The handle goes null with this component, so a late call does nothing.
        button->AddHeldListener([self = GetHandle<PressSink>()](bool held) {
            if (PressSink* sink = self.Get(); sink != nullptr && sink->IsActiveAndEnabled()) sink->Apply(held);
        });
    }
    Apply(button->IsHeld());
}

void PressSink::OnDisable() { Apply(false); }

void PressSink::Apply(bool held) {
    RectTransform* face = face_.Get();
    if (face == nullptr || held == sunk_) return;
    sunk_ = held;
    face->anchoredPosition.y = restY_ - (held ? depth_ : 0.0f);
}

}  // namespace quillmere::platform
