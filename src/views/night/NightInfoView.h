#pragma once

#include "views/garden/MetaPopupView.h"

namespace quillmere {

// The first night explained: all flowers asleep, play waits until one wakes
// or the night is skipped. Either button leads on to the night-skip pop-up.
class NightInfoView final : public MetaPopupView {
public:
    void Create() override;

protected:
    void Shown() override;
};

}  // namespace quillmere
