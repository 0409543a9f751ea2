/*
 * Reads the screen size once, at start, so a later resize or turn of the screen is not followed
 * here.
 */
#include "animation/PromoCameraAdjust.h"

#include "animation/TallScreen.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace quillmere {

void PromoCameraAdjust::Start() {
    if (!IsTallScreen(GetInput().ScreenSize())) return;
    if (platform::Camera* camera = platform::Camera::Main(GetScene()))
        camera->orthographicSize = cameraAspectNarrowDevices;
}

}  // namespace quillmere
