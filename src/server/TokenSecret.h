#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillmere::server {

// The key of our id tokens: taken from a setting when one is given, else
// read from "token-secret" in the data folder, which the first start creates
// with owner-only permissions. Never built in, never logged.
class TokenSecret final {
public:
    static constexpr const char* FILE_NAME = "token-secret";
    static constexpr std::size_t MIN_BYTES = 32;

    static std::optional<std::string> Load(const std::optional<std::string>& setting,
                                           const std::filesystem::path& dataDir, std::string* error);
};

}  // namespace quillmere::server
