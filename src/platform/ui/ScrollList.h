#pragma once

#include "platform/scene/Component.h"

namespace quillmere::platform {

class RectTransform;

// A scrolling list: dragging the pointer inside this element's rectangle
// moves `content` (usually its child, taller or wider than it) within the
// bounds that keep it covering the view. Its children are drawn clipped to it.
class ScrollList final : public Component {
public:
    RectTransform* content = nullptr;
    bool vertical = true;
    bool horizontal = false;

    bool Dragging() const { return dragging_; }

protected:
    void Update() override;

private:
    bool dragging_ = false;
    bool pressedInside_ = false;
    float lastX_ = 0.0f;
    float lastY_ = 0.0f;
};

}  // namespace quillmere::platform
