#include "server/ApiServer.h"

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <set>

#include "platform/core/Log.h"
#include "progress/AnalyticsEvent.h"
#include "server/Crypto.h"
#include "server/JsonLimits.h"
#include "server/TournamentFromApi.h"
#include "server/TournamentResultsForm.h"
#include "server/UrlForm.h"

namespace quillmere::server {
namespace {

using httplib::Request;
using httplib::Response;

// What the log line and the metrics of the request being served need; each
// request is served start to end on one worker thread.
struct RequestContext {
    std::chrono::steady_clock::time_point start;
    std::string route;
};
thread_local RequestContext current;

constexpr const char* JSON_TYPE = "application/json";

// The names the game's counter keys may carry: "level<N>/<name>".
const std::set<std::string, std::less<>>& AnalyticsEventNames() {
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> all;
        for (int i = 0; i < ANALYTICS_EVENT_COUNT; ++i) all.emplace(AnalyticsEventName(static_cast<AnalyticsEvent>(i)));
        return all;
    }();
    return names;
}

bool IsCounterKey(std::string_view key) {
    if (!key.starts_with("level")) return false;
    key.remove_prefix(5);
    std::size_t digits = 0;
    while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9') ++digits;
    if (digits == 0 || digits > 7 || digits >= key.size() || key[digits] != '/') return false;
    return AnalyticsEventNames().contains(key.substr(digits + 1));
}

bool IsSnakeName(std::string_view name) {
    if (name.empty() || name.size() > 40 || name[0] < 'a' || name[0] > 'z') return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

void SendJson(Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(json::Dump(body), JSON_TYPE);
}

void SendError(Response& res, int status, const std::string& message) { SendJson(res, status, Json{{"error", message}}); }

const char* StatusText(int status) {
    switch (status) {
        case 400: return "bad request";
        case 401: return "not signed in";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 408: return "request timeout";
        case 411: return "length required";
        case 413: return "request body too large";
        case 414: return "request line too long";
        case 415: return "unsupported content type";
        case 429: return "too many requests";
        case 503: return "service unavailable";
        default: return status >= 500 ? "server error" : "request refused";
    }
}

std::optional<Json> JsonBody(const Request& req, Response& res) {
    std::string error;
    auto body = JsonLimits::Parse(req.body, &error);
    if (!body || !body->is_object()) {
        SendError(res, 400, body ? "the body must be a JSON object" : "the body is not JSON: " + error);
        return std::nullopt;
    }
    return body;
}

std::string TextField(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string KnownMethod(const std::string& method) {
    static constexpr std::array<const char*, 7> known = {"GET", "POST", "PATCH", "PUT", "DELETE", "HEAD", "OPTIONS"};
    for (const char* m : known) {
        if (method == m) return method;
    }
    return "OTHER";
}

void StoreFailed(Response& res) { SendError(res, 500, "storage failure"); }

}  // namespace

ApiServer::ApiServer(ServerOptions options, Store& store, TokenService& tokens, const AttemptJudge& judge)
    : options_(std::move(options)),
      store_(store),
      tokens_(tokens),
      judge_(judge),
      userLimits_(options_.userRequestsPerSecond, options_.userBurst),
      signUpLimits_(options_.signUpsPerSecond, options_.signUpBurst),
      http_(std::make_unique<httplib::Server>()) {
    Routes();
}

ApiServer::~ApiServer() { Stop(); }

bool ApiServer::Bind(std::string* error) {
    if (options_.port == 0) {
        port_ = http_->bind_to_any_port(options_.host);
        if (port_ > 0) return true;
    } else if (http_->bind_to_port(options_.host, options_.port)) {
        port_ = options_.port;
        return true;
    }
    if (error) *error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
    return false;
}

void ApiServer::Run() { http_->listen_after_bind(); }

void ApiServer::Stop() {
    if (http_) http_->stop();
    requestLog_.Flush();
}

void ApiServer::Routes() {
    auto& http = *http_;
    const int threads = options_.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http.set_tcp_nodelay(true);
    http.set_payload_max_length(options_.maxBodyBytes);
    http.set_read_timeout(options_.readTimeoutSeconds, 0);
    http.set_write_timeout(options_.writeTimeoutSeconds, 0);
    http.set_keep_alive_max_count(10000);
    http.set_keep_alive_timeout(5);

    http.set_pre_routing_handler([](const Request& req, Response& res) {
        current.start = std::chrono::steady_clock::now();
        current.route = "unmatched";
        // The library reads chunked bodies without its size cap, so only
        // bodies with a Content-Length are taken.
        if (req.has_header("Transfer-Encoding")) {
            res.set_header("Connection", "close");
            SendError(res, 411, "a Content-Length is required");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_error_handler([](const Request&, Response& res) {
        if (res.body.empty()) SendError(res, res.status, StatusText(res.status));
    });
    http.set_exception_handler([](const Request& req, Response& res, std::exception_ptr ep) {
        std::string what = "unknown exception";
        try {
            if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Log::Error("Request " + req.method + " " + req.path + " failed: " + what);
        SendError(res, 500, "server error");
    });
    http.set_logger([this](const Request& req, const Response& res) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - current.start).count();
        metrics_.Record(KnownMethod(req.method), current.route, res.status, seconds);
        // Method, path (never the query or a header, so never a token), status, time.
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.2f", seconds * 1000.0);
        requestLog_.Add(req.method + " " + req.path + " " + std::to_string(res.status) + " " + ms + " ms");
    });

    // Each route names itself for the metrics before its handler runs.
    const auto route = [](const char* name, auto handler) {
        return [name, handler](const Request& req, Response& res) {
            current.route = name;
            handler(req, res);
        };
    };
    // Form posts read their own body: the library's own form reader stops at 8 KiB.
    const auto formRoute = [this](const char* name, auto handler) {
        return [this, name, handler](const Request& req, Response& res, const httplib::ContentReader& reader) {
            current.route = name;
            const std::string type = req.get_header_value("Content-Type");
            if (!type.empty() && !type.starts_with("application/x-www-form-urlencoded")) {
                SendError(res, 415, "the body must be an application/x-www-form-urlencoded form");
                return;
            }
            const auto declared = req.get_header_value<std::uint64_t>("Content-Length");
            if (declared > options_.maxFormBytes) {
                SendError(res, 413, "request body too large");
                return;
            }
            std::string body;
            bool tooLarge = false;
            reader([&](const char* data, std::size_t length) {
                if (body.size() + length > options_.maxFormBytes) {
                    tooLarge = true;
                    return false;
                }
                body.append(data, length);
                return true;
            });
            if (tooLarge) {
                SendError(res, 413, "request body too large");
                return;
            }
            handler(req, body, res);
        };
    };

    http.Post("/v1/accounts/anonymous", route("/v1/accounts/anonymous", [this](auto& q, auto& r) { HandleAnonymous(q, r); }));
    http.Post("/v1/accounts/refresh", route("/v1/accounts/refresh", [this](auto& q, auto& r) { HandleRefresh(q, r); }));
    http.Post("/v1/accounts/provider", route("/v1/accounts/provider", [this](auto& q, auto& r) { HandleProvider(q, r); }));
    http.Post("/v1/accounts/signOut", route("/v1/accounts/signOut", [this](auto& q, auto& r) { HandleSignOut(q, r); }));
    const char* documentPath = "/v1/users/([A-Za-z0-9_-]{1,128})";
    const auto document = [this](auto& q, auto& r) { HandleDocument(q, r); };
    http.Get(documentPath, route("/v1/users/{uid}", document));
    http.Patch(documentPath, route("/v1/users/{uid}", document));
    http.Delete(documentPath, route("/v1/users/{uid}", document));
    http.Post("/v1/functions/restore", route("/v1/functions/restore", [this](auto& q, auto& r) { HandleRestore(q, r); }));
    http.Post("/v1/functions/analyticsEvent",
              route("/v1/functions/analyticsEvent", [this](auto& q, auto& r) { HandleAnalyticsEvent(q, r); }));
    http.Post("/v1/analytics/events", route("/v1/analytics/events", [this](auto& q, auto& r) { HandleNamedEvents(q, r); }));
    http.Get("/api/leaderboard", route("/api/leaderboard", [this](auto& q, auto& r) { HandleLeaderboard(q, r); }));
    http.Post("/api/tournament",
              formRoute("/api/tournament", [this](auto&, const std::string& body, auto& r) { HandleTournament(body, r); }));
    http.Post("/api/tournamentResults",
              formRoute("/api/tournamentResults",
                        [this](auto& q, const std::string& body, auto& r) { HandleTournamentResults(q, body, r); }));
    http.Get("/healthz", route("/healthz", [this](auto&, auto& r) { HandleHealth(r); }));
    http.Get("/metrics", route("/metrics", [this](auto&, auto& r) { r.set_content(metrics_.Text(), "text/plain; version=0.0.4"); }));
}

// ---- Accounts

void ApiServer::IssueSession(const std::string& uid, const std::string& provider, Response& res) {
    const std::int64_t now = tokens_.NowMs();
    const std::string refresh = TokenService::NewRefreshToken();
    const std::int64_t expires = now + tokens_.settings().refreshTokenDays * 24 * 3600 * 1000;
    if (refresh.empty() || !store_.SaveRefreshToken(uid, TokenService::HashRefreshToken(refresh), now, expires)) {
        StoreFailed(res);
        return;
    }
    SendJson(res, 200,
             Json{{"uid", uid},
                  {"idToken", tokens_.IssueIdToken(uid, provider)},
                  {"refreshToken", refresh},
                  {"expiresIn", tokens_.settings().idTokenSeconds}});
}

void ApiServer::HandleAnonymous(const Request& req, Response& res) {
    if (!signUpLimits_.Allow("a:" + req.remote_addr, tokens_.NowMs())) {
        res.set_header("Retry-After", "2");
        SendError(res, 429, "too many sign-ups from this address");
        return;
    }
    auto user = store_.CreateUser("anonymous", "", tokens_.NowMs());
    if (!user.ok()) return StoreFailed(res);
    IssueSession(user.value.uid, user.value.provider, res);
}

void ApiServer::HandleRefresh(const Request& req, Response& res) {
    auto body = JsonBody(req, res);
    if (!body) return;
    const std::string token = TextField(*body, "refreshToken");
    if (token.empty() || token.size() > 256) return SendError(res, 400, "the field \"refreshToken\" is missing");
    const std::int64_t now = tokens_.NowMs();
    const std::string next = TokenService::NewRefreshToken();
    const std::int64_t expires = now + tokens_.settings().refreshTokenDays * 24 * 3600 * 1000;
    auto uid = store_.RotateRefreshToken(TokenService::HashRefreshToken(token), TokenService::HashRefreshToken(next), now,
                                         expires);
    if (uid.status == StoreStatus::Failed) return StoreFailed(res);
    if (!uid.ok()) return SendError(res, 401, "refresh token not accepted");
    // No rate limit here: the old token is spent, so refusing now would lock
    // the player out; each refresh token works once anyway.
    auto user = store_.FindUser(uid.value);
    if (!user.ok()) return SendError(res, 401, "refresh token not accepted");
    SendJson(res, 200,
             Json{{"uid", uid.value},
                  {"idToken", tokens_.IssueIdToken(uid.value, user.value.provider)},
                  {"refreshToken", next},
                  {"expiresIn", tokens_.settings().idTokenSeconds}});
}

void ApiServer::HandleProvider(const Request& req, Response& res) {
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

void ApiServer::HandleSignOut(const Request& req, Response& res) {
    auto body = JsonBody(req, res);
    if (!body) return;
    const std::string token = TextField(*body, "refreshToken");
    if (token.empty()) return SendError(res, 400, "the field \"refreshToken\" is missing");
    const bool revoked = store_.RevokeRefreshToken(TokenService::HashRefreshToken(token), tokens_.NowMs());
    SendJson(res, 200, Json{{"revoked", revoked}});
}

std::optional<IdClaims> ApiServer::Authenticate(const Request& req, Response& res) {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view BEARER = "Bearer ";
    if (!header.starts_with(BEARER)) {
        res.set_header("WWW-Authenticate", "Bearer");
        SendError(res, 401, "an id token is required (Authorization: Bearer ...)");
        return std::nullopt;
    }
    std::string why;
    auto claims = tokens_.VerifyIdToken(std::string_view(header).substr(BEARER.size()), &why);
    if (!claims) {
        res.set_header("WWW-Authenticate", "Bearer error=\"invalid_token\"");
        SendError(res, 401, "id token not accepted: " + why);
        return std::nullopt;
    }
    if (!userLimits_.Allow("u:" + claims->uid, tokens_.NowMs())) {
        res.set_header("Retry-After", "1");
        SendError(res, 429, "too many requests");
        return std::nullopt;
    }
    return claims;
}

// ---- Documents

void ApiServer::HandleDocument(const Request& req, Response& res) {
    auto claims = Authenticate(req, res);
    if (!claims) return;
    const std::string uid = req.matches[1];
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
    auto body = JsonBody(req, res);
    if (!body) return;
    if (auto problem = Store::CheckClientFields(uid, *body)) return SendError(res, 400, *problem);
    auto merged = store_.MergeDocument(uid, *body, tokens_.NowMs());
    if (merged.status == StoreStatus::Invalid) return SendError(res, 413, merged.message);
    if (!merged.ok()) return StoreFailed(res);
    SendJson(res, 200, merged.value);
}

// ---- Functions

void ApiServer::HandleRestore(const Request& req, Response& res) {
    auto claims = Authenticate(req, res);
    if (!claims) return;
    auto body = JsonBody(req, res);
    if (!body) return;
    const auto data = body->find("data");
    if (data == body->end() || !data->is_object()) return SendError(res, 400, "the field \"data\" must be an object");
    const std::string uid = TextField(*data, "uid");
    const std::string key = TextField(*data, "key");
    if (uid != claims->uid) return SendError(res, 403, "\"uid\" must be the signed-in user");
    if (key != "game" && key != "coins" && key != "freeNightSkips")
        return SendError(res, 400, "\"key\" must be \"game\", \"coins\" or \"freeNightSkips\"");
    auto value = store_.Redeem(uid, key, tokens_.NowMs());
    if (!value.ok()) return StoreFailed(res);
    SendJson(res, 200, Json{{"result", value.value}});
}

void ApiServer::HandleAnalyticsEvent(const Request& req, Response& res) {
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
    for (const auto& [key, value] : data->items()) {
        if (!IsCounterKey(key)) return SendError(res, 400, "\"" + key.substr(0, 80) + "\" is not a counter key");
        if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 1000000000)
            return SendError(res, 400, "the count of \"" + key + "\" must be an integer from 0 to 1000000000");
        counters.emplace_back(key, value.get<std::int64_t>());
    }
    auto counted = store_.AddAnalyticsBatch(claims->uid, batchId, counters, tokens_.NowMs());
    if (!counted.ok()) return StoreFailed(res);
    SendJson(res, 200, Json{{"result", Json{{"counted", counted.value}}}});
}

void ApiServer::HandleNamedEvents(const Request& req, Response& res) {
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
        event.value = value->is_string() ? value->get<std::string>() : std::to_string(value->get<std::int64_t>());
        if (event.value.size() > 100) return SendError(res, 400, "an event value has at most 100 characters");
        events.push_back(std::move(event));
    }
    if (!store_.AddNamedEvents(claims->uid, events, tokens_.NowMs())) return StoreFailed(res);
    SendJson(res, 200, Json{{"stored", events.size()}});
}

// ---- Web API

std::shared_ptr<const std::string> ApiServer::CachedLeaderboard() {
    std::lock_guard lock(leaderboardMutex_);
    if (leaderboardBody_ && std::chrono::steady_clock::now() < leaderboardUntil_) return leaderboardBody_;
    return nullptr;
}

void ApiServer::HandleLeaderboard(const Request&, Response& res) {
    auto body = CachedLeaderboard();
    if (!body) {
        // One query per cache period however many players ask; the others
        // wait for it rather than all asking the database at once.
        std::lock_guard refilling(leaderboardRefillMutex_);
        body = CachedLeaderboard();
        if (!body) {
            auto rows = store_.Leaderboard(options_.leaderboardSize);
            if (!rows.ok()) return StoreFailed(res);
            body = std::make_shared<const std::string>(
                json::Dump(json::ToJson(LeaderboardFromApi{std::move(rows.value)})));
            std::lock_guard lock(leaderboardMutex_);
            leaderboardBody_ = body;
            leaderboardUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.leaderboardCacheMs);
        }
    }
    res.status = 200;
    res.set_content(*body, JSON_TYPE);
}

void ApiServer::HandleTournament(const std::string& body, Response& res) {
    std::string why;
    auto form = UrlForm::Parse(body, &why);
    if (!form) return SendError(res, 400, why);
    const std::string* id = form->Find("tournament");
    if (!id || id->empty()) return SendError(res, 400, "the field \"tournament\" is missing");
    auto t = store_.FindTournament(*id);
    if (t.status == StoreStatus::NotFound) return SendError(res, 404, "no such tournament");
    if (!t.ok()) return StoreFailed(res);
    TournamentFromApi answer{t.value.id, t.value.name, t.value.isRunning, t.value.board};
    SendJson(res, 200, json::ToJson(answer));
}

void ApiServer::HandleTournamentResults(const Request& req, const std::string& body, Response& res) {
    auto claims = Authenticate(req, res);
    if (!claims) return;
    std::string why;
    auto form = TournamentResultsForm::Parse(body, options_.maxPlayback, &why);
    if (!form) return SendError(res, 400, why);
    if (form->uid != claims->uid) return SendError(res, 403, "\"uid\" must be the signed-in user");
    auto t = store_.FindTournament(form->tournamentId);
    if (t.status == StoreStatus::NotFound) return SendError(res, 404, "no such tournament");
    if (!t.ok()) return StoreFailed(res);

    const auto rankingJson = [&](Json& out) -> bool {
        auto ranking = store_.Ranking(t.value.id, options_.rankingSize);
        if (!ranking.ok()) return false;
        out = json::ToJson(TournamentResultsFromApi{std::move(ranking.value)});
        return true;
    };
    Json answer;
    if (!t.value.isRunning) {
        if (!rankingJson(answer)) return StoreFailed(res);
        answer["accepted"] = false;
        answer["error"] = "the tournament is closed";
        return SendJson(res, 409, answer);
    }

    const Verdict verdict = judge_.Judge(t.value.board, t.value.id, t.value.name, form->playback, form->score);
    AttemptRecord attempt{Crypto::RandomId(20), t.value.id, form->uid, form->name, form->avatar, form->level,
                          form->tournamentAttemps, form->score, form->playbackText, verdict.accepted,
                          verdict.accepted ? std::string("accepted") : verdict.reason, tokens_.NowMs()};
    if (!store_.RecordAttempt(attempt)) return StoreFailed(res);
    if (!rankingJson(answer)) return StoreFailed(res);
    answer["accepted"] = verdict.accepted;
    if (!verdict.accepted) {
        answer["error"] = "attempt rejected: " + verdict.reason;
        return SendJson(res, 422, answer);
    }
    SendJson(res, 200, answer);
}

// ---- Operations

void ApiServer::HandleHealth(Response& res) {
    if (store_.Healthy()) return SendJson(res, 200, Json{{"status", "ok"}});
    SendJson(res, 503, Json{{"status", "database unavailable"}});
}

}  // namespace quillmere::server
