/*
 * Answers the game's HTTP API: accounts and tokens, player documents, analytics, a test store,
 * tournaments and the daily cup, plus health and metrics. Routes() ties methods and paths to
 * handlers, which check the request, call the store and fill the response themselves. The helpers
 * that return an optional have already written the error when it comes back empty, so the handler
 * just returns. Run blocks in the HTTP server while one thread watches the database and another
 * keeps the daily cup; Stop ends them all. The limiters, the leaderboard cache and the health
 * values are shared between threads.
 */
#include "server/ApiServer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <thread>

#include "board/Playback.h"
#include "platform/core/Log.h"
#include "progress/AnalyticsEvent.h"
#include "server/Crypto.h"
#include "server/JsonLimits.h"
#include "server/SafeText.h"
#include "server/TestStoreCatalogue.h"
#include "server/TournamentResultsForm.h"
#include "server/UrlForm.h"
#include "webapi/DailyCupRecords.h"
#include "webapi/TournamentFromApi.h"

namespace quillmere::server {
namespace {

constexpr const char* JSON_TYPE = "application/json";

// What each body needs, with room: an account body holds a token or two
// (a provider's id token is at most 16 KiB), a function call a few fields,
// an analytics post at most 500 counters or 100 events.
constexpr std::size_t ACCOUNT_BODY = 1 << 10;
// 20 << 10 is 20480 bytes: the 16 KiB token leaves 4 KiB for the JSON around it and the `rawNonce`
// field.
constexpr std::size_t PROVIDER_BODY = 20 << 10;
constexpr std::size_t CALL_BODY = 1 << 10;
// 65536 bytes over 500 counters leaves about 131 bytes for each key and count. Raising the option
// for counters or events per post may need a larger body here too, or the body limit is met first.
constexpr std::size_t ANALYTICS_BODY = 64 << 10;
constexpr std::size_t TOURNAMENT_FORM = 1 << 10;

// The names the game's counter keys may carry: "level<N>/<name>".
const std::set<std::string, std::less<>>& AnalyticsEventNames() {
    // Built once, on the first call; the language makes that safe when several requests arrive
    // together. The transparent std::less<> lets IsCounterKey look up a string_view without making
    // a string of it.
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> all;
        for (int i = 0; i < ANALYTICS_EVENT_COUNT; ++i) all.emplace(AnalyticsEventName(static_cast<AnalyticsEvent>(i)));
        return all;
    }();
    return names;
}

// Takes the key apart from the front: "level", 1 to 7 digits, a slash, then a name from
// AnalyticsEventNames. "level12/" followed by a known name passes; "level/..." has no digits and
// "level12345678/..." has eight, so both fail.
bool IsCounterKey(std::string_view key) {
    if (!key.starts_with("level")) return false;
    key.remove_prefix(5);
    std::size_t digits = 0;
    while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9') ++digits;
    // The size test must come before key[digits]: for "level12" the digits run to the end and
    // there is no character left to look at.
    if (digits == 0 || digits > 7 || digits >= key.size() || key[digits] != '/') return false;
    return AnalyticsEventNames().contains(key.substr(digits + 1));
}

// The first character must be a letter, so "level_2" passes while "2nd", "_x" and "Level" do not.
// The plain ASCII comparisons give the same result in every locale.
bool IsSnakeName(std::string_view name) {
    if (name.empty() || name.size() > 40 || name[0] < 'a' || name[0] > 'z') return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

// Decides who may read the metrics when no metrics token is set. It compares text, so an IPv4
// loopback address written in IPv6 form is not recognised.
bool IsLoopback(const std::string& address) { return address.starts_with("127.") || address == "::1"; }

void SendJson(HttpResponse& res, int status, const Json& body) {
    res.status = status;
    res.SetContent(json::Dump(body), JSON_TYPE);
}

void SendError(HttpResponse& res, int status, const std::string& message) {
    res.status = status;
    res.SetContent(HttpErrorBody(message), JSON_TYPE);
}

// An empty result means the 400 is already in `res`, so callers return at once and write nothing
// more. A value is always a JSON object, so callers can use find on it without checking its type.
std::optional<Json> JsonBody(const HttpRequest& req, HttpResponse& res) {
    // The limits are checked on the raw text, before the parser builds anything from it.
    if (auto problem = JsonLimits::Problem(req.body)) {
        SendError(res, 400, *problem);
        return std::nullopt;
    }
    // The parser's own message says where it stopped and what it saw there:
    // nothing a client needs, and not ours to promise.
    auto body = json::Parse(req.body);
    if (!body) {
        SendError(res, 400, "the body is not JSON");
        return std::nullopt;
    }
    if (!body->is_object()) {
        SendError(res, 400, "the body must be a JSON object");
        return std::nullopt;
    }
    return body;
}

// A missing field and one of another type both come back as an empty string, so a caller that
// refuses the empty string covers both. `{"refreshToken": 5}` is thus answered like a body without
// the field.
std::string TextField(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Keeps the set of method labels in the metrics finite: a client can send any word as a method,
// and each new one would otherwise become a label of its own.
std::string KnownMethod(const std::string& method) {
    static constexpr std::array<const char*, 7> known = {"GET", "POST", "PATCH", "PUT", "DELETE", "HEAD", "OPTIONS"};
    for (const char* m : known) {
        if (method == m) return method;
    }
    return "OTHER";
}

// A fixed text: the store's own message stays out of the answer. Handlers pass that message on
// only for outcomes the client can act on, such as a conflict.
void StoreFailed(HttpResponse& res) { SendError(res, 500, "storage failure"); }

void AnalyticsCapped(HttpResponse& res) {
    res.SetHeader("Retry-After", "3600");
    SendError(res, 429, "the analytics of this account for today are full");
}

// The one form in which an order leaves the server, for new orders and for order steps, refusals
// included. The price goes out both as a number and as text ready to show.
Json OrderJson(const OrderRecord& order) {
    return Json{{"id", order.id},
                {"productId", order.productId},
                {"coins", order.coins},
                {"price", order.price},
                {"priceText", TestStoreCatalogue::PriceText(order.price)},
                {"state", order.state},
                {"createdAt", Store::IsoTimeUtc(order.createdAt)},
                {"updatedAt", Store::IsoTimeUtc(order.updatedAt)}};
}

// The HTTP server sees only what is copied here, so an option meant for it has no effect until it
// has a line of its own. `readTimeoutSeconds` becomes the limit for the request, under another
// name.
HttpSettings HttpSettingsOf(const ServerOptions& o) {
    HttpSettings s;
    s.host = o.host;
    s.port = o.port;
    s.threads = o.threads;
    s.requestSeconds = o.readTimeoutSeconds;
    s.writeSeconds = o.writeTimeoutSeconds;
    s.maxConnectionsPerAddress = o.maxConnectionsPerAddress;
    s.maxConnections = o.maxConnections;
    s.idleSeconds = o.idleTimeoutSeconds;
    s.trustedProxies = o.trustedProxies;
    s.tlsCertificateFile = o.tlsCertificateFile;
    s.tlsKeyFile = o.tlsKeyFile;
    return s;
}

}  // namespace

// One move in an order's life, as data, so that HandleOrderStep can serve all four routes. `taken`
// has to contain `to` and the states that can follow it; otherwise repeating a call after the
// order had moved on would be refused instead of being answered as already done.
struct OrderStep {
    std::string_view from;
    std::string_view to;
    const char* flag;  // true in the answer when an earlier call took the step
    std::vector<std::string_view> taken;  // the states in which the step has been taken
    const char* refusal;  // why it cannot be taken from any other state
    bool grants = false;  // the answer names the coins to add
};

namespace {

// The normal path is created, paid, granted, acknowledged. Paying an order that is already
// "granted" moves nothing, but that state is in `taken`, so the answer is 200 with `alreadyPaid`
// true.
const OrderStep PAY{
    "created", "paid", "alreadyPaid", {"paid", "granted", "acknowledged"}, "only a created order can be paid"};
// An expired order counts as cancelled, so cancelling it succeeds with `alreadyCancelled` true.
// For a paid, granted or acknowledged order the answer is the refusal.
const OrderStep CANCEL{
    "created", "cancelled", "alreadyCancelled", {"cancelled", "expired"}, "a paid order cannot be cancelled"};
// The only step with `grants` set, so the only one whose answer has a top-level `coins` field.
const OrderStep REDEEM{
    "paid", "granted", "alreadyGranted", {"granted", "acknowledged"}, "only a paid order can be redeemed", true};
const OrderStep ACKNOWLEDGE{
    "granted", "acknowledged", "alreadyAcknowledged", {"acknowledged"}, "only a granted order can be acknowledged"};

}  // namespace

// `options` is moved into `options_`, so everything after it reads the member. The limiters' rates
// are per second: 8640 analytics units a day become 0.1 a second, with a burst of the whole day's
// amount. `http_` needs `options_` ready, because both HttpSettingsOf and Routes() read it while
// it is being built; keep that order in the class, since members are initialised as declared
// there.
ApiServer::ApiServer(ServerOptions options, Store& store, TokenService& tokens, const AttemptJudge& judge)
    : options_(std::move(options)),
      store_(store),
      tokens_(tokens),
      judge_(judge),
      userLimits_(store.KeepsLimits() ? &store : nullptr, "u:", options_.userRequestsPerSecond, options_.userBurst),
      signUpLimits_(store.KeepsLimits() ? &store : nullptr, "a:", options_.signUpsPerSecond, options_.signUpBurst),
      refreshLimits_(store.KeepsLimits() ? &store : nullptr, "r:", options_.refreshesPerSecond, options_.refreshBurst),
      analyticsLimits_(store.KeepsLimits() ? &store : nullptr, "e:", options_.analyticsPerDay / 86400.0,
                       options_.analyticsPerDay),
      recordingLimits_(store.KeepsLimits() ? &store : nullptr, "p:", options_.recordingsPerSecond,
                       options_.recordingBurst),
      http_(HttpSettingsOf(options_), Routes(),
            [this](const HttpRequest& req, const HttpResponse& res, std::string_view route, double seconds,
                   double handling) { OnAnswered(req, res, route, seconds, handling); }) {}

// Stop only signals; the helper threads are locals of Run and are joined there. A Run on another
// thread must therefore have returned before the object is destroyed, as its threads use the
// members.
ApiServer::~ApiServer() { Stop(); }

bool ApiServer::Bind(std::string* error) { return http_.Bind(error); }

// Blocks until the HTTP server ends, with two helper threads beside it. `stopping_` is read and
// written under `maintenanceMutex_`, which both threads also use to sleep, so one notify_all wakes
// them both.
void ApiServer::Run() {
    {
        std::lock_guard lock(maintenanceMutex_);
        stopping_ = false;
    }
    std::thread upkeep([this] {
        // At least one second: with a period of zero `nextSweep` would never move on and every
        // pass of the loop would sweep.
        const auto every = std::chrono::seconds(std::max(1, options_.maintenanceSeconds));
        auto nextSweep = std::chrono::steady_clock::now();
        int round = 0;
        std::unique_lock lock(maintenanceMutex_);
        while (!stopping_) {
            // The lock is given up during the work, so that Stop never waits for a database call
            // just to set the flag. It is taken again before the wait, whose predicate sees a stop
            // that came in between.
            lock.unlock();
            CheckHealth();
            if (std::chrono::steady_clock::now() >= nextSweep) {
                // The first roll-up a minute after the start, not at once:
                // processes started together do not all do it together.
                Maintain(++round % 60 == 6);
                // Counted from the planned time rather than from now, so the time a sweep takes
                // does not shift the schedule. The roll-up test above is true for rounds 6, 66,
                // 126 and so on; round 1 runs at once, so round 6 comes five periods after the
                // start.
                nextSweep += every;
            }
            lock.lock();
            maintenanceWake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; });
        }
    });
    // Making a board plays it many times: off the upkeep thread, so that
    // the health seen by /healthz stays fresh meanwhile.
    std::thread daily([this] {
        // Without a daily cup the thread ends here at once. `daily_` therefore has to be set
        // before Run, as it is not looked at again later.
        if (!daily_) return;
        std::unique_lock lock(maintenanceMutex_);
        while (!stopping_) {
            lock.unlock();
            KeepDailyCup();
            lock.lock();
            // Wake at the next day's start, or in a minute.
            const std::int64_t now = tokens_.NowMs();
            // The extra millisecond puts the wake-up past the end of the day, so that the next
            // round already counts as the new one. With 30 s left the wait is 30001 ms; with two
            // hours left it is cut to 60000 ms.
            const std::int64_t untilNextDay = DailyCup::EndOf(DailyCup::DayOf(now)) - now + 1;
            const auto wait = std::chrono::milliseconds(std::min<std::int64_t>(untilNextDay, 60000));
            maintenanceWake_.wait_for(lock, wait, [this] { return stopping_; });
        }
    });
    http_.Run();
    {
        // Set here as well as in Stop, so that the helper threads also end when the HTTP server
        // returns by itself; the joins below would otherwise wait for ever.
        std::lock_guard lock(maintenanceMutex_);
        stopping_ = true;
    }
    maintenanceWake_.notify_all();
    upkeep.join();
    daily.join();
}

