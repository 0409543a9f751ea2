/*
 * Runs one browser sign-in as a chain of steps: Start asks for the discovery document, Discovered
 * checks it, opens the local listener and sends the player to the browser, Redirected trades the
 * returned code for a token, and Exchanged hands the result over. All state of a run lives in one
 * Flow, which also owns the listener and watchdog threads. Those threads never touch the chain
 * directly but post to the game's thread, where the flow may be closed and destroyed. A step that
 * fails goes through Fail, which ends the flow.
 */
#include "online/ProviderSignIn.h"

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "online/API.h"
#include "online/Secrets.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace quillmere {
namespace {

// A missing member and one that is not a string both read as empty, so callers test one case.
std::string Text(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

constexpr const char* ANSWER_PAGE =
    "<!doctype html><meta charset=utf-8><title>Quillmere</title>"
    "<p>You can close this page and go back to the game.</p>";

}  // namespace

// One run of the flow: its secrets, and the listener with its watchdog.
struct ProviderSignIn::Flow {
    std::function<void(std::optional<Result>)> done;
    std::string state = Secrets::Base64Url(Secrets::RandomBytes(32));
    // Without padding, 32 bytes become 43 characters (256 bits at 6 a character, rounded up), the
    // shortest verifier PKCE accepts.
    std::string verifier = Secrets::Base64Url(Secrets::RandomBytes(32));
    std::string rawNonce = Secrets::Base64Url(Secrets::RandomBytes(32));
    std::string redirectURI;
    std::string tokenEndpoint;
    // The call under way: first the discovery, later the token exchange, which replaces it.
    WebRequest request;
    // Answered on the game's thread, so the listener's posts end once it is.
    std::shared_ptr<bool> open = std::make_shared<bool>(true);

    httplib::Server server;
    std::thread listener;
    std::thread watchdog;
    std::mutex mutex;
    std::condition_variable closing;
    // Guarded by `mutex`; the watchdog waits on `closing` for it to become true.
    bool closed = false;

