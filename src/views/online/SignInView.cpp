/*
 * Connects the two sign-in buttons to the account handler and, at each opening, hides those whose
 * provider is unavailable. The sign-in buttons do not close the pop-up themselves; only the close
 * button does so here.
 */
#include "views/online/SignInView.h"

#include <utility>

#include "game/Game.h"
#include "online/OnlineServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace quillmere {

void SignInView::Create() {
    FindPopup("SignInText");
    signInWithGoogle = FindButton("SignInWithGoogle");
    signInWithApple = FindButton("SignInWithApple");
    if (close != nullptr) close->AddListener([this]() { ClosePopUp(); });
    if (signInWithApple != nullptr) signInWithApple->AddListener([this]() { game->account->LoginWithApple(); });
    if (signInWithGoogle != nullptr) signInWithGoogle->AddListener([this]() { game->account->LoginWithGoogle(); });
    // The layout puts Apple's button first; Google's stands there instead, each keeping its own x.
    auto* google =
        signInWithGoogle != nullptr ? signInWithGoogle->Object().GetComponent<platform::RectTransform>() : nullptr;
    auto* apple =
        signInWithApple != nullptr ? signInWithApple->Object().GetComponent<platform::RectTransform>() : nullptr;
    // With Apple at y 40 and Google at -60, Google ends at 40 and Apple at -60. If either is
    // missing, the other keeps its designed place.
    if (google != nullptr && apple != nullptr) std::swap(google->anchoredPosition.y, apple->anchoredPosition.y);
}

void SignInView::Visible(bool visible, bool animate) {
    Show(visible, animate, 0.2f);
    // Availability is asked again at every opening; without an account handler both buttons stay
    // as they were.
    if (!visible || game->account == nullptr) return;
    // Only the providers that can work here are offered.
    if (signInWithGoogle != nullptr) signInWithGoogle->Object().SetActive(game->account->CanSignInWithGoogle());
    if (signInWithApple != nullptr) signInWithApple->Object().SetActive(game->account->CanSignInWithApple());
}

}  // namespace quillmere
