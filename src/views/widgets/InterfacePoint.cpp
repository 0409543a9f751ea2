/*
 * Converts between interface elements and the scene's main camera: one way gives a world position
 * for an element, the other a world length for a canvas length. Both are computed afresh on each
 * call, so a result goes stale once the camera, canvas scale or screen changes.
 */
#include "views/widgets/InterfacePoint.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace quillmere {

glm::vec3 InterfacePoint::World(const platform::RectTransform& element, float distance) {
    const platform::Camera* camera = platform::Camera::Main(element.GetScene());
    if (camera == nullptr) return glm::vec3(0.0f);
    return camera->ScreenToWorldPoint(element.ScreenRect().Center()) + camera->Forward() * distance;
}

float InterfacePoint::WorldSize(const platform::RectTransform& element, float canvasUnits) {
    const platform::Canvas* canvas = element.GetCanvas();
    return canvas != nullptr ? WorldSize(*canvas, canvasUnits) : 0.0f;
}

float InterfacePoint::WorldSize(const platform::Canvas& canvas, float canvasUnits) {
    const platform::Camera* camera = platform::Camera::Main(canvas.GetScene());
    const float screenHeight = canvas.GetScene().GetInput().ScreenSize().y;
    // A zero height would divide by zero below. Example: 100 canvas units at scale 0.5 are 50
    // pixels; with orthographicSize 5 and a 1000-pixel screen that gives 0.5 world units.
    if (camera == nullptr || screenHeight <= 0.0f) return 0.0f;
    // The camera shows 2 × orthographicSize world units over the screen's height.
    return canvasUnits * canvas.ScaleFactor() * 2.0f * camera->orthographicSize / screenHeight;
}

}  // namespace quillmere
