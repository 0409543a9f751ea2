#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmere::server {

struct HttpRequest {
    std::string method;
    std::string path;  // the target up to "?", as sent
    std::vector<std::string> params;  // the route's {…} segments, in order
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The client's address: the peer's, or, when the peer is a trusted
    // proxy, the one the proxy names in X-Forwarded-For.
    std::string remoteAddress;
    std::string peerAddress;  // the other end of the connection

    // The first value of a header (names in any case); empty when absent.
    std::string Header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string user;  // who asked, when the handler knows: for the log, never sent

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
    std::string name;  // the route in the metrics
    std::size_t maxBody = 0;  // a longer declared body is refused (413) before it is read
    bool form = false;  // the body must be application/x-www-form-urlencoded (415)
    HttpHandler handler;
    // Runs where the request was read, never queued behind other requests'
    // handlers; only for a handler that never blocks (the health check).
    bool immediate = false;
    // Tried where the request was read, before the handler: answers when it
    // can without blocking (a cached answer) and returns true; otherwise the
    // handler runs on a worker as usual.
    std::function<bool(const HttpRequest&, HttpResponse&)> quick = {};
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
    // How long a connection may wait for its next request's first byte: a
    // client's, and a trusted proxy's (which keeps a pool of them open).
    int idleSeconds = 2;
    int proxyIdleSeconds = 75;
    // Per client address, connections made by a trusted proxy not counted.
    int maxConnectionsPerAddress = 32;
    // In all; at the cap the connection idle longest is closed for a new one.
    int maxConnections = 4096;
    // The peers whose X-Forwarded-For names the client ("127.0.0.1",
    // "10.0.0.0/8", "::1"); nobody else's is believed.
    std::vector<std::string> trustedProxies;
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

// The connections of one process, for the metrics.
struct HttpConnectionStats {
    std::uint64_t open = 0;
    std::uint64_t idle = 0;  // waiting for a request
    std::uint64_t evicted = 0;  // idle ones closed for a new client at the cap
    std::uint64_t refusedAtCap = 0;  // none idle to close
    std::uint64_t refusedPerAddress = 0;  // over the cap of their address
};

// Whether `address` is one of `list` (addresses and prefixes like
// "10.0.0.0/8"); false for anything that is not an IP address.
bool AddressInList(const std::string& address, const std::vector<std::string>& list);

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
    HttpConnectionStats connectionStats() const;
    // Serves until Stop(); blocks.
    void Run();
    void Stop();

private:
    std::unique_ptr<HttpServerState> state_;
};

}  // namespace quillmere::server
