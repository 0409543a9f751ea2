/*
 * Reads and replaces whole files and finds the program's folder. Failures of reading and writing
 * come back as an empty result or false, with the reason stored only if the caller passed a place
 * for it.
 */
#include "platform/core/Files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace quillmere {

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    // On Linux a folder can be opened as a stream and fail only when read, so it is refused first
    // with a clear reason.
    if (std::filesystem::is_directory(path, ec)) {
        if (error != nullptr) *error = path.string() + ": is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr) *error = path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        if (error != nullptr) *error = path.string() + ": read error";
        return std::nullopt;
    }
    return text.str();
}

bool WriteTextFileAtomically(const std::filesystem::path& path, const std::string& text, std::string* error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A path that does not exist yet goes on to the temporary and rename below. status() follows
    // links, so a link to a device is caught here too.
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        // A device, a pipe or the like ("/dev/null", "/dev/stdout"): renaming
        // over it would replace it, so it is written in place.
        std::ofstream out(path, std::ios::binary);
        if (!out || !(out << text) || !out.flush()) {
            if (error != nullptr) *error = path.string() + ": " + std::strerror(errno);
            return false;
        }
        return true;
    }
    // Through a link the file it names is replaced, not the link.
    std::filesystem::path target = path;
    if (std::filesystem::is_symlink(path, ec)) {
        const auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec) target = resolved;
    }
    // Built from the resolved target, not from the link, because a rename cannot cross file
    // systems.
    const auto temporary = target.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // The flush is part of the test because a full disk may show only when buffered text is
        // written out. The enclosing block closes the stream before the rename.
        if (!out || !(out << text) || !out.flush()) {
            if (error != nullptr) *error = temporary + ": " + std::strerror(errno);
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        // The message must be taken before remove() reuses ec.
        if (error != nullptr) *error = target.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc link, the working folder stands in.
    if (ec) return std::filesystem::current_path(ec);
    return self.parent_path();
}

}  // namespace quillmere
