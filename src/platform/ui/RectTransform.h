#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace quillmere::platform {

class Canvas;

// The placement of a UI element inside its parent's rectangle: anchors (a
// fraction of the parent), a pivot (a fraction of itself), the pivot's offset
// from the anchors and the size beyond the anchors' span, all in canvas
// units. The object's local scale scales the element around its pivot.
class RectTransform final : public Component {
public:
    Component* CloneInto(SceneObject& object) const override;
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // Stretches over the whole parent.
    void Stretch() {
        anchorMin = glm::vec2(0.0f);
        anchorMax = glm::vec2(1.0f);
        sizeDelta = glm::vec2(0.0f);
        anchoredPosition = glm::vec2(0.0f);
    }

    // Its rectangle in its parent's space (before its own scale).
    Rect LocalRect() const;
    // Its rectangle on the screen in pixels, with every scale above it.
    Rect ScreenRect() const;
    // How it and its parents turn in the screen's plane, each about its own
    // pivot by its local rotation about z: screen pixel to screen pixel, the
    // identity when none turns. Only drawing follows the turn; ScreenRect
    // and the canvas's hit test keep the upright rectangle.
    glm::mat3 ScreenTurn() const;
    // The canvas this element belongs to, or null.
    Canvas* GetCanvas() const;

private:
    // Maps this element's own rect space to screen pixels: screen = p × scale + offset.
    void ToScreen(glm::vec2& scale, glm::vec2& offset) const;
    Rect ParentRect() const;
};

}  // namespace quillmere::platform
