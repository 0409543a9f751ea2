#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "board/Level.h"
#include "server/AttemptJudge.h"

namespace quillmere::server {

// Judges an attempt by replaying its recording on the server's own copy of
// the tournament board with the board rules: accepted only when the
// recording is well formed (a seed and swipes), replays move for move within
// the time budget, and scores what was posted.
class ReplayJudge final : public AttemptJudge {
public:
    static constexpr int MAX_SEED = 999999;  // the game draws seeds from 0 to 999999
    // A genuine attempt of thousands of swipes replays in a few milliseconds.
    static constexpr std::chrono::milliseconds DEFAULT_BUDGET{250};

    explicit ReplayJudge(std::chrono::milliseconds budget = DEFAULT_BUDGET) : budget_(budget) {}

    Verdict Judge(const std::string& board, const std::string& tournamentId, const std::string& title,
                  const std::vector<int>& playback, int postedScore) const override;

    // The board as the game plays it: the stored level with the tournament's
    // id and title and no goals. Nullopt when the stored text is not a
    // playable level.
    static std::optional<Level> TournamentBoard(const std::string& board, const std::string& tournamentId,
                                                const std::string& title, std::string* why = nullptr);

    // Level `number` (1-based) of a level file, as JSON text for a tournament.
    static std::optional<std::string> BoardFromLevelFile(const std::string& fileText, int number, std::string* why);

private:
    std::chrono::milliseconds budget_;
};

}  // namespace quillmere::server
