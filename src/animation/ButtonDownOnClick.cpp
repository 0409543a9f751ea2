#include "animation/ButtonDownOnClick.h"

#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace quillmere {

using platform::Button;
using platform::RectTransform;
using platform::SceneObject;

void ButtonDownOnClick::OnEnable() {
    if (RectTransform* rect = Object().GetComponent<RectTransform>()) rectTransform = rect->GetHandle<RectTransform>();
    Button* own = Object().GetComponent<Button>();
    if (own == nullptr) return;
    button = own->GetHandle<Button>();
    if (!listening_) {
        listening_ = true;
        // The handle goes null with this component, so a late call does nothing.
        own->AddHeldListener([self = GetHandle<ButtonDownOnClick>()](bool held) {
            ButtonDownOnClick* effect = self.Get();
            if (effect == nullptr || !effect->IsActiveAndEnabled()) return;
            if (held) {
                effect->OnPointerDown();
            } else {
                effect->OnPointerUp();
            }
        });
    }
}

void ButtonDownOnClick::Start() {
    RectTransform* rect = rectTransform.Get();
    if (rect == nullptr) return;
    startPosition = rect->anchoredPosition;
    if (createParentTransform) WrapInParent();
    started_ = true;
}

void ButtonDownOnClick::WrapInParent() {
    RectTransform& rect = *rectTransform;
    SceneObject& self = Object();
    const int place = self.SiblingIndex();
    SceneObject& wrapper = GetScene().CreateObject(self.Name(), self.Parent());
    wrapper.SetSiblingIndex(place);
    RectTransform& holder = wrapper.AddComponent<RectTransform>();
    holder.anchorMin = rect.anchorMin;
    holder.anchorMax = rect.anchorMax;
    holder.anchoredPosition = rect.anchoredPosition;
    holder.sizeDelta = glm::vec2(0.0f);
    self.SetParent(&wrapper, false);
    // On the holder's point the button keeps its place at (0, 0).
    rect.anchoredPosition = glm::vec2(0.0f);
    startPosition = glm::vec2(0.0f);
}

void ButtonDownOnClick::Update() {
    RectTransform* rect = rectTransform.Get();
    if (rect == nullptr) return;
    if (!isPressed) {
        time = REPEAT_FIRST;
    } else if (multipleTriggersIfHeldDown) {
        time -= GetTime().frameTime;
        if (time < 0.0f) {
            time = REPEAT_EVERY;
            if (Button* own = button.Get()) own->Click();
        }
    }
    if (isPressed) return;
    if (jump) {
        const double phase = 2.5 * GetTime().runningTime + static_cast<double>(jumpTimeOffset);
        rect->anchoredPosition =
            startPosition + glm::vec2(0.0f, jumpAmount * static_cast<float>(std::fabs(std::sin(phase))));
        return;
    }
    // Resting where the layout put it: that is its place from now on.
    const glm::vec2 moved = rect->anchoredPosition - startPosition;
    if (moved.x * moved.x + moved.y * moved.y >= 1e-10f) startPosition = rect->anchoredPosition;
}

void ButtonDownOnClick::OnDisable() {
    // A button hidden while held never hears the release: let it up now, or
    // its sunk place would be taken for its resting place when it comes back.
    if (isPressed) OnPointerUp();
}

void ButtonDownOnClick::SetJump(bool jumping) {
    jump = jumping;
    // Before its first frame the button still stands where the layout put it.
    if (jumping || !started_) return;
    if (RectTransform* rect = rectTransform.Get()) rect->anchoredPosition = startPosition;
}

void ButtonDownOnClick::OnPointerDown() {
    isPressed = true;
    if (RectTransform* rect = rectTransform.Get()) rect->anchoredPosition = startPosition + offset;
}

void ButtonDownOnClick::OnPointerUp() {
    isPressed = false;
    if (RectTransform* rect = rectTransform.Get()) rect->anchoredPosition = startPosition;
}

void ButtonDownOnClick::OnPointerExit() { OnPointerUp(); }

}  // namespace quillmere
