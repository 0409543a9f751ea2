#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "online/OnlineSettings.h"
#include "online/WebRequests.h"

namespace quillmere {

// Sign-in with an OpenID Connect issuer as a desktop program does it: the
// authorization code flow with PKCE (S256) in the system browser, whose
// answer comes to a listener on 127.0.0.1 at a free port. The issuer's
// endpoints come from its discovery document; the code is exchanged for the
// id token, which carries the hash of a fresh nonce, so that only this
// client can hand it to the back end.
class ProviderSignIn final {
public:
    // Opens `url` in the player's browser; false when it could not.
    using OpenBrowser = std::function<bool(const std::string& url)>;
    struct Result {
        std::string idToken;
        std::string rawNonce;
    };
    // How long the listener waits for the browser's answer.
    static constexpr std::chrono::minutes WAIT_LIMIT{5};

    ProviderSignIn(WebRequests& requests, ProviderSettings settings, OpenBrowser openBrowser);
    // Closes the listener; a flow still running never completes.
    ~ProviderSignIn();
    ProviderSignIn(const ProviderSignIn&) = delete;
    ProviderSignIn& operator=(const ProviderSignIn&) = delete;

    // Runs the flow once; `done` gets the id token, or none when it failed
    // (logged) or the wait ran out. On the game's thread, from a later frame.
    void Start(std::function<void(std::optional<Result>)> done);

private:
    struct Flow;
    void Discovered(const HttpResponse& response);
    void Redirected(const std::string& code);
    void Exchanged(const HttpResponse& response);
    void Fail(const std::string& why);

    WebRequests& requests_;
    ProviderSettings settings_;
    OpenBrowser openBrowser_;
    std::unique_ptr<Flow> flow_;
};

}  // namespace quillmere
