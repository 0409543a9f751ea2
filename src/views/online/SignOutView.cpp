/*
 * Asks for confirmation before signing out: the close and cancel buttons only dismiss the pop-up.
 */
#include "views/online/SignOutView.h"

#include "game/Game.h"
#include "online/OnlineServices.h"
#include "platform/ui/Button.h"

namespace quillmere {

void SignOutView::Create() {
    FindPopup("SignOutText");
    if (close != nullptr) close->AddListener([this]() { ClosePopUp(); });
    if (platform::Button* signOut = FindButton("SignOutButton")) {
        signOut->AddListener([this]() {
            // Signing out comes before closing, and this is the one button here that touches the
            // account.
            game->account->SignOut();
            ClosePopUp();
        });
    }
    if (platform::Button* cancel = FindButton("CancelButton")) cancel->AddListener([this]() { ClosePopUp(); });
}

void SignOutView::Visible(bool visible, bool animate) { Show(visible, animate, 0.3f); }

}  // namespace quillmere
