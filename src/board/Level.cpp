// Level: construction, copies, cells and board geometry.
#include "board/Level.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace quillmere {

// A negative width or height yields an empty cell list, while the fields keep the values passed
// in. Each cell needs its own New call, because the board relies on every entry being a distinct
// object.
Level::Level(int w, int h) : width(w), height(h) {
    const int n = std::max(w, 0) * std::max(h, 0);
    tiles.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) tiles.push_back(TileData::New(Tile::Empty));
}

Level::Level(const Level& other) { CopyFrom(other); }

Level& Level::operator=(const Level& other) {
    // Without this test a self-assignment would clear `tiles` and then copy from the list it had
    // just emptied.
    if (this != &other) CopyFrom(other);
    return *this;
}

// The fields are copied by hand, so a new member of Level must be added here or copies will
// silently miss it. Goal counts restart at zero, while `score`, `playback` and `gemsCollected`
// carry over.
void Level::CopyFrom(const Level& other) {
    levelNumber = 0;
    width = other.width;
    height = other.height;
    score = other.score;
    stepCount = other.stepCount;
    started = other.started;
    ended = other.ended;
    failed = other.failed;
    flowerLostOnFail = other.flowerLostOnFail;
    adWatched = other.adWatched;
    adWatchedAndConsumed = other.adWatchedAndConsumed;
    hammersUsed = other.hammersUsed;
    zapsUsed = other.zapsUsed;
    shufflesUsed = other.shufflesUsed;
    nexts = other.nexts;
    tiles.clear();
    tiles.reserve(other.tiles.size());
    // Copying the handle alone would leave both levels sharing one cell, and a change made in one
    // would show in the other.
    for (const auto& cell : other.tiles) tiles.push_back(TileData::Copy(*cell));
    splits = other.splits;
    fences = other.fences;
    goals.clear();
    goals.reserve(other.goals.size());
    for (const auto& goal : other.goals) goals.emplace_back(goal.tile, goal.goal);  // counts start again
    // `goals` is a public list, so the source may be out of order, and CheckInvariants requires
    // gem order.
    SortGoals();
    seed = other.seed;
    playback = other.playback;
    gemsCollected = other.gemsCollected;
    undosTaken = other.undosTaken;
    keepItemsOnInitialPositions = other.keepItemsOnInitialPositions;
    tournamentId = other.tournamentId;
    tournamentTitle = other.tournamentTitle;
    oneStarLimit = other.oneStarLimit;
    twoStarLimit = other.twoStarLimit;
    threeStarLimit = other.threeStarLimit;
    loadResource = other.loadResource;
}

// Counts entries rather than distinct lines: a split that AddSplits appended twice counts twice.
int Level::horizontalSplitsCount() const {
    return static_cast<int>(std::count_if(splits.begin(), splits.end(), [](const Split& s) { return s.horizontal(); }));
}

int Level::verticalSplitsCount() const {
    return static_cast<int>(std::count_if(splits.begin(), splits.end(), [](const Split& s) { return s.vertical(); }));
}

// ---- Cells

void Level::CheckInvariants() const {
    QUILLMERE_ASSERT(width >= 0 && height >= 0);
    QUILLMERE_ASSERT(CellCount() == width * height);
    std::unordered_set<const TileData*> cells;
    for (const TileRef& cell : tiles) {
        QUILLMERE_ASSERT(cell != nullptr);
        // insert reports false when the pointer is already in the set, which catches one cell
        // object standing at two indexes.
        QUILLMERE_ASSERT(cells.insert(cell.get()).second);
    }
    // Equal neighbours count as sorted, so two goals for the same gem pass this check.
    QUILLMERE_ASSERT(std::is_sorted(goals.begin(), goals.end(), [](const Goal& a, const Goal& b) {
        return Tiles::GemIndex(a.tile) < Tiles::GemIndex(b.tile);
    }));
}

// Puts a new object in the cell instead of changing its kind, so the old cell data is dropped. A
// handle taken earlier still refers to the replaced object, not to the board.
Level& Level::SetTile(int index, Tile tile) {
    QUILLMERE_ASSERT(HasTile(index));
    tiles[static_cast<std::size_t>(index)] = TileData::New(tile);
    return *this;
}

