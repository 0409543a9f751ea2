#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <memory>
#include <string>

#include "server/AttemptJudge.h"
#include "server/Metrics.h"
#include "server/RateLimiter.h"
#include "server/Store.h"
#include "server/TokenService.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace quillmere::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;                          // 0 picks a free port
    int threads = 64;                         // worker threads; one per open connection at a time
    std::size_t maxBodyBytes = 1 << 20;       // JSON bodies; larger ones get 413
    std::size_t maxFormBytes = 256 << 10;     // form bodies (the results post)
    std::size_t maxPlayback = 100000;         // recording entries
    double userRequestsPerSecond = 20;        // per user id; 0 switches limits off
    double userBurst = 60;
    double signUpsPerSecond = 0.5;            // anonymous sign-ups per address
    double signUpBurst = 20;
    int readTimeoutSeconds = 5;
    int writeTimeoutSeconds = 5;
    int leaderboardSize = 100;
    int leaderboardCacheMs = 1000;            // the leaderboard answer is reused this long; 0: never
    int rankingSize = 100;
    std::size_t maxAnalyticsKeys = 500;       // counters in one batch
    std::size_t maxNamedEvents = 100;         // events in one post
};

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
    int port() const { return port_; }
    // Serves until Stop(); blocks.
    void Run();
    void Stop();

    const Metrics& metrics() const { return metrics_; }

private:
    void Routes();
    void HandleAnonymous(const httplib::Request& req, httplib::Response& res);
    void HandleRefresh(const httplib::Request& req, httplib::Response& res);
    void HandleProvider(const httplib::Request& req, httplib::Response& res);
    void HandleSignOut(const httplib::Request& req, httplib::Response& res);
    void HandleDocument(const httplib::Request& req, httplib::Response& res);
    void HandleRestore(const httplib::Request& req, httplib::Response& res);
    void HandleAnalyticsEvent(const httplib::Request& req, httplib::Response& res);
    void HandleNamedEvents(const httplib::Request& req, httplib::Response& res);
    void HandleLeaderboard(const httplib::Request& req, httplib::Response& res);
    void HandleTournament(const std::string& body, httplib::Response& res);
    void HandleTournamentResults(const httplib::Request& req, const std::string& body, httplib::Response& res);
    void HandleHealth(httplib::Response& res);

    // The caller's user id from a valid bearer token, within its rate limit;
    // otherwise the refusal (401 or 429) is already in `res`.
    std::optional<IdClaims> Authenticate(const httplib::Request& req, httplib::Response& res);
    void IssueSession(const std::string& uid, const std::string& provider, httplib::Response& res);

    ServerOptions options_;
    Store& store_;
    TokenService& tokens_;
    const AttemptJudge& judge_;
    Metrics metrics_;
    RateLimiter userLimits_;
    RateLimiter signUpLimits_;
    std::mutex leaderboardMutex_;
    std::string leaderboardBody_;
    std::chrono::steady_clock::time_point leaderboardUntil_{};
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
};

}  // namespace quillmere::server
