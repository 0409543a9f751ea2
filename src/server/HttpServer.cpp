#include "server/HttpServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <chrono>
#include <limits>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "server/SafeText.h"

namespace quillmere::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// The route name the observer gets when a request is refused before a route is found, so arbitrary
// paths share one label.
constexpr std::string_view UNMATCHED = "unmatched";
constexpr int LINGER_SECONDS = 2;
constexpr std::size_t DISCARD_BYTES = 64 << 10;

// A pattern segment starting with '{' takes any value of 1 to 128 letters, digits, '_' or '-' and
// appends it to `params`; the name in the braces is not used, so handlers rely on position. Other
// segments must match exactly, case included.
bool SegmentMatches(std::string_view pattern, std::string_view segment, std::vector<std::string>& params) {
    if (pattern.starts_with('{')) {
        if (segment.empty() || segment.size() > 128) return false;
        for (char c : segment) {
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
                return false;
        }
        params.emplace_back(segment);
        return true;
    }
    return pattern == segment;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return beast::iequals(beast::string_view(a.data(), a.size()), beast::string_view(b.data(), b.size()));
}

// Walks both texts segment by segment, and both must run out of slashes together. "/users/{id}"
// matches "/users/ab_1" and yields "ab_1", but not "/users/ab_1/". A failed match can leave values
// in `params`, which is why each attempt clears it first.
bool PathMatches(std::string_view pattern, std::string_view path, std::vector<std::string>& params) {
    params.clear();
    while (true) {
        const auto p = pattern.find('/');
        const auto s = path.find('/');
        if ((p == std::string_view::npos) != (s == std::string_view::npos)) return false;
        if (!SegmentMatches(pattern.substr(0, p), path.substr(0, s), params)) return false;
        if (p == std::string_view::npos) return true;
        pattern.remove_prefix(p + 1);
        path.remove_prefix(s + 1);
    }
}

// What of the request line a refused request sent, for the log: its method
// and its target up to "?", from the bytes read (nothing of the headers).
void ReadableRequestLine(std::string_view bytes, std::string& method, std::string& path) {
    bytes = bytes.substr(0, std::min(bytes.find("\r\n"), std::size_t{512}));
    const auto space = bytes.find(' ');
    method = std::string(bytes.substr(0, std::min(space, std::size_t{16})));
    if (space == std::string_view::npos) return;
    std::string_view target = bytes.substr(space + 1);
    target = target.substr(0, target.find(' '));
    path = std::string(target.substr(0, target.find('?')));
}

// The client a trusted proxy names: the last address of X-Forwarded-For
// that is not itself a trusted proxy; the peer when there is none.
std::string ForwardedClient(std::string_view forwarded, const std::string& peer,
                            const std::vector<std::string>& trusted) {
    while (!forwarded.empty()) {
        const auto comma = forwarded.rfind(',');
        std::string_view item = comma == std::string_view::npos ? forwarded : forwarded.substr(comma + 1);
        forwarded = comma == std::string_view::npos ? std::string_view() : forwarded.substr(0, comma);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        beast::error_code ec;
        const auto address = asio::ip::make_address(std::string(item), ec);
        if (ec) return peer;  // not an address: nothing before it can be believed either
        const std::string text = address.to_string();
        if (!AddressInList(text, trusted)) return text;
    }
    return peer;
}

}  // namespace

bool AddressInList(const std::string& address, const std::vector<std::string>& list) {
    beast::error_code ec;
    auto a = asio::ip::make_address(address, ec);
    if (ec) return false;
    // A listener on "::" sees IPv4 peers as ::ffff:a.b.c.d.
    if (a.is_v6() && a.to_v6().is_v4_mapped()) a = asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6());
    for (const std::string& entry : list) {
        const auto slash = entry.find('/');
        const auto b = asio::ip::make_address(entry.substr(0, slash), ec);
        if (ec || a.is_v4() != b.is_v4()) continue;
        const std::string one = a.is_v4() ? std::string(reinterpret_cast<const char*>(a.to_v4().to_bytes().data()), 4)
                                          : std::string(reinterpret_cast<const char*>(a.to_v6().to_bytes().data()), 16);
        const std::string two = b.is_v4() ? std::string(reinterpret_cast<const char*>(b.to_v4().to_bytes().data()), 4)
                                          : std::string(reinterpret_cast<const char*>(b.to_v6().to_bytes().data()), 16);
        const int all = static_cast<int>(one.size()) * 8;
        int bits = all;
        if (slash != std::string::npos) {
            const std::string prefix = entry.substr(slash + 1);
            if (prefix.empty() || prefix.size() > 3 || prefix.find_first_not_of("0123456789") != std::string::npos)
                continue;
            bits = std::stoi(prefix);
            if (bits > all) continue;
        }
        bool same = true;
        for (int i = 0; i < bits && same; ++i) {
            const auto bit = [i](const std::string& bytes) {
                return (static_cast<unsigned char>(bytes[i / 8]) >> (7 - i % 8)) & 1;
            };
            same = bit(one) == bit(two);
        }
        if (same) return true;
    }
    return false;
}

