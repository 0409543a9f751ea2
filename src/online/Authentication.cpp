/*
 * Keeps the player's account with the back end and hands out short-lived id tokens for requests.
 * Sign-up, sign-in and refresh all pass their answers to TakeSession, which replaces the account
 * in memory and saves it to disk. The id token itself is kept only in memory, so the first
 * GetIdToken after a start has to refresh. Callers that cannot be answered yet queue as waiters,
 * and whatever settles the session, be it a sign-in, a refresh, a refusal or a sign-out, must end
 * in AnswerWaiters or they would wait on.
 */
#include "online/Authentication.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Files.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace quillmere {
namespace {

// An id token is renewed this long before it runs out, so a request that
// takes it still arrives in time.
constexpr std::chrono::seconds RENEW_BEFORE{60};

HttpRequest JsonPost(std::string url, const Json& body) {
    return HttpRequest{"POST", std::move(url), {{"Content-Type", "application/json"}}, json::Dump(body)};
}

// A missing key and a value of another type both give an empty string, which the callers treat as
// a missing field.
std::string Text(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Writes `text` so that only the owner can read it, replacing the file whole.
bool WritePrivateFile(const std::filesystem::path& path, const std::string& text, std::string* error) {
    // In the same folder as the target, so the rename below stays within one file system and swaps
    // the file in one step.
    const std::string temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = temporary + ": cannot be created";
        return false;
    }
    // The mode given to open counts only for a file it creates, so a temporary file left from
    // before would keep its old permissions without this.
    bool ok = ::fchmod(fd, 0600) == 0;
    // One write may take fewer bytes than it was offered, so the loop goes on from where the last
    // one stopped.
    for (std::size_t written = 0; ok && written < text.size();) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        ok = n > 0;
        if (ok) written += static_cast<std::size_t>(n);
    }
    // The contents must reach the disk before the rename. Otherwise a power cut could leave the
    // account's name on an empty or partial file.
    ok = ok && ::fsync(fd) == 0;
    // The close stands first so that it runs even when an earlier step has failed.
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (ok) {
        // The rename itself is durable only once the folder is written.
        const int dir =
            ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ok = ::fsync(dir) == 0;
            ::close(dir);
        }
    }
    if (!ok) {
        *error = path.string() + ": cannot be written";
        std::remove(temporary.c_str());
    }
    return ok;
}

}  // namespace

// Trailing slashes are dropped before the account is loaded: the saved server text is compared
// with this one exactly, and paths that begin with a slash are appended to it.
Authentication::Authentication(WebRequests& requests, std::string server, std::filesystem::path folder)
    : requests_(requests), server_(std::move(server)), folder_(std::move(folder)) {
    while (server_.ends_with('/')) server_.pop_back();
    LoadAccount();
}

void Authentication::LoadAccount() {
    const auto path = folder_ / ACCOUNT_FILE;
    std::error_code ec;
    // No file is the normal first start, so it leaves the account empty without logging an error.
    if (!std::filesystem::exists(path, ec)) return;
    std::string error;
    const auto text = ReadTextFile(path, &error);
    const auto j = text ? json::Parse(*text, &error) : std::nullopt;
    if (!j || !j->is_object()) {
        Log::Error("The account file cannot be read, so the game signs up anew: " + (j ? "not a JSON object" : error));
        return;
    }
    // An account belongs to the back end that made it.
    if (Text(*j, "server") != server_) return;
    account_ = {Text(*j, "uid"), Text(*j, "provider"), Text(*j, "refreshToken")};
    // Half an account counts as none, because a refresh needs the token and the logs and saved
    // file need the uid.
    if (account_.uid.empty() || account_.refreshToken.empty()) account_ = {};
}

bool Authentication::SaveAccount() const {
    std::error_code ec;
    // An error here is not checked, since it shows up as the failed write below.
    std::filesystem::create_directories(folder_, ec);
    const Json j{{"server", server_},
                 {"uid", account_.uid},
                 {"provider", account_.provider},
                 {"refreshToken", account_.refreshToken}};
    std::string error;
    if (WritePrivateFile(folder_ / ACCOUNT_FILE, json::Dump(j), &error)) return true;
    Log::Error("The account could not be saved: " + error);
    return false;
}

