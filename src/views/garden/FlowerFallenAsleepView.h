#pragma once

#include "views/garden/MetaPopupView.h"

namespace quillmere {

// The first flower that ever falls asleep is explained once (the controller
// opens this after that failure): the okay button then points the time
// bubble at the sleeping flower.
class FlowerFallenAsleepView final : public MetaPopupView {
public:
    void Create() override;
};

}  // namespace quillmere
