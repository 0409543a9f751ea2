#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "board/Level.h"
#include "board/detail/LevelInternals.h"
#include "platform/core/Random.h"

namespace quillmere {
namespace {

using detail::LevelInternals;
using test::Board;
using test::Rows;

TEST(BoostersTest, HammerOnWhatCannotGoIsStillCountedAndRecorded) {
    Level level = Board({"k1", "b."});
    level.playback = {4};
    const auto steps = level.Hammer(0);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(level.hammersUsed, 1);
    // The hammer adds 0, 0 and the cell after the earlier entry 4. A zap adds 0, 1 and the cell,
    // and a shuffle adds 0, 2, 0.
    EXPECT_EQ(level.playback, (std::vector<int>{4, 0, 0, 0}));
    EXPECT_EQ(level.GetTile(0), Tile::BlackStone);
    level.Hammer(1);  // the portal
    EXPECT_EQ(level.playback, (std::vector<int>{4, 0, 0, 0, 0, 0, 1}));
}

TEST(BoostersTest, HammerSetsABombOffAtOnce) {
    Level level = Board({"1B2", ".B.", "3.."});
    level.GetTileData(1, 1)->data = {40};
    const auto steps = level.Hammer(level.GetTileIndex(1, 1));
    EXPECT_EQ(level.GetTile(1, 1), Tile::Empty);
    EXPECT_EQ(level.GetTile(1, 0), Tile::Bomb);  // explosives are never taken along
    EXPECT_EQ(level.GetTile(0, 0), Tile::Crystal);  // not a neighbour
    // The only step is the bomb's own removal: the bomb above it is spared and its other three
    // side neighbours are empty.
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_TRUE(steps[0].removedByExplosion);
    EXPECT_EQ(level.stepCount, 0);
}

TEST(BoostersTest, HammerOnTheLastGemBringsTheNextTile) {
    Level level = Board({"1.", ".."});
    const auto steps = level.Hammer(0);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_TRUE(steps[0].removed());
    EXPECT_EQ(steps[0].score, 1);
    EXPECT_TRUE(steps[1].added());
    EXPECT_FALSE(LevelInternals::NoGemsOnBoard(level));
}

TEST(BoostersTest, ZapClimbsOneGem) {
    Level level(3, 1);
    level.SetTile(0, Tile::Diamond).SetTile(1, Tile::Stone).SetTile(2, Tile::Crystal);
    const auto steps = level.Zap(0);
    // One step removes the old gem and the next puts the following gem in the same cell.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].score, 512);
    EXPECT_FLOAT_EQ(steps[0].delay, 0.1f);
    EXPECT_TRUE(steps[0].zapped && steps[1].zapped);
    EXPECT_EQ(steps[1].tile->tile, Tile::Heart);
    EXPECT_EQ(level.GetTile(0), Tile::Heart);
    EXPECT_EQ((*level.gemsCollected)[Tiles::GemIndex(Tile::Diamond)], 1);
    EXPECT_EQ(static_cast<int>(level.gemsCollected->size()), Tiles::GemIndex(Tile::Diamond) + 1);  // Heart not counted

    level.SetTile(0, Tile::Eggem);
    // Eggem has no gem to climb to, so nothing replaces it. The Crystal in cell 2 keeps the board
    // from being without gems.
    EXPECT_EQ(level.Zap(0).size(), 1u);  // only removed; a gem is left, so no next tile
    EXPECT_TRUE(level.Zap(1).empty());  // a stone: counted and recorded only
    EXPECT_EQ(level.zapsUsed, 3);
    EXPECT_EQ(level.playback, (std::vector<int>{0, 1, 0, 0, 1, 0, 0, 1, 1}));
}

TEST(BoostersTest, PushTilesRotatesTheShuffleableCells) {
    Level level = Board({"1i2", "3.4"});
    LevelInternals::PushTiles(level, 1);
    // Shuffleable in index order: 0 (1), 1 (3), 3 (.), 4 (2), 5 (4); the ice stays.
    EXPECT_EQ(Rows(level), (std::vector<std::string>{"4i.", "132"}));
    LevelInternals::PushTiles(level, 4);
    EXPECT_EQ(Rows(level), (std::vector<std::string>{"1i2", "3.4"}));
}

TEST(BoostersTest, ShufflePushesToTheScoringOffset) {
    // Column 0 holds Crystal, Tri, Quad, Crystal; only pushes that bring the
    // two Crystals together score.
    Level level = Board({"1", "2", "3", "1"});
    // Works on a copy so that the seed can be compared with the untouched level. Pushes by 1, 2
    // and 3 give 1123, 3112 and 2311 from the top, and each brings the Crystals together.
    Level shuffled(level);
    shuffled.Shuffle();
    EXPECT_EQ(shuffled.shufflesUsed, 1);
    EXPECT_EQ(shuffled.playback, (std::vector<int>{0, 2, 0}));
    EXPECT_GT(shuffled.ScoreInDirection(Direction::Up) + shuffled.ScoreInDirection(Direction::Down), 0);
    EXPECT_EQ(shuffled.seed - level.seed, 1);  // one draw: a scoring push existed
}

TEST(BoostersTest, ShuffleOfAFullBoardWithoutScoresRandomizesOnce) {
    Level level = Board({"12", "34"});
    level.Shuffle();
    // CalculateShuffleOffset draws once, Randomize once per shuffleable cell.
    EXPECT_EQ(level.seed, 1 + 4);
    // Randomizing only rearranges: each of the four gems is still there exactly once.
    for (const Tile t : {Tile::Crystal, Tile::Tri, Tile::Quad, Tile::Penta}) EXPECT_EQ(level.TileCount(TileSet{t}), 1);
}

TEST(BoostersTest, ShuffleOffsetMatchesCopiesOfTheLevel) {
    // The fast kind-only search must pick exactly what pushed copies would.
    Random random(3);
    for (int round = 0; round < 200; ++round) {
        Level level(4, 4);
        for (int i = 0; i < level.CellCount(); ++i) {
            static constexpr Tile kinds[] = {Tile::Empty, Tile::Crystal,    Tile::Tri,  Tile::Quad, Tile::Stone,
                                             Tile::Ice,   Tile::PortalBlue, Tile::Bomb, Tile::Coin, Tile::Lock};
            level.SetTile(i, kinds[random.Range(0, 10)]);
        }
        const auto cells = [&] {
            int n = 0;
            for (int i = 0; i < level.CellCount(); ++i) n += Tiles::nonShuffleable.Contains(level.GetTile(i)) ? 0 : 1;
            return n;
        }();
        std::vector<int> candidates{0};
        int best = 0;
        for (int i = 1; i < cells; ++i) {
            Level copy(level);
            LevelInternals::PushTiles(copy, i);
            for (const Direction d : Directions::all) {
                const int a = copy.ScoreInDirection(d);
                if (a > best) {
                    candidates = {i};
                    best = a;
                } else if (a > 0 && a == best) {
                    candidates.push_back(i);
                }
            }
        }
        Level fast(level);
        Level slow(level);
        const int pick = LevelInternals::RandomWithSeed(slow, 0, static_cast<int>(candidates.size()));
        EXPECT_EQ(LevelInternals::CalculateShuffleOffset(fast), candidates[static_cast<std::size_t>(pick)])
            << level.ToString();
    }
}

TEST(BoostersTest, MoveQueries) {
    Level level = Board({"1.", "1."});
    EXPECT_EQ(level.AvailableDirectionsToMove(),
              (std::vector<Direction>{Direction::Up, Direction::Right, Direction::Down}));
    EXPECT_EQ(level.ScoreInDirection(Direction::Down), 2);
    EXPECT_EQ(level.ScoreInDirection(Direction::Right), 0);
    EXPECT_FALSE(level.CanMoveToDirection(Direction::Left));
    EXPECT_EQ(Board({"12", "21"}).GetBestDirection(), Direction::None);
    EXPECT_EQ(LevelInternals::RandomAvailableDirection(Board({"12", "21"})), Direction::None);
}

TEST(BoostersTest, BestDirectionTakesTheOnlyScoringSwipe) {
    // Only Down (or Up) squashes the two Crystals; a two-swipe look-ahead
    // cannot beat it from any other first swipe.
    Level level = Board({"1s", "1s"});
    // Repeated with different seeds of the shared generator, so the answer may not depend on a
    // lucky draw.
    for (int i = 0; i < 20; ++i) {
        Random::Shared().InitState(i);
        const Direction best = level.GetBestDirection();
        EXPECT_TRUE(best == Direction::Down || best == Direction::Up) << static_cast<int>(best);
    }
    EXPECT_EQ(level.playback.size(), 0u);  // the hint never changes the level
}

TEST(BoostersTest, HintBreaksTiesTowardTheSwipeThatScoresAtOnce) {
    // Up first sets up a squash worth as much as Right's at once; the
    // search's first-met rule could pick either, the hint always scores now.
    const struct {
        std::vector<std::string> rows;
        Direction hint;
    } cases[] = {
        {{"..", "11"}, Direction::Right}, {{"1.", "1."}, Direction::Up},   {{"1s", "1s"}, Direction::Up},
        {{"12", "21"}, Direction::None},  {{"..", ".."}, Direction::None},
    };
    for (const auto& c : cases) {
        const Level level = Board(c.rows);
        EXPECT_EQ(level.GetHintDirection(), c.hint) << c.rows[0] << "/" << c.rows[1];
        if (c.hint != Direction::None) {
            EXPECT_GT(level.ScoreInDirection(c.hint), 0);
        }
    }
    // Two swipes that set up more than one that squashes now: the arrow shows
    // the set-up, a lesson in the first moves the squash.
    const Level setUp = Board({".1.", ".1.", "1.."});
    const Direction later = setUp.GetHintDirection();
    EXPECT_EQ(setUp.ScoreInDirection(later), 0) << static_cast<int>(later);
    const Direction now = setUp.GetHintDirection(true);
    EXPECT_GT(setUp.ScoreInDirection(now), 0) << static_cast<int>(now);
    // The tie is real: the search ranks Up level with Right.
    bool upSeen = false;
    for (int i = 0; i < 40 && !upSeen; ++i) {
        Random::Shared().InitState(i);
        upSeen = Board({"..", "11"}).GetBestDirection() == Direction::Up;
    }
    EXPECT_TRUE(upSeen);
}

TEST(BoostersTest, DesignTools) {
    Level level = Board({"1iB", "LI2"});
    LevelInternals::ClearSpecials(level);
    EXPECT_EQ(Rows(level), (std::vector<std::string>{"1..", "..2"}));
    LevelInternals::ClearGems(level);
    EXPECT_FALSE(level.HasTiles(TileSet{Tile::Crystal, Tile::Tri}));
}

}  // namespace
}  // namespace quillmere
