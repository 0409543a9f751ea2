#pragma once

// A real attempt on a tournament board, for the back end's tests, benchmarks
// and load fixture: the directions in turn (an order the seed varies) until
// the board fails or `moves` swipes were tried.
#include <optional>
#include <string>
#include <vector>

#include "board/Direction.h"
#include "board/Playback.h"
#include "server/ReplayJudge.h"

namespace quillmere::server::test {

struct Attempt {
    std::vector<int> playback;
    int score = 0;
    bool failed = false;

    std::string PlaybackText() const { return Playback::ToText(playback); }
};

// Nullopt when the board is not a readable tournament board.
inline std::optional<Attempt> PlayCycling(const std::string& board, const std::string& tournamentId,
                                          const std::string& title, int seed, int moves) {
    auto level = ReplayJudge::TournamentBoard(board, tournamentId, title);
    if (!level) return std::nullopt;
    level->Initialize(seed);
    const Direction order[] = {Direction::Up, Direction::Right, Direction::Down, Direction::Left};
    for (int i = 0; i < moves && !level->Failed(); ++i) level->Step(order[(i * 7 + seed) % 4], true);
    return Attempt{level->playback, level->score, level->Failed()};
}

}  // namespace quillmere::server::test
