#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/Backend.h"
#include "online/OnlineHost.h"
#include "online/OnlineServices.h"
#include "online/OnlineSettings.h"
#include "online/ProviderSignIn.h"

namespace quillmere {

// The account and its cloud save over the back end: the player's document in
// "users", the function "restore", and sign-in with Google or Apple through
// the browser. Made with the controller at start-up; calls whose answers come
// back here stop when it goes (a scene reload), writes and deletes go on.
// Push messages do not exist on the desktop: the document's
// "pushNotificationsToken" stays null.
class CloudAccountHandler final : public AccountHandler {
public:
    struct Providers {
        ProviderSettings google;
        ProviderSettings apple;
        ProviderSignIn::OpenBrowser openBrowser;
    };

    // Signs up anonymously when there is no account yet; a provider account
    // checks for a cloud game that is further ahead.
    CloudAccountHandler(OnlineHost& host, Backend& backend, Providers providers);
    ~CloudAccountHandler() override;

    // Shown when the back end refuses the session: while the account still
    // has orders or tournament attempts open it is kept, otherwise it is set
    // aside and a new anonymous one is made.
    static constexpr const char* SESSION_REFUSED_KEPT =
        "The server did not accept this device's session. Your account and its orders are kept; online play waits.";
    static constexpr const char* SESSION_REFUSED_NEW =
        "The server did not accept this device's session, so a new account was made.";

    bool IsSignedIn() const override;
    std::string currentId() const override { return backend_.auth().currentId(); }
    void SyncGameDataToCloud(GameData& data) override;
    void RestoreDataFromServer(const std::string& key) override;
    void LoginWithGoogle() override;
    void LoginWithApple() override;
    bool CanSignInWithGoogle() const override;
    bool CanSignInWithApple() const override;
    void SignOut() override;
    void AskToLoadGameFromCloudIfHigherLevel() override;

    // `onComplete` runs when the attempt ends, whatever its outcome.
    void LoginWithAnonomousUser(std::function<void()> onComplete);
    void SuccessfullySignedIn();

private:
    void SessionRefused();
    void LoginWithProvider(const std::string& provider, const ProviderSettings& settings, const std::string& label);
    std::string DocumentPath() const { return "/v1/users/" + currentId(); }
    void Keep(WebRequest call);

    OnlineHost& host_;
    Backend& backend_;
    Providers providers_;
    std::unique_ptr<ProviderSignIn> signIn_;
    std::vector<WebRequest> calls_;  // running calls that answer here
};

}  // namespace quillmere
