#pragma once

#include "platform/scene/Component.h"

namespace quillmere {

// On tall screens its object (a logo) is drawn smaller, so it fits the width.
class PromoLogoAdjust final : public platform::Component {
public:
    float logoScaleNarrowDevices = 0.8f;  // uniform scale there

protected:
    void Start() override;
};

}  // namespace quillmere