// The flag is changed under the mutex so that a thread about to sleep cannot miss it between
// testing it and waiting. The log is flushed last, after the HTTP server has been told to stop, so
// that lines from its last answers are included.
void ApiServer::Stop() {
    {
        std::lock_guard lock(maintenanceMutex_);
        stopping_ = true;
    }
    maintenanceWake_.notify_all();
    http_.Stop();
    requestLog_.Flush();
}

void ApiServer::CheckHealth() {
    const bool ok = store_.Healthy();
    // The verdict is stored before its time, and HandleHealth reads them the other way round.
    // Whoever sees the new time therefore sees a verdict at least as new, never an old one that
    // looks fresh.
    healthy_ = ok;
    healthSeenMs_ = tokens_.NowMs();
}

// Runs on the upkeep thread between two health checks, so whatever is added here delays the next
// check; beyond 5 seconds HandleHealth calls the database unavailable.
void ApiServer::Maintain(bool rollUp) {
    const std::int64_t now = tokens_.NowMs();
    store_.SweepLimits(now);
    // Zero or fewer retention days turn the roll-up off. The multiplication starts in 64 bits
    // because 30 days are already 2592000000 ms, more than a 32-bit int holds.
    if (rollUp && options_.analyticsRetentionDays > 0)
        store_.RollUpAnalytics(now - std::int64_t{options_.analyticsRetentionDays} * 24 * 3600 * 1000);
}