// Returns the first field of that name; an absent header looks the same as an empty one.
std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (EqualsIgnoringCase(key, name)) return value;
    }
    return {};
}

std::string HttpErrorBody(std::string_view message) { return json::Dump(Json{{"error", std::string(message)}}); }

// A session as the cap sees it: one that waits for a request can be closed
// to make room.
class IdleSession {
public:
    virtual ~IdleSession() = default;
    // Closes the connection if it is still waiting; called with the
    // connections' lock held, so it only posts the work.
    virtual void Evict() = 0;

    // Guarded by the connections' lock.
    std::list<std::weak_ptr<IdleSession>>::iterator idleAt;
    bool listed = false;
};

struct HttpServerState {
    HttpSettings settings;
    std::vector<HttpRoute> routes;
    HttpObserver observer;

    // Declared before the I/O context: sessions still queued in it when it
    // is destroyed give their connection back here, and use the TLS context.
    std::mutex connectionsMutex;
    std::map<std::string, int> connectionsByAddress;
    int connections = 0;
    // The sessions waiting for a request, the longest waiting first.
    std::list<std::weak_ptr<IdleSession>> idleSessions;
    HttpConnectionStats stats;
    // Filled by Bind when TLS is configured; its presence decides which kind of session Accept
    // creates.
    std::optional<ssl::context> tls;

    asio::io_context io;
    tcp::acceptor acceptor{io};
    asio::steady_timer acceptRetry{io};
    int port = 0;
    // Handlers block (on the database, on a replay), so they run here and
    // never on the few threads that move bytes: a busy handler delays no
    // other connection's reading or writing. Declared after the I/O
    // context: the sessions its queued work holds close their sockets first.
    std::optional<asio::thread_pool> workers;

    // Counts a new connection from `address` (a trusted proxy's are not
    // counted by address); false when it is over a cap. At the total cap
    // the session idle longest is closed to make room.
    bool Admit(const std::string& address, bool proxy) {
        // Let go of after the lock: the last reference destroys the session,
        // which takes the lock.
        std::shared_ptr<IdleSession> oldest;
        std::lock_guard lock(connectionsMutex);
        int& mine = connectionsByAddress[address];
        if (!proxy && mine >= settings.maxConnectionsPerAddress) {
            if (mine == 0) connectionsByAddress.erase(address);
            ++stats.refusedPerAddress;
            return false;
        }
        if (connections >= settings.maxConnections) {
            // A session being destroyed is still listed; it takes itself off.
            for (auto it = idleSessions.begin(); it != idleSessions.end(); ++it) {
                if ((oldest = it->lock())) {
                    oldest->listed = false;
                    idleSessions.erase(it);
                    break;
                }
            }
            if (!oldest) {
                if (mine == 0) connectionsByAddress.erase(address);
                ++stats.refusedAtCap;
                return false;
            }
            oldest->Evict();
            ++stats.evicted;
        }
        ++mine;
        ++connections;
        return true;
    }
    void Release(const std::string& address) {
        std::lock_guard lock(connectionsMutex);
        --connections;
        if (--connectionsByAddress[address] <= 0) connectionsByAddress.erase(address);
    }
    void EnterIdle(const std::shared_ptr<IdleSession>& session) {
        std::lock_guard lock(connectionsMutex);
        if (session->listed) return;
        session->idleAt = idleSessions.insert(idleSessions.end(), session);
        session->listed = true;
    }
    void LeaveIdle(IdleSession& session) {
        std::lock_guard lock(connectionsMutex);
        if (session.listed) idleSessions.erase(session.idleAt);
        session.listed = false;
    }
    HttpConnectionStats Stats() {
        std::lock_guard lock(connectionsMutex);
        HttpConnectionStats out = stats;
        out.open = static_cast<std::uint64_t>(connections);
        out.idle = idleSessions.size();
        return out;
    }

    void Accept();
};

