#pragma once

#include "platform/scene/RoutineHandle.h"
#include "views/widgets/PopupView.h"

namespace quillmere {

// How the game is played, in a few illustrated lines (swiping, squashing,
// goals, specials) on a tall page: a drag scrolls it, a tap turns it on by
// a step.
class HowToPlayView final : public PopupView {
public:
    static constexpr float TAP_SCROLL = 250.0f;  // canvas units

    platform::RectTransform* content = nullptr;  // "Content", the page (a button too)

    void Create() override;
    void Visible(bool visible, bool animate) override;

    // Moves the page up by TAP_SCROLL in 0.25 s, no further than its end.
    void ScrollOn();
    // How far the page can move up: its height beyond its window's.
    float ScrollRange() const;

private:
    platform::RoutineHandle scroll_;
};

}  // namespace quillmere
