#pragma once

#include "game/ViewInterfaces.h"
#include "platform/scene/RoutineHandle.h"
#include "views/widgets/PopupView.h"

namespace quillmere {

// Asks the player to switch the reminders on (after the first daily chest,
// or from the settings). "Not now" leaves them off.
class AskToEnableNotificationsView final : public PopupView, public IAskToEnableNotificationsView {
public:
    void Create() override;
    void Visible(bool visible, bool animate) override;
    // Comes in after `delay` seconds; `animateAlways` changes nothing.
    void AnimateIn(float delay, bool animateAlways) override;

private:
    platform::RoutineHandle sound_;
};

}  // namespace quillmere
