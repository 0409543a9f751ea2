#pragma once

// The board and the attempt the back end's benchmarks and load test use: a
// 6 x 6 tournament board played until it fails, cycling the directions.
#include <string>
#include <vector>

#include "board/Level.h"
#include "board/Playback.h"
#include "server/ReplayJudge.h"

namespace quillmere::server::bench {

inline const char* TOURNAMENT_ID = "load";
inline const char* TOURNAMENT_NAME = "Load Cup";

inline std::string LoadBoard() {
    Level level(6, 6);
    level.SetTile(0, 0, Tiles::Gem(0));
    level.SetTile(5, 5, Tiles::Gem(1));
    level.SetTile(2, 3, Tile::Stone);
    level.oneStarLimit = 100;
    level.twoStarLimit = 500;
    level.threeStarLimit = 2000;
    return level.ToString();
}

struct LoadAttempt {
    std::vector<int> playback;
    int score = 0;

    std::string PlaybackText() const { return Playback::ToText(playback); }
};

inline LoadAttempt PlayLoadAttempt(int seed) {
    auto level = ReplayJudge::TournamentBoard(LoadBoard(), TOURNAMENT_ID, TOURNAMENT_NAME);
    LoadAttempt attempt;
    if (!level) return attempt;
    level->Initialize(seed);
    const Direction order[] = {Direction::Up, Direction::Right, Direction::Down, Direction::Left};
    for (int i = 0; i < 1000 && !level->Failed(); ++i) level->Step(order[(i * 7 + seed) % 4], true);
    attempt.playback = level->playback;
    attempt.score = level->score;
    return attempt;
}

}  // namespace quillmere::server::bench
