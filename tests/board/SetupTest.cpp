/*
 * Tests how a level is made ready for play and how new tiles enter it: the seeded draws, the
 * shuffle of a layout and the queue of next tiles. Boards are built from text rows and go through
 * Initialize and Step, or straight to LevelInternals. A seeded draw moves level.seed on by one, so
 * several tests read the seed to count the draws that were made.
 */
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "board/Level.h"
#include "board/detail/LevelInternals.h"
#include "platform/core/Random.h"

namespace quillmere {
namespace {

using detail::LevelInternals;
using test::Board;

TEST(SetupTest, SeededDrawIsAPureFunctionOfTheSeed) {
    Level level;
    level.seed = 41;
    EXPECT_EQ(LevelInternals::RandomWithSeed(level, 0, 1), 0);
    EXPECT_EQ(level.seed, 42);
    // The seed goes up before it is used: it stands at 42 here, so this draw equals the first one
    // after seeding with 43.
    const int drawn = LevelInternals::RandomWithSeed(level, 0, 1000);
    EXPECT_EQ(drawn, Random::FirstRangeAfterSeed(43, 0, 1000));

    // Between two unseeded draws it changes nothing of their sequence.
    Random::Shared().InitState(9);
    const auto first = Random::Shared().NextUInt32();
    const auto second = Random::Shared().NextUInt32();
    // Rewinding to 9 replays the same sequence. If the seeded draw below touched the shared
    // generator, the value after it would no longer be `second`.
    Random::Shared().InitState(9);
    EXPECT_EQ(Random::Shared().NextUInt32(), first);
    LevelInternals::RandomWithSeed(level, 0, 5);
    EXPECT_EQ(Random::Shared().NextUInt32(), second);
}

TEST(SetupTest, SameSeedSameGame) {
    const Level design = Board({"1.2T", "..s.", "c.1.", "...."});
    Level a(design), b(design);
    a.Initialize(77);
    b.Initialize(77);
    EXPECT_EQ(a.ToString(), b.ToString());
    for (const Direction d : {Direction::Up, Direction::Left, Direction::Down, Direction::Right, Direction::Up}) {
        const auto sa = a.Step(d, true), sb = b.Step(d, true);
        // Asserted, not just expected, because the loop below indexes both lists with the size of
        // the first.
        ASSERT_EQ(sa->size(), sb->size());
        for (std::size_t i = 0; i < sa->size(); ++i) {
            EXPECT_EQ((*sa)[i].route, (*sb)[i].route);
            EXPECT_EQ((*sa)[i].rotated, (*sb)[i].rotated);
        }
    }
    EXPECT_EQ(a.ToString(), b.ToString());
}

TEST(SetupTest, FreshSeed) {
    Level level = Board({"1.", ".."});
    // -1 asks for a fresh seed. The seed picked becomes the first playback entry, so the game can
    // still be repeated.
    level.Initialize(-1);
    EXPECT_GE(level.playback.front(), 0);
    EXPECT_LT(level.playback.front(), 1000000);
    EXPECT_EQ(level.playback.size(), 1u);
    EXPECT_TRUE(level.started);
}

TEST(SetupTest, KeptLayoutStillGetsTurtleDirectionsAndAGem) {
    Level level = Board({"T.s", "..k"});
    level.keepItemsOnInitialPositions = true;
    level.Initialize(3);
    EXPECT_EQ(level.GetTile(0, 0), Tile::Turtle);
    EXPECT_EQ(level.GetTile(2, 0), Tile::Stone);
    EXPECT_EQ(level.GetTile(2, 1), Tile::BlackStone);
    EXPECT_NE(level.GetTileData(0, 0)->direction(), Direction::None);
    // The rows hold no gem, so this Crystal was put in by Initialize, on a cell that was empty.
    EXPECT_EQ(level.TileCount(TileSet{Tile::Crystal}), 1);
}

TEST(SetupTest, RandomizeMovesOnlyShuffleableCells) {
    Level level = Board({"1i2b", "Bs.b", "X3c."});
    Level arranged(level);
    LevelInternals::Randomize(arranged);
    // Of the twelve cells the i, the B, the X and both b stay put, which leaves seven.
    EXPECT_EQ(arranged.seed - level.seed, 7);  // one draw per shuffleable cell
    for (int i = 0; i < level.CellCount(); ++i) {
        if (Tiles::nonShuffleable.Contains(level.GetTile(i))) {
            EXPECT_EQ(arranged.GetTile(i), level.GetTile(i));
        }
    }
    for (const Tile t : {Tile::Crystal, Tile::Tri, Tile::Quad, Tile::Stone, Tile::Coin, Tile::Empty}) {
        EXPECT_EQ(arranged.TileCount(TileSet{t}), level.TileCount(TileSet{t}));
    }
}

TEST(SetupTest, PresetNextsThenRandom) {
    Level level = Board({"1...", "...."});
    level.keepItemsOnInitialPositions = true;
    level.nexts = {Tile::Quad, Tile::Tri};
    level.Initialize(5);
    auto added = [](const Steps& steps) {
        for (const auto& s : steps) {
            if (s.added()) return s.tile->tile;
        }
        return Tile::Empty;
    };
    EXPECT_EQ(added(*level.Step(Direction::Right, true)), Tile::Quad);
    EXPECT_EQ(level.next(), Tile::Tri);
    // A swipe that moves nothing brings in no tile, so the direction has to be one that can move.
    const Direction second = level.CanMoveToDirection(Direction::Left) ? Direction::Left : Direction::Down;
    EXPECT_EQ(added(*level.Step(second, true)), Tile::Tri);
    // With both presets used up, the queue is refilled with one drawn tile.
    ASSERT_EQ(level.nexts.size(), 1u);
    const Tile third = level.next();
    EXPECT_TRUE(third == Tile::Crystal || third == Tile::Tri);
}

TEST(SetupTest, EmptyNextsStartWithCrystalThenHoldOne) {
    Level level = Board({"1..", "..."});
    level.keepItemsOnInitialPositions = true;
    level.Initialize(8);
    EXPECT_EQ(level.next(), Tile::Crystal);
    const auto steps = level.Step(Direction::Right, true);
    // A lone Crystal has nothing to squash with, so the one added tile is the one that entered.
    EXPECT_EQ(std::count_if(steps->begin(), steps->end(),
                            [](const Step& s) { return s.added() && s.tile->tile == Tile::Crystal; }),
              1);
    EXPECT_EQ(level.nexts.size(), 1u);
}

TEST(SetupTest, LastEmptyCellFillsAndTheLevelFails) {
    // After the swipe one cell is left; the new tile leaves no move.
    Level level = Board({"12", "3."});
    level.keepItemsOnInitialPositions = true;
    level.Initialize(2);
    // Set after Initialize, these leave Penta and Tri above an empty cell and the Quad. The swipe
    // ends with Penta, Tri, Quad and Hex, four different gems, so no pair can squash.
    level.SetTile(1, 1, Tile::Quad);
    level.SetTile(0, 1, Tile::Empty);
    level.SetTile(0, 0, Tile::Penta);
    level.nexts = {Tile::Hex};
    // Left: the Quad at (1,1) slides to (0,1), (1,1) frees and takes the Hex.
    const auto steps = level.Step(Direction::Left, true);
    ASSERT_TRUE(steps);
    EXPECT_FALSE(level.HasEmptyTiles());
    EXPECT_TRUE(level.Failed());
}

TEST(SetupTest, AddNextTileOnAFullBoardAddsNothing) {
    Level level = Board({"12", "21"});
    level.nexts = {Tile::Quad};
    const int seed = level.seed;
    EXPECT_TRUE(LevelInternals::AddNextTile(level).empty());
    EXPECT_EQ(level.nexts, std::vector<Tile>{Tile::Quad});
    // A draw made for nothing would shift all later ones.
    EXPECT_EQ(level.seed, seed);
}

TEST(SetupTest, TileIndexesRandomizedIsAPermutation) {
    Level level(3, 3);
    auto order = LevelInternals::GetTileIndexesRandomized(level);
    EXPECT_EQ(level.seed, 9);
    // The draws decide the order, so it is sorted before the comparison.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, level.GetTileIndexes());
}

}  // namespace
}  // namespace quillmere