// `now` is read once, so that all steps work on the same day even if midnight passes meanwhile. A
// failed Prepare is only logged: Roll still runs, and the daily thread comes back within a minute
// to try again.
void ApiServer::KeepDailyCup() {
    if (!daily_) return;
    const std::int64_t now = tokens_.NowMs();
    // Today's board first, so that a slow look ahead never holds up the rollover.
    if (auto made = daily_->Prepare(now, 1); !made.ok()) Log::Warning("daily cup: " + made.message);
    daily_->Roll(now);
    if (options_.dailyDaysAhead > 1) {
        if (auto made = daily_->Prepare(now, options_.dailyDaysAhead); !made.ok())
            Log::Warning("daily cup: " + made.message);
    }
}

void ApiServer::OnAnswered(const HttpRequest& req, const HttpResponse& res, std::string_view route, double seconds,
                           double handling) {
    // The metrics get the route rather than the path, so that user and order ids do not each make
    // a new series.
    metrics_.Record(KnownMethod(req.method), std::string(route), res.status, seconds);
    // Method, path (never the query or a header, so never a token), status,
    // time, and the handler's part of it (the rest was the client's upload),
    // then who: the client's address and, when known, the user.
    char times[64];
    std::snprintf(times, sizeof times, " %.2f ms (handled in %.2f)", seconds * 1000.0, handling * 1000.0);
    std::string line = (req.method.empty() ? std::string("-") : req.method) + " " +
                       (req.path.empty() ? std::string("-") : req.path) + " " + std::to_string(res.status) + times +
                       " from " + req.remoteAddress;
    // The two addresses differ when the request came through a proxy; the line then names both.
    if (req.peerAddress != req.remoteAddress) line += " via " + req.peerAddress;
    if (!res.user.empty()) line += " user " + res.user;
    requestLog_.Add(line);
}

std::vector<std::pair<std::string, std::string>> ApiServer::RouteTable() {
    std::vector<std::pair<std::string, std::string>> table;
    for (const HttpRoute& route : Routes()) table.emplace_back(route.method, route.pattern);
    return table;
}