// Turns reading order into the board's column order. On a board 3 wide and 2 high, the cell at x
// 2, y 0 is cells[2] and goes to index 2 * 2 + 0 = 4. `tiles` is not resized, so it must already
// hold width * height entries. The handles are stored as given, so the caller's cells become the
// board's.
Level* Level::SetTiles(const std::vector<TileRef>& cells) {
    if (static_cast<int>(cells.size()) != width * height) {
        Log::Error("Tile count does not match the level width * height!");
        return nullptr;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto& cell = cells[static_cast<std::size_t>(y * width + x)];
            // Every cell must be an object of its own; a repeated or missing
            // entry gets a fresh copy.
            tiles[static_cast<std::size_t>(GetTileIndex(x, y))] = cell ? cell : TileData::New(Tile::Empty);
        }
    }
    // The first use of an object keeps it and later uses get copies. Comparing with the earlier
    // entries is enough, and the loop can stop after a copy because the new object matches none of
    // them.
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (tiles[i] == tiles[j]) {
                tiles[i] = TileData::Copy(*tiles[i]);
                break;
            }
        }
    }
    return this;
}

Level& Level::FillWithTiles(Tile tile) {
    for (auto& cell : tiles) cell = TileData::New(tile);
    return *this;
}

// The tile is set first so that the step holds the object now on the board. The return type is
// qualified because Level has a method named Step that hides the type.
quillmere::Step Level::AddTile(int index, Tile tile) {
    SetTile(index, tile);
    return quillmere::Step::Add(tiles[static_cast<std::size_t>(index)], index);
}

std::vector<int> Level::GetTileIndexes() const {
    std::vector<int> indexes(tiles.size());
    for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = static_cast<int>(i);
    return indexes;
}

std::vector<int> Level::GetEmptyTileIndexes() const {
    std::vector<int> indexes;
    for (int i = 0; i < CellCount(); ++i) {
        if (GetTile(i) == Tile::Empty) indexes.push_back(i);
    }
    return indexes;
}

int Level::TileCount(TileSet kinds) const {
    return static_cast<int>(
        std::count_if(tiles.begin(), tiles.end(), [&](const TileRef& cell) { return kinds.Contains(cell->tile); }));
}

bool Level::HasTiles(TileSet kinds) const {
    return std::any_of(tiles.begin(), tiles.end(), [&](const TileRef& cell) { return kinds.Contains(cell->tile); });
}

// ---- Directions

XY Level::DirectionToXY(Direction direction) {
    // y grows downwards because row 0 is at the top. None gives a zero offset, so a cell's
    // neighbour in that direction is the cell itself.
    switch (direction) {
    case Direction::Up:
        return {0, -1};
    case Direction::Right:
        return {1, 0};
    case Direction::Down:
        return {0, 1};
    case Direction::Left:
        return {-1, 0};
    default:
        return {0, 0};
    }
}

// The bounds are checked on coordinates because adding to the index would wrap into another
// column. With height 4, index 3 is the bottom of column 0, and index 4 is the top of column 1;
// going Down from 3 must give -1.
int Level::GetDirectNeighbourToDirection(int index, Direction direction) const {
    const XY xy = GetTileXY(index);
    const XY d = DirectionToXY(direction);
    const XY n{xy.x + d.x, xy.y + d.y};
    return IsInsideBounds(n) ? GetTileIndex(n) : -1;
}

// ---- Splits and fences

bool Level::IsSplitted(int index, Direction direction) const {
    if (direction == Direction::None || splits.empty()) return false;
    // A split is stored under the lower of the two columns or rows it parts, so a move up or left
    // is looked up from the neighbour. Right from column 2 and Left from column 3 both look for
    // `after` == 2.
    const int n = IsUpOrLeftDirection(direction) ? GetDirectNeighbourToDirection(index, direction) : index;
    if (n < 0) return false;
    const XY xy = GetTileXY(n);
    const bool acrossColumns = IsHorizontalDirection(direction);
    return std::any_of(splits.begin(), splits.end(), [&](const Split& s) {
        return acrossColumns ? (s.horizontal() && s.after == xy.x) : (s.vertical() && s.after == xy.y);
    });
}

bool Level::IsFenced(int index, Direction direction) const {
    if (direction == Direction::None || fences.empty()) return false;
    // A fence belongs to the upper or left cell of the pair. With height 4, Down from cell 5 and
    // Up from cell 6 both look for a horizontal fence at index 5.
    const int n = IsUpOrLeftDirection(direction) ? GetDirectNeighbourToDirection(index, direction) : index;
    if (n < 0) return false;
    const bool upDown = IsVerticalDirection(direction);
    return std::any_of(fences.begin(), fences.end(),
                       [&](const Fence& f) { return f.index == n && (upDown ? f.horizontal() : f.vertical()); });
}

