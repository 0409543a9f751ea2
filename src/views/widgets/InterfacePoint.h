#pragma once

#include <glm/vec3.hpp>

namespace quillmere {

namespace platform {
class Canvas;
class RectTransform;
}  // namespace platform

// World objects that belong to an interface element (the next tile in its
// slot, coins flying to the counter, sparkles on a bar) stand where the
// element shows on the screen, a little in front of the camera: nearer than
// the canvas plane, so they draw over the interface.
class InterfacePoint final {
public:
    // The element's centre on the screen, `distance` world units in front of
    // the main camera; the origin when the scene has no camera.
    static glm::vec3 World(const platform::RectTransform& element, float distance);
    // The world size that shows as `canvasUnits` of the element's canvas at
    // the main camera's current size (0 without a camera or canvas).
    static float WorldSize(const platform::RectTransform& element, float canvasUnits);
    static float WorldSize(const platform::Canvas& canvas, float canvasUnits);
};

}  // namespace quillmere
