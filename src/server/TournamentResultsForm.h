#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::server {

// The form a player posts to "/api/tournamentResults" after an attempt.
struct TournamentResultsForm {
    static constexpr std::size_t MAX_NAME = 64;          // characters of "name" (bytes)
    static constexpr std::size_t MAX_ID = 128;           // characters of "uid" and "tournamentId"
    static constexpr std::size_t MAX_PLAYBACK = 100000;  // default cap of recording entries

    std::string uid;
    std::string name;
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