// Builds the whole table anew on each call, for the constructor and for RouteTable. The handlers
// keep `this`, so they must not outlive the server.
std::vector<HttpRoute> ApiServer::Routes() {
    const auto handle = [this](void (ApiServer::*handler)(const HttpRequest&, HttpResponse&)) {
        return [this, handler](const HttpRequest& req, HttpResponse& res) { (this->*handler)(req, res); };
    };
    // The lambda keeps a reference to the step, not a copy. That works because PAY, CANCEL, REDEEM
    // and ACKNOWLEDGE live as long as the program; a step made in a local variable would be gone
    // by the first request.
    const auto step = [this](const OrderStep& orderStep) {
        return [this, &orderStep](const HttpRequest& req, HttpResponse& res) { HandleOrderStep(req, res, orderStep); };
    };
    const std::string users = "/v1/users/{uid}";
    // The fourth entry is the body limit in bytes, 0 where the handler reads no body. One handler
    // serves GET, PATCH and DELETE on a user's document, and tells them apart by the method.
    return {
        {"POST", "/v1/accounts/anonymous", "/v1/accounts/anonymous", ACCOUNT_BODY, false,
         handle(&ApiServer::HandleAnonymous)},
        {"POST", "/v1/accounts/refresh", "/v1/accounts/refresh", ACCOUNT_BODY, false,
         handle(&ApiServer::HandleRefresh)},
        {"POST", "/v1/accounts/provider", "/v1/accounts/provider", PROVIDER_BODY, false,
         handle(&ApiServer::HandleProvider)},
        {"POST", "/v1/accounts/signOut", "/v1/accounts/signOut", ACCOUNT_BODY, false,
         handle(&ApiServer::HandleSignOut)},
        {"GET", users, users, 0, false, handle(&ApiServer::HandleDocument)},
        {"PATCH", users, users, options_.maxBodyBytes, false, handle(&ApiServer::HandleDocument)},
        {"DELETE", users, users, 0, false, handle(&ApiServer::HandleDocument)},
        {"POST", "/v1/functions/restore", "/v1/functions/restore", CALL_BODY, false, handle(&ApiServer::HandleRestore)},
        {"POST", "/v1/functions/analyticsEvent", "/v1/functions/analyticsEvent", ANALYTICS_BODY, false,
         handle(&ApiServer::HandleAnalyticsEvent)},
        {"POST", "/v1/analytics/events", "/v1/analytics/events", ANALYTICS_BODY, false,
         handle(&ApiServer::HandleNamedEvents)},
        {"GET", "/v1/store/products", "/v1/store/products", 0, false,
         [this](auto&, auto& res) { HandleProducts(res); }},
        {"POST", "/v1/store/orders", "/v1/store/orders", CALL_BODY, false, handle(&ApiServer::HandleNewOrder)},
        {"POST", "/v1/store/orders/{orderId}/pay", "/v1/store/orders/{orderId}/pay", 0, false, step(PAY)},
        {"POST", "/v1/store/orders/{orderId}/cancel", "/v1/store/orders/{orderId}/cancel", 0, false, step(CANCEL)},
        {"POST", "/v1/store/orders/{orderId}/redeem", "/v1/store/orders/{orderId}/redeem", 0, false, step(REDEEM)},
        {"POST", "/v1/store/orders/{orderId}/acknowledge", "/v1/store/orders/{orderId}/acknowledge", 0, false,
         step(ACKNOWLEDGE)},
        {"GET", "/api/leaderboard", "/api/leaderboard", 0, false, [this](auto&, auto& res) { HandleLeaderboard(res); },
         false,
         [this](const HttpRequest&, HttpResponse& res) {
             // The cached answer, without a trip to a worker thread and back.
             auto body = CachedLeaderboard();
             // False leaves the request to HandleLeaderboard, which may have to query the
             // database. This function must stay quick and must not do that itself, since it does
             // not run on a worker thread.
             if (!body) return false;
             res.status = 200;
             res.SetContent(*body, JSON_TYPE);
             return true;
         }},
        {"GET", "/api/tournaments", "/api/tournaments", 0, false, [this](auto&, auto& res) { HandleTournaments(res); }},
        {"POST", "/api/tournament", "/api/tournament", TOURNAMENT_FORM, true, handle(&ApiServer::HandleTournament)},
        {"POST", "/api/tournamentResults", "/api/tournamentResults", options_.maxFormBytes, true,
         handle(&ApiServer::HandleTournamentResults)},
        {"GET", "/api/dailyCup", "/api/dailyCup", 0, false, [this](auto&, auto& res) { HandleDailyCup(res); }},
        {"POST", "/api/tournamentRecording", "/api/tournamentRecording", TOURNAMENT_FORM, true,
         handle(&ApiServer::HandleRecording)},
        {"GET", "/healthz", "/healthz", 0, false, [this](auto&, auto& res) { HandleHealth(res); }, true},
        {"GET", "/metrics", "/metrics", 0, false, handle(&ApiServer::HandleMetrics)},
    };
}

// ---- Accounts

void ApiServer::IssueSession(const std::string& uid, const std::string& provider, HttpResponse& res) {
    const std::int64_t now = tokens_.NowMs();
    const std::string refresh = TokenService::NewRefreshToken();
    const std::int64_t expires = now + tokens_.settings().refreshTokenDays * 24 * 3600 * 1000;
    // Only the hash is stored; the token itself exists in the answer alone. It is saved before
    // anything is sent, so a client never receives a token the store does not know.
    if (refresh.empty() || !store_.SaveRefreshToken(uid, TokenService::HashRefreshToken(refresh), now, expires)) {
        StoreFailed(res);
        return;
    }
    res.user = uid;
    SendJson(res, 200,
             Json{{"uid", uid},
                  {"idToken", tokens_.IssueIdToken(uid, provider)},
                  {"refreshToken", refresh},
                  {"expiresIn", tokens_.settings().idTokenSeconds}});
}

void ApiServer::HandleAnonymous(const HttpRequest& req, HttpResponse& res) {
    // Checked before CreateUser, so a refused sign-up leaves no account behind.
    if (!signUpLimits_.Allow("a:" + req.remoteAddress, tokens_.NowMs())) {
        res.SetHeader("Retry-After", "2");
        SendError(res, 429, "too many sign-ups from this address");
        return;
    }
    auto user = store_.CreateUser("anonymous", "", tokens_.NowMs());
    if (!user.ok()) return StoreFailed(res);
    IssueSession(user.value.uid, user.value.provider, res);
}

void ApiServer::HandleRefresh(const HttpRequest& req, HttpResponse& res) {
    // Limited by address before the token is looked at, so a refusal never
    // spends a player's token: they retry with the same one.
    if (!refreshLimits_.Allow("r:" + req.remoteAddress, tokens_.NowMs())) {
        res.SetHeader("Retry-After", "2");
        return SendError(res, 429, "too many refreshes from this address");
    }
    auto body = JsonBody(req, res);
    if (!body) return;
    const std::string token = TextField(*body, "refreshToken");
    if (token.empty() || token.size() > 256) return SendError(res, 400, "the field \"refreshToken\" is missing");
    const std::int64_t now = tokens_.NowMs();
    // The new token is made from the old one, not drawn at random as in IssueSession. The store
    // gets both as hashes, with the grace for reusing the old token turned from seconds into
    // milliseconds.
    const std::string next = tokens_.SuccessorRefreshToken(token);
    const std::int64_t expires = now + tokens_.settings().refreshTokenDays * 24 * 3600 * 1000;
    auto uid = store_.RotateRefreshToken(TokenService::HashRefreshToken(token), TokenService::HashRefreshToken(next),
                                         now, expires, tokens_.settings().refreshReuseGraceSeconds * 1000);
    if (uid.status == StoreStatus::Failed) return StoreFailed(res);
    if (!uid.ok()) return SendError(res, 401, "refresh token not accepted");
    res.user = uid.value;
    auto user = store_.FindUser(uid.value);
    // A token can rotate although its user can no longer be read. The client gets the same 401
    // text as for an unknown token, so the answer does not tell the two apart.
    if (!user.ok()) return SendError(res, 401, "refresh token not accepted");
    SendJson(res, 200,
             Json{{"uid", uid.value},
                  {"idToken", tokens_.IssueIdToken(uid.value, user.value.provider)},
                  {"refreshToken", next},
                  {"expiresIn", tokens_.settings().idTokenSeconds}});
}

