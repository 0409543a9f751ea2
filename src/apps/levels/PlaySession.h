#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/Booster.h"
#include "board/Direction.h"
#include "board/Level.h"

namespace quillmere::levels {

// One level played by a person at the terminal: the moves, the undo and the
// drawing of the board. Knows nothing of keys or terminals.
class PlaySession final {
public:
    // `level` as the catalogue holds it (not yet prepared); a seed below 0
    // asks for a fresh one. `levelNumber` is only shown.
    PlaySession(const Level& level, int seed, int levelNumber = 0);

    const Level& level() const { return current_; }
    bool completed() const { return completed_; }
    bool failed() const { return !completed_ && current_.Failed(); }
    bool over() const { return completed_; }

    // Each returns the steps of the move (empty when nothing happened) and
    // finishes the level when its goals are met.
    Steps Swipe(Direction direction);
    Steps UseBooster(Booster booster, int index);
    // Takes back the last move (all but it replayed on the prepared copy);
    // false when there is none or the level is completed.
    bool Undo();

    // "c3" (column letter, row number from 1 at the top) to a cell index.
    std::optional<int> ParseCell(std::string_view text) const;
    std::string CellName(int index) const;

    // The board with coordinates, splits and fences; colours as ANSI codes.
    std::string DrawBoard(bool colours) const;
    // Goals, score, moves, next tile.
    std::string Status() const;
    // One line per step.
    std::string DescribeSteps(const Steps& steps) const;
    // The steps of the level finish, when the last move completed it.
    const Steps& finishSteps() const { return finishSteps_; }

private:
    void AfterMove();

    Level initial_;  // right after preparation: undo replays from here
    Level current_;
    bool completed_ = false;
    Steps finishSteps_;
};

}  // namespace quillmere::levels
