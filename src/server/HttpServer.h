#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmere::server {

struct HttpRequest {
    std::string method;
    std::string path;                 // the target up to "?", as sent
    std::vector<std::string> params;  // the route's {…} segments, in order
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string remoteAddress;

    // The first value of a header (names in any case); empty when absent.
    std::string Header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;

    void SetContent(std::string content, std::string type) {
        body = std::move(content);
        contentType = std::move(type);
    }
    void SetHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
};

using HttpHandler = std::function<void(const HttpRequest&, HttpResponse&)>;

struct HttpRoute {
    std::string method;
    // "/v1/users/{uid}": a {…} segment matches 1 to 128 of A-Z a-z 0-9 _ -.
    std::string pattern;
    std::string name;          // the route in the metrics
    std::size_t maxBody = 0;   // a longer declared body is refused (413) before it is read
    bool form = false;         // the body must be application/x-www-form-urlencoded (415)
    HttpHandler handler;
};

struct HttpSettings {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    int threads = 64;  // handlers running at once; reading and writing hold none
    // From the moment the server waits for a request (a new connection, or
    // the end of the previous answer) to its last body byte; then the
    // connection is closed.
    int requestSeconds = 5;
    int writeSeconds = 5;
    int maxConnectionsPerAddress = 32;
    int maxConnections = 4096;
    std::size_t maxHeaderBytes = 8192;
    // Both set: the server speaks HTTPS only (PEM files).
    std::string tlsCertificateFile;
    std::string tlsKeyFile;
};

// Called once for every answer, refusals included, before it is sent; the
// request holds what was read of it, the route is "unmatched" for none.
// `seconds` runs from the end of the request's headers, `handling` is the
// part its handler held a worker (0 for a refusal).
using HttpObserver = std::function<void(const HttpRequest&, const HttpResponse&, std::string_view route, double seconds,
                                        double handling)>;

struct HttpServerState;  // the listener, its connections and their threads

// A JSON error body, {"error": message}.
std::string HttpErrorBody(std::string_view message);

// HTTP/1.1 on Boost.Beast. Reading and writing are asynchronous on a few
// threads of their own, so a slow or idle client costs a socket and a timer,
// never a thread; a handler runs on one of `threads` workers once its whole
// request is in. Framing is strict: one
// Content-Length or none (Transfer-Encoding is refused with 411), and every
// answer given before a body was read closes the connection after it, so no
// byte of a refused body is ever read as a request.
class HttpServer final {
public:
    HttpServer(HttpSettings settings, std::vector<HttpRoute> routes, HttpObserver observer);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the address (and loads the TLS files); false and why otherwise.
    bool Bind(std::string* error);
    int port() const;
    // Serves until Stop(); blocks.
    void Run();
    void Stop();

private:
    std::unique_ptr<HttpServerState> state_;
};

}  // namespace quillmere::server
