/*
 * Converts places and lengths of the interface into world units through the main camera, giving
 * zero when something needed is absent.
 */
#include "views/garden/WorldOfInterface.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace quillmere::meta {

glm::vec3 WorldPoint(const platform::RectTransform& element, float distance) {
    const platform::Camera* camera = platform::Camera::Main(element.GetScene());
    if (camera == nullptr) return glm::vec3(0.0f);
    return camera->ScreenToWorldPoint(element.ScreenRect().Center()) + camera->Forward() * distance;
}

float WorldSize(const platform::RectTransform& element, float canvasUnits) {
    const platform::Canvas* canvas = element.GetCanvas();
    const platform::Camera* camera = platform::Camera::Main(element.GetScene());
    const float screenHeight = element.GetScene().GetInput().ScreenSize().y;
    if (canvas == nullptr || camera == nullptr || screenHeight <= 0.0f) return 0.0f;
    // The screen's height spans twice orthographicSize: 100 units at scale factor 2 are 200
    // pixels, which on a 2000-pixel screen with size 5 make 1 world unit.
    return canvasUnits * canvas->ScaleFactor() * 2.0f * camera->orthographicSize / screenHeight;
}

}  // namespace quillmere::meta
