/*
 * Turns the safe area from pixels into anchors, which are fractions of the screen. Update compares
 * the screen with the values last used and refits only on a difference, so a steady screen costs
 * two comparisons a frame.
 */
#include "animation/SafeArea.h"

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace quillmere {

void SafeArea::Start() {
    if (auto* rect = Object().GetComponent<platform::RectTransform>()) {
        rectTransform = rect->GetHandle<platform::RectTransform>();
    }
    ApplySafeArea();
}

void SafeArea::Update() {
    const platform::Input& input = GetInput();
    if (input.ScreenSize() != lastResolution || input.SafeArea() != lastSafeArea) ApplySafeArea();
}

void SafeArea::ApplySafeArea() {
    platform::RectTransform* rect = rectTransform.Get();
    const platform::Input& input = GetInput();
    const glm::vec2 screen = input.ScreenSize();
    const glm::vec4 area = input.SafeArea();
    // Remembered even when nothing can be fitted, so a bad size is not retried every frame.
    lastResolution = screen;
    lastSafeArea = area;
    if (rect == nullptr || screen.x <= 0.0f || screen.y <= 0.0f) return;
    const glm::vec2 low(area.x, area.y);
    rect->anchorMin = low / screen;
    // On a 1000 × 2000 screen, an area at (0, 100) of 1000 × 1800 gives anchors (0, 0.05) and (1,
    // 0.95).
    rect->anchorMax = (low + glm::vec2(area.z, area.w)) / screen;
}

}  // namespace quillmere
