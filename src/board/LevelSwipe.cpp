// Level: swipe resolution.
#include <algorithm>
#include <climits>

#include "board/Level.h"
#include "board/detail/LevelInternals.h"
#include "board/detail/Lines.h"
#include "platform/core/Log.h"

namespace quillmere {

using StepRecord = quillmere::Step;


// Decides whether one cell joins the search table. The caller keeps skipAfterPortal between calls,
// so the cells of a line must come in order. While it is set, connected cells are left out.
void Level::AddIndexToSearchTable(std::vector<int>& searchTable, int index, bool& skipAfterPortal,
                                  Direction direction) const {
    if (IsPortal(index) && CanConnectTo(GetPortalOtherEnd(index), DirectionExtensions::Opposite(direction))) {
        // The cells in front of this portal are fed through its other end.
        skipAfterPortal = true;
    }
    // A cell that cannot connect in this direction ends the skipping and is itself still
    // considered, so a portal's effect stops at the first break.
    if (!CanConnectTo(index, direction)) {
        skipAfterPortal = false;
    } else if (skipAfterPortal) {
        return;
    }
    if (Tiles::nonMovableTiles.Contains(GetTile(index))) return;
    searchTable.push_back(index);
}

// The lines live in the scratch buffers, which the next BuildLines call may reuse, so they are
// copied into vectors the caller owns. A direction that is no swipe gives no lines.
std::vector<std::vector<int>> Level::GetIndexesInDirection(Direction direction) const {
    std::vector<std::vector<int>> result;
    if (!Directions::IsSwipe(direction)) return result;
    const auto& lines = detail::BuildLines(*this, direction, detail::Scratch());
    for (int k = 0; k < lines.Count(); ++k) {
        const auto line = lines.Line(k);
        result.emplace_back(line.begin(), line.end());
    }
    return result;
}

int Level::CalculateScore(Tile tile, int count) {
    if (!Tiles::IsGem(tile)) return 0;
    // Groups of three or more earn an extra doubling. With gem index 2, a pair gives 2 + 1 = 3, so
    // 8 points, while three tiles give 2 + 3 = 5, so 32.
    int power = Tiles::GemIndex(tile) + (count < 3 ? count - 1 : count);
    power = std::clamp(power, 0, 30);  // an int holds 2^30 at most
    return 1 << power;
}

namespace {

// Builds the steps of a swipe, line by line.
struct StepBuilder {
    const Level& level;
    // A view into the scratch buffers: a builder must not outlive the lines it was made for.
    std::span<const int> line;
    Steps& result;

    // Both arguments are positions in the line, not cell indexes, and `from` must not be below
    // `slot`. From 4 to slot 1 the route holds the cells at positions 4, 3, 2 and 1.
    CellList RouteBack(int from, int slot) const {
        CellList route;
        route.reserve(static_cast<std::size_t>(from - slot + 1));
        for (int p = from; p >= slot; --p) route.push_back(line[static_cast<std::size_t>(p)]);
        return route;
    }

    bool Move(int position, int slot) {
        result.push_back(
            StepRecord::Move(level.GetTileData(line[static_cast<std::size_t>(position)]), RouteBack(position, slot)));
        return true;
    }

