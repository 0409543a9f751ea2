#pragma once

// A TCP connection that sends bytes exactly as given, for the back end's
// tests and load runs: requests no HTTP client would send (two lengths, a
// request inside a body, a header a byte at a time), from any loopback
// source address.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::server::test {

class RawConnection {
public:
    // `source` is the local address to send from (any of 127.0.0.0/8).
    explicit RawConnection(int port, const char* source = "127.0.0.1") {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) return;
        const int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, source, &local.sin_addr);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~RawConnection() {
        if (fd_ >= 0) close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }

    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Everything the server sends until it closes the connection or has been
    // silent for `quietMs`; `closed()` tells which.
    std::string Receive(int quietMs) {
        std::string out;
        char buffer[16384];
        while (true) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, quietMs) <= 0) return out;
            const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                closed_ = true;
                return out;
            }
            out.append(buffer, static_cast<std::size_t>(got));
        }
    }
    bool closed() const { return closed_; }

private:
    int fd_ = -1;
    bool closed_ = false;
};

// The status codes of every response in `text`, in order.
inline std::vector<int> StatusCodes(std::string_view text) {
    std::vector<int> codes;
    for (auto at = text.find("HTTP/1.1 "); at != std::string_view::npos; at = text.find("HTTP/1.1 ", at + 1)) {
        if (at + 12 <= text.size()) codes.push_back(std::stoi(std::string(text.substr(at + 9, 3))));
    }
    return codes;
}

// One request on a connection of its own: the status (0 when none came) and
// the milliseconds from connecting to the end of the answer.
struct Exchanged {
    int status = 0;
    double ms = 0;
    std::string response;
};

inline Exchanged Exchange(int port, std::string_view request, int quietMs = 30000, const char* source = "127.0.0.1") {
    const auto start = std::chrono::steady_clock::now();
    RawConnection connection(port, source);
    Exchanged result;
    if (connection.connected() && connection.Send(request)) result.response = connection.Receive(quietMs);
    result.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const auto codes = StatusCodes(result.response);
    if (!codes.empty()) result.status = codes.front();
    return result;
}

}  // namespace quillmere::server::test
