#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The game's log: single lines to stderr and, once a program names one, to a
// file in the player's data folder. Game logic reports failures here and
// carries on; nothing in it throws.
class Log final {
public:
    enum class Level { Debug, Info, Warning, Error, Off };

    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    // Lines below `level` are dropped everywhere (stderr, file, captures).
    static void SetLevel(Level level);
    // Stops or resumes writing to stderr (a terminal program that draws the
    // screen itself keeps the log to the file).
    static void SetConsole(bool enabled);
    // Also appends every line to `path`; false (and a line on stderr) when the
    // file cannot be opened.
    static bool AddFile(const std::string& path);

    // Collects the text of every line written while it exists; for tests and
    // for tools that report what the rules logged.
    class Capture final {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        std::vector<std::string> Lines() const;
        bool Contains(std::string_view text) const;  // some line holds `text`

        struct Buffer {
            mutable std::mutex mutex;
            std::vector<std::string> lines;
        };

    private:
        std::shared_ptr<Buffer> buffer_;
        std::shared_ptr<void> sink_;  // the log sink feeding buffer_
    };
};

}  // namespace quillmere