    // Records a merge in the order ApplySteps needs: first every member is removed, then the
    // result is added. A member may already stand on the landing cell, and a later removal would
    // wipe out the result.
    bool Squash(Tile kind, std::span<const int> members, int slot) {
        const int m = static_cast<int>(members.size());
        const int landing = line[static_cast<std::size_t>(slot)];
        for (int k = 0; k < m; ++k) {
            // The whole group's score rides on its first member, so ApplySteps counts it once.
            const int score = k == 0 ? detail::LevelInternals::CalculateScore(kind, m) : 0;
            result.push_back(StepRecord::Squash(TileData::New(kind),
                                                RouteBack(members[static_cast<std::size_t>(k)], slot), score, m, k));
        }

        // The climb to the result; kinds passed on the way count for open goals.
        Tile made = kind;
        // A group of m climbs m - 1 kinds. With four members, the first kind passed yields 3
        // skipped-goal steps, the second yields 2, and the third is the result itself. A pair
        // passes no kind on its way.
        for (int i = 1; i <= m - 1; ++i) {
            made = Tiles::GetNextTile(made);
            if (i <= m - 2) {
                // The level is unchanged while steps are being built, so this sees the goal count
                // from before the swipe.
                const Goal* goal = level.GetGoal(made);
                if (goal != nullptr && goal->collected < goal->goal) {
                    for (int s = 0; s < m - i; ++s) {
                        result.push_back(
                            StepRecord::AddSkippedGoal(TileData::New(made), landing, static_cast<float>(s) * 0.1f));
                    }
                }
            }
            // The climb stops at this gem however large the group is.
            if (made == Tiles::lastGemToGet()) break;
        }
        if (made != Tile::Empty) result.push_back(StepRecord::Add(TileData::New(made), landing));

        // Ice around the landing cell breaks, once per swipe.
        const TileSet ice{Tile::Ice, Tile::HardIce};
        for (const int nb : detail::LevelInternals::IndexNeighbours(level, landing, ice)) {
            const Tile nbKind = level.GetTile(nb);
            // HardIce with two or more breaks left gets no Remove step here; Step hands the
            // finished steps to DecreaseHardIceData afterwards.
            const bool breaks =
                nbKind == Tile::Ice || (nbKind == Tile::HardIce && level.GetTileData(nb)->breaksIn() < 2);
            if (!breaks) continue;
            // `result` is shared by all lines of the swipe, so this also finds a removal recorded
            // by an earlier line. Ice between two landing cells would otherwise be removed and
            // collected twice.
            const bool already = std::any_of(result.begin(), result.end(), [&](const StepRecord& s) {
                return s.action == StepRecord::Action::Remove && s.from() == nb;
            });
            if (!already) result.push_back(StepRecord::Remove(level.GetTileData(nb), nb, 0, 0.0f));
        }
        return true;
    }
};

}  // namespace

// Works out a swipe without touching the board. Every line is resolved against the board as it
// stood before the swipe, and its steps are appended to one list that ApplySteps can then run in
// order.
Steps Level::GetStepsInDirection(Direction direction) const {
    Steps result;
    result.reserve(8);
    if (!Directions::IsSwipe(direction)) return result;
    auto& scratch = detail::Scratch();
    const auto& lines = detail::BuildLines(*this, direction, scratch);
    const auto kindAt = [&scratch](int cell) { return scratch.kinds[static_cast<std::size_t>(cell)]; };
    // The step builder asks the level about neighbours and goals, never
    // anything that uses the scratch buffers, so the lines stay valid.
    for (int k = 0; k < lines.Count(); ++k) {
        StepBuilder builder{*this, lines.Line(k), result};
        detail::ResolveLine(kindAt, lines.Line(k), scratch.group, builder);
    }
    return result;
}

Steps& Level::AddPortalsToAnimationRoutes(Steps& steps, Direction direction) const {
    const Direction back = DirectionExtensions::Opposite(direction);
    const bool portals = HasTiles(Tiles::portalTiles);
    for (auto& step : steps) {
        if (!portals) {
            // Nothing to put back: the route itself (a move already has it).
            if (!step.animationRoute || *step.animationRoute != step.route) step.animationRoute = step.route;
            continue;
        }
        CellList route;
        route.reserve(step.route.size() + 2);
        const int from = step.from();
        const int to = step.to();
        // Each cell but the first looks behind for the portal it came out of, and each but the
        // last looks ahead for the one it enters. Swiping towards lower indexes, route 7, 2 with
        // portals at 6 and 3 becomes 7, 6, 3, 2. A one-cell route stays as it is.
        for (const int c : step.route) {
            if (c != from) {
                const int exit = GetDirectNeighbourToDirection(c, back);
                if (exit >= 0 && IsPortal(exit)) {
                    route.push_back(exit);
                    step.goesThroughPortal = true;
                }
            }
            route.push_back(c);
            if (c != to) {
                const int entry = GetDirectNeighbourToDirection(c, direction);
                if (entry >= 0 && IsPortal(entry)) route.push_back(entry);
            }
        }
        step.animationRoute = std::move(route);
    }
    return steps;
}

namespace {
// The sum is formed in a wider type, since overflowing an int is undefined behaviour; it then
// stops at the int limits.
int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}
}  // namespace