void Authentication::SetAside() {
    if (!HasUser()) return;
    std::error_code ec;
    // Moved before Forget runs, because Forget deletes the file under its usual name. The log line
    // below also needs the uid that Forget clears.
    std::filesystem::rename(folder_ / ACCOUNT_FILE, folder_ / REFUSED_ACCOUNT_FILE, ec);
    if (ec) Log::Warning("The refused account's file could not be kept aside: " + ec.message());
    Log::Info("The refused account " + account_.uid + " is set aside.");
    Forget();
    AnswerWaiters();
}

void Authentication::Forget() {
    refused_ = false;
    account_ = {};
    idToken_.clear();
    // The answer of a refresh under way would bring back the account just dropped. A stopped
    // request does not call back, so SetAside and SignOut answer the waiters themselves after
    // this.
    refreshRequest_.Stop();
    std::error_code ec;
    std::filesystem::remove(folder_ / ACCOUNT_FILE, ec);
}

bool Authentication::TakeSession(const HttpResponse& response, const std::string& provider) {
    const auto j = response.Parsed();
    if (!j || !j->is_object()) return false;
    // Everything is read into locals first, so an incomplete answer leaves the current session as
    // it was. The provider may be a reference into account_ itself, as Refresh passes it, and is
    // copied here before account_ is replaced.
    Account account{Text(*j, "uid"), provider, Text(*j, "refreshToken")};
    std::string idToken = Text(*j, "idToken");
    const auto expiresIn = j->find("expiresIn");
    if (account.uid.empty() || account.refreshToken.empty() || idToken.empty() || expiresIn == j->end() ||
        !expiresIn->is_number_integer()) {
        return false;
    }
    account_ = std::move(account);
    idToken_ = std::move(idToken);
    // Counted on the steady clock from the moment the answer is handled, so a change of the
    // device's time does not move the expiry.
    idTokenUntil_ = std::chrono::steady_clock::now() + std::chrono::seconds(expiresIn->get<std::int64_t>());
    refused_ = false;
    // The spent refresh token is dead at the back end: the new one is on disk
    // (synced) before any request uses the session. Should that fail, the
    // back end answers the old token again with this one for a while.
    if (!SaveAccount()) Log::Error("The new session is used unsaved; the next start may have to ask for it again.");
    return true;
}

WebRequest Authentication::StartSession(const std::string& path, const Json& body, const std::string& provider,
                                        std::function<void(bool ok)> done) {
    // The caller's handle is separate from the request's own. Finish on its state decides whether
    // `done` is called, while the session is taken and the waiters are answered regardless.
    WebRequest call = WebRequest::New();
    auto state = call.state();
    if (signInRequest_.Running()) {
        Log::Warning("Could not sign in: another sign-in is under way.");
        requests_.Post([state, done]() {
            if (WebRequest::Finish(*state) && done) done(false);
        });
        return call;
    }
    signInRequest_ =
        requests_.Start(JsonPost(server_ + path, body), [this, provider, state, done](const HttpResponse& response) {
            const bool ok = response.Ok() && TakeSession(response, provider);
            if (ok) {
                // A refresh under way is for the account just replaced.
                refreshRequest_.Stop();
            } else {
                Log::Error("Could not sign in: " +
                           (response.Ok() ? std::string("the answer holds no session") : response.Describe()));
            }
            // Done on failure too: calls to GetIdToken made during the sign-in started no refresh
            // and depend on this answer.
            AnswerWaiters();
            if (WebRequest::Finish(*state) && done) done(ok);
        });
    return call;
}

WebRequest Authentication::SignUpAnonymously(std::function<void(bool ok)> done) {
    return StartSession("/v1/accounts/anonymous", Json::object(), ANONYMOUS, std::move(done));
}

WebRequest Authentication::SignInWithProvider(std::string provider, const std::string& idToken,
                                              const std::string& rawNonce, std::function<void(bool ok)> done) {
    Json body{{"idToken", idToken}};
    if (!rawNonce.empty()) body["rawNonce"] = rawNonce;
    return StartSession("/v1/accounts/provider", body, provider, std::move(done));
}

