#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/Booster.h"
#include "board/Direction.h"
#include "board/Goal.h"
#include "board/Step.h"
#include "board/Tile.h"
#include "board/TileData.h"
#include "platform/core/Assert.h"
#include "platform/core/JsonFwd.h"

namespace quillmere {

// A straight line across the whole board. A Horizontal split lies between
// column `after` and `after` + 1 and stops left-right movement; a Vertical one
// lies between row `after` and `after` + 1 and stops up-down movement.
struct Split {
    enum class Direction : std::int32_t { Horizontal = 0, Vertical = 1 };
    int after = 0;
    Direction direction = Direction::Horizontal;

    bool horizontal() const { return direction == Direction::Horizontal; }
    bool vertical() const { return direction == Direction::Vertical; }
    friend bool operator==(const Split&, const Split&) = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("after", self.after);
        v("direction", self.direction);
    }
};

// A bar on one edge of a cell. A Horizontal fence lies on the lower edge of
// cell `index` and stops up-down movement; a Vertical one on its right edge
// stops left-right movement. (The opposite sense of a split's naming.)
struct Fence {
    enum class Direction : std::int32_t { Horizontal = 0, Vertical = 1 };
    int index = 0;
    Direction direction = Direction::Horizontal;

    bool horizontal() const { return direction == Direction::Horizontal; }
    bool vertical() const { return direction == Direction::Vertical; }
    friend bool operator==(const Fence&, const Fence&) = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("index", self.index);
        v("direction", self.direction);
    }
};

struct XY {
    int x = 0;
    int y = 0;
    friend bool operator==(const XY&, const XY&) = default;
};

namespace detail {
struct LevelInternals;
}  // namespace detail

// The board and the whole play state of one level. Cell index = x * height + y,
// row 0 at the top. `tiles` always holds width * height distinct cell objects;
// steps returned by moves point at those objects.
class Level {
public:
    int levelNumber = 0;  // 1-based catalogue number; not stored, not copied
    int width = 0;
    int height = 0;
    int score = 0;
    int stepCount = 0;  // swipes that changed the board
    bool started = false;
    bool ended = false;
    bool failed = false;
    bool flowerLostOnFail = false;
    bool adWatched = false;
    bool adWatchedAndConsumed = false;
    int hammersUsed = 0;
    int zapsUsed = 0;
    int shufflesUsed = 0;
    std::vector<Tile> nexts;  // upcoming tiles; the first enters after the next swipe
    std::vector<TileRef> tiles;
    std::vector<Split> splits;
    std::vector<Fence> fences;
    std::vector<Goal> goals;  // sorted by gem order
    std::int32_t seed = 0;  // counts the seeded draws on top of the starting seed
    std::vector<int> playback;  // the seed, then one entry per swipe and three per booster
    std::string tournamentId;
    std::string tournamentTitle;
    int oneStarLimit = 0;
    int twoStarLimit = 0;
    int threeStarLimit = 0;
    std::string loadResource;
    bool keepItemsOnInitialPositions = false;
    std::optional<std::vector<int>> gemsCollected;  // by gem index; unset until the first gem
    int undosTaken = 0;

    Level() = default;
    Level(int width, int height);
    Level(const Level& other);  // the deep copy of the rules (levelNumber not copied)
    Level& operator=(const Level& other);
    Level(Level&&) noexcept = default;
    Level& operator=(Level&&) noexcept = default;
    ~Level() = default;

    // ---- Properties
    bool isTournament() const { return !tournamentId.empty(); }
    bool boostersUsed() const { return hammersUsed > 0 || zapsUsed > 0 || shufflesUsed > 0; }
    bool hasUndos() const { return playback.size() > 1; }
    Tile next() const { return nexts.empty() ? Tile::Crystal : nexts.front(); }
    bool hasSplits() const { return !splits.empty(); }
    bool hasFences() const { return !fences.empty(); }
    int horizontalSplitsCount() const;
    int verticalSplitsCount() const;
    int CellCount() const { return static_cast<int>(tiles.size()); }