// Duplicates are kept. ToggleSplit removes one matching entry per call, so a line added twice
// still blocks after a single toggle.
Level& Level::AddSplits(const std::vector<Split>& more) {
    splits.insert(splits.end(), more.begin(), more.end());
    return *this;
}

Level& Level::AddFences(const std::vector<Fence>& more) {
    fences.insert(fences.end(), more.begin(), more.end());
    return *this;
}

namespace {

// Removes the first entry equal to `item`, or adds it when there is none.
template <class T>
void Toggle(std::vector<T>& list, const T& item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        list.erase(it);
    } else {
        list.push_back(item);
    }
}

}  // namespace

void Level::ToggleSplit(int after, Split::Direction direction) { Toggle(splits, Split{after, direction}); }

void Level::ToggleFence(int index, Fence::Direction direction) { Toggle(fences, Fence{index, direction}); }

// ---- Portals and connections

int Level::GetPortalOtherEnd(int index) const {
    // IsPortal also rejects negative indexes, so -1 can be passed in. The partner is the lowest
    // other index with the same portal kind, and a portal without one gives -1.
    if (!IsPortal(index)) return -1;
    const Tile kind = GetTile(index);
    for (int i = 0; i < CellCount(); ++i) {
        if (i != index && GetTile(i) == kind) return i;
    }
    return -1;
}

bool Level::CanConnectTo(int index, Direction direction, TileSet allowTilesToConnect) const {
    if (!IsInsideBounds(index)) return false;
    const int n = GetDirectNeighbourToDirection(index, direction);
    if (n < 0) return false;
    const Tile kind = GetTile(n);
    // Kinds in `allowTilesToConnect` get past the blocking test, which lets a search find blocking
    // tiles next to a cell. Splits and fences still apply to them.
    if (!allowTilesToConnect.Contains(kind) && Tiles::blockingTiles.Contains(kind)) return false;
    return !IsSplitted(index, direction) && !IsFenced(index, direction);
}

bool Level::IsConnectedTo(int from, Direction direction) const {
    std::vector<Tile> portalsToDiscard;
    return IsConnectedTo(from, direction, portalsToDiscard);
}

// Follows a straight path through portals until it reaches an ordinary cell, which must be
// movable. Each portal kind passed is added to the list, and meeting it again ends the walk with
// false, so facing portals cannot loop forever.
bool Level::IsConnectedTo(int from, Direction direction, std::vector<Tile>& portalsToDiscard) const {
    while (true) {
        if (!CanConnectTo(from, direction)) return false;
        const int n = GetDirectNeighbourToDirection(from, direction);
        const Tile kind = GetTile(n);
        if (!IsPortal(n)) return !Tiles::nonMovableTiles.Contains(kind);
        if (std::find(portalsToDiscard.begin(), portalsToDiscard.end(), kind) != portalsToDiscard.end()) return false;
        portalsToDiscard.push_back(kind);
        // The walk goes on from the partner in the same direction. Without a partner this is -1,
        // which CanConnectTo rejects on the next round.
        from = GetPortalOtherEnd(n);
    }
}

// Finds the cell at the end of the path but tests no splits, fences or blocking tiles, so
// IsConnectedTo must be asked first. The result is -1 when the path leaves the board or a portal
// has no partner.
int Level::GetConnectedToDirection(int from, Direction direction) const {
    int n = GetDirectNeighbourToDirection(from, direction);
    // At most two jumps: IsConnectedTo has checked this path, and a portal
    // kind is never passed twice.
    for (int jumps = 0; n >= 0 && IsPortal(n) && jumps < 3; ++jumps) {
        const int other = GetPortalOtherEnd(n);
        n = other < 0 ? -1 : GetDirectNeighbourToDirection(other, direction);
    }
    return n;
}

// Returns adjacent cells in the order of Directions::all. Portals are not followed here, unlike in
// IsConnectedTo.
std::vector<int> Level::IndexNeighbours(int index, TileSet allowTilesToConnect) const {
    std::vector<int> neighbours;
    for (const Direction d : Directions::all) {
        if (CanConnectTo(index, d, allowTilesToConnect)) neighbours.push_back(GetDirectNeighbourToDirection(index, d));
    }
    return neighbours;
}

bool Level::HasNeighbour(int index, TileSet kinds) const {
    // `kinds` is used twice: it lets blocking tiles of those kinds through, and the test below
    // then drops the other neighbours that were reachable anyway.
    for (const int n : IndexNeighbours(index, kinds)) {
        if (kinds.Contains(GetTile(n))) return true;
    }
    return false;
}