    // Must run on neither the listener nor the watchdog thread, since it joins both. `open` goes
    // false first, so posts already queued do nothing when their turn comes. A second call, as
    // from the destructor after Redirected, returns early.
    void Close() {
        *open = false;
        {
            std::lock_guard lock(mutex);
            if (closed) return;
            closed = true;
        }
        closing.notify_all();
        // Stopping comes before joining: the listener thread returns only once its server has
        // stopped.
        server.stop();
        if (listener.joinable()) listener.join();
        if (watchdog.joinable()) watchdog.join();
    }
    ~Flow() { Close(); }
};

ProviderSignIn::ProviderSignIn(WebRequests& requests, ProviderSettings settings, OpenBrowser openBrowser)
    : requests_(requests), settings_(std::move(settings)), openBrowser_(std::move(openBrowser)) {}

// Defined here because destroying `flow_` needs the complete Flow, which the header only declares.
ProviderSignIn::~ProviderSignIn() = default;

void ProviderSignIn::Start(std::function<void(std::optional<Result>)> done) {
    // A flow still held from an earlier Start is closed by this assignment, and its `done` never
    // runs.
    flow_ = std::make_unique<Flow>();
    flow_->done = std::move(done);
    // Empty text means the random source failed. An empty `state` would also match a callback that
    // carries none.
    if (flow_->state.empty() || flow_->verifier.empty() || flow_->rawNonce.empty()) return Fail("no random bytes");
    std::string issuer = settings_.issuer;
    while (issuer.ends_with('/')) issuer.pop_back();
    flow_->request = requests_.Start(HttpRequest{"GET", issuer + "/.well-known/openid-configuration", {}, {}},
                                     [this](const HttpResponse& response) { Discovered(response); });
}

// Needs a live `flow_`. The flow is moved out and destroyed, its threads joined, before `done` is
// posted, so `done` may call Start again.
void ProviderSignIn::Fail(const std::string& why) {
    Log::Warning("Provider sign-in failed: " + why);
    auto flow = std::move(flow_);
    auto done = std::move(flow->done);
    flow.reset();
    // Later, as every completion: the caller may be starting this very flow.
    requests_.Post([done]() {
        if (done) done(std::nullopt);
    });
}

void ProviderSignIn::Discovered(const HttpResponse& response) {
    const auto j = response.Ok() ? response.Parsed() : std::nullopt;
    if (!j || !j->is_object()) return Fail("no discovery document from the issuer (" + response.Describe() + ")");
    const std::string authorization = Text(*j, "authorization_endpoint");
    flow_->tokenEndpoint = Text(*j, "token_endpoint");
    std::string why;
    // Both addresses come from the network, so they are checked before the browser or the code
    // exchange uses them.
    if (!WebRequests::IsAllowedURL(authorization, &why) || !WebRequests::IsAllowedURL(flow_->tokenEndpoint, &why)) {
        return Fail("the issuer's endpoints are not usable: " + why);
    }

    Flow& flow = *flow_;
    const int port = flow.server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return Fail("no loopback port to listen on");
    flow.redirectURI = "http://127.0.0.1:" + std::to_string(port) + "/callback";
    // Runs on a thread of the server. It reads only `state`, fixed since the flow was made, and
    // posts the rest. `open` is held by a shared pointer of its own, so a queued post can still
    // read it after the flow is gone.
    flow.server.Get("/callback", [this, &flow, &requests = requests_, open = flow.open](const httplib::Request& req,
                                                                                        httplib::Response& res) {
        // Another page's request to this port is no answer to this sign-in.
        if (req.get_param_value("state") != flow.state) {
            res.status = 400;
            res.set_content("Unknown sign-in.", "text/plain");
            return;
        }
        res.set_content(ANSWER_PAGE, "text/html; charset=utf-8");
        std::string code = req.get_param_value("code");
        std::string error = req.get_param_value("error");
        requests.Post([this, open, code = std::move(code), error = std::move(error)]() {
            // If the browser sends the callback twice, the first has closed the flow and the
            // second ends here.
            if (!*open) return;
            if (code.empty())
                return Fail("the issuer refused: " + (error.empty() ? std::string("no code") : error.substr(0, 80)));
            Redirected(code);
        });
    });
    // Listening blocks, so it has its own thread. The loop below gives it up to 2000 sleeps of 1
    // ms, about two seconds, to get going.
    flow.listener = std::thread([&flow] { flow.server.listen_after_bind(); });
    // A stop that comes before the listener runs would not end it.
    for (int i = 0; i < 2000 && !flow.server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    flow.watchdog = std::thread([this, &flow, &requests = requests_, open = flow.open] {
        std::unique_lock lock(flow.mutex);
        // True when the flow was closed within the limit: then there is nothing to report.
        if (flow.closing.wait_for(lock, WAIT_LIMIT, [&flow] { return flow.closed; })) return;
        // Released first, so that Close can take the mutex while the server stops.
        lock.unlock();
        flow.server.stop();
        // Fail is posted, not called: it destroys the flow, which would make this thread join
        // itself.
        requests.Post([this, open]() {
            if (*open) Fail("no answer from the browser within " + std::to_string(WAIT_LIMIT.count()) + " minutes");
        });
    });

    // The issuer sees only hashes here: the verifier follows with the code exchange, and the raw
    // nonce goes out in the Result.
    const API::Form query{{"response_type", "code"},
                          {"client_id", settings_.clientId},
                          {"redirect_uri", flow.redirectURI},
                          {"scope", "openid email"},
                          {"state", flow.state},
                          {"nonce", Secrets::Hex(Secrets::Sha256(flow.rawNonce))},
                          {"code_challenge", Secrets::Base64Url(Secrets::Sha256(flow.verifier))},
                          {"code_challenge_method", "S256"}};
    // An endpoint that already has a query, such as one ending in "?x=1", is continued with "&".
    const std::string url =
        authorization + (authorization.find('?') == std::string::npos ? "?" : "&") + API::EncodeForm(query);
    if (!openBrowser_ || !openBrowser_(url)) return Fail("the browser could not be opened");
}

void ProviderSignIn::Redirected(const std::string& code) {
    // Only closed, not destroyed: the verifier, the redirect address and the nonce are still
    // needed.
    flow_->Close();
    // The redirect address must be the same one the browser was sent with, or the issuer refuses
    // the code.
    API::Form form{{"grant_type", "authorization_code"},
                   {"code", code},
                   {"redirect_uri", flow_->redirectURI},
                   {"client_id", settings_.clientId},
                   {"code_verifier", flow_->verifier}};
    if (!settings_.clientSecret.empty()) form.emplace_back("client_secret", settings_.clientSecret);
    flow_->request = requests_.Start(HttpRequest{"POST",
                                                 flow_->tokenEndpoint,
                                                 {{"Content-Type", "application/x-www-form-urlencoded"}},
                                                 API::EncodeForm(form)},
                                     [this](const HttpResponse& response) { Exchanged(response); });
}

void ProviderSignIn::Exchanged(const HttpResponse& response) {
    const auto j = response.Ok() ? response.Parsed() : std::nullopt;
    const std::string idToken = j && j->is_object() ? Text(*j, "id_token") : std::string();
    if (idToken.empty()) return Fail("the code was not exchanged for an id token (" + response.Describe() + ")");
    // Moved out first, so `flow_` is already empty if `done` starts another sign-in. The raw nonce
    // goes along so that its hash can be compared with the token's.
    auto flow = std::move(flow_);
    if (flow->done) flow->done(Result{idToken, flow->rawNonce});
}

}  // namespace quillmere