// Runs the steps strictly in order, each seeing the cells its predecessors left. A step with an
// empty route or an end outside the board is logged and skipped, and its score is not counted.
Steps& Level::ApplySteps(Steps& steps) {
    std::vector<TileRef> stash;
    auto cell = [this](int index) -> TileRef& { return tiles[static_cast<std::size_t>(index)]; };
    for (auto& step : steps) {
        if (step.route.empty() || !HasTile(step.from()) || !HasTile(step.to())) {
            Log::Error("Step outside the board skipped.");
            continue;
        }
        switch (step.action) {
        case StepRecord::Action::Move:
            // Without this check, a tile whose route starts and ends on the same cell would be
            // overwritten with Empty.
            if (step.to() != step.from()) {
                cell(step.to()) = cell(step.from());
                cell(step.from()) = TileData::New(Tile::Empty);
            }
            break;
        case StepRecord::Action::Add:
            // The board gets its own copy, so later changes to the cell do not alter the tile this
            // step reports.
            cell(step.to()) = step.tile ? TileData::Copy(*step.tile) : TileData::New(Tile::Empty);
            break;
        case StepRecord::Action::Remove:
            cell(step.from()) = TileData::New(Tile::Empty);
            Collect(step);
            break;
        case StepRecord::Action::AddSkippedGoal:
            Collect(step);
            break;
        case StepRecord::Action::Stash:
            // Tiles go in and come out at the front, so the last one stashed is the first
            // unstashed: after stashing A then B, the first Unstash places B.
            stash.insert(stash.begin(), step.tile ? step.tile : cell(step.from()));
            cell(step.from()) = TileData::New(Tile::Empty);
            break;
        case StepRecord::Action::Unstash:
            if (!stash.empty()) {
                // An Unstash step is created without a tile; it learns here which one it placed.
                step.tile = stash.front();
                stash.erase(stash.begin());
                cell(step.to()) = step.tile;
            }
            break;
        }
        if (step.score > 0) score = SaturatingAdd(score, step.score);
    }
    QUILLMERE_ASSERT(stash.empty());
    if (!stash.empty()) Log::Error("Level stash not cleared on ApplySteps.");
    return steps;
}

// Plays one swipe. None gives nullopt, while a value that is no swipe, or a swipe that moves
// nothing, gives an empty list and leaves the recording, the step count and the board alone.
std::optional<Steps> Level::Step(Direction direction, bool addNextTile) {
    if (direction == Direction::None) return std::nullopt;
    if (!Directions::IsSwipe(direction)) return Steps{};
    Steps steps = GetStepsInDirection(direction);
    AddPortalsToAnimationRoutes(steps, direction);
    if (steps.empty()) return steps;

    RecordPlayback({static_cast<int>(direction)});
    stepCount += 1;
    ApplySteps(steps);
    DecreaseHardIceData(steps);
    // These steps are appended after ApplySteps has run, so that call handles the swipe's own
    // steps only, while the caller still receives the full list.
    for (auto& s : ApplyTileDataAfterStep()) steps.push_back(std::move(s));
    for (auto& s : TurtleMovementsAfterStep()) steps.push_back(std::move(s));
    // A new tile draws from the level's seed, so a replay must make the same choice here to stay
    // in step with the original game.
    if (!AllGoalsCompleted() && addNextTile && HasEmptyTiles()) {
        for (auto& s : AddNextTile()) steps.push_back(std::move(s));
    }
    if constexpr (QUILLMERE_VALIDATING) CheckInvariants();
    return steps;
}

}  // namespace quillmere