// Trades a provider's id token for a session of this server. Nothing is created until the token is
// verified, and the user is found by provider and subject, so signing in again leads to the same
// account.
void ApiServer::HandleProvider(const HttpRequest& req, HttpResponse& res) {
    auto body = JsonBody(req, res);
    if (!body) return;
    const std::string token = TextField(*body, "idToken");
    if (token.empty()) return SendError(res, 400, "the field \"idToken\" is missing");
    std::string why;
    auto identity = tokens_.VerifyProviderToken(token, &why, TextField(*body, "rawNonce"));
    if (!identity) return SendError(res, 401, "provider token not accepted: " + why);
    // The provider's account is its own user; an anonymous account is not
    // linked to it (the game deletes the anonymous document itself).
    auto user = store_.FindOrCreateProviderUser(identity->provider, identity->subject, tokens_.NowMs());
    if (!user.ok()) return StoreFailed(res);
    IssueSession(user.value.uid, user.value.provider, res);
}

// Asks for no id token, so signing out also works once that has run out: holding the refresh token
// is enough. The answer is 200 either way, and `revoked` says whether a token was revoked.
void ApiServer::HandleSignOut(const HttpRequest& req, HttpResponse& res) {
    auto body = JsonBody(req, res);
    if (!body) return;
    const std::string token = TextField(*body, "refreshToken");
    if (token.empty()) return SendError(res, 400, "the field \"refreshToken\" is missing");
    const bool revoked = store_.RevokeRefreshToken(TokenService::HashRefreshToken(token), tokens_.NowMs());
    SendJson(res, 200, Json{{"revoked", revoked}});
}

// The first call of each handler that needs a signed-in player. As with JsonBody, an empty result
// means the answer is already written.
std::optional<IdClaims> ApiServer::Authenticate(const HttpRequest& req, HttpResponse& res) {
    const std::string header = req.Header("Authorization");
    constexpr std::string_view BEARER = "Bearer ";
    if (!header.starts_with(BEARER)) {
        res.SetHeader("WWW-Authenticate", "Bearer");
        SendError(res, 401, "an id token is required (Authorization: Bearer ...)");
        return std::nullopt;
    }
    std::string why;
    auto claims = tokens_.VerifyIdToken(std::string_view(header).substr(BEARER.size()), &why);
    if (!claims) {
        res.SetHeader("WWW-Authenticate", "Bearer error=\"invalid_token\"");
        SendError(res, 401, "id token not accepted: " + why);
        return std::nullopt;
    }
    // Set before the limit is checked, so that a refused request is still logged with its user.
    // The limit comes after verification because it is counted by uid: a bad token cannot use up
    // another player's allowance.
    res.user = claims->uid;
    if (!userLimits_.Allow("u:" + claims->uid, tokens_.NowMs())) {
        res.SetHeader("Retry-After", "1");
        SendError(res, 429, "too many requests");
        return std::nullopt;
    }
    return claims;
}

// ---- Documents

void ApiServer::HandleDocument(const HttpRequest& req, HttpResponse& res) {
    auto claims = Authenticate(req, res);
    if (!claims) return;
    const std::string uid = req.params[0];
    // The path names the user and the token proves who is asking; the two must agree before the
    // store is touched, for reading and deleting as well as for writing.
    if (uid != claims->uid) return SendError(res, 403, "a document can only be used by its owner");
    if (req.method == "GET") {
        auto doc = store_.ReadDocument(uid);
        if (doc.status == StoreStatus::NotFound) return SendError(res, 404, "no document");
        if (!doc.ok()) return StoreFailed(res);
        return SendJson(res, 200, doc.value);
    }
    if (req.method == "DELETE") {
        auto deleted = store_.DeleteDocument(uid);
        if (!deleted.ok()) return StoreFailed(res);
        return SendJson(res, 200, Json{{"deleted", deleted.value}});
    }
    // Only PATCH is left here. The fields are checked first, then the name is cleaned inside the
    // body, so the merge stores the cleaned form and the answer shows it to the client.
    auto body = JsonBody(req, res);
    if (!body) return;
    if (auto problem = store_.CheckClientFields(uid, *body)) return SendError(res, 400, *problem);
    if (auto name = body->find("name"); name != body->end() && name->is_string())
        *name = SafeText::CleanName(name->get<std::string>());
    auto merged = store_.MergeDocument(uid, *body, tokens_.NowMs());
    // Invalid is the one failure whose message reaches the client, as a 413; other failures give
    // the plain 500.
    if (merged.status == StoreStatus::Invalid) return SendError(res, 413, merged.message);
    if (!merged.ok()) return StoreFailed(res);
    SendJson(res, 200, merged.value);
}

// ---- Functions

void ApiServer::HandleRestore(const HttpRequest& req, HttpResponse& res) {
    auto claims = Authenticate(req, res);
    if (!claims) return;
    auto body = JsonBody(req, res);
    if (!body) return;
    const auto data = body->find("data");
    if (data == body->end() || !data->is_object()) return SendError(res, 400, "the field \"data\" must be an object");
    const std::string uid = TextField(*data, "uid");
    const std::string key = TextField(*data, "key");
    // The uid in the body adds no rights: it must repeat the one in the token.
    if (uid != claims->uid) return SendError(res, 403, "\"uid\" must be the signed-in user");
    if (key != "game" && key != "coins" && key != "freeNightSkips")
        return SendError(res, 400, "\"key\" must be \"game\", \"coins\" or \"freeNightSkips\"");
    auto value = store_.Redeem(uid, key, tokens_.NowMs());
    if (!value.ok()) return StoreFailed(res);
    SendJson(res, 200, Json{{"result", value.value}});
}

