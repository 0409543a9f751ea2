// The move search answers from the line machinery without building steps;
// these answers must be exactly those of the steps themselves.
#include <gtest/gtest.h>

#include "board/Level.h"
#include "board/detail/LevelInternals.h"
#include "board/detail/Lines.h"
#include "platform/core/Random.h"

namespace quillmere {
namespace {

using detail::LevelInternals;

// The board follows entirely from the state of the generator passed in, so a test with a fixed
// seed meets the same boards on each run. Nothing makes the level playable: a portal may lack its
// partner, and the fast answers must hold there too.
Level RandomBoard(Random& random) {
    const int width = random.Range(2, 8), height = random.Range(2, 8);
    Level level(width, height);
    for (int i = 0; i < level.CellCount(); ++i) {
        const int roll = random.Range(0, 100);
        Tile t = Tile::Empty;
        if (roll < 45) {
            t = Tiles::Gem(random.Range(0, 3));  // few kinds: many squashes
        } else if (roll < 75) {
            t = Tile::Empty;
        } else {
            // This draw covers the whole range of kinds, so gems and empty cells can come up here
            // again, beside the blockers and portals the other two branches never give.
            t = static_cast<Tile>(random.Range(0, TILE_KIND_COUNT));
        }
        level.SetTile(i, t);
    }
    for (int k = random.Range(0, 3); k > 0; --k) {
        level.splits.push_back({random.Range(0, width),
                                random.Range(0, 2) == 0 ? Split::Direction::Horizontal : Split::Direction::Vertical});
    }
    for (int k = random.Range(0, 4); k > 0; --k) {
        // Pushing straight into the vector lets the same fence occur twice and lets one lie on the
        // board's outer edge.
        level.fences.push_back({random.Range(0, level.CellCount()),
                                random.Range(0, 2) == 0 ? Fence::Direction::Horizontal : Fence::Direction::Vertical});
    }
    return level;
}

// The steps serve as the reference: a direction is open exactly when its steps are not empty, and
// its score is the sum of theirs. NoMoreMoves must then be the negation of all directions taken
// together.
TEST(FastPathTest, QueriesAgreeWithTheStepsOnRandomBoards) {
    Random random(2024);
    int boardsWithoutMoves = 0;
    for (int round = 0; round < 20000; ++round) {
        const Level level = RandomBoard(random);
        bool anyMove = false;
        for (const Direction d : Directions::all) {
            const Steps steps = level.GetStepsInDirection(d);
            int score = 0;
            for (const auto& s : steps) score += s.score;
            ASSERT_EQ(level.CanMoveToDirection(d), !steps.empty()) << level.ToString();
            ASSERT_EQ(level.ScoreInDirection(d), score) << level.ToString();
            anyMove = anyMove || !steps.empty();
        }
        ASSERT_EQ(level.NoMoreMoves(), !anyMove) << level.ToString();
        boardsWithoutMoves += anyMove ? 0 : 1;
    }
    EXPECT_GT(boardsWithoutMoves, 0);  // both answers were exercised
}

TEST(FastPathTest, LinesMatchTheLiteralRules) {
    Random random(99);
    detail::LineScratch scratch;
    for (int round = 0; round < 20000; ++round) {
        Level level = RandomBoard(random);
        // The second pass rearranges the sliding cells only: the kept lines
        // of the first pass must still be the right ones.
        for (int pass = 0; pass < 2; ++pass) {
            // The scratch outlives passes, directions and rounds, so lines kept from an earlier
            // board would show up here as a mismatch with the reference, which is built without
            // it.
            if (pass == 1) LevelInternals::Randomize(level);
            for (const Direction d : Directions::all) {
                const detail::LineSet fast = detail::BuildLines(level, d, scratch);
                detail::LineSet reference;
                detail::BuildLinesReference(level, d, reference);
                ASSERT_EQ(fast.cells, reference.cells) << level.ToString() << " direction " << static_cast<int>(d);
                ASSERT_EQ(fast.starts, reference.starts) << level.ToString();
            }
        }
    }
}

TEST(FastPathTest, QueriesChangeNothing) {
    Random random(7);
    for (int round = 0; round < 500; ++round) {
        const Level level = RandomBoard(random);
        const std::string before = level.ToString();
        // Text alone would miss a cell object swapped for an equal one, so the raw addresses are
        // remembered and compared as well.
        std::vector<const TileData*> cells;
        for (const auto& c : level.tiles) cells.push_back(c.get());
        for (const Direction d : Directions::all) {
            (void)level.GetStepsInDirection(d);
            (void)LevelInternals::GetIndexesInDirection(level, d);
            (void)level.ScoreInDirection(d);
        }
        (void)level.NoMoreMoves();
        (void)level.GetBestDirection();
        EXPECT_EQ(level.ToString(), before);
        for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(level.tiles[i].get(), cells[i]);
    }
}

}  // namespace
}  // namespace quillmere
