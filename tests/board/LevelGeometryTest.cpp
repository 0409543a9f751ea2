/*
 * Checks the geometry of the board: how cells are numbered, which neighbours a tile can reach, and
 * what splits, fences, blockers and portals do to that. Boards are written as rows of characters,
 * while the level stores its cells column by column, so expected indexes are mostly computed with
 * GetTileIndex from x and y. The later tests build on the same connections to form islands and
 * neighbour lists. Copying, bulk filling and the checks of the validation build are covered too.
 */
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "board/Level.h"
#include "board/detail/LevelInternals.h"
#include "platform/core/Log.h"

namespace quillmere {
namespace {

using detail::LevelInternals;
using test::Board;

// An index is x * height + y, so on this board of height 4 cell (2, 1) is 2 * 4 + 1 = 9 and index
// 7 is (1, 3). One step down adds 1, one step right adds 4, and a step off the board gives -1.
TEST(LevelGeometryTest, IndexesRunColumnByColumn) {
    Level level(3, 4);
    EXPECT_EQ(level.GetTileIndex(2, 1), 9);
    EXPECT_EQ(level.GetTileXY(7), (XY{1, 3}));
    EXPECT_EQ(level.GetDirectNeighbourToDirection(0, Direction::Up), -1);
    EXPECT_EQ(level.GetDirectNeighbourToDirection(0, Direction::Left), -1);
    EXPECT_EQ(level.GetDirectNeighbourToDirection(0, Direction::Down), 1);
    EXPECT_EQ(level.GetDirectNeighbourToDirection(0, Direction::Right), 4);
    EXPECT_EQ(level.GetDirectNeighbourToDirection(11, Direction::Down), -1);
}

// The validation build stops at a broken promise instead of reading past the
// board or playing on with a cell shared by two places.
TEST(LevelGeometryDeathTest, TheValidationBuildStopsAtCallerErrorsAndBrokenBoards) {
    // In other builds the checks do not run, so the calls below would not end the process and the
    // death expectations could not hold.
    if (!QUILLMERE_VALIDATING) GTEST_SKIP() << "the checks run in the validation build";
    Level level = Board({"12", "21"});
    level.CheckInvariants();  // a sound board passes
    EXPECT_DEATH((void)level.GetTile(4), "check failed: HasTile");
    EXPECT_DEATH((void)level.GetTile(-1), "check failed: HasTile");
    EXPECT_DEATH(level.SetTile(2, 2, Tile::Crystal), "check failed: HasTile");

    Level shared = Board({"1.", ".."});
    // With height 2 the right column holds indexes 2 and 3. The cell count is still right, so only
    // the search for a repeated cell object can notice this.
    shared.tiles[3] = shared.tiles[2];  // the right column's two cells are one object
    EXPECT_DEATH(shared.CheckInvariants(), "check failed: cells.insert");
    // Step runs the same check, so a broken board is caught by playing as well as by asking
    // directly.
    EXPECT_DEATH((void)shared.Step(Direction::Down, false), "check failed: cells.insert");
    Level missing = level;
    missing.tiles.pop_back();
    EXPECT_DEATH(missing.CheckInvariants(), "check failed: CellCount");
}

TEST(LevelGeometryTest, SplitsAndFencesStopTheirOwnSense) {
    Level level(3, 3);
    // A horizontal split at 0 lies between columns 0 and 1 and stops sideways movement in both
    // senses. Movement up and down within a column is untouched.
    level.AddSplits({{0, Split::Direction::Horizontal}});
    EXPECT_TRUE(level.IsSplitted(0, 0, Direction::Right));
    EXPECT_TRUE(level.IsSplitted(1, 0, Direction::Left));
    EXPECT_FALSE(level.IsSplitted(1, 0, Direction::Right));
    EXPECT_FALSE(level.IsSplitted(0, 0, Direction::Down));
    EXPECT_FALSE(level.IsSplitted(0, 1, Direction::Up));

    const int c11 = level.GetTileIndex(1, 1);
    // A vertical fence stands on the right side of its cell and a horizontal one below it. Each is
    // stored once but must be seen from both cells it parts.
    level.AddFences({{c11, Fence::Direction::Vertical}});
    EXPECT_TRUE(level.IsFenced(c11, Direction::Right));
    EXPECT_TRUE(level.IsFenced(level.GetTileIndex(2, 1), Direction::Left));
    EXPECT_FALSE(level.IsFenced(c11, Direction::Down));
    level.fences = {{c11, Fence::Direction::Horizontal}};
    EXPECT_TRUE(level.IsFenced(c11, Direction::Down));
    EXPECT_TRUE(level.IsFenced(level.GetTileIndex(1, 2), Direction::Up));
    EXPECT_FALSE(level.IsFenced(c11, Direction::Right));

    // The same fence is already there, so toggling removes it; the split toggled next is new and
    // is added beside the horizontal one from the start of the test.
    level.ToggleFence(c11, Fence::Direction::Horizontal);
    EXPECT_FALSE(level.hasFences());
    level.ToggleSplit(1, Split::Direction::Vertical);
    EXPECT_EQ(level.verticalSplitsCount(), 1);
    EXPECT_EQ(level.horizontalSplitsCount(), 1);
}

TEST(LevelGeometryTest, ConnectionsIntoBlockersAndPortals) {
    Level level = Board({"1ib"});
    EXPECT_FALSE(LevelInternals::CanConnectTo(level, 0, Direction::Right));
    // The extra set names kinds that may be entered although they normally block, which opens the
    // way into the Ice.
    EXPECT_TRUE(LevelInternals::CanConnectTo(level, 0, Direction::Right, TileSet{Tile::Ice, Tile::HardIce}));
    // This portal has no partner, yet the answer is true: CanConnectTo looks only at the step into
    // the next cell, while IsConnectedTo also needs a place to come out.
    EXPECT_TRUE(LevelInternals::CanConnectTo(level, level.GetTileIndex(1, 0), Direction::Right));  // into a portal
    EXPECT_FALSE(LevelInternals::CanConnectTo(level, -1, Direction::Right));
}

TEST(LevelGeometryTest, SlidingThroughAPortal) {
    // Row 0: Crystal, PortalBlue, Stone; row 1: PortalBlue, Empty, Empty.
    Level level = Board({"1bs", "b.."});
    const int crystal = level.GetTileIndex(0, 0);
    EXPECT_TRUE(LevelInternals::IsConnectedTo(level, crystal, Direction::Right));
    // Moving right, the Crystal enters the portal at (1, 0), comes out of its partner at (0, 1)
    // and keeps its direction, which lands it on the empty cell (1, 1). The Stone behind the first
    // portal plays no part.
    EXPECT_EQ(LevelInternals::GetConnectedToDirection(level, crystal, Direction::Right), level.GetTileIndex(1, 1));
    std::vector<Tile> discard;
    EXPECT_TRUE(LevelInternals::IsConnectedTo(level, crystal, Direction::Right, discard));
    EXPECT_EQ(discard, std::vector<Tile>{Tile::PortalBlue});
}

TEST(LevelGeometryTest, UnpairedPortalLeadsNowhere) {
    Level level = Board({"1r."});
    EXPECT_EQ(LevelInternals::GetPortalOtherEnd(level, level.GetTileIndex(1, 0)), -1);
    EXPECT_FALSE(LevelInternals::IsConnectedTo(level, 0, Direction::Right));
    EXPECT_FALSE(level.IsPortal(-1));
}

TEST(LevelGeometryTest, SetTilesReadsRowByRow) {
    Level level(2, 2);
    std::vector<TileRef> cells{TileData::New(Tile::Crystal), TileData::New(Tile::Tri), TileData::New(Tile::Quad),
                               TileData::New(Tile::Penta)};
    // The input runs row by row and the storage column by column: the second element, Tri, belongs
    // to (1, 0), which is index 2, and the third, Quad, to (0, 1), which is index 1.
    ASSERT_NE(level.SetTiles(cells), nullptr);
    EXPECT_EQ(level.GetTile(0), Tile::Crystal);
    EXPECT_EQ(level.GetTile(2), Tile::Tri);
    EXPECT_EQ(level.GetTile(1), Tile::Quad);
    EXPECT_EQ(level.GetTile(3), Tile::Penta);

    Log::Capture log;
    cells.pop_back();
    // A wrong count is refused before any cell is written, so the Penta from the first call is
    // still in place.
    EXPECT_EQ(level.SetTiles(cells), nullptr);
    EXPECT_TRUE(log.Contains("Tile count does not match the level width * height!"));
    EXPECT_EQ(level.GetTile(3), Tile::Penta);
}

TEST(LevelGeometryTest, CopyIsDeepAndRestartsGoalCounts) {
    Level level = Board({"12", "3."});
    level.levelNumber = 5;
    level.AddGoal(Tile::Tri, 10);
    level.GetGoal(Tile::Tri)->collected = 4;
    level.gemsCollected = std::vector<int>{1, 2};
    level.tournamentId = "t1";
    Level copy(level);
    EXPECT_EQ(copy.levelNumber, 0);
    ASSERT_NE(copy.GetGoal(Tile::Tri), nullptr);
    // The copy starts a new attempt at the same goals: the target of 10 is kept while the 4
    // already collected are dropped. The per-kind gem counts, in contrast, are carried over.
    EXPECT_EQ(copy.GetGoal(Tile::Tri)->collected, 0);
    EXPECT_EQ(copy.GetGoal(Tile::Tri)->goal, 10);
    EXPECT_EQ(copy.gemsCollected, level.gemsCollected);
    EXPECT_TRUE(copy.isTournament());
    for (int i = 0; i < level.CellCount(); ++i) {
        // Sharing a cell object would let a change on one board show on the other.
        EXPECT_NE(copy.GetTileData(i).get(), level.GetTileData(i).get());
        EXPECT_EQ(copy.GetTile(i), level.GetTile(i));
    }
}

TEST(LevelGeometryTest, IslandsAcrossASplit) {
    Level level(4, 2);
    level.AddSplits({{1, Split::Direction::Horizontal}});
    const auto islands = LevelInternals::GetIslands(level);
    ASSERT_EQ(islands.size(), 2u);
    // The search goes right before down: from 0 to 2, then 1, then 3. The split after column 1
    // keeps it out of the right half.
    EXPECT_EQ(islands[0], (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(islands[1].size(), 4u);

    // A blocking cell reached as a start forms an island with its free neighbours.
    Level blocked = Board({"X.", ".."});
    EXPECT_EQ(LevelInternals::GetIslands(blocked).size(), 1u);
    // Asked for directly, the blocked cell connects to nothing but itself.
    EXPECT_EQ(LevelInternals::GetConnectedTileIndexes(blocked, 0), std::vector<int>{0});
}

TEST(LevelGeometryTest, NeighbourQueries) {
    Level level = Board({".1.", "i2s", ".X."});
    const int centre = level.GetTileIndex(1, 1);
    // Up comes before Right. The Ice on the left and the blocked cell below are left out, while
    // the Stone counts as a neighbour.
    EXPECT_EQ(LevelInternals::IndexNeighbours(level, centre),
              (std::vector<int>{level.GetTileIndex(1, 0), level.GetTileIndex(2, 1)}));
    EXPECT_TRUE(level.HasNeighbour(centre, TileSet{Tile::Ice}));
    EXPECT_EQ(level.GetNeighboursOfTile(centre, TileSet{Tile::Ice}), std::vector<int>{level.GetTileIndex(0, 1)});
    // Right before Left
    EXPECT_EQ(LevelInternals::GetFreeNeighbours(level, level.GetTileIndex(1, 0)),
              (std::vector<int>{level.GetTileIndex(2, 0), 0}));
    EXPECT_EQ(level.GetHorizontalRow(centre), (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(level.GetVerticalColumn(centre), (std::vector<int>{3, 4, 5}));
}

}  // namespace
}  // namespace quillmere
