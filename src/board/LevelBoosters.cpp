// Level: the hammer, zap and shuffle boosters and the move search.
#include <algorithm>
#include <array>

#include "board/Functions.h"
#include "board/Level.h"
#include "board/detail/Lines.h"
#include "platform/core/Random.h"

namespace quillmere {

using StepRecord = quillmere::Step;

// Spends a hammer on one cell and returns the steps for the caller. A bomb or dynamite goes off in
// its own shape, any other removable tile is simply taken away, and a non-removable tile ends the
// call with no steps. The count and the playback entry come before the checks, so a hit on a cell
// without a tile is still counted and recorded.
Steps Level::Hammer(int index) {
    hammersUsed += 1;
    RecordPlayback({0, static_cast<int>(Booster::Hammer), index});
    Steps steps;
    if (!HasTile(index)) return steps;
    const Tile kind = GetTile(index);
    if (Tiles::nonRemovableTiles.Contains(kind)) return steps;
    if (kind == Tile::Bomb) {
        steps = ExplosionIndexesToSteps(BombExplosion(index));
    } else if (kind == Tile::DynamiteHorizontal) {
        steps = ExplosionIndexesToSteps(DynamiteExplosion(index, true));
    } else if (kind == Tile::DynamiteVertical) {
        steps = ExplosionIndexesToSteps(DynamiteExplosion(index, false));
    } else {
        steps.push_back(StepRecord::Remove(GetTileData(index), index, CalculateScore(kind, 1), 0.0f));
    }
    // The steps must be applied before the gem test, which has to see the board after the removal.
    ApplySteps(steps);
    if (NoGemsOnBoard()) {
        for (auto& s : AddNextTile()) steps.push_back(std::move(s));
    }
    if constexpr (QUILLMERE_VALIDATING) CheckInvariants();
    return steps;
}

// Turns a gem into its next kind by a Remove followed by an Add on the same cell. A gem with no
// next kind is only removed. For a tile that is not a gem the list stays empty, yet the use is
// counted and the refill test below still runs.
Steps Level::Zap(int index) {
    zapsUsed += 1;
    RecordPlayback({0, static_cast<int>(Booster::Zap), index});
    Steps steps;
    if (!HasTile(index)) return steps;
    const Tile kind = GetTile(index);
    if (Tiles::IsGem(kind)) {
        steps.push_back(StepRecord::Remove(GetTileData(index), index, CalculateScore(kind, 1), 0.1f));
        const Tile made = Tiles::GetNextTile(kind);
        if (made != Tile::Empty) steps.push_back(StepRecord::Add(TileData::New(made), index));
    }
    // Marked before the refill, so steps appended from AddNextTile are not flagged here.
    for (auto& s : steps) s.zapped = true;
    ApplySteps(steps);
    if (NoGemsOnBoard()) {
        for (auto& s : AddNextTile()) steps.push_back(std::move(s));
    }
    if constexpr (QUILLMERE_VALIDATING) CheckInvariants();
    return steps;
}

// Prefers a rotation of the present tiles that gives a scoring swipe. An offset of 0 means no
// rotation scores, and only then are the tiles randomized.
void Level::Shuffle() {
    shufflesUsed += 1;
    RecordPlayback({0, static_cast<int>(Booster::Shuffle), 0});
    const int offset = CalculateShuffleOffset();
    if (offset != 0) {
        PushTiles(offset);
    } else {
        Reshuffle();
    }
    if constexpr (QUILLMERE_VALIDATING) CheckInvariants();
}

namespace {

std::vector<int> ShuffleableCells(const Level& level) {
    std::vector<int> cells;
    for (int i = 0; i < level.CellCount(); ++i) {
        if (!Tiles::nonShuffleable.Contains(level.GetTile(i))) cells.push_back(i);
    }
    return cells;
}

}  // namespace

// Rotates the tile objects among the shuffleable cells; the other cells keep theirs. With
// shuffleable cells 2, 5 and 7 and times = 4, the shift is 1: the object of 2 goes to 5, that of 5
// to 7 and that of 7 to 2.
void Level::PushTiles(int times) {
    const auto cells = ShuffleableCells(*this);
    const int count = static_cast<int>(cells.size());
    if (count < 2) return;
    // One push hands every shuffleable cell's object to the next shuffleable
    // cell in index order, the last one's to the first.
    const int shift = Functions::Mod(times, count);
    if (shift == 0) return;
    std::vector<TileRef> objects;
    objects.reserve(cells.size());
    // The objects are gathered first because the loop below overwrites cells it would otherwise
    // still have to read.
    for (const int c : cells) objects.push_back(tiles[static_cast<std::size_t>(c)]);
    for (int k = 0; k < count; ++k) {
        tiles[static_cast<std::size_t>(cells[static_cast<std::size_t>((k + shift) % count)])] =
            objects[static_cast<std::size_t>(k)];
    }
}

// Returns the push, from 1 to count - 1, whose best single swipe scores highest, or 0 when no push
// scores. PushTiles must be given the result while the board is unchanged.
int Level::CalculateShuffleOffset() {
    // Every candidate push is judged on the cell kinds alone. The lines of a
    // swipe depend only on the cells that never move in a shuffle (holes,
    // ice, portals, locks, turtles, explosives), so they are built once per
    // direction and serve every push; the scores are exactly those of a
    // pushed copy of the level.
    const auto cells = ShuffleableCells(*this);
    const int count = static_cast<int>(cells.size());
    std::vector<int> candidates{0};
    int best = 0;
    if (count > 1) {
        auto& scratch = detail::Scratch();
        std::array<detail::LineSet, 4> lines;
        detail::ReadBoard(*this, scratch);
        for (std::size_t d = 0; d < 4; ++d) lines[d] = detail::Lines(*this, Directions::all[d], scratch);
        std::vector<Tile> base(tiles.size());
        for (std::size_t i = 0; i < tiles.size(); ++i) base[i] = tiles[i]->tile;
        std::vector<Tile> pushed = base;
        const auto kindAt = [&pushed](int cell) { return pushed[static_cast<std::size_t>(cell)]; };
        for (int i = 1; i < count; ++i) {
            for (int k = 0; k < count; ++k) {
                // This must be the same mapping as in PushTiles, or the score would belong to
                // another board. Each round rewrites every shuffleable cell from base, so nothing
                // is left over from the round before.
                pushed[static_cast<std::size_t>(cells[static_cast<std::size_t>((k + i) % count)])] =
                    base[static_cast<std::size_t>(cells[static_cast<std::size_t>(k)])];
            }
            for (std::size_t d = 0; d < 4; ++d) {
                const int a = detail::LinesScore(kindAt, lines[d], scratch.group);
                if (a > best) {
                    candidates.assign(1, i);
                    best = a;
                } else if (a > 0 && a == best) {
                    // The a > 0 test keeps pushes that score nothing from joining the initial 0.
                    // An offset is listed once for each direction that reaches the best score: if
                    // offset 1 scores 4 in two directions and offset 2 scores 4 in one, the list
                    // is {1, 1, 2} and offset 1 is twice as likely.
                    candidates.push_back(i);
                }
            }
        }
    }
    // The draw is made even for a single candidate, so the level's seed moves on whatever was
    // found.
    return candidates[static_cast<std::size_t>(RandomWithSeed(0, static_cast<int>(candidates.size())))];
}

// With no Empty cell among the shuffleable ones, a single Randomize is the whole result. Otherwise
// it randomizes until some push scores and applies that push. After 100 failed attempts the board
// stays as the last Randomize left it.
void Level::Reshuffle() {
    const auto cells = ShuffleableCells(*this);
    const bool anyEmpty = std::any_of(cells.begin(), cells.end(), [this](int c) { return GetTile(c) == Tile::Empty; });
    if (!anyEmpty) {
        Randomize();
        return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        Randomize();
        const int offset = CalculateShuffleOffset();
        if (offset > 0) {
            PushTiles(offset);
            return;
        }
    }
}

// Each matching cell gets a new TileData; the old object is not altered for anyone still holding
// it.
void Level::ClearSpecials() {
    for (auto& cell : tiles) {
        if (Tiles::simulateWithoutSpecials.Contains(cell->tile)) cell = TileData::New(Tile::Empty);
    }
}

void Level::ClearGems() {
    for (auto& cell : tiles) {
        if (Tiles::IsGem(cell->tile)) cell = TileData::New(Tile::Empty);
    }
}

bool Level::CanMoveToDirection(Direction direction) const {
    if (!Directions::IsSwipe(direction)) return false;
    auto& scratch = detail::Scratch();
    // BuildLines must run before kindAt is used, since the kinds are read from the same scratch.
    const auto& lines = detail::BuildLines(*this, direction, scratch);
    const auto kindAt = [&scratch](int cell) { return scratch.kinds[static_cast<std::size_t>(cell)]; };
    return detail::AnyLineMoves(kindAt, lines, scratch.group);
}

std::vector<Direction> Level::AvailableDirectionsToMove() const {
    std::vector<Direction> available;
    for (const Direction d : Directions::all) {
        if (CanMoveToDirection(d)) available.push_back(d);
    }
    return available;
}

// Draws from the shared generator, not the level's seed, so asking for a direction does not
// disturb the seeded draws. The upper bound is exclusive, giving indexes 0 to 3.
Direction Level::RandomDirection() { return Directions::all[static_cast<std::size_t>(Random::Shared().Range(0, 4))]; }

Direction Level::RandomAvailableDirection() const {
    const auto available = AvailableDirectionsToMove();
    if (available.empty()) return Direction::None;
    return available[static_cast<std::size_t>(Random::Shared().Range(0, static_cast<int>(available.size())))];
}

int Level::ScoreInDirection(Direction direction) const {
    if (!Directions::IsSwipe(direction)) return 0;
    auto& scratch = detail::Scratch();
    const auto& lines = detail::BuildLines(*this, direction, scratch);
    const auto kindAt = [&scratch](int cell) { return scratch.kinds[static_cast<std::size_t>(cell)]; };
    return detail::LinesScore(kindAt, lines, scratch.group);
}

// Looks two swipes ahead and picks the direction with the highest score now, or now plus the best
// follow-up. If Up scores 6 with nothing after it and Left scores 4 and then 5, Left wins with 9.
// Without a scoring line the random available direction stands.
Direction Level::GetBestDirection() const {
    if (!HasEmptyTiles() && NoMoreMoves()) return Direction::None;
    if (NoGemsOnBoard()) return RandomDirection();
    Direction result = RandomAvailableDirection();
    int best = 0;
    auto order = AvailableDirectionsToMove();
    // Only a strictly higher score replaces the result, so the shuffled order decides between
    // equal directions.
    Functions::Shuffle(order);
    for (const Direction d : order) {
        const int b = ScoreInDirection(d);
        if (b > best) {
            best = b;
            result = d;
        }
        // The swipe is tried on a copy because the follow-up score needs the board it leaves
        // behind.
        Level copy(*this);
        copy.Step(d, false);
        for (const Direction d2 : copy.AvailableDirectionsToMove()) {
            const int total = b + copy.ScoreInDirection(d2);
            if (total > best) {
                best = total;
                result = d;
            }
        }
    }
    return result;
}

// Ranks directions by the score now plus the best score after it, then by the score now; a full
// tie keeps the earlier direction. No random choice is made here. With squashFirst, a swipe that
// scores now beats one that does not: 3 now and 2 later wins over 0 now and 12 later. Returns None
// when no swipe is available.
Direction Level::GetHintDirection(bool squashFirst) const {
    Direction result = Direction::None;
    bool bestSquashes = false;
    // Starting at -1 lets the first available direction win even when its total is 0.
    int bestTotal = -1;
    int bestNow = -1;
    for (const Direction d : AvailableDirectionsToMove()) {
        const int now = ScoreInDirection(d);
        int then = 0;
        Level copy(*this);
        copy.Step(d, false);
        for (const Direction d2 : copy.AvailableDirectionsToMove()) then = std::max(then, copy.ScoreInDirection(d2));
        const int total = now + then;
        const bool squashes = squashFirst && now > 0;
        const bool better =
            squashes != bestSquashes ? squashes : total > bestTotal || (total == bestTotal && now > bestNow);
        if (!better) continue;
        bestSquashes = squashes;
        bestTotal = total;
        bestNow = now;
        result = d;
    }
    return result;
}

}  // namespace quillmere
