#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::platform {

// One running game per saved game: the first start listens on a local
// socket in the user's runtime folder; a second start hands its link (or a
// bare "quillmere://" to bring the game forward) over and ends. Links are
// read once per frame on the main thread.
class DeepLinkChannel final {
public:
    // The socket path: $XDG_RUNTIME_DIR/quillmere.socket, else a per-user name in /tmp.
    static std::string DefaultPath();
    // The socket of the game playing the saved game in `dataFolder`: the
    // default path for the player's own folder, one named after a hash of
    // the folder for any other (--data-dir), so games on different saved
    // games run side by side.
    static std::string PathFor(const std::string& dataFolder, const std::string& defaultFolder);

    explicit DeepLinkChannel(std::string path = DefaultPath()) : path_(std::move(path)) {}
    ~DeepLinkChannel();
    DeepLinkChannel(const DeepLinkChannel&) = delete;
    DeepLinkChannel& operator=(const DeepLinkChannel&) = delete;

    // Sends `url` to a running game; true when one took it.
    bool SendToRunning(const std::string& url) const;
    // Starts listening (replacing a stale socket left by a crash); false when it cannot.
    bool Listen();
    // The links that arrived since the last call (only well-formed game links).
    std::vector<std::string> Poll();

    // A caller has this long to send its line; at most MAX_PENDING wait at once.
    static constexpr std::chrono::milliseconds CONNECTION_DEADLINE{1000};
    static constexpr std::size_t MAX_PENDING = 8;

private:
    struct Pending {
        int fd = -1;
        std::string text;
        std::chrono::steady_clock::time_point deadline;
    };
    std::string path_;
    int listener_ = -1;
    std::vector<Pending> pending_;  // callers whose line has not come whole yet
};

}  // namespace quillmere::platform
