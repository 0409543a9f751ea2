#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/Avatars.h"

namespace quillmere::server {

// The form a player posts to "/api/tournamentResults" after an attempt.
struct TournamentResultsForm {
    // A name is kept cleaned (SafeText::CleanName); one of more than
    // MAX_NAME_BYTES as posted is refused.
    static constexpr std::size_t MAX_NAME_BYTES = 256;
    static constexpr std::size_t MAX_ID = 128;  // characters of "uid" and "tournamentId"
    static constexpr std::size_t MAX_PLAYBACK = 100000;  // default cap of recording entries
    static constexpr int MAX_AVATAR = Avatars::count - 1;  // avatars are 0 to this
    // Levels start at 1; a player past the last level has its number + 1.
    // The catalogue grows with the game's updates, and players on older and
    // newer builds post to one server, so the server takes any level up to
    // a bound far past the catalogue rather than one build's count.
    static constexpr int MAX_LEVEL = 100000;

    std::string uid;
    std::string name;  // cleaned
    int avatar = 0;
    int level = 0;
    int tournamentAttemps = 0;
    std::string tournamentId;
    int score = 0;
    std::string playbackText;  // as posted
    std::vector<int> playback;

    // Nullopt and a one-line reason for a missing or malformed field.
    static std::optional<TournamentResultsForm> Parse(std::string_view body, std::size_t maxPlayback,
                                                      std::string* error = nullptr);
    static std::optional<int> ParseInt(std::string_view text);
};

}  // namespace quillmere::server
