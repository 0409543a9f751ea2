/*
 * Tests a level in two stages and describes each problem in words. The first stage covers what the
 * rest of the code relies on: size, cell count, present cells and known kinds. The second looks
 * for design faults, and runs only when the first found nothing, because it reads cells, follows
 * slides and prepares copies of the level. IsPlayable uses the first stage alone, so a level with
 * design faults still counts as playable.
 */
#include "board/LevelCheck.h"
#include "board/detail/LevelInternals.h"

#include <string>

namespace quillmere {

namespace {

std::string Cell(const Level& level, int index) {
    const XY xy = level.GetTileXY(index);
    return "cell " + std::to_string(index) + " (" + std::to_string(xy.x) + ", " + std::to_string(xy.y) + ")";
}

// The order matters: size, then cell count, then the cells themselves. Each early return protects
// the checks after it, which index the tiles by a count that must already be right.
void Unsafe(std::vector<LevelProblem>& problems, const Level& level) {
    if (level.width < 1 || level.height < 1 || level.width > LevelCheck::MAX_BOARD_SIDE ||
        level.height > LevelCheck::MAX_BOARD_SIDE) {
        problems.push_back({true, "board size " + std::to_string(level.width) + " x " + std::to_string(level.height) +
                                      " is outside 1 to " + std::to_string(LevelCheck::MAX_BOARD_SIDE)});
        return;
    }
    // The size check bounds both sides to 16, so this product is at most 256 and cannot overflow.
    if (static_cast<int>(level.tiles.size()) != level.width * level.height) {
        problems.push_back(
            {true, "tile count " + std::to_string(level.tiles.size()) +
                       " does not match width * height = " + std::to_string(level.width * level.height)});
        return;
    }
    for (int i = 0; i < level.CellCount(); ++i) {
        // A missing cell must be caught before GetTile asks for its kind.
        if (!level.tiles[static_cast<std::size_t>(i)]) {
            problems.push_back({true, Cell(level, i) + " is missing"});
        } else if (!IsKnownTile(level.GetTile(i))) {
            problems.push_back({true, "unknown tile kind " + std::to_string(static_cast<int>(level.GetTile(i))) +
                                          " at " + Cell(level, i)});
        }
    }
    for (std::size_t i = 0; i < level.nexts.size(); ++i) {
        if (!IsKnownTile(level.nexts[i])) {
            problems.push_back({true, "unknown tile kind " + std::to_string(static_cast<int>(level.nexts[i])) +
                                          " in nexts entry " + std::to_string(i)});
        } else if (level.nexts[i] == Tile::Empty) {
            // An Empty entry fills nothing, so the board would never fill up.
            problems.push_back({true, "nexts entry " + std::to_string(i) + " is Empty"});
        }
    }
}

void DesignFaults(std::vector<LevelProblem>& problems, const Level& level) {
    // A tournament level is played for its score and has no goals; a
    // campaign level is won by its goals alone.
    if (level.goals.empty() && level.tournamentId.empty())
        problems.push_back({false, "no goals: a campaign level without them can never be won"});
    for (const auto& goal : level.goals) {
        // A goal that is not a gem is reported for that alone; its amount is not looked at.
        if (!Tiles::IsGem(goal.tile)) {
            problems.push_back({false, "goal " + TileName(goal.tile) + " is not a gem"});
        } else if (goal.goal < 1) {
            problems.push_back({false, "goal of " + TileName(goal.tile) + " asks for " + std::to_string(goal.goal) +
                                           ": it is met before the first move"});
        }
    }
    for (const Tile portal : {Tile::PortalBlue, Tile::PortalOrange}) {
        const int count = level.TileCount(TileSet{portal});
        // Counts of 0 and 2 are both fine. A lone portal is reported with its cell, while three or
        // more give one message with the count.
        if (count == 1) {
            for (int i = 0; i < level.CellCount(); ++i) {
                if (level.GetTile(i) == portal)
                    problems.push_back({false, TileName(portal) + " at " + Cell(level, i) + " has no partner"});
            }
        } else if (count > 2) {
            problems.push_back({false, std::to_string(count) + " " + TileName(portal) +
                                           " cells: a portal pairs with exactly one other"});
        }
    }
    // A closed loop: following the slide from some cell comes back to it.
    for (const Direction d : Directions::all) {
        // One loop per direction is enough, so the search for this direction stops at the first
        // one found.
        bool reported = false;
        for (int start = 0; start < level.CellCount() && !reported; ++start) {
            if (Tiles::nonMovableTiles.Contains(level.GetTile(start))) continue;
            // Marks the cells visited from this start. Each turn of the walk reaches an unmarked
            // cell or ends it, so even a closed loop finishes within the number of cells.
            std::vector<unsigned char> seen(level.tiles.size(), 0);
            int from = start;
            seen[static_cast<std::size_t>(from)] = 1;
            while (detail::LevelInternals::IsConnectedTo(level, from, d)) {
                from = detail::LevelInternals::GetConnectedToDirection(level, from, d);
                if (from < 0) break;
                if (seen[static_cast<std::size_t>(from)] != 0) {
                    // The cell met again need not be the start: a slide 3, 5, 8, 5 is reported as
                    // starting from cell 3 and coming back to cell 5.
                    problems.push_back({false, "portal loop: a swipe " +
                                                   std::string(d == Direction::Up      ? "up"
                                                               : d == Direction::Right ? "right"
                                                               : d == Direction::Down  ? "down"
                                                                                       : "left") +
                                                   " from " + Cell(level, start) + " comes back to " +
                                                   Cell(level, from)});
                    reported = true;
                    break;
                }
                seen[static_cast<std::size_t>(from)] = 1;
            }
        }
    }
    for (const auto& split : level.splits) {
        // A split needs a cell on both sides. On a board 9 wide a horizontal split may come after
        // 0 to 7; with width 1 the limit is -1 and no split fits.
        const int limit = split.horizontal() ? level.width - 2 : level.height - 2;
        if (split.after < 0 || split.after > limit) {
            problems.push_back({false, std::string(split.horizontal() ? "horizontal" : "vertical") + " split after " +
                                           std::to_string(split.after) + " is outside the board"});
        }
    }
    for (const auto& fence : level.fences) {
        bool inside = level.IsInsideBounds(fence.index);
        if (inside) {
            const XY xy = level.GetTileXY(fence.index);
            // The fence needs a neighbour beyond it: a horizontal one cannot belong to the last
            // row, nor the other sort to the last column. The position is worked out only once the
            // index is known to be on the board.
            inside = fence.horizontal() ? xy.y < level.height - 1 : xy.x < level.width - 1;
        }
        if (!inside) {
            problems.push_back({false, std::string(fence.horizontal() ? "horizontal" : "vertical") + " fence at cell " +
                                           std::to_string(fence.index) + " is outside the board"});
        }
    }
    for (int i = 0; i < level.CellCount(); ++i) {
        if (level.GetTile(i) != Tile::Turtle) continue;
        const int d = static_cast<int>(level.GetTileData(i)->direction());
        // The values 0 to 4 are accepted, which leaves room for a turtle without a direction.
        if (d < 0 || d > 4)
            problems.push_back({false, "turtle at " + Cell(level, i) + " has direction " + std::to_string(d)});
    }
    // The prepared board must offer a move, whatever the seed.
    constexpr int kSeeds = 20;
    int stuck = 0;
    // Seeds 0 to 19 are fixed, so repeated checks use the same seeds. Each one prepares its own
    // copy, leaving the level under test unprepared. A single stuck board is enough for a report,
    // for example "1 of 20".
    for (int s = 0; s < kSeeds; ++s) {
        Level prepared(level);
        prepared.Initialize(s);
        if (prepared.NoMoreMoves()) ++stuck;
    }
    if (stuck > 0) {
        problems.push_back({false, "no possible first move (" + std::to_string(stuck) + " of " +
                                       std::to_string(kSeeds) + " prepared boards)"});
    }
}

}  // namespace

// Design faults are looked for only on a level that passed the first stage, so the two sorts never
// appear in one result.
std::vector<LevelProblem> LevelCheck::Problems(const Level& level) {
    std::vector<LevelProblem> problems;
    Unsafe(problems, level);
    if (problems.empty()) DesignFaults(problems, level);
    return problems;
}

// Leaves *why untouched when the level is playable. LevelData::Parse depends on this, as it takes
// a text that is still empty to mean success.
bool LevelCheck::IsPlayable(const Level& level, std::string* why) {
    std::vector<LevelProblem> problems;
    Unsafe(problems, level);
    if (!problems.empty() && why != nullptr) *why = problems.front().text;
    return problems.empty();
}

}  // namespace quillmere
