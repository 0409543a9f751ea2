#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace quillmere::platform {

class Button;
class RectTransform;

// The root of a UI tree drawn over the world. Its children lay out in canvas
// units that scale from a 1080 × 1920 reference screen, matched half by
// width and half by height. It also turns the primary pointer into button
// clicks: a click is a press and a release over the same button.
class Canvas final : public Component {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    int sortingOrder = 0;  // higher canvases draw on top
    // World objects nearer the camera than this (world units along its view)
    // draw over the canvas, such as items flying to a counter over a
    // full-screen panel; 0 or less: the whole world is under it. Only the
    // lowest canvas with a plane distance divides the world.
    float planeDistance = 0.0f;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The whole canvas in canvas units (origin bottom-left).
    Rect CanvasRect() const;

    // The topmost active control under a screen point that takes the pointer
    // (an image or text with raycastTarget, or a button), or null.
    RectTransform* ControlAt(glm::vec2 screen) const;
    // Whether the pointer is over a control of any canvas of the scene.
    static bool IsPointerOverControl(const Scene& scene);

protected:
    void Update() override;

    // A press that moves further than this (pixels) before its release is a drag, not a click.
    static constexpr float DRAG_THRESHOLD = 20.0f;

private:
    Handle<Button> pressed_;
    Handle<Button> held_;
    glm::vec2 pressedAt_{0.0f};
};

}  // namespace quillmere::platform
