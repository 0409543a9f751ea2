#pragma once

#include <utility>
#include <vector>

#include "board/Level.h"
#include "views/GameSceneFixture.h"
#include "views/board/LevelView.h"

namespace quillmere::viewtest {

// The game scene with a new game, whose level 1 opens on the board; tests
// put their own boards in play.
class BoardFixture : public GameSceneFixture {
protected:
    // Puts `level` in play as a started level (its own starting copy for undo) and shows it.
    LevelView& Play(Level level) {
        level.started = true;
        if (level.playback.empty()) level.playback = {level.seed};
        StoredGame(*game).currentLevel = level;
        StoredGame(*game).initialLevel = level;
        game->LoadLevel(false);
        return Board();
    }

    LevelView& Board() { return *game->views->Get<LevelView>(View::Level); }

    // A board of empty cells with these kinds at these cells.
    static Level Board(int width, int height, const std::vector<std::pair<int, Tile>>& cells) {
        Level level(width, height);
        for (const auto& [index, tile] : cells) level.SetTile(index, tile);
        return level;
    }
};

}  // namespace quillmere::viewtest
