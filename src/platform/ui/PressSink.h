#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace quillmere::platform {

class RectTransform;

// Press feedback: while the button on the same object is held, `face` sits
// `depth` canvas units lower than where it rests, and it comes back when the
// button is let go. Add it after the Button.
class PressSink final : public Component {
public:
    // Moves `target` (usually a child drawn over a darker lower edge).
    void SetFace(RectTransform& target, float depthUnits);
    float Depth() const { return depth_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(bool held);

    Handle<RectTransform> face_;
    float restY_ = 0.0f;
    float depth_ = 8.0f;  // canvas units
    bool listening_ = false;
    bool sunk_ = false;
};

}  // namespace quillmere::platform