    // ---- Cells (no bounds checks: an index outside the board is a caller
    // error, stopped by the validation build)
    int GetTileIndex(int x, int y) const { return x * height + y; }
    int GetTileIndex(XY xy) const { return GetTileIndex(xy.x, xy.y); }
    XY GetTileXY(int index) const { return {index / height, index - (index / height) * height}; }
    Tile GetTile(int x, int y) const { return GetTile(GetTileIndex(x, y)); }
    Tile GetTile(int index) const { return GetTileData(index)->tile; }
    Tile GetTile(XY xy) const { return GetTile(GetTileIndex(xy)); }
    const TileRef& GetTileData(int x, int y) const { return GetTileData(GetTileIndex(x, y)); }
    const TileRef& GetTileData(int index) const {
        QUILLMERE_ASSERT(HasTile(index));
        return tiles[static_cast<std::size_t>(index)];
    }
    Level& SetTile(int index, Tile tile);
    Level& SetTile(int x, int y, Tile tile) { return SetTile(GetTileIndex(x, y), tile); }
    bool IsTile(int x, int y, Tile tile) const { return GetTile(x, y) == tile; }
    bool IsTile(int index, Tile tile) const { return GetTile(index) == tile; }
    bool IsTile(int x, int y, TileSet kinds) const { return kinds.Contains(GetTile(x, y)); }
    bool IsTile(int index, TileSet kinds) const { return kinds.Contains(GetTile(index)); }
    // `cells` in reading order (row by row from the top); null and the board
    // unchanged when the count is not width * height.
    Level* SetTiles(const std::vector<TileRef>& cells);
    Level& FillWithTiles(Tile tile);
    quillmere::Step AddTile(int x, int y, Tile tile) { return AddTile(GetTileIndex(x, y), tile); }
    quillmere::Step AddTile(int index, Tile tile);
    std::vector<int> GetTileIndexes() const;
    std::vector<int> GetEmptyTileIndexes() const;
    int TileCount(TileSet kinds) const;
    bool HasTile(int index) const { return index >= 0 && index < CellCount(); }
    bool HasTiles(TileSet kinds) const;
    bool HasEmptyTiles() const { return HasTiles(TileSet{Tile::Empty}); }
    bool IsInsideBounds(int index) const { return index >= 0 && index < width * height; }
    bool IsOutOfBounds(int index) const { return !IsInsideBounds(index); }
    bool IsInsideBounds(XY xy) const { return xy.x >= 0 && xy.x < width && xy.y >= 0 && xy.y < height; }
    bool IsOutOfBounds(XY xy) const { return !IsInsideBounds(xy); }

    // ---- Directions and geometry
    int GetDirectNeighbourToDirection(int index, Direction direction) const;
    bool IsSplitted(int index, Direction direction) const;
    bool IsSplitted(int x, int y, Direction direction) const { return IsSplitted(GetTileIndex(x, y), direction); }
    bool IsFenced(int index, Direction direction) const;
    Level& AddSplits(const std::vector<Split>& more);
    Level& AddFences(const std::vector<Fence>& more);
    void ToggleSplit(int after, Split::Direction direction);
    void ToggleFence(int index, Fence::Direction direction);
    bool IsPortal(int index) const { return index >= 0 && Tiles::portalTiles.Contains(GetTile(index)); }
    bool HasNeighbour(int index, TileSet kinds) const;
    std::vector<int> GetNeighboursOfTile(int index, TileSet kinds) const;
    std::vector<int> GetHorizontalRow(int index) const;
    std::vector<int> GetVerticalColumn(int index) const;

    // ---- Swipes
    // The swipe: null for None, an empty list when nothing can move (also for
    // a number that is no direction, as a damaged recording may hold).
    std::optional<Steps> Step(Direction direction, bool addNextTile);
    // What a swipe would do, without doing it; no side effect at all.
    Steps GetStepsInDirection(Direction direction) const;

    // ---- Set-up: seeds the level's draws and lays out its starting board
    Level& Initialize(int withSeed);

    // ---- Goals and level end
    Level& AddGoal(const Goal& goal) { return AddGoal(goal.tile, goal.goal); }
    Level& AddGoal(Tile tile, int goal);
    Goal* GetGoal(Tile tile);
    const Goal* GetGoal(Tile tile) const;
    bool IsGoal(Tile tile) const { return GetGoal(tile) != nullptr; }
    void ClearGoals() { goals.clear(); }
    bool AllGoalsCompleted() const;
    bool NoMoreMoves() const;
    bool Failed() const;
    Steps FinishLevel();

    // ---- Boosters and move search
    Steps Hammer(int index);
    Steps Zap(int index);
    void Shuffle();
    bool CanMoveToDirection(Direction direction) const;
    std::vector<Direction> AvailableDirectionsToMove() const;
    int ScoreInDirection(Direction direction) const;
    Direction GetBestDirection() const;
    // A direction the board can move in, drawn from the shared random generator.
    Direction RandomAvailableDirection() const;
    // The swipe shown to a player: the best one- or two-swipe sequence as
    // GetBestDirection finds it, ties going to the first move that scores at
    // once, then to the first direction in Directions::all. With
    // `squashFirst` (teaching the first moves) any swipe that squashes now
    // goes before one that only prepares a squash. No draws, so the arrow
    // and the tutorial's hand always agree; None when nothing moves.
    Direction GetHintDirection(bool squashFirst = false) const;

