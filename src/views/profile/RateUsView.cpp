/*
 * Runs the pop-up that sends the player to the store page or to a mail draft. Create loads the
 * contact settings first, since they decide which buttons show. The two actions hand their address
 * to openURL, a replaceable function. Update counts frames from the last Visible call and sends up
 * hearts while the pop-up is the current view.
 */
#include "views/profile/RateUsView.h"

#include "animation/AnimateFlyUp.h"
#include "audio/AudioEvents.h"
#include "game/AssetPools.h"
#include "game/Game.h"
#include "online/OnlineServices.h"
#include "platform/app/Application.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameData.h"
#include "views/widgets/InterfacePoint.h"

namespace quillmere {

void RateUsView::Create() {
    FindPopup("RateUsText");
    contact = ContactSettings::Load(*game->services.assets);
    openURL = &platform::Application::OpenURL;
    rateUsButton = FindButton("RateUsButton");
    if (close != nullptr) close->AddListener([this]() { Close(); });
    if (rateUsButton != nullptr) {
        // With no store page in the settings the button is hidden, which also keeps Update from
        // sending up hearts.
        rateUsButton->Object().SetActive(!contact.storePage.empty());
        rateUsButton->AddListener([this]() { Rate(); });
    }
    if (platform::Button* feedback = FindButton("FeedbackButton")) {
        feedback->Object().SetActive(!contact.supportEmail.empty());
        feedback->AddListener([this]() { Feedback(); });
    }
}

void RateUsView::Visible(bool visible, bool animate) {
    Object().SetActive(visible);
    framesShown_ = 0;
    if (!visible || !animate) return;
    // A slower, deeper dim than the other pop-ups: the question comes after a celebration.
    AnimatePopupIn(1.0f, 0.5f, {}, DIMMED_FOR_RATING);
    game->Play(AudioEvents::SETTINGS_SHOW);
}

void RateUsView::Update() {
    if (++framesShown_ % HEART_EVERY_FRAMES != 0) return;
    if (rateUsButton == nullptr || !rateUsButton->IsActiveAndEnabled() || game->pools == nullptr) return;
    // Hearts draw over the interface: only while this pop-up is on top.
    if (game->views == nullptr || !game->views->IsCurrent(View::RateUs)) return;
    if (const auto* rect = rateUsButton->Object().GetComponent<platform::RectTransform>()) {
        // From the button's top edge, by turns near its left and its right end: never over its label.
        const glm::vec2 size = rect->LocalRect().size;
        // Frame 60 gives 1, the right side; frame 120 gives 2, the left side; and so on by turns.
        const float side = (framesShown_ / HEART_EVERY_FRAMES) % 2 == 0 ? -1.0f : 1.0f;
        const glm::vec3 offset(side * InterfacePoint::WorldSize(*rect, size.x * 0.36f),
                               InterfacePoint::WorldSize(*rect, size.y * 0.5f + 24.0f), 0.0f);
        AnimateFlyUp::Animate(game->pools->hearts, InterfacePoint::World(*rect, HEART_DEPTH) + offset, 0.7f);
    }
}

void RateUsView::Rate() {
    if (openURL) openURL(contact.storePage);
    game->progress.RateUsClicked();
}

void RateUsView::Feedback() {
    // Without an account the mail is built with an empty id, so feedback also works offline.
    const std::string mail = contact.Mail(FEEDBACK_SUBJECT, game->account != nullptr ? game->account->currentId() : "");
    if (!mail.empty() && openURL) openURL(mail);
}

void RateUsView::Close() {
    // The sound comes first: DestroyTopMost frees this view, so no member may be touched after it.
    game->Play(AudioEvents::SETTINGS_HIDE);
    game->views->DestroyTopMost();
}

}  // namespace quillmere
