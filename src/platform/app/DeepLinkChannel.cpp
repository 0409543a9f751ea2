/*
 * Passes links between starts of the game over a Unix stream socket, one newline-ended line per
 * connection. SendToRunning is the calling side: it connects, writes and closes without waiting
 * for a reply. Listen binds the same path, and Poll then accepts callers into pending_, gathers
 * their bytes across frames and returns the finished links. A start that should hand over its link
 * calls SendToRunning first and listens only when that fails.
 */
#include "platform/app/DeepLinkChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/app/Application.h"
#include "platform/core/Log.h"

namespace quillmere::platform {
namespace {

constexpr std::size_t MAX_LINK = 2048;

bool Address(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    // The terminating null must fit as well, so an equal length is refused too; a cut path would
    // name a different socket.
    if (path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

std::string DeepLinkChannel::DefaultPath() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        return std::string(runtime) + "/quillmere.socket";
    }
    return "/tmp/quillmere-" + std::to_string(getuid()) + ".socket";
}

std::string DeepLinkChannel::PathFor(const std::string& dataFolder, const std::string& defaultFolder) {
    if (dataFolder == defaultFolder) return DefaultPath();
    // FNV-1a: a stable name, not a secret.
    std::uint64_t hash = 1469598103934665603ULL;
    for (const char c : dataFolder) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    // Sixteen hex digits and the terminating null.
    char hex[17];
    std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(hash));
    const std::string path = DefaultPath();
    // The hash goes in before the suffix: /run/user/1000/quillmere.socket becomes
    // /run/user/1000/quillmere-, the 16 digits, then .socket.
    return path.substr(0, path.size() - std::string(".socket").size()) + "-" + hex + ".socket";
}

DeepLinkChannel::~DeepLinkChannel() {
    for (const Pending& caller : pending_) close(caller.fd);
    // Only the object that bound the path removes it, so a start that merely sent its link leaves
    // the running game's socket in place.
    if (listener_ >= 0) {
        close(listener_);
        unlink(path_.c_str());
    }
}

bool DeepLinkChannel::SendToRunning(const std::string& url) const {
    sockaddr_un address{};
    if (!Address(path_, address)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool sent = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        // The newline is what Poll waits for. Listen's probe with an empty text sends the newline
        // alone, which Poll reads as an empty line and does not report as a link.
        const std::string line = url + "\n";
        sent = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }
    close(fd);
    return sent;
}

bool DeepLinkChannel::Listen() {
    sockaddr_un address{};
    if (!Address(path_, address)) {
        Log::Error("The link socket path is too long: " + path_);
        return false;
    }
    // A socket file nobody answers on is left over from a crash.
    if (!SendToRunning("")) unlink(path_.c_str());
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return false;
    const mode_t old = umask(0077);  // only this user may hand links over
    const bool bound = bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    // The mask belongs to the whole process, so it is put back as soon as bind has created the
    // socket file.
    umask(old);
    if (!bound || listen(listener_, 4) != 0) {
        Log::Warning("Links from other starts are not received: " + std::string(std::strerror(errno)));
        close(listener_);
        // Back to -1, so that Poll returns nothing and the destructor neither closes the
        // descriptor again nor unlinks a path this object does not own.
        listener_ = -1;
        return false;
    }
    return true;
}

std::vector<std::string> DeepLinkChannel::Poll() {
    std::vector<std::string> links;
    if (listener_ < 0) return links;
    const auto now = std::chrono::steady_clock::now();
    for (;;) {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) break;
        if (pending_.size() >= MAX_PENDING) {
            close(client);  // a flood of callers: the oldest ones are served first
            continue;
        }
        pending_.push_back({client, {}, now + CONNECTION_DEADLINE});
    }
    // Whatever has arrived, read without waiting: a caller that trickles
    // its line never holds up the frame, and is dropped at its deadline.
    std::erase_if(pending_, [&](Pending& caller) {
        char buffer[512];
        bool done = false;
        for (;;) {
            const ssize_t n = recv(caller.fd, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (n > 0) {
                caller.text.append(buffer, static_cast<std::size_t>(n));
                // Checked after each read of at most 512 bytes, so a caller's text never grows
                // past 2048 + 512 = 2560 bytes.
                if (caller.text.find('\n') != std::string::npos || caller.text.size() > MAX_LINK) {
                    done = true;
                    break;
                }
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (n < 0 && errno == EINTR) continue;
            done = true;  // closed by the caller, or an error
            break;
        }
        if (!done && now < caller.deadline) return false;
        close(caller.fd);
        const std::size_t end = caller.text.find('\n');
        // A line of exactly 2048 characters has its newline at index 2048 and still passes.
        // Without a newline the text is dropped, and anything after the first one is ignored.
        if (end != std::string::npos && end <= MAX_LINK) {
            caller.text.resize(end);
            if (Application::IsDeepLink(caller.text)) links.push_back(std::move(caller.text));
        }
        return true;
    });
    return links;
}

}  // namespace quillmere::platform