namespace {

template <class Stream>
class Session : public IdleSession, public std::enable_shared_from_this<Session<Stream>> {
public:
    Session(HttpServerState& server, tcp::socket socket, std::string address, bool proxy)
        : server_(server),
          stream_(MakeStream(server, std::move(socket))),
          address_(std::move(address)),
          proxy_(proxy) {}
    ~Session() override {
        server_.LeaveIdle(*this);
        server_.Release(address_);
    }

    void Evict() override {
        asio::post(stream_.get_executor(), [self = this->shared_from_this()] {
            // It may have started to read a request since it was chosen.
            if (!self->waiting_) return;
            beast::error_code ignored;
            beast::get_lowest_layer(self->stream_).socket().close(ignored);
        });
    }

    void Start() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            ReadHeader();
        } else {
            // The handshake has its own time limit; ReadHeader sets a fresh one for the first
            // request.
            Expire(server_.settings.requestSeconds);
            stream_.async_handshake(ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
                if (!ec) self->ReadHeader();
            });
        }
    }

private:
    static Stream MakeStream(HttpServerState& server, tcp::socket socket) {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            return Stream(std::move(socket));
        } else {
            return Stream(std::move(socket), *server.tls);
        }
    }
    // The timer belongs to the TCP stream at the bottom, also under TLS.
    void Expire(int seconds) { beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(seconds)); }

    void ReadHeader() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.settings.maxHeaderBytes));
        // The route's own cap is set once the route is known; until then the
        // parser must not refuse a declared length by its default cap.
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        route_ = nullptr;
        request_ = HttpRequest{};
        request_.remoteAddress = address_;
        request_.peerAddress = address_;
        if (buffer_.size() > 0) return ReadRestOfHeader();
        // Waiting for the first byte of a request: idle, so short, and the
        // first to be closed when the server is full. A trusted proxy's
        // pooled connections are left alone: it may be sending on one.
        waiting_ = true;
        if (!proxy_) server_.EnterIdle(this->shared_from_this());
        Expire(proxy_ ? server_.settings.proxyIdleSeconds : server_.settings.idleSeconds);
        stream_.async_read_some(buffer_.prepare(FIRST_READ_BYTES),
                                [self = this->shared_from_this()](beast::error_code ec, std::size_t bytes) {
                                    self->waiting_ = false;
                                    self->server_.LeaveIdle(*self);
                                    if (ec) return;  // left, timed out or closed for another: no one to answer
                                    self->buffer_.commit(bytes);
                                    self->ReadRestOfHeader();
                                });
    }

    void ReadRestOfHeader() {
        // The start of the request line, for the log of a request refused
        // before its headers could be parsed.
        const auto bytes = buffer_.data();
        const std::string_view start(static_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 512));
        requestStart_ = std::string(start.substr(0, start.find("\r\n")));
        Expire(server_.settings.requestSeconds);
        http::async_read_header(
            stream_, buffer_, *parser_,
            [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
    }

    void OnHeader(beast::error_code ec) {
        start_ = Clock::now();
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted ||
            ec == asio::error::connection_reset) {
            return;  // the client left, or sent nothing in time: no one to answer
        }
        if (ec == http::error::header_limit) return Refuse(431, "the request's headers are too large");
        if (ec == http::error::bad_content_length) return Refuse(400, "conflicting or repeated Content-Length");
        if (ec == http::error::bad_transfer_encoding)
            return Refuse(400, "a Transfer-Encoding with a Content-Length, or given twice");
        if (ec) return Refuse(400, "malformed request");

        const auto& head = parser_->get();
        request_.method = std::string(head.method_string());
        const std::string_view target(head.target().data(), head.target().size());
        request_.path = std::string(target.substr(0, target.find('?')));
        for (const auto& field : head) request_.headers.emplace_back(field.name_string(), field.value());
        if (proxy_) {
            const auto forwarded = request_.Header("X-Forwarded-For");
            request_.remoteAddress = ForwardedClient(forwarded, address_, server_.settings.trustedProxies);
        }
        // Two Content-Length fields, or a list, even of equal values: a
        // proxy in front may have taken another one than we would.
        if (head.count(http::field::content_length) > 1 ||
            head[http::field::content_length].find(',') != beast::string_view::npos) {
            return Refuse(400, "conflicting or repeated Content-Length");
        }
        // Only bodies of a declared length are taken, so the size cap holds
        // before a byte of the body is read.
        if (head.count(http::field::transfer_encoding) > 0) return Refuse(411, "a Content-Length is required");

        for (const auto& route : server_.routes) {
            if (route.method == request_.method && PathMatches(route.pattern, request_.path, request_.params)) {
                route_ = &route;
                break;
            }
        }
        if (!route_) return Refuse(404, "not found");
        const std::string type = request_.Header("Content-Type");
        if (route_->form && !type.empty() && !type.starts_with("application/x-www-form-urlencoded"))
            return Refuse(415, "the body must be an application/x-www-form-urlencoded form");
        if (parser_->content_length().value_or(0) > route_->maxBody) return Refuse(413, "request body too large");
        parser_->body_limit(route_->maxBody);
        if (parser_->is_done()) return Dispatch();
        if (EqualsIgnoringCase(request_.Header("Expect"), "100-continue")) {
            continue_.emplace(http::status::continue_, 11);
            http::async_write(stream_, *continue_, [self = this->shared_from_this()](beast::error_code e, std::size_t) {
                if (!e) self->ReadBody();
            });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec == http::error::body_limit) return self->Refuse(413, "request body too large");
                             if (ec) return;  // timed out or left halfway: the connection closes
                             self->request_.body = std::move(self->parser_->get().body());
                             self->Dispatch();
                         });
    }

    // The session has no operation pending while its handler runs on a
    // worker, so nothing else touches it until the answer is posted back.
    void Dispatch() {
        if (route_->immediate) {
            HttpResponse response;
            route_->handler(request_, response);
            return Send(std::move(response), !parser_->keep_alive());
        }
        if (route_->quick) {
            HttpResponse response;
            if (route_->quick(request_, response)) return Send(std::move(response), !parser_->keep_alive());
        }
        asio::post(*server_.workers, [self = this->shared_from_this()] {
            const auto start = Clock::now();
            auto response = std::make_shared<HttpResponse>();
            try {
                self->route_->handler(self->request_, *response);
            } catch (const std::exception& e) {
                Log::Error(SafeText::Escape("Request " + self->request_.method + " " + self->request_.path +
                                            " failed: " + e.what()));
                *response = HttpResponse{500, HttpErrorBody("server error"), "application/json", {}, response->user};
            }
            const double handling = std::chrono::duration<double>(Clock::now() - start).count();
            asio::post(self->stream_.get_executor(), [self, response, handling] {
                self->Send(std::move(*response), !self->parser_->keep_alive(), handling);
            });
        });
    }

    // An answer before the request was read to its end: the connection
    // closes after it, so what the client sent after the headers is never
    // read as a request.
    void Refuse(int status, std::string_view reason) {
        if (request_.method.empty()) ReadableRequestLine(requestStart_, request_.method, request_.path);
        Send(HttpResponse{status, HttpErrorBody(reason), "application/json", {}, {}}, true);
    }

    void Send(HttpResponse response, bool close, double handling = 0) {
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        // The observer must run before the body is moved out below. It also runs before the write,
        // so `seconds` leaves out the sending; refusals report a handling time of 0.
        server_.observer(request_, response, route_ ? std::string_view(route_->name) : UNMATCHED, seconds, handling);
        response_.emplace(static_cast<http::status>(response.status), 11);
        if (!response.contentType.empty()) response_->set(http::field::content_type, response.contentType);
        // Setting a field replaces an earlier one of the same name, so a handler's header can
        // override the content type, and of two equal names the last stays.
        for (const auto& [name, value] : response.headers) response_->set(name, value);
        response_->body() = std::move(response.body);
        response_->keep_alive(!close);
        // Derives the Content-Length from the body, so the body must be in place by now.
        response_->prepare_payload();
        close_ = close;
        // Writing gets its own time limit, however much of the request's was used.
        Expire(server_.settings.writeSeconds);
        http::async_write(stream_, *response_, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;
            if (self->close_) return self->Linger();
            self->ReadHeader();
        });
    }

    // Closing a socket with unread bytes in it resets the connection, and the
    // reset can destroy the answer before the client reads it; so the
    // server stops sending and throws away whatever still comes for a moment.
    void Linger() {
        auto& lowest = beast::get_lowest_layer(stream_);
        beast::error_code ignored;
        lowest.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Set once for the whole wait: Drain does not renew it, so a client that keeps sending is
        // cut off after two seconds.
        lowest.expires_after(std::chrono::seconds(LINGER_SECONDS));
        discard_.resize(DISCARD_BYTES);
        Drain();
    }
    void Drain() {
        // Reads below TLS, since the bytes are thrown away undecrypted. The client's close or the
        // deadline arrives as an error, which ends the loop and with it the session.
        beast::get_lowest_layer(stream_).async_read_some(
            asio::buffer(discard_), [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                if (!ec) self->Drain();
            });
    }

    static constexpr std::size_t FIRST_READ_BYTES = 4096;

    HttpServerState& server_;
    Stream stream_;
    std::string address_;
    bool proxy_ = false;  // the peer is a trusted proxy
    bool waiting_ = false;  // for the first byte of a request
    std::string requestStart_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::empty_body>> continue_;
    // Kept as a member because the asynchronous write reads from it until it completes.
    std::optional<http::response<http::string_body>> response_;
    HttpRequest request_;
    // Points into the server's route list, which must therefore stay unchanged while sessions run.
    const HttpRoute* route_ = nullptr;
    Clock::time_point start_ = Clock::now();
    bool close_ = false;
    std::vector<char> discard_;  // only while lingering
};

}  // namespace

