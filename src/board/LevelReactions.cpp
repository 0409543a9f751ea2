// Level: what the special tiles do after a swipe.
#include <algorithm>

#include "board/Level.h"
#include "board/detail/LevelInternals.h"
#include "board/detail/TurtleOrder.h"

namespace quillmere {

using StepRecord = quillmere::Step;

// Wears down hard ice beside squashes. Only the step with squashIndex 0 counts, so a squash made
// of several steps wears its neighbours once, while two separate squashes beside the same ice each
// count. Ice already at 1 is left alone here.
void Level::DecreaseHardIceData(const Steps& steps) {
    if (!HasTiles(TileSet{Tile::HardIce})) return;
    for (const auto& step : steps) {
        if (!step.squashed || step.squashCount < 2 || step.squashIndex != 0) continue;
        for (const int nb : IndexNeighbours(step.to(), TileSet{Tile::HardIce})) {
            const auto& cell = GetTileData(nb);
            if (cell->tile == Tile::HardIce && cell->breaksIn() > 1) cell->DecreaseTileData();
        }
    }
}

// Advances the counters of all cells by one turn and removes what has run out. A counter is read
// before Step() changes it, so 1 means that this is the last turn. Nothing is removed until the
// scan ends, so every blast shape is worked out on the same board. Expired locks join the same
// list and leave as explosion removals.
Steps Level::ApplyTileDataAfterStep() {
    std::vector<int> toExplode;
    for (int i = 0; i < CellCount(); ++i) {
        const auto& cell = GetTileData(i);
        if (Tiles::explosives.Contains(cell->tile) && cell->explodesIn() == 1) {
            std::vector<int> shape;
            if (cell->tile == Tile::DynamiteVertical) {
                shape = DynamiteExplosion(i, false);
            } else if (cell->tile == Tile::DynamiteHorizontal) {
                shape = DynamiteExplosion(i, true);
            } else {
                shape = BombExplosion(i);
            }
            toExplode.insert(toExplode.end(), shape.begin(), shape.end());
        }
        if (cell->tile == Tile::Lock && cell->unlocksIn() == 1) toExplode.push_back(i);
        cell->Step();
    }
    if (toExplode.empty()) return {};
    Steps steps = ExplosionIndexesToSteps(toExplode);
    ApplySteps(steps);
    return steps;
}

// The bomb's own cell comes first, followed by its direct neighbours, at most five cells in all.
// Other explosives are left out, so one blast does not remove another bomb or dynamite.
std::vector<int> Level::BombExplosion(int index) const {
    std::vector<int> shape{index};
    for (const Direction d : {Direction::Up, Direction::Left, Direction::Right, Direction::Down}) {
        const int n = GetDirectNeighbourToDirection(index, d);
        // A negative index means there is no neighbour that way. The search keeps a cell reached
        // from two directions from being listed twice.
        if (n < 0 || std::find(shape.begin(), shape.end(), n) != shape.end()) continue;
        if (Tiles::explosives.Contains(GetTile(n))) continue;
        shape.push_back(n);
    }
    return shape;
}

// Like BombExplosion, but over the whole row or column. The dynamite itself is put first, so it is
// removed without delay when it is the only one going off.
std::vector<int> Level::DynamiteExplosion(int index, bool horizontal) const {
    std::vector<int> shape{index};
    for (const int n : horizontal ? GetHorizontalRow(index) : GetVerticalColumn(index)) {
        if (std::find(shape.begin(), shape.end(), n) != shape.end()) continue;
        if (Tiles::explosives.Contains(GetTile(n))) continue;
        shape.push_back(n);
    }
    return shape;
}

Steps Level::ExplosionIndexesToSteps(const std::vector<int>& toExplode) const {
    Steps steps;
    std::vector<unsigned char> listed(tiles.size(), 0);
    int k = 0;
    for (const int index : toExplode) {
        if (!HasTile(index) || listed[static_cast<std::size_t>(index)] != 0) continue;
        listed[static_cast<std::size_t>(index)] = 1;
        const Tile kind = GetTile(index);
        if (Tiles::nonRemovableTiles.Contains(kind)) continue;
        auto step =
            StepRecord::Remove(GetTileData(index), index, CalculateScore(kind, 1), static_cast<float>(k) * 0.02f);
        step.removedByExplosion = true;
        steps.push_back(std::move(step));
        ++k;
    }
    return steps;
}

namespace {

void Turn(TileData& turtle, bool counterClockwise) {
    turtle.SetDirection(counterClockwise ? DirectionExtensions::RotateCounterClockwise(turtle.direction())
                                         : DirectionExtensions::RotateClockwise(turtle.direction()));
}

}  // namespace

namespace detail {

// Returns the turtle cells in a seeded random order, and moves the seed on by one step per board
// cell whether there are turtles or not.
std::vector<int> TurtleOrder(Level& level) {
    // Only the turtles' places in the permutation matter, so each turtle keeps
    // its rank among the cells not drawn yet, and a draw picks the turtle whose
    // rank it names. Once no turtle is left to draw (or there was none), the
    // remaining draws only move the seed on, one step each.
    const int n = level.CellCount();
    const auto skipDraws = [&level](int count) {
        // Added as unsigned, so a seed near the top of its range wraps instead of overflowing a
        // signed value.
        level.seed =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(level.seed) + static_cast<std::uint32_t>(count));
    };
    std::vector<int> order;
    if (!level.HasTiles(TileSet{Tile::Turtle})) {
        skipDraws(n);
        return order;
    }
    struct Ranked {
        int cell, rank;
    };
    std::vector<Ranked> undrawn;
    for (int i = 0; i < n; ++i) {
        if (level.GetTile(i) == Tile::Turtle) undrawn.push_back({i, i});
    }
    for (int remaining = n; remaining > 0; --remaining) {
        // With 5 cells and turtles at 1 and 3, a pick of 2 draws no turtle but lowers the second
        // rank from 3 to 2. A following pick of 1 draws cell 1 and lowers the other rank to 1.
        const int pick = detail::LevelInternals::RandomWithSeed(level, 0, remaining);
        for (auto it = undrawn.begin(); it != undrawn.end();) {
            if (it->rank == pick) {
                order.push_back(it->cell);
                it = undrawn.erase(it);
                continue;
            }
            if (it->rank > pick) --it->rank;
            ++it;
        }
        if (undrawn.empty()) {
            // The draw of this round is already made, hence one less than remaining.
            skipDraws(remaining - 1);
            break;
        }
    }
    return order;
}

}  // namespace detail

