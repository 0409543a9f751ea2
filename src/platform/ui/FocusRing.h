#pragma once

#include <memory>
#include <vector>

#include "platform/render/Image.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace quillmere::platform {

class Button;
class RectTransform;
class UiImage;

// The keyboard's and the gamepad's focus among buttons, shown as a rounded
// outline around the focused button on a canvas above every other. The
// controller moves it (Tab, Shift+Tab) among the buttons of the view on top
// and presses it (Enter, the pad's A). A focused button that goes away or
// stops taking presses loses the focus.
class FocusRing final : public Component {
public:
    // Over every other canvas.
    static constexpr int SORTING_ORDER = 10000;
    // The outline's gap around the button and its width, in canvas units.
    static constexpr float MARGIN = 10.0f;
    static constexpr float WIDTH = 8.0f;

    // The scene's ring, on its own object "FocusRing", made at the first call.
    static FocusRing& Of(Scene& scene);

    // The buttons under `root` the focus goes through: active, interactable
    // and shown, in reading order (rows from the top, each from the left).
    static std::vector<Button*> Order(const SceneObject& root);
    // The same over the buttons under any of `roots` (a view and the bar above it).
    static std::vector<Button*> Order(const std::vector<const SceneObject*>& roots);
    // Grown to (nearly) its full size: a button still popping in from
    // nothing, or shrunk away, takes no key presses.
    static bool Shown(const Button& button);
    // Moves the focus to the next button under `root` (the previous one when
    // `backwards`), wrapping around; from none (or from a button not under
    // `root`), to the first (or the last). Null when `root` has none.
    Button* Move(const SceneObject& root, bool backwards);
    Button* Move(const std::vector<const SceneObject*>& roots, bool backwards);
    void Focus(Button* button);
    void Clear() { Focus(nullptr); }
    // The focused button, or null.
    Button* Focused() const;

    // The outline's picture: a rounded ring, white on transparent, nine-sliced.
    static std::shared_ptr<const Image> Outline();

protected:
    void LateUpdate() override;

private:
    Handle<Button> focused_;
    UiImage* outline_ = nullptr;
    RectTransform* rect_ = nullptr;
};

}  // namespace quillmere::platform
