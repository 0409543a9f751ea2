#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// The one rule for tournament ids, kept by the back end's "tournament add"
// and by the game's tournament links ("quillmere://tournament/<id>"): 1 to
// MAX_LENGTH characters, each an ASCII letter, a digit, "-" or "_", so that an
// id stands in a link as it is.
struct TournamentId {
    static constexpr std::size_t MAX_LENGTH = 64;

    // Why `id` cannot be a tournament id; nullopt when it can.
    static std::optional<std::string> Problem(std::string_view id) {
        if (id.empty()) return std::string("a tournament id cannot be empty");
        if (id.size() > MAX_LENGTH)
            return "a tournament id has at most " + std::to_string(MAX_LENGTH) + " characters (this one has " +
                   std::to_string(id.size()) + ")";
        const auto bad = std::find_if_not(id.begin(), id.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        });
        if (bad != id.end())
            return "a tournament id holds only letters, digits, \"-\" and \"_\" (character " +
                   std::to_string(bad - id.begin() + 1) + " is not one)";
        return std::nullopt;
    }
    static bool Valid(std::string_view id) { return !Problem(id); }
};

}  // namespace quillmere