WebRequest Authentication::GetIdToken(std::function<void(std::optional<std::string> token)> done) {
    WebRequest call = WebRequest::New();
    auto state = call.state();
    const auto now = std::chrono::steady_clock::now();
    // With a lifetime of 3600 seconds the token is handed out directly for the first 3540, and
    // after that a refresh comes first.
    const bool fresh = !idToken_.empty() && now + RENEW_BEFORE < idTokenUntil_;
    const bool waitForRetry = refused_ && now < refusedAt_ + REFUSED_RETRY;
    // While a sign-in runs even a fresh token is held back, as the account may be about to change.
    // Otherwise the answer is ready now: the token, or nothing without a user or soon after a
    // refusal.
    if (!signInRequest_.Running() && (!HasUser() || fresh || waitForRetry)) {
        std::optional<std::string> token;
        if (HasUser() && fresh) token = idToken_;
        requests_.Post([state, done, token]() {
            if (WebRequest::Finish(*state)) done(token);
        });
        return call;
    }
    waiters_.push_back({state, std::move(done)});
    // One refresh serves the whole queue, and a running sign-in will answer it without one.
    if (!signInRequest_.Running() && !refreshRequest_.Running()) Refresh();
    return call;
}

// `triesLeft` counts requests, this one included: with 3, a back end that stays silent is asked
// three times. The repeat after a first 401 does not use up a try.
void Authentication::Refresh(int triesLeft, bool refusedOnce) {
    refreshRequest_ = requests_.Start(
        JsonPost(server_ + "/v1/accounts/refresh", Json{{"refreshToken", account_.refreshToken}}),
        [this, triesLeft, refusedOnce](const HttpResponse& response) {
            if (response.Ok() && TakeSession(response, account_.provider)) {
                AnswerWaiters();
                return;
            }
            if (response.completed && response.status == 401) {
                // Asked once more before it counts: a refusal is never taken from one answer.
                if (!refusedOnce) return Refresh(triesLeft, true);
                // The back end no longer knows this session (revoked, or spent
                // long ago, as by a data folder restored from a copy). The
                // account stays: its orders and attempts are still its own.
                Log::Error("The session was refused; the account " + account_.uid + " is kept: " + response.Describe());
                refused_ = true;
                refusedAt_ = std::chrono::steady_clock::now();
                idToken_.clear();
                AnswerWaiters();
                // Called last, when the refusal is recorded and the queue is empty. A GetIdToken
                // from inside it is answered with nothing instead of starting another refresh.
                if (onRefused_) onRefused_();
                return;
            }
            if ((!response.completed || response.status >= 500) && triesLeft > 1) {
                // The answer may be lost after the back end spent the token: asking
                // again at once gives the same new token.
                Log::Warning("Could not refresh the session, asking again: " + response.Describe());
                return Refresh(triesLeft - 1, refusedOnce);
            }
            // Reached when the tries are used up, on other statuses and on an answer without a
            // session. No refusal is recorded, so the next GetIdToken may refresh again at once.
            Log::Warning("Could not refresh the session: " + response.Describe());
            AnswerWaiters();
        });
}

void Authentication::AnswerWaiters() {
    // Moved out first, because a callback may call GetIdToken and add to the queue while this loop
    // runs.
    std::vector<Waiter> waiters = std::move(waiters_);
    waiters_.clear();
    // The renewal margin is left out here. A new token that lasts 30 seconds would not count as
    // fresh in GetIdToken, but those who waited for it still get it.
    const bool fresh = !idToken_.empty() && std::chrono::steady_clock::now() < idTokenUntil_;
    for (auto& waiter : waiters) {
        if (!WebRequest::Finish(*waiter.state)) continue;
        // The user is checked anew for each waiter, since an earlier callback may have signed out.
        waiter.done(HasUser() && fresh ? std::optional<std::string>(idToken_) : std::nullopt);
    }
}

void Authentication::SignOut() {
    if (!HasUser()) return;
    // The body is built before Forget clears the refresh token. Nothing waits for the answer, so
    // the player is signed out here whatever the back end replies.
    requests_.Start(JsonPost(server_ + "/v1/accounts/signOut", Json{{"refreshToken", account_.refreshToken}}), nullptr)
        .Detach();
    Forget();
    AnswerWaiters();
}

}  // namespace quillmere
