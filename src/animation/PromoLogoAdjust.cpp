/*
 * Checks the screen once, at the start; a tall one replaces the logo's own scale, not multiplies
 * it.
 */
#include "animation/PromoLogoAdjust.h"

#include "animation/TallScreen.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"

namespace quillmere {

void PromoLogoAdjust::Start() {
    if (IsTallScreen(GetInput().ScreenSize())) Object().localScale = glm::vec3(logoScaleNarrowDevices);
}

}  // namespace quillmere