void ApiServer::HandleAnalyticsEvent(const HttpRequest& req, HttpResponse& res) {
    auto claims = Authenticate(req, res);
    if (!claims) return;
    auto body = JsonBody(req, res);
    if (!body) return;
    const std::string batchId = TextField(*body, "batchId");
    if (batchId.empty() || batchId.size() > 64)
        return SendError(res, 400, "the field \"batchId\" must be a text of 1 to 64 characters");
    const auto data = body->find("data");
    if (data == body->end() || !data->is_object()) return SendError(res, 400, "the field \"data\" must be an object");
    if (data->size() > options_.maxAnalyticsKeys)
        return SendError(res, 413, "more than " + std::to_string(options_.maxAnalyticsKeys) + " counters in one batch");
    std::vector<std::pair<std::string, std::int64_t>> counters;
    counters.reserve(data->size());
    // All counters are checked before the limit and the store are reached, so one bad key or count
    // refuses the whole batch without storing part of it or spending any allowance.
    for (const auto& [key, value] : data->items()) {
        if (!IsCounterKey(key)) return SendError(res, 400, "\"" + key.substr(0, 80) + "\" is not a counter key");
        // An integer too large for 64 signed bits turns negative in the conversion and is refused
        // by the test for less than zero.
        if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 1000000000)
            return SendError(res, 400, "the count of \"" + key + "\" must be an integer from 0 to 1000000000");
        counters.emplace_back(key, value.get<std::int64_t>());
    }
    // A batch asks the limiter once, however many counters it holds. HandleNamedEvents shares this
    // limiter but passes its number of events.
    if (!analyticsLimits_.Allow(claims->uid, tokens_.NowMs())) return AnalyticsCapped(res);
    auto counted = store_.AddAnalyticsBatch(claims->uid, batchId, counters, tokens_.NowMs());
    if (!counted.ok()) return StoreFailed(res);
    SendJson(res, 200, Json{{"result", Json{{"counted", counted.value}}}});
}

void ApiServer::HandleNamedEvents(const HttpRequest& req, HttpResponse& res) {
    auto claims = Authenticate(req, res);
    if (!claims) return;
    auto body = JsonBody(req, res);
    if (!body) return;
    const auto list = body->find("events");
    if (list == body->end() || !list->is_array()) return SendError(res, 400, "the field \"events\" must be a list");
    if (list->size() > options_.maxNamedEvents)
        return SendError(res, 413, "more than " + std::to_string(options_.maxNamedEvents) + " events in one post");
    std::vector<NamedEvent> events;
    for (const auto& e : *list) {
        if (!e.is_object()) return SendError(res, 400, "an event must be an object");
        NamedEvent event{TextField(e, "name"), TextField(e, "parameter"), {}};
        if (!IsSnakeName(event.name) || !IsSnakeName(event.parameter))
            return SendError(res, 400, "event and parameter names are lower snake case, up to 40 characters");
        const auto value = e.find("value");
        if (value == e.end() || !(value->is_string() || value->is_number_integer()))
            return SendError(res, 400, "an event value must be a text or an integer");
        // Values are kept as text, so the integer 7 and the string "7" are stored alike.
        event.value = value->is_string() ? value->get<std::string>() : std::to_string(value->get<std::int64_t>());
        if (event.value.size() > 100) return SendError(res, 400, "an event value has at most 100 characters");
        events.push_back(std::move(event));
    }
    // The cost is the number of events: a post of 40 takes 40 from the day's allowance, and is
    // refused whole if that is not there. An empty list skips the limiter and is answered with
    // `stored` 0.
    if (!events.empty() && !analyticsLimits_.Allow(claims->uid, tokens_.NowMs(), static_cast<double>(events.size())))
        return AnalyticsCapped(res);
    if (!store_.AddNamedEvents(claims->uid, events, tokens_.NowMs())) return StoreFailed(res);
    SendJson(res, 200, Json{{"stored", events.size()}});
}

// ---- The test store

void ApiServer::HandleProducts(HttpResponse& res) {
    Json products = Json::array();
    for (const auto& product : TestStoreCatalogue::Products()) {
        // Starts from the shared product form and adds the price fields, so a field added to that
        // form shows up here by itself.
        Json item = json::ToJson(product.data);
        item["price"] = product.price;
        item["priceText"] = TestStoreCatalogue::PriceText(product.price);
        products.push_back(std::move(item));
    }
    SendJson(res, 200,
             Json{{"testStore", true}, {"currency", TestStoreCatalogue::CURRENCY}, {"products", std::move(products)}});
}

void ApiServer::HandleNewOrder(const HttpRequest& req, HttpResponse& res) {
    auto claims = Authenticate(req, res);
    if (!claims) return;
    auto body = JsonBody(req, res);
    if (!body) return;
    // The client names only the product. Coins and price come from the catalogue, so a request
    // cannot set its own.
    const TestStoreProduct* product = TestStoreCatalogue::Find(TextField(*body, "productId"));
    if (!product) return SendError(res, 400, "\"productId\" must be one of the products the store sells");
    auto order =
        store_.CreateOrder(claims->uid, product->data.id, product->data.coins, product->price, tokens_.NowMs());
    if (order.status == StoreStatus::Conflict) return SendError(res, 409, order.message);
    // An id token can still verify after its account has gone; 401 tells the client to sign in
    // again.
    if (order.status == StoreStatus::NotFound) return SendError(res, 401, "the account no longer exists");
    if (!order.ok()) return StoreFailed(res);
    SendJson(res, 200, Json{{"order", OrderJson(order.value)}});
}