    // ---- Stored form
    std::string ToString() const;  // the compact JSON form
    Json ToJson() const;
    // Reads a level tolerantly, without checking that it can be played.
    static Level ReadJson(const Json& j);

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("width", self.width);
        v("height", self.height);
        v("score", self.score);
        v("stepCount", self.stepCount);
        v("started", self.started);
        v("ended", self.ended);
        v("failed", self.failed);
        v("flowerLostOnFail", self.flowerLostOnFail);
        v("adWatched", self.adWatched);
        v("adWatchedAndConsumed", self.adWatchedAndConsumed);
        v("hammersUsed", self.hammersUsed);
        v("zapsUsed", self.zapsUsed);
        v("shufflesUsed", self.shufflesUsed);
        v("nexts", self.nexts);
        v("tiles", self.tiles);
        v("splits", self.splits);
        v("fences", self.fences);
        v("goals", self.goals);
        v("seed", self.seed);
        v("playback", self.playback);
        v("tournamentId", self.tournamentId);
        v("tournamentTitle", self.tournamentTitle);
        v("oneStarLimit", self.oneStarLimit);
        v("twoStarLimit", self.twoStarLimit);
        v("threeStarLimit", self.threeStarLimit);
        v("loadResource", self.loadResource);
        v("keepItemsOnInitialPositions", self.keepItemsOnInitialPositions);
        v("gemsCollected", self.gemsCollected, json::UnsetAsEmpty);
        v("undosTaken", self.undosTaken);
    }

    // The validation build's self-check after every move: `tiles` holds
    // width * height distinct cells, none null, and the goals are in gem
    // order. Stops the program at the first broken invariant.
    void CheckInvariants() const;

private:
    // The rules' own steps, for the board's sources and its tests
    // (detail::LevelInternals); the game, the screens, the tools and the
    // judge use the face above.
    friend struct detail::LevelInternals;

    // ---- Directions and geometry
    static XY DirectionToXY(Direction direction);
    static bool IsHorizontalDirection(Direction d) { return d == Direction::Right || d == Direction::Left; }
    static bool IsVerticalDirection(Direction d) { return d == Direction::Up || d == Direction::Down; }
    static bool IsUpOrLeftDirection(Direction d) { return d == Direction::Up || d == Direction::Left; }
    int GetPortalOtherEnd(int index) const;
    bool CanConnectTo(int index, Direction direction, TileSet allowTilesToConnect = {}) const;
    bool IsConnectedTo(int from, Direction direction) const;
    bool IsConnectedTo(int from, Direction direction, std::vector<Tile>& portalsToDiscard) const;
    int GetConnectedToDirection(int from, Direction direction) const;
    std::vector<int> IndexNeighbours(int index, TileSet allowTilesToConnect = {}) const;
    std::vector<int> GetFreeNeighbours(int index) const;
    std::vector<int> GetConnectedTileIndexes(int start) const;
    std::vector<std::vector<int>> GetIslands() const;

    // ---- Swipes
    std::vector<std::vector<int>> GetIndexesInDirection(Direction direction) const;
    void AddIndexToSearchTable(std::vector<int>& searchTable, int index, bool& skipAfterPortal,
                               Direction direction) const;
    Steps& AddPortalsToAnimationRoutes(Steps& steps, Direction direction) const;
    Steps& ApplySteps(Steps& steps);
    static int CalculateScore(Tile tile, int count);

    // ---- Reactions after a swipe
    void DecreaseHardIceData(const Steps& steps);
    Steps ApplyTileDataAfterStep();
    std::vector<int> BombExplosion(int index) const;
    std::vector<int> DynamiteExplosion(int index, bool horizontal) const;
    Steps ExplosionIndexesToSteps(const std::vector<int>& toExplode) const;
    Steps TurtleMovementsAfterStep();
    void RandomlyRotateTurtles();
    void RandomizeTileDataRotation(int index);

    // ---- Seeded randomness, set-up and next tiles
    int RandomWithSeed(int low, int high);
    void Randomize();
    bool NoGemsOnBoard() const;
    Level& AddInitialRandomGem();
    int GetRandomEmptyTile();
    std::vector<int> GetTileIndexesRandomized();
    Tile GetRandomNextTile();
    Steps AddNextTile();

    // ---- Goals
    void SortGoals();
    void ClearGoalsCollected();
    void Collect(quillmere::Step& step);
    void Collected(Tile tile);
    void PrintCollectedGems() const {}

    // ---- Boosters and move search
    void Reshuffle();
    int CalculateShuffleOffset();
    void PushTiles(int times);
    void ClearSpecials();
    void ClearGems();
    static Direction RandomDirection();

    // ---- Recording
    void RecordPlayback(std::initializer_list<int> entry);

    void CopyFrom(const Level& other);
};

// A cell's stored form: {"tile": kind, "data": [words]}.
void JsonWrite(Json& out, const TileRef& cell);
void JsonRead(const Json& in, TileRef& cell);

}  // namespace quillmere