std::vector<int> Level::GetNeighboursOfTile(int index, TileSet kinds) const {
    std::vector<int> result;
    for (const int n : IndexNeighbours(index, kinds)) {
        if (kinds.Contains(GetTile(n))) result.push_back(n);
    }
    return result;
}

std::vector<int> Level::GetFreeNeighbours(int index) const {
    std::vector<int> result;
    for (const int n : IndexNeighbours(index)) {
        if (GetTile(n) == Tile::Empty) result.push_back(n);
    }
    return result;
}

// Neighbours in a row lie `height` apart. On a board 3 wide and 4 high, index 6 is x 1, y 2, and
// its row is 2, 6, 10.
std::vector<int> Level::GetHorizontalRow(int index) const {
    const XY xy = GetTileXY(index);
    std::vector<int> row;
    for (int x = 0; x < width; ++x) row.push_back(GetTileIndex(x, xy.y));
    return row;
}

std::vector<int> Level::GetVerticalColumn(int index) const {
    const XY xy = GetTileXY(index);
    std::vector<int> column;
    for (int y = 0; y < height; ++y) column.push_back(GetTileIndex(xy.x, y));
    return column;
}

// A breadth-first fill that lists cells in the order they are reached. The start is included
// whatever its kind, so a Disabled start gives a list of just itself.
std::vector<int> Level::GetConnectedTileIndexes(int start) const {
    std::vector<int> result;
    std::vector<int> queue{start};
    std::vector<unsigned char> seen(tiles.size(), 0);  // in the result or queued
    if (HasTile(start)) seen[static_cast<std::size_t>(start)] = 1;
    // The loop uses a position because push_back may reallocate `queue` and would invalidate an
    // iterator.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int index = queue[head];
        result.push_back(index);
        if (GetTile(index) == Tile::Disabled) continue;
        for (const int n : IndexNeighbours(index)) {
            if (GetTile(n) == Tile::Disabled || seen[static_cast<std::size_t>(n)] != 0) continue;
            // Marked when queued rather than when visited, otherwise a cell with two visited
            // neighbours could be queued twice.
            seen[static_cast<std::size_t>(n)] = 1;
            queue.push_back(n);
        }
    }
    return result;
}

std::vector<std::vector<int>> Level::GetIslands() const {
    std::vector<std::vector<int>> islands;
    std::vector<unsigned char> inIsland(tiles.size(), 0);
    for (int i = 0; i < CellCount(); ++i) {
        // Cells already placed in an island start no new fill, so islands come out in the order of
        // their starting index.
        if (GetTile(i) == Tile::Disabled || inIsland[static_cast<std::size_t>(i)] != 0) continue;
        auto island = GetConnectedTileIndexes(i);
        for (const int c : island) inIsland[static_cast<std::size_t>(c)] = 1;
        islands.push_back(std::move(island));
    }
    return islands;
}

// ---- Recording and stored form

void Level::RecordPlayback(std::initializer_list<int> entry) {
    // A newly recorded move sets the undo count back to zero.
    undosTaken = 0;
    playback.insert(playback.end(), entry.begin(), entry.end());
}

Json Level::ToJson() const { return json::ToJson(*this); }

std::string Level::ToString() const { return json::Dump(ToJson()); }

// CheckInvariants is not run on the result, so the cell count may differ from width * height if
// the stored data says so.
Level Level::ReadJson(const Json& j) {
    Level level;
    json::Read(j, level);
    return level;
}

// A missing cell is written as null, which JsonRead turns into an Empty cell, so it does not come
// back as missing.
void JsonWrite(Json& out, const TileRef& cell) {
    if (!cell) {
        out = nullptr;
        return;
    }
    out = Json::object();
    out["tile"] = static_cast<std::int32_t>(cell->tile);
    json::Write(out["data"], cell->data);
}

// Anything but an object gives an Empty cell, and a missing key leaves that part as New made it.
// `cell` is replaced only at the end, with an object of its own, so it is not left half read.
void JsonRead(const Json& in, TileRef& cell) {
    auto read = TileData::New(Tile::Empty);
    if (in.is_object()) {
        if (auto it = in.find("tile"); it != in.end()) json::Read(*it, read->tile);
        if (auto it = in.find("data"); it != in.end()) json::Read(*it, read->data);
    }
    cell = std::move(read);
}

}  // namespace quillmere
