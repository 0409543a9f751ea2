#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/WebRequests.h"
#include "platform/core/Json.h"

namespace quillmere {

// The player's account with the back end: its user id, its kind, and the
// session of id token and refresh token (/v1/accounts/...). The refresh token
// is kept in the data folder in "account.json", readable by the player only;
// the id token lives in memory and is refreshed when it is due. Every
// completion runs on the game's thread from a later frame.
class Authentication final {
public:
    static constexpr const char* ACCOUNT_FILE = "account.json";
    static constexpr const char* ANONYMOUS = "anonymous";
    static constexpr const char* GOOGLE = "google.com";
    static constexpr const char* APPLE = "apple.com";

    // `server` is the back end's address; `folder` the player's data folder.
    Authentication(WebRequests& requests, std::string server, std::filesystem::path folder);
    Authentication(const Authentication&) = delete;
    Authentication& operator=(const Authentication&) = delete;

    bool HasUser() const { return !account_.uid.empty(); }
    // The user id, or empty when there is no user.
    const std::string& currentId() const { return account_.uid; }
    // ANONYMOUS, GOOGLE, APPLE; empty when there is no user.
    const std::string& provider() const { return account_.provider; }
    const std::string& server() const { return server_; }

    // A new anonymous account, which replaces the current one.
    WebRequest SignUpAnonymously(std::function<void(bool ok)> done);
    // The account of an issuer's id token (`provider` is its kind), which
    // replaces the current one. `rawNonce` is the nonce whose hash the token carries.
    WebRequest SignInWithProvider(std::string provider, const std::string& idToken, const std::string& rawNonce,
                                  std::function<void(bool ok)> done);
    // A valid id token, or none (no user, no connection, the session revoked).
    WebRequest GetIdToken(std::function<void(std::optional<std::string> token)> done);
    // Revokes the refresh token at the back end (not awaited) and forgets the account.
    void SignOut();

    // True once the back end has refused this account's session twice in a
    // row. The account is kept (its uid still owns orders and attempts): a
    // later id token request asks again, and only SetAside() lets it go.
    bool SessionRefused() const { return refused_; }
    // Runs on the game's thread each time the session is refused.
    void OnSessionRefused(std::function<void()> onRefused) { onRefused_ = std::move(onRefused); }
    // Keeps the refused account's file as "account-refused.json" and forgets
    // the account, so that a new one can be made.
    void SetAside();
    static constexpr const char* REFUSED_ACCOUNT_FILE = "account-refused.json";
    // Refresh attempts made at once for one id token request when the back end
    // does not answer: a lost answer is asked again while the spent token's
    // grace at the back end lasts, and gives the same new token.
    static constexpr int REFRESH_TRIES = 2;
    // A refused session is asked for again no sooner than this.
    static constexpr std::chrono::seconds REFUSED_RETRY{60};

private:
    struct Account {
        std::string uid;
        std::string provider;
        std::string refreshToken;
    };
    struct Waiter {
        std::shared_ptr<WebRequest::State> state;
        std::function<void(std::optional<std::string>)> done;
    };

    // A session answer: the account it names, saved; false when it has none.
    bool TakeSession(const HttpResponse& response, const std::string& provider);
    WebRequest StartSession(const std::string& path, const Json& body, const std::string& provider,
                            std::function<void(bool ok)> done);
    void Refresh(int triesLeft = REFRESH_TRIES, bool refusedOnce = false);
    void AnswerWaiters();
    void Forget();
    bool SaveAccount() const;
    void LoadAccount();

    WebRequests& requests_;
    std::string server_;
    std::filesystem::path folder_;
    Account account_;
    std::string idToken_;
    std::chrono::steady_clock::time_point idTokenUntil_{};
    WebRequest signInRequest_;  // a sign-up or sign-in under way
    WebRequest refreshRequest_;
    std::vector<Waiter> waiters_;  // for an id token once the session request ends
    bool refused_ = false;
    std::chrono::steady_clock::time_point refusedAt_{};
    std::function<void()> onRefused_;
};

}  // namespace quillmere