// Makes the step safe to repeat. There are three outcomes: the order moved now, it had already
// passed this step, or it is in a state the step does not allow. Cancelling a paid order gives a
// 409 with "a paid order cannot be cancelled; this one is paid" and the order itself, so the
// client can catch up.
void ApiServer::HandleOrderStep(const HttpRequest& req, HttpResponse& res, const OrderStep& step) {
    auto claims = Authenticate(req, res);
    if (!claims) return;
    // Another player's order is as unknown as one that does not exist.
    auto move = store_.MoveOrder(claims->uid, req.params[0], step.from, step.to, tokens_.NowMs());
    if (move.status == StoreStatus::NotFound) return SendError(res, 404, "no such order");
    if (!move.ok()) return StoreFailed(res);
    const OrderRecord& order = move.value.order;
    const bool taken = std::find(step.taken.begin(), step.taken.end(), order.state) != step.taken.end();
    if (!move.value.moved && !taken) {
        return SendJson(
            res, 409,
            Json{{"error", std::string(step.refusal) + "; this one is " + order.state}, {"order", OrderJson(order)}});
    }
    Json answer{{"order", OrderJson(order)}};
    // A repeated redeem names the coins again. What tells it from the first is `alreadyGranted`,
    // false when this call made the move and true otherwise.
    if (step.grants) answer["coins"] = order.coins;
    answer[step.flag] = !move.value.moved;
    SendJson(res, 200, answer);
}

// ---- Web API

std::shared_ptr<const std::string> ApiServer::CachedLeaderboard() {
    // Held only long enough to copy the pointer. The text behind it is const and shared, so a
    // reader can go on sending it after a newer body has replaced it. The steady clock keeps the
    // expiry right when the system time is changed.
    std::lock_guard lock(leaderboardMutex_);
    if (leaderboardBody_ && std::chrono::steady_clock::now() < leaderboardUntil_) return leaderboardBody_;
    return nullptr;
}

void ApiServer::HandleLeaderboard(HttpResponse& res) {
    auto body = CachedLeaderboard();
    if (!body) {
        // One query per cache period however many players ask; the others
        // wait for it rather than all asking the database at once.
        std::lock_guard refilling(leaderboardRefillMutex_);
        // Looked up again under the refill lock: a thread that waited here usually finds the body
        // its predecessor stored. After a failed query nothing is cached, so the next one asks the
        // database itself.
        body = CachedLeaderboard();
        if (!body) {
            auto rows = store_.Leaderboard(options_.leaderboardSize);
            if (!rows.ok()) return StoreFailed(res);
            body = std::make_shared<const std::string>(
                json::Dump(json::ToJson(LeaderboardFromApi{std::move(rows.value)})));
            // Taken only for the swap, after the query, so those who read the cache never wait for
            // the database. The order is refill mutex first, then this one; taking them the other
            // way round elsewhere could deadlock.
            std::lock_guard lock(leaderboardMutex_);
            leaderboardBody_ = body;
            leaderboardUntil_ =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.leaderboardCacheMs);
        }
    }
    res.status = 200;
    res.SetContent(*body, JSON_TYPE);
}

void ApiServer::HandleTournaments(HttpResponse& res) {
    auto running = store_.RunningTournaments(options_.tournamentListSize);
    if (!running.ok()) return StoreFailed(res);
    Json list = Json::array();
    for (const auto& t : running.value) list.push_back(Json{{"id", t.id}, {"name", t.name}});
    SendJson(res, 200, Json{{"tournaments", std::move(list)}});
}

void ApiServer::HandleTournament(const HttpRequest& req, HttpResponse& res) {
    std::string why;
    auto form = UrlForm::Parse(req.body, &why);
    if (!form) return SendError(res, 400, why);
    const std::string* id = form->Find("tournament");
    if (!id || id->empty()) return SendError(res, 400, "the field \"tournament\" is missing");
    auto t = store_.FindTournament(*id);
    if (t.status == StoreStatus::NotFound) return SendError(res, 404, "no such tournament");
    if (!t.ok()) return StoreFailed(res);
    // A closed tournament is returned too, with `isRunning` false, and its board can still be
    // read.
    TournamentFromApi answer{t.value.id, t.value.name, t.value.isRunning, t.value.board};
    SendJson(res, 200, json::ToJson(answer));
}

// The path of an attempt: the form is parsed, its uid checked against the token, the tournament
// found, the playback judged on the tournament's board, the attempt recorded, and the ranking sent
// with the outcome.
void ApiServer::HandleTournamentResults(const HttpRequest& req, HttpResponse& res) {
    auto claims = Authenticate(req, res);
    if (!claims) return;
    std::string why;
    auto form = TournamentResultsForm::Parse(req.body, options_.maxPlayback, &why);
    if (!form) return SendError(res, 400, why);
    if (form->uid != claims->uid) return SendError(res, 403, "\"uid\" must be the signed-in user");
    auto t = store_.FindTournament(form->tournamentId);
    if (t.status == StoreStatus::NotFound) return SendError(res, 404, "no such tournament");
    if (!t.ok()) return StoreFailed(res);

    // Whatever became of the attempt, the answer is the ranking.
    TournamentResultsFromApi answer;
    // Reads `answer.status` when called, so status, acceptance and error must be set before it. If
    // the ranking cannot be read, the client gets a 500 even though the attempt may already be
    // recorded.
    const auto sendRanking = [&] {
        auto ranking = store_.Ranking(t.value.id, options_.rankingSize);
        if (!ranking.ok()) return StoreFailed(res);
        answer.results = std::move(ranking.value);
        SendJson(res, answer.status, json::ToJson(answer));
    };
    // A closed tournament ends here: the attempt is neither judged nor recorded, and the ranking
    // goes out with a 409.
    if (!t.value.isRunning) {
        answer.accepted = false;
        answer.error = "the tournament is closed";
        answer.status = 409;
        return sendRanking();
    }

    const Verdict verdict = judge_.Judge(t.value.board, t.value.id, t.value.name, form->playback, form->score);
    // The recording as the board took it, so that the same seed and moves
    // are the same text however they were posted.
    AttemptRecord attempt{Crypto::RandomId(20),
                          t.value.id,
                          form->uid,
                          form->name,
                          form->avatar,
                          form->level,
                          form->tournamentAttemps,
                          form->score,
                          Playback::ToText(form->playback),
                          verdict.accepted,
                          verdict.accepted ? std::string("accepted") : verdict.reason,
                          tokens_.NowMs()};
    // Rejected attempts are recorded too, with the judge's reason. The store has the last word: it
    // can turn down an attempt the judge accepted, and the error then carries the store's message
    // instead of the judge's.
    const auto recorded = store_.RecordAttempt(attempt);
    if (!recorded.ok()) return StoreFailed(res);
    answer.accepted = recorded.value;
    answer.status = 200;
    if (!recorded.value) {
        answer.error = "attempt rejected: " + (verdict.accepted ? std::string(recorded.message) : verdict.reason);
        answer.status = 422;
    }
    sendRanking();
}

