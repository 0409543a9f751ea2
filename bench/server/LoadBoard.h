#pragma once

// The board and the attempt the back end's benchmarks and load test use: a
// 6 x 6 tournament board played until it fails, cycling the directions.
#include <string>
#include <vector>

#include "board/Level.h"
#include "server/PlayedAttempt.h"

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

using LoadAttempt = test::Attempt;

inline LoadAttempt PlayLoadAttempt(int seed) {
    return test::PlayCycling(LoadBoard(), TOURNAMENT_ID, TOURNAMENT_NAME, seed, 1000).value_or(LoadAttempt{});
}

}  // namespace quillmere::server::bench
