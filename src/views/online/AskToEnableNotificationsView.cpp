/*
 * Shows a yes-or-no pop-up in which each button ends in ClosePopUp and only "YesButton" turns
 * notifications on first.
 */
#include "views/online/AskToEnableNotificationsView.h"

#include "animation/AnimationExtensions.h"
#include "audio/AudioEvents.h"
#include "game/Game.h"
#include "online/OnlineServices.h"
#include "platform/ui/Button.h"

namespace quillmere {

void AskToEnableNotificationsView::Create() {
    FindPopup("AskToEnableNotificationsText");
    if (close != nullptr) close->AddListener([this]() { ClosePopUp(); });
    if (platform::Button* notNow = FindButton("NotNowButton")) notNow->AddListener([this]() { ClosePopUp(); });
    if (platform::Button* yes = FindButton("YesButton")) {
        yes->AddListener([this]() {
            if (game->notifications) game->notifications->EnableNotifications(*game, false);
            ClosePopUp();
        });
    }
}

void AskToEnableNotificationsView::Visible(bool visible, bool animate) {
    Object().SetActive(visible);
    // Without animation the object is merely switched on, so no opening sound is scheduled either.
    if (visible && animate) AnimateIn(0.0f, false);
}

void AskToEnableNotificationsView::AnimateIn(float delay, bool /*animateAlways*/) {
    AnimatePopupIn(delay + 0.2f, delay);
    // A sound still waiting from an earlier call is dropped, so reopening within the delay does
    // not play it twice.
    StopRoutine(sound_);
    sound_ = AnimationExtensions::Delay(*this, delay, [this]() { game->Play(AudioEvents::SETTINGS_SHOW); });
}

}  // namespace quillmere