void ApiServer::HandleDailyCup(HttpResponse& res) {
    if (!daily_) return SendError(res, 404, "no daily cup is open");
    const std::int64_t now = tokens_.NowMs();
    auto cup = daily_->Today(now);
    if (cup.status == StoreStatus::NotFound) return SendError(res, 404, "no daily cup is open");
    if (!cup.ok()) return StoreFailed(res);
    // The seconds left are rounded up, so a client counting down does not reach zero early: 1500
    // ms give (1500 + 999) / 1000 = 2, 2000 ms give 2, and a single millisecond still gives 1.
    const std::int64_t endsAt = DailyCup::EndOf(cup.value.day);
    SendJson(res, 200,
             json::ToJson(DailyCupFromApi{cup.value.tournamentId, cup.value.name, DailyCupDays::DateOf(cup.value.day),
                                          (endsAt - now + 999) / 1000, endsAt}));
}

// The recording of a ranked attempt: the player's best, which only an
// accepted attempt becomes. Asked for one at a time (a ranking never holds
// recordings), within a limit per address.
void ApiServer::HandleRecording(const HttpRequest& req, HttpResponse& res) {
    // Needs no sign-in, so the limit goes by address, and it is asked before the form is parsed or
    // the database read.
    if (!recordingLimits_.Allow(req.remoteAddress, tokens_.NowMs()))
        return SendError(res, 429, "too many recordings asked for");
    std::string why;
    auto form = UrlForm::Parse(req.body, &why);
    if (!form) return SendError(res, 400, why);
    const std::string* tournament = form->Find("tournament");
    const std::string* uid = form->Find("uid");
    if (!tournament || tournament->empty() || !uid || uid->empty())
        return SendError(res, 400, "the fields \"tournament\" and \"uid\" are needed");
    auto ranked = store_.RankedRecording(*tournament, *uid);
    if (ranked.status == StoreStatus::NotFound) return SendError(res, 404, "no ranked attempt of this player");
    if (!ranked.ok()) return StoreFailed(res);
    SendJson(
        res, 200,
        json::ToJson(TournamentRecordingFromApi{ranked.value.tournamentId, ranked.value.uid, ranked.value.name,
                                                ranked.value.playerLevel, ranked.value.score, ranked.value.playback}));
}

// ---- Operations

// From the upkeep thread's last look at the database (every second): a
// look older than STALE_HEALTH_MS means the database is not answering.
void ApiServer::HandleHealth(HttpResponse& res) {
    constexpr std::int64_t STALE_HEALTH_MS = 5000;
    const std::int64_t seen = healthSeenMs_.load();
    // A time of 0 means the upkeep thread has not looked yet; that counts as fresh, and `healthy_`
    // alone decides.
    const bool fresh = seen == 0 || tokens_.NowMs() - seen < STALE_HEALTH_MS;
    if (healthy_.load() && fresh) return SendJson(res, 200, Json{{"status", "ok"}});
    SendJson(res, 503, Json{{"status", "database unavailable"}});
}

void ApiServer::HandleMetrics(const HttpRequest& req, HttpResponse& res) {
    const std::string header = req.Header("Authorization");
    // With no token configured only the local machine may read the metrics; once one is set, a
    // local caller needs it too. The 7 is the length of "Bearer ", and the comparison takes the
    // same time wherever the texts differ, so timing gives nothing away.
    const bool allowed =
        options_.metricsToken.empty()
            ? IsLoopback(req.remoteAddress)
            : header.starts_with("Bearer ") &&
                  Crypto::ConstantTimeEquals(std::string_view(header).substr(7), options_.metricsToken);
    if (!allowed) return SendError(res, 403, "the metrics are for the operator");
    const HttpConnectionStats c = http_.connectionStats();
    std::string text = metrics_.Text();
    // Writes a TYPE line and one sample. The text format allows one TYPE line per metric name, so
    // this is for a name's first sample only; further label values are appended by hand, as for
    // `reason` and `limit` below.
    const auto line = [&](const char* name, const char* type, const std::string& labels, std::uint64_t value) {
        text += "# TYPE " + std::string(name) + " " + type + "\n" + name + labels + " " + std::to_string(value) + "\n";
    };
    line("quillmere_connections_open", "gauge", "", c.open);
    line("quillmere_connections_idle", "gauge", "", c.idle);
    line("quillmere_connections_evicted_total", "counter", "", c.evicted);
    line("quillmere_connections_refused_total", "counter", "{reason=\"cap\"}", c.refusedAtCap);
    text += "quillmere_connections_refused_total{reason=\"address\"} " + std::to_string(c.refusedPerAddress) + "\n";
    line("quillmere_limit_refusals_total", "counter", "{limit=\"user\"}", userLimits_.refused());
    for (const auto& [name, limiter] : {std::pair{"signup", &signUpLimits_}, std::pair{"refresh", &refreshLimits_},
                                        std::pair{"analytics", &analyticsLimits_}}) {
        text += "quillmere_limit_refusals_total{limit=\"" + std::string(name) + "\"} " +
                std::to_string(limiter->refused()) + "\n";
    }
    line("quillmere_log_lines_dropped_total", "counter", "", requestLog_.dropped());
    res.SetContent(std::move(text), "text/plain; version=0.0.4");
}

}  // namespace quillmere::server
