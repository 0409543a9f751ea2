#pragma once

#include "views/widgets/PopupView.h"

namespace quillmere {

// Sign-in with Google or Apple, which keeps the game in the cloud. The
// pop-up stays while a sign-in runs in the browser; the account handler
// closes it when one succeeds, and a provider the game is not set up for
// answers with the handler's toast.
class SignInView final : public PopupView {
public:
    platform::Button* signInWithGoogle = nullptr;  // "SignInWithGoogle"
    platform::Button* signInWithApple = nullptr;  // "SignInWithApple"

    void Create() override;
    void Visible(bool visible, bool animate) override;
};

}  // namespace quillmere
