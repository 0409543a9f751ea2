/*
 * Showing and hiding both go through Reset, so at most the one sweep held in `animation` moves the
 * glow.
 */
#include "animation/ButtonGlow.h"

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace quillmere {

using platform::RectTransform;

void ButtonGlow::Reset() {
    // Stopped before x is set, or the old sweep would overwrite it on its next step.
    StopRoutine(animation);
    // Looked up on first use; without a RectTransform the handle stays empty and Animate gives up.
    if (!rectTransform) {
        RectTransform* own = Object().GetComponent<RectTransform>();
        if (own == nullptr) return;
        rectTransform = own->GetHandle<RectTransform>();
    }
    rectTransform->anchoredPosition.x = -deltaX;
}

void ButtonGlow::Animate() {
    Reset();
    if (!rectTransform) return;
    const float seconds = Random::Shared().Range(0.6f, 0.8f);
    animation = AnimationExtensions::Animate(
        *this,
        [glow = rectTransform](float x) {
            if (RectTransform* rect = glow.Get()) rect->anchoredPosition.x = x;
        },
        -deltaX, deltaX, seconds, delay, Easing::Circular::Out);
}

}  // namespace quillmere
