#pragma once

#include "platform/scene/Component.h"

namespace quillmere {

// On tall screens the main camera shows more height, so the scene's sides stay in view.
class PromoCameraAdjust final : public platform::Component {
public:
    float cameraAspectNarrowDevices = 6.5f;  // orthographic size there

protected:
    void Start() override;
};

}  // namespace quillmere
