/*
 * Picks the token secret in a fixed order: the setting, then the file in the data folder, then a
 * new random secret written to that file. A setting that is present but too short fails at once
 * and does not fall through to the file.
 */
#include "server/TokenSecret.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Files.h"
#include "server/Crypto.h"

namespace quillmere::server {

std::optional<std::string> TokenSecret::Load(const std::optional<std::string>& setting,
                                             const std::filesystem::path& dataDir, std::string* error) {
    const auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    if (setting) {
        if (setting->size() < MIN_BYTES) return fail("the token secret setting must have at least 32 characters");
        return *setting;
    }
    const auto path = dataDir / FILE_NAME;
    if (std::filesystem::exists(path)) {
        // The mask 077 covers the group and other bits: 0640 leaves 040 and is refused, 0600
        // leaves 0.
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
            return fail(path.string() + " is readable by others; make it owner-only (chmod 600)");
        std::string why;
        auto text = ReadTextFile(path, &why);
        if (!text) return fail(why);
        while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
        // Counted after the line end is stripped, so the newline written at creation never becomes
        // part of the secret.
        if (text->size() < MIN_BYTES) return fail(path.string() + " holds fewer than 32 characters");
        return *text;
    }
    const std::string secret = Crypto::RandomToken(48);
    if (secret.empty()) return fail("no random bytes for the token secret");
    // O_EXCL makes this fail if the file has appeared since the check above, so an existing secret
    // is not overwritten.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot create " + path.string());
    const std::string line = secret + "\n";
    const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && fsync(fd) == 0;
    close(fd);
    if (!written) return fail("cannot write " + path.string());
    return secret;
}

}  // namespace quillmere::server