void HttpServerState::Accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;  // stopping
        if (ec) {
            // Out of descriptors, most likely: try again shortly rather than spin.
            Log::Error("Cannot accept a connection: " + ec.message());
            acceptRetry.expires_after(std::chrono::milliseconds(50));
            acceptRetry.async_wait([this](beast::error_code e) {
                if (!e) Accept();
            });
            return;
        }
        beast::error_code ignored;
        const auto peer = socket.remote_endpoint(ignored);
        std::string address = peer.address().to_string();
        const bool proxy = !ignored && AddressInList(address, settings.trustedProxies);
        if (ignored || !Admit(address, proxy)) {
            socket.close(ignored);
        } else if (tls) {
            std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(*this, std::move(socket),
                                                                            std::move(address), proxy)
                ->Start();
        } else {
            std::make_shared<Session<beast::tcp_stream>>(*this, std::move(socket), std::move(address), proxy)->Start();
        }
        Accept();
    });
}

HttpServer::HttpServer(HttpSettings settings, std::vector<HttpRoute> routes, HttpObserver observer)
    : state_(std::make_unique<HttpServerState>()) {
    state_->settings = std::move(settings);
    state_->routes = std::move(routes);
    state_->observer = std::move(observer);
    // A pool without threads would never run a handler, so a setting of zero or less becomes one.
    state_->workers.emplace(static_cast<std::size_t>(std::max(1, state_->settings.threads)));
}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Bind(std::string* error) {
    HttpServerState& s = *state_;
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!s.settings.tlsCertificateFile.empty() || !s.settings.tlsKeyFile.empty()) {
        try {
            s.tls.emplace(ssl::context::tls_server);
            s.tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                               ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::no_compression |
                               ssl::context::single_dh_use);
            s.tls->use_certificate_chain_file(s.settings.tlsCertificateFile);
            s.tls->use_private_key_file(s.settings.tlsKeyFile, ssl::context::pem);
        } catch (const std::exception& e) {
            return fail("cannot load the TLS certificate and key: " + std::string(e.what()));
        }
    }
    beast::error_code ec;
    const auto address = asio::ip::make_address(s.settings.host, ec);
    if (ec) return fail("cannot listen on " + s.settings.host + ": not an IP address");
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(s.settings.port));
    s.acceptor.open(endpoint.protocol(), ec);
    if (!ec) s.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) s.acceptor.bind(endpoint, ec);
    if (!ec) s.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
        return fail("cannot listen on " + s.settings.host + ":" + std::to_string(s.settings.port) + ": " +
                    ec.message());
    s.port = s.acceptor.local_endpoint().port();
    return true;
}

int HttpServer::port() const { return state_->port; }

HttpConnectionStats HttpServer::connectionStats() const { return state_->Stats(); }

void HttpServer::Run() {
    HttpServerState& s = *state_;
    if (!s.acceptor.is_open()) return;
    // The first accept must be pending before the I/O context runs, or it would find no work and
    // return at once.
    s.Accept();
    // Moving bytes takes little time; more threads on one I/O context mostly
    // wake each other.
    const int ioThreads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 4, 1, 4);
    std::vector<std::thread> threads;
    // The calling thread is one of the I/O threads, so the count starts at 1. With 16 hardware
    // threads four run, three of them started here; with an unknown count, reported as 0, just the
    // caller runs.
    for (int i = 1; i < ioThreads; ++i) threads.emplace_back([&s] { s.io.run(); });
    s.io.run();
    for (auto& t : threads) t.join();
    // Waits for handlers still running, which use the routes and their sessions.
    s.workers->join();
}

// Only signals and does not wait: Run returns once its threads have finished. Handlers already
// running go on to their end, but queued ones are dropped and answers posted after the stop are
// not sent. The destructor calls it again, which does no harm.
void HttpServer::Stop() {
    state_->io.stop();
    state_->workers->stop();
}

}  // namespace quillmere::server
