#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/AttemptJudge.h"
#include "server/DailyCup.h"
#include "server/HttpServer.h"
#include "server/Metrics.h"
#include "server/RateLimiter.h"
#include "server/RequestLog.h"
#include "server/Store.h"
#include "server/TokenService.h"

namespace quillmere::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    int threads = 64;  // requests handled at once
    std::size_t maxBodyBytes = 1 << 20;  // a document write; larger ones get 413
    std::size_t maxFormBytes = 256 << 10;  // the results post
    std::size_t maxPlayback = 100000;  // recording entries
    double userRequestsPerSecond = 20;  // per user id; 0 switches limits off
    double userBurst = 60;
    double signUpsPerSecond = 0.5;  // anonymous sign-ups per address
    double signUpBurst = 20;
    double refreshesPerSecond = 1;  // refresh posts per address
    double refreshBurst = 30;
    int readTimeoutSeconds = 5;  // to read a whole request, headers and body
    int writeTimeoutSeconds = 5;
    int maxConnectionsPerAddress = 32;  // a trusted proxy's connections are not counted
    int maxConnections = 4096;  // then the longest idle one is closed for a new one
    int idleTimeoutSeconds = 2;  // to wait for a client's next request
    // Peers (addresses, or prefixes like "10.0.0.0/8") whose X-Forwarded-For
    // names the client: the limits by address then count that address.
    std::vector<std::string> trustedProxies;
    std::string tlsCertificateFile;  // both set: HTTPS only
    std::string tlsKeyFile;
    // Who may read /metrics: with a token, whoever sends it as a bearer
    // token; without one, clients on the loopback interface only.
    std::string metricsToken;
    int leaderboardSize = 100;
    int leaderboardCacheMs = 1000;  // the leaderboard answer is reused this long; 0: never
    int rankingSize = 100;
    int tournamentListSize = 50;  // running tournaments listed, newest first
    std::size_t maxAnalyticsKeys = 500;  // counters in one batch
    std::size_t maxNamedEvents = 100;  // events in one post
    double analyticsPerDay = 5000;  // events and counter batches per user and day; 0: no cap
    int analyticsRetentionDays = 30;  // then events become counts by day; 0: kept as they came
    int maintenanceSeconds = 10;  // between sweeps of the limits (roll-ups: every 60th)
    double recordingsPerSecond = 2;  // recordings served per address (0: no limit)
    double recordingBurst = 20;
    int dailyDaysAhead = 2;  // daily cup boards made ahead (today included)
};

// One step of a test store order's line of states (pay, cancel, redeem,
// acknowledge), as its route takes it.
struct OrderStep;

// The HTTP back end over one Store: accounts, the "users" documents, the
// functions, the web API and the operations endpoints.
class ApiServer final {
public:
    ApiServer(ServerOptions options, Store& store, TokenService& tokens, const AttemptJudge& judge);
    ~ApiServer();
    ApiServer(const ApiServer&) = delete;
    ApiServer& operator=(const ApiServer&) = delete;

    // Binds the address; false and a reason when it is taken.
    bool Bind(std::string* error);
    int port() const { return http_.port(); }
    // Serves until Stop(); blocks.
    void Run();
    void Stop();

    const Metrics& metrics() const { return metrics_; }
    // Writes the request lines still buffered (they reach the log within 50 ms anyway).
    void FlushRequestLog() { requestLog_.Flush(); }
    // One round of upkeep: forgets full limit buckets and, with `rollUp`,
    // rolls up analytics past their retention. Run by Run() on a thread of
    // its own; tests call it by hand.
    void Maintain(bool rollUp);
    // Opens and closes the daily cups by the clock while Run() serves, and
    // answers "/api/dailyCup"; set before Run(). Null: no daily cup.
    void SetDailyCup(DailyCup* cup) { daily_ = cup; }
    // One round of the daily cup's upkeep: the boards made ahead (with a
    // maker), today's cup opened, ended ones closed. Run() runs it on a
    // thread of its own at every day's start and every minute.
    void KeepDailyCup();
    // Every route served, as method and path pattern ("/v1/users/{uid}"):
    // what the API's description must list.
    std::vector<std::pair<std::string, std::string>> RouteTable();

private:
    std::vector<HttpRoute> Routes();
    void OnAnswered(const HttpRequest& req, const HttpResponse& res, std::string_view route, double seconds,
                    double handling);
    void HandleAnonymous(const HttpRequest& req, HttpResponse& res);
    void HandleRefresh(const HttpRequest& req, HttpResponse& res);
    void HandleProvider(const HttpRequest& req, HttpResponse& res);
    void HandleSignOut(const HttpRequest& req, HttpResponse& res);
    void HandleDocument(const HttpRequest& req, HttpResponse& res);
    void HandleRestore(const HttpRequest& req, HttpResponse& res);
    void HandleAnalyticsEvent(const HttpRequest& req, HttpResponse& res);
    void HandleNamedEvents(const HttpRequest& req, HttpResponse& res);
    void HandleLeaderboard(HttpResponse& res);
    void HandleTournaments(HttpResponse& res);
    void HandleTournament(const HttpRequest& req, HttpResponse& res);
    void HandleTournamentResults(const HttpRequest& req, HttpResponse& res);
    void HandleDailyCup(HttpResponse& res);
    void HandleRecording(const HttpRequest& req, HttpResponse& res);
    void HandleProducts(HttpResponse& res);
    void HandleNewOrder(const HttpRequest& req, HttpResponse& res);
    void HandleOrderStep(const HttpRequest& req, HttpResponse& res, const OrderStep& step);
    void HandleHealth(HttpResponse& res);
    void HandleMetrics(const HttpRequest& req, HttpResponse& res);

    // The caller's user id from a valid bearer token, within its rate limit;
    // otherwise the refusal (401 or 429) is already in `res`.
    std::optional<IdClaims> Authenticate(const HttpRequest& req, HttpResponse& res);
    void IssueSession(const std::string& uid, const std::string& provider, HttpResponse& res);

    ServerOptions options_;
    Store& store_;
    TokenService& tokens_;
    const AttemptJudge& judge_;
    Metrics metrics_;
    RequestLog requestLog_;
    RateLimiter userLimits_;
    RateLimiter signUpLimits_;
    RateLimiter refreshLimits_;
    RateLimiter analyticsLimits_;
    RateLimiter recordingLimits_;
    DailyCup* daily_ = nullptr;
    // The database's health as last seen by the upkeep thread, so that
    // /healthz never waits for a pooled connection behind players.
    std::atomic<bool> healthy_{true};
    std::atomic<std::int64_t> healthSeenMs_{0};
    std::mutex maintenanceMutex_;
    std::condition_variable maintenanceWake_;
    bool stopping_ = false;
    void CheckHealth();
    std::shared_ptr<const std::string> CachedLeaderboard();

    std::mutex leaderboardMutex_;  // guards the two fields below; held only to copy them
    std::mutex leaderboardRefillMutex_;  // one refill at a time
    std::shared_ptr<const std::string> leaderboardBody_;
    std::chrono::steady_clock::time_point leaderboardUntil_{};
    HttpServer http_;
};

}  // namespace quillmere::server
