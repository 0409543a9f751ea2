/*
 * Checks what happens on the board after a swipe has moved the tiles: bombs and locks count down,
 * ice wears off next to squashes, and turtles walk or turn. Such reactions need a swipe that
 * really moves something, so most boards get an extra last row with one sliding Crystal. Counters
 * and directions are then set by hand on the cell data, Step is called, and both the board and the
 * returned steps are examined. A few tests call the explosion shapes and the turtle order
 * directly.
 */
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "board/Level.h"
#include "board/detail/LevelInternals.h"
#include "board/detail/TurtleOrder.h"
#include "platform/core/Random.h"

namespace quillmere {
namespace {

using detail::LevelInternals;
using test::Board;
using test::Rows;

// A swipe that moves something but leaves the specials alone: a Crystal in
// the bottom-right corner slides left along an empty last row.
Level WithMover(std::vector<std::string> rows) {
    // The new row copies the width of the first one, so at least one row must be given. With width
    // 1 the Crystal would have no room to slide.
    rows.push_back(std::string(rows.front().size() - 1, '.') + "1");
    return Board(rows);
}

TEST(ReactionsTest, BombCountsDownThenExplodes) {
    Level level = WithMover({"...", ".B.", "..."});
    level.GetTileData(1, 1)->data = {2};
    level.SetTile(1, 0, Tile::Crystal).SetTile(0, 1, Tile::Stone);
    ASSERT_TRUE(level.Step(Direction::Left, false));
    EXPECT_EQ(level.GetTileData(1, 1)->explodesIn(), 1);
    EXPECT_EQ(level.GetTile(1, 1), Tile::Bomb);

    // The first swipe left the other Crystal at the left end of this row, so the row can move
    // again to the right.
    level.SetTile(2, 3, Tile::Crystal);  // something to move again
    const auto steps = level.Step(Direction::Right, false);
    ASSERT_TRUE(steps);
    EXPECT_FALSE(level.HasTiles(TileSet{Tile::Bomb}));
    // The board no longer holds the bomb, but its step still carries the cell, and that is where
    // the final counter can be read.
    const auto bomb = std::find_if(steps->begin(), steps->end(),
                                   [](const Step& s) { return s.removedByExplosion && s.tile->tile == Tile::Bomb; });
    ASSERT_NE(bomb, steps->end());
    EXPECT_EQ(bomb->tile->explodesIn(), 0);  // the counter ticked to its end
}

TEST(ReactionsTest, ExplosionsNeverSetEachOtherOff) {
    Level level = WithMover({"BB."});
    level.GetTileData(0, 0)->data = {1};
    // The second bomb lies directly beside the first, inside its blast. It survives with its own
    // countdown going from 5 to 4, as on a swipe without an explosion.
    level.GetTileData(1, 0)->data = {5};
    level.Step(Direction::Left, false);
    EXPECT_EQ(level.GetTile(0, 0), Tile::Empty);
    EXPECT_EQ(level.GetTile(1, 0), Tile::Bomb);
    EXPECT_EQ(level.GetTileData(1, 0)->explodesIn(), 4);
}

// The work is split in two: BombExplosion only lists cells on the board, and
// ExplosionIndexesToSteps then drops those that cannot be removed.
TEST(ReactionsTest, BombShapeSkipsWhatCannotGo) {
    Level level = Board({"Bbk", "X.."});
    EXPECT_EQ(LevelInternals::BombExplosion(level, 0), (std::vector<int>{0, 2, 1}));  // itself, Right, Down
    const Steps steps = LevelInternals::ExplosionIndexesToSteps(level, LevelInternals::BombExplosion(level, 0));
    ASSERT_EQ(steps.size(), 1u);  // only the bomb: portal and Disabled cell stay
    EXPECT_EQ(steps[0].from(), 0);
}

TEST(ReactionsTest, DynamiteClearsItsRowInOrder) {
    Level level = Board({"....", "....", "....", "1iHB"});
    level.SetTile(0, 3, Tile::Crystal);
    const int dynamite = level.GetTileIndex(2, 3);
    const auto shape = LevelInternals::DynamiteExplosion(level, dynamite, true);
    // The dynamite comes first, then its row from left to right. The Bomb at the right end is not
    // in the list, in line with explosions not setting each other off.
    EXPECT_EQ(shape, (std::vector<int>{dynamite, level.GetTileIndex(0, 3), level.GetTileIndex(1, 3)}));
    const Steps steps = LevelInternals::ExplosionIndexesToSteps(level, shape);
    ASSERT_EQ(steps.size(), 3u);
    // Each place in the list adds 0.02 to the delay, so the order of the shape is also the order
    // in which the cells go.
    EXPECT_FLOAT_EQ(steps[1].delay, 0.02f);
    EXPECT_FLOAT_EQ(steps[2].delay, 0.04f);
    EXPECT_EQ(steps[1].score, 1);  // a Crystal removed alone
    EXPECT_TRUE(steps[2].removedByExplosion);
}

TEST(ReactionsTest, RepeatedCellsExplodeOnce) {
    Level level = Board({"1.."});
    // Cell 0 is named twice and gives one step; cell 1 is empty and gives none.
    EXPECT_EQ(LevelInternals::ExplosionIndexesToSteps(level, {0, 0, 1}).size(), 1u);
}

TEST(ReactionsTest, LockOpensAtOneAndZeroStaysForEver) {
    Level level = WithMover({"LL"});
    level.GetTileData(0, 0)->data = {1};
    // A counter of 0 means a lock that does not count down, which is different from one that has
    // just reached its end.
    level.GetTileData(1, 0)->data = {0};
    const auto steps = level.Step(Direction::Left, false);
    EXPECT_EQ(level.GetTile(0, 0), Tile::Empty);
    EXPECT_EQ(level.GetTile(1, 0), Tile::Lock);
    const auto lock = std::find_if(steps->begin(), steps->end(), [](const Step& s) { return s.removedByExplosion; });
    ASSERT_NE(lock, steps->end());
    EXPECT_EQ(lock->score, 0);
}

TEST(ReactionsTest, HardIceWornTwiceInOneSwipe) {
    Level level = Board({"11", "I.", "11"});
    level.GetTileData(0, 1)->data = {3};
    level.Step(Direction::Left, false);
    // The rows above and below both squash against the left wall, next to the ice, and each wears
    // off one: 3 becomes 1.
    EXPECT_EQ(level.GetTileData(0, 1)->breaksIn(), 1);
    // Only the top row gets a new pair, so a single squash takes the last layer.
    level.SetTile(0, 0, Tile::Crystal).SetTile(1, 0, Tile::Crystal);
    level.Step(Direction::Left, false);
    EXPECT_EQ(level.GetTile(0, 1), Tile::Empty);
}

// These levels are not initialized, which would draw the directions at random, so each turtle
// needs its direction given here.
Level Turtles(const std::vector<std::string>& rows, const std::vector<std::pair<XY, Direction>>& facing) {
    Level level = WithMover(rows);
    for (const auto& [xy, d] : facing) level.GetTileData(xy.x, xy.y)->SetDirection(d);
    return level;
}

TEST(ReactionsTest, TurtleWalksIntoAnEmptyCellOrTurns) {
    const struct {
        std::vector<std::string> rows;
        bool walks;
    } cases[] = {
        {{".T."}, true},  // faces Right: (2,0) is empty
        {{".T1"}, false},  // a gem in front
        {{"..T"}, false},  // the wall
    };
    for (const auto& c : cases) {
        Level level = Turtles(c.rows, {{{c.rows[0].find('T') == 2 ? 2 : 1, 0}, Direction::Right}});
        const auto steps = level.Step(Direction::Left, false);
        // In the third case the turtle already starts in column 2, and finding it there again must
        // not count as a walk.
        const bool moved = level.GetTile(2, 0) == Tile::Turtle && c.rows[0][2] != 'T';
        EXPECT_EQ(moved, c.walks) << c.rows[0];
        const auto turtleStep = std::find_if(steps->begin(), steps->end(),
                                             [](const Step& s) { return s.tile && s.tile->tile == Tile::Turtle; });
        ASSERT_NE(turtleStep, steps->end());
        if (!c.walks) {
            EXPECT_TRUE(turtleStep->rotated);
            // A turn stays in place, so its route holds a single cell.
            EXPECT_EQ(turtleStep->route.size(), 1u);
            const Direction now = level.GetTileData(c.rows[0].find('T') == 2 ? 2 : 1, 0)->direction();
            // The turn is to one of the two sides and not straight back; which side is left open,
            // as it may be drawn.
            EXPECT_TRUE(now == Direction::Up || now == Direction::Down);
        }
    }
}

TEST(ReactionsTest, TurtleStoppedByAFence) {
    Level level = Turtles({".T."}, {{{1, 0}, Direction::Right}});
    // The cell to the right is empty, so only the fence can keep the turtle from walking.
    level.AddFences({{level.GetTileIndex(1, 0), Fence::Direction::Vertical}});
    level.Step(Direction::Left, false);
    EXPECT_EQ(level.GetTile(1, 0), Tile::Turtle);
}

// Each wants the cell of the other. Swapping places is not allowed, so neither moves and both
// turn.
TEST(ReactionsTest, HeadOnTurtlesBothTurn) {
    Level level = Turtles({"TT"}, {{{0, 0}, Direction::Right}, {{1, 0}, Direction::Left}});
    const auto steps = level.Step(Direction::Left, false);
    EXPECT_EQ(level.GetTile(0, 0), Tile::Turtle);
    EXPECT_EQ(level.GetTile(1, 0), Tile::Turtle);
    EXPECT_EQ(std::count_if(steps->begin(), steps->end(), [](const Step& s) { return s.rotated; }), 2);
}

TEST(ReactionsTest, TurtlesInTrainBothMove) {
    Level level = Turtles({"TT."}, {{{0, 0}, Direction::Right}, {{1, 0}, Direction::Right}});
    level.Step(Direction::Left, false);
    // The front turtle frees its cell within the same swipe and the one behind takes it, whichever
    // of them is drawn first.
    EXPECT_EQ(Rows(level)[0], ".TT");
}

TEST(ReactionsTest, FourTurtlesRoundABlockMoveOnceTogether) {
    // (0,0) Right -> (1,0) Down -> (1,1) Left -> (0,1) Up -> (0,0)
    Level level = Turtles(
        {"TT.", "TT."},
        {{{0, 0}, Direction::Right}, {{1, 0}, Direction::Down}, {{1, 1}, Direction::Left}, {{0, 1}, Direction::Up}});
    // The address tells the four turtles apart, so the test can see that they went round and did
    // not merely stay where they were.
    const TileData* first = level.GetTileData(0, 0).get();
    const auto steps = level.Step(Direction::Left, false);
    EXPECT_EQ(level.GetTileData(1, 0).get(), first);  // moved one place round
    // No cell in the ring is free, so each turtle is first lifted off the board and then put down,
    // giving four steps of each kind.
    EXPECT_EQ(std::count_if(steps->begin(), steps->end(), [](const Step& s) { return s.stashed(); }), 4);
    EXPECT_EQ(std::count_if(steps->begin(), steps->end(), [](const Step& s) { return s.unstashed(); }), 4);
    for (const auto& s : *steps) {
        if (s.unstashed()) {
            EXPECT_TRUE(s.tile);
        }
    }
    EXPECT_EQ(level.TileCount(TileSet{Tile::Turtle}), 4);
}

TEST(ReactionsTest, TurtleOrderDrawsEveryCellEverySwipe) {
    Level level = Board({"...", "..1"});
    const int before = level.seed;
    level.Step(Direction::Left, false);
    // Six cells mean six draws, although there is no turtle. Drawing only for turtles would shift
    // the random numbers of all later moves and break recorded games.
    EXPECT_EQ(level.seed - before, 6);
}

TEST(ReactionsTest, TurtleOrderIsThePermutationsOrder) {
    Random random(5);
    for (int round = 0; round < 2000; ++round) {
        Level level(random.Range(1, 9), random.Range(1, 9));
        for (int i = 0; i < level.CellCount(); ++i) {
            if (random.Range(0, 4) == 0) level.SetTile(i, Tile::Turtle);
        }
        // The seed is set before copying, so that both levels draw from the same starting point.
        level.seed = random.Range(0, 1000000);
        Level literal(level);
        std::vector<int> expected;
        for (const int cell : LevelInternals::GetTileIndexesRandomized(literal)) {
            if (literal.GetTile(cell) == Tile::Turtle) expected.push_back(cell);
        }
        // The expected order shuffles all cells and then keeps the turtles. TurtleOrder must give
        // the same list and also leave the seed at the same value, or the draws after it would
        // differ.
        EXPECT_EQ(detail::TurtleOrder(level), expected);
        EXPECT_EQ(level.seed, literal.seed);
    }
}

TEST(ReactionsTest, InitialTurtleDirections) {
    Level level = Board({"T.", ".1"});
    // The turtle must stay at (0, 0) to be found there afterwards.
    level.keepItemsOnInitialPositions = true;
    level.Initialize(11);
    const Direction d = level.GetTileData(0, 0)->direction();
    EXPECT_NE(d, Direction::None);
    EXPECT_TRUE(Directions::IsSwipe(d));
}

}  // namespace
}  // namespace quillmere
