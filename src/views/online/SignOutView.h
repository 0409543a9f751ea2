#pragma once

#include "views/widgets/PopupView.h"

namespace quillmere {

// Back to an anonymous account, after the player confirmed it.
class SignOutView final : public PopupView {
public:
    void Create() override;
    void Visible(bool visible, bool animate) override;
};

}  // namespace quillmere
