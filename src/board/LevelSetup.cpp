// Level: seeded randomness, preparing a level for play, and the next tiles.
#include "board/Level.h"
#include "platform/core/Random.h"

namespace quillmere {

int Level::RandomWithSeed(int low, int high) {
    // The draw is a pure function of the advanced seed: the first draw of a
    // generator freshly seeded with it. The process-wide generator is never
    // touched, so seeded and unseeded draws cannot disturb each other.
    seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) + 1u);
    return Random::FirstRangeAfterSeed(seed, low, high);
}

Level& Level::Initialize(int withSeed) {
    failed = false;
    adWatched = false;
    adWatchedAndConsumed = false;
    ended = false;
    started = true;
    score = 0;
    if (withSeed < 0) withSeed = Random::Shared().Range(0, 1000000);
    seed = withSeed;
    playback = {withSeed};
    if (!keepItemsOnInitialPositions) Randomize();
    if (NoGemsOnBoard()) AddInitialRandomGem();
    RandomlyRotateTurtles();
    return *this;
}

void Level::Randomize() {
    std::vector<int> pool;
    for (int i = 0; i < CellCount(); ++i) {
        if (!Tiles::nonShuffleable.Contains(GetTile(i))) pool.push_back(i);
    }
    std::vector<TileRef> arranged(tiles.size());
    for (int i = 0; i < CellCount(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (Tiles::nonShuffleable.Contains(GetTile(i))) {
            arranged[at] = tiles[at];
            continue;
        }
        const int pick = RandomWithSeed(0, static_cast<int>(pool.size()));
        arranged[at] = tiles[static_cast<std::size_t>(pool[static_cast<std::size_t>(pick)])];
        pool.erase(pool.begin() + pick);
    }
    tiles = std::move(arranged);
}

bool Level::NoGemsOnBoard() const {
    for (const auto& cell : tiles) {
        if (Tiles::IsGem(cell->tile)) return false;
    }
    return true;
}

Level& Level::AddInitialRandomGem() {
    if (!HasEmptyTiles()) return *this;
    do {
        AddTile(GetRandomEmptyTile(), Tile::Crystal);
    } while (HasEmptyTiles() && NoMoreMoves());
    return *this;
}

int Level::GetRandomEmptyTile() {
    // The pick-th Empty cell in index order, found without building the list.
    const int pick = RandomWithSeed(0, TileCount(TileSet{Tile::Empty}));
    for (int i = 0, seen = 0; i < CellCount(); ++i) {
        if (GetTile(i) == Tile::Empty && seen++ == pick) return i;
    }
    return -1;
}

std::vector<int> Level::GetTileIndexesRandomized() {
    std::vector<int> pool = GetTileIndexes();
    std::vector<int> result;
    result.reserve(pool.size());
    while (!pool.empty()) {
        const int pick = RandomWithSeed(0, static_cast<int>(pool.size()));
        result.push_back(pool[static_cast<std::size_t>(pick)]);
        pool.erase(pool.begin() + pick);
    }
    return result;
}

Tile Level::GetRandomNextTile() { return RandomWithSeed(0, 11) == 0 ? Tile::Tri : Tile::Crystal; }

Steps Level::AddNextTile() {
    Steps steps;
    if (!HasEmptyTiles()) return steps;
    // When the new tile leaves no move, more copies of it enter until a move
    // exists or the board is full.
    const Tile tile = next();
    do {
        steps.push_back(AddTile(GetRandomEmptyTile(), tile));
    } while (HasEmptyTiles() && NoMoreMoves());
    if (!nexts.empty()) nexts.erase(nexts.begin());
    if (nexts.empty()) nexts.push_back(GetRandomNextTile());
    return steps;
}

}  // namespace quillmere
