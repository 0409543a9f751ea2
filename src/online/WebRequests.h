#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "online/WebRequest.h"
#include "platform/core/Json.h"

namespace quillmere {

struct HttpRequest {
    std::string method = "GET";  // GET, POST, PATCH, DELETE
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

struct HttpResponse {
    // The exchange completed and `status` is the server's; false for no
    // connection, a time limit, a refused address or a too large answer.
    bool completed = false;
    long status = 0;
    std::string body;
    std::string error;  // why it did not complete; never holds a header or a body
    // The body read as JSON once, on the worker thread (so a big or deeply
    // nested answer never stalls a frame), nested at most MAX_ANSWER_DEPTH
    // levels; null when it is no such JSON, and then `parseError` says why.
    std::shared_ptr<const Json> json;
    std::string parseError;
    static constexpr int MAX_ANSWER_DEPTH = 32;

    // Reads `body` into `json` (or `parseError`); the worker does it for every answer.
    void ParseBody();
    // A copy of the body as JSON (read again only for an answer the worker did not make).
    std::optional<Json> Parsed() const;
    // An exchange that did not complete, and why.
    static HttpResponse Failed(std::string why) {
        HttpResponse response;
        response.error = std::move(why);
        return response;
    }
    bool Ok() const { return completed && status >= 200 && status < 300; }
    // For a log line: the error, or the status and the server's own "error" text.
    std::string Describe() const;
};

// Web requests for the online clients: libcurl on one worker thread, every
// completion handed to the game's thread by Pump(), which the frame loop
// calls once per frame (WebRequestsPump), so a completion never runs inside
// the call that started it.
//
// Only https with the certificate and host name checked, or plain http to a
// loopback address (127.0.0.0/8, [::1], localhost), is sent; any other URL is
// refused before a connection is made. Redirects are not followed, and no
// proxy is used for loopback addresses.
class WebRequests final {
public:
    struct Options {
        // Connection set-up, the TLS handshake included.
        std::chrono::milliseconds connectTimeLimit{5000};
        // The whole exchange, from the start to the last byte of the answer.
        std::chrono::milliseconds totalTimeLimit{15000};
        // Answers above this are cut off as failed (a saved game is at most 1 MiB).
        std::size_t maxAnswerBytes = 4u << 20;
    };

    explicit WebRequests(Options options);
    WebRequests() : WebRequests(Options{}) {}
    // Ends the worker; calls still running never complete.
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    using Done = std::function<void(const HttpResponse& response)>;
    WebRequest Start(HttpRequest request, Done done);
    // Runs the completions that arrived and the tasks posted since the last
    // call. On the game's thread only.
    void Pump();
    // Runs `task` on the game's thread at the next Pump; from any thread.
    void Post(std::function<void()> task);

    // Requests neither answered nor stopped yet, and posted tasks not run yet.
    std::size_t RunningCount() const;
    const Options& options() const { return options_; }

    // Whether `url` may be requested; `why` says why not.
    static bool IsAllowedURL(std::string_view url, std::string* why = nullptr);
    static bool IsLoopbackHost(std::string_view host);

private:
    struct Worker;
    Options options_;
    std::unique_ptr<Worker> worker_;
};

}  // namespace quillmere