namespace {

bool Holds(const std::vector<int>& list, int cell) { return std::find(list.begin(), list.end(), cell) != list.end(); }

}  // namespace

// Gives each turtle with a direction its turn: it walks, turns on the spot, or waits for the
// turtle ahead. Steps are applied as they are made, so later turtles see the board as it is by
// then. Every pass shortens the queue by one, which ends the loop.
Steps Level::TurtleMovementsAfterStep() {
    // Few turtles: plain vectors serve as the queues.
    std::vector<int> turtles = detail::TurtleOrder(*this);
    if (turtles.empty()) return {};
    std::vector<int> waiting;  // turtles waiting for the one in front, nearest first
    // Marks cells, not turtles. It stays right because a turning loop fills exactly the cells it
    // emptied. A marked turtle counts as an obstacle to those behind it.
    std::vector<unsigned char> cycled(tiles.size(), 0);
    Steps result;

    while (!turtles.empty()) {
        const int t = turtles.front();
        turtles.erase(turtles.begin());
        const Direction d = GetTileData(t)->direction();
        // No chain is left hanging here, since the headOn test below refuses to wait for a turtle
        // without a direction.
        if (d == Direction::None) continue;
        int f = GetDirectNeighbourToDirection(t, d);

        const bool fIsTurtle = f >= 0 && GetTile(f) == Tile::Turtle && cycled[static_cast<std::size_t>(f)] == 0;
        // The back of the list is where the chain began. If A faces B, B faces C and C faces A,
        // the list is B, A when C is handled, and C faces its back. A chain that runs into its own
        // middle is no loop: its last turtle is treated as blocked.
        const bool closesCycle = fIsTurtle && !waiting.empty() && f == waiting.back();
        const Direction fDirection = fIsTurtle ? GetTileData(f)->direction() : Direction::None;
        const bool headOn =
            fIsTurtle && (fDirection == Direction::None || fDirection == DirectionExtensions::Opposite(d));
        const bool free = f >= 0 && GetTile(f) == Tile::Empty && CanConnectTo(t, d);

        if (closesCycle) {
            // The turtles of the chain point round a loop: each hands itself to
            // the cell in front of it, all at once, through the stash.
            waiting.insert(waiting.begin(), t);
            Steps cycle;
            for (const int w : waiting) {
                cycle.push_back(StepRecord::Stash(GetTileData(w), w));
                cycled[static_cast<std::size_t>(w)] = 1;
            }
            // Targets are worked out before the stash steps are applied, while each turtle can
            // still be read from its cell.
            std::vector<std::pair<int, int>> moves;
            for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
                moves.emplace_back(*it, GetDirectNeighbourToDirection(*it, GetTileData(*it)->direction()));
            }
            for (const auto& [from, to] : moves) cycle.push_back(StepRecord::Unstash(from, to));
            ApplySteps(cycle);
            for (auto& s : cycle) result.push_back(std::move(s));
            waiting.clear();
        } else if (!fIsTurtle || headOn || !Holds(turtles, f)) {
            // Reached when nothing ahead is worth waiting for: no turtle, one that is head-on, or
            // one that has already had its turn.
            if (free) {
                waiting.insert(waiting.begin(), t);
                // Nearest first, so each cell is empty when the next turtle needs it: with cell 5
                // free and 4, 3 waiting, 4 moves to 5 and then 3 to 4.
                for (const int w : waiting) {
                    Steps one{StepRecord::Move(GetTileData(w), {w, f})};
                    ApplySteps(one);
                    result.push_back(std::move(one.front()));
                    // One walk in five also turns the turtle. The second draw is made only then,
                    // so the order of these calls shapes all later seeded results.
                    if (RandomWithSeed(0, 5) == 0) {
                        const bool counterClockwise = RandomWithSeed(0, 2) != 0;
                        Turn(*GetTileData(f), counterClockwise);
                        result.back().rotated = true;
                    }
                    f = w;  // the next waiting turtle walks into the cell just left
                }
                waiting.clear();
            } else {
                waiting.clear();  // the turtles behind stay where they are, unturned
                const bool counterClockwise = RandomWithSeed(0, 2) != 0;
                Turn(*GetTileData(t), counterClockwise);
                // A path of one cell records a turn on the spot.
                Steps one{StepRecord::Move(GetTileData(t), {t})};
                ApplySteps(one);
                one.front().rotated = true;
                result.push_back(std::move(one.front()));
            }
        } else {
            // f walks first; t follows into the cell f leaves.
            turtles.erase(std::find(turtles.begin(), turtles.end(), f));
            turtles.insert(turtles.begin(), f);
            waiting.insert(waiting.begin(), t);
        }
    }
    return result;
}

// Fills in missing directions only; a turtle that already has one keeps it. Going in index order
// makes the result depend on the seed alone for a given board.
void Level::RandomlyRotateTurtles() {
    for (int i = 0; i < CellCount(); ++i) {
        if (GetTile(i) == Tile::Turtle && GetTileData(i)->direction() == Direction::None) RandomizeTileDataRotation(i);
    }
}

void Level::RandomizeTileDataRotation(int index) {
    GetTileData(index)->SetDirection(Directions::all[static_cast<std::size_t>(RandomWithSeed(0, 4))]);
}

}  // namespace quillmere
