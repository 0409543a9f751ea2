/*
 * Checks what one swipe does to a board: which cells form a line, what slides or squashes in it,
 * and which steps, scores and goals come out. GetStepsInDirection works the steps out,
 * AddPortalsToAnimationRoutes completes their animation, and ApplySteps carries them out on the
 * board. Level::Step is the whole move as the game makes it, with the record of the swipe and,
 * when its second argument is true, a new tile. Tests that compare whole boards leave the new tile
 * out, since its place is not fixed.
 */
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "board/Level.h"
#include "board/detail/LevelInternals.h"

namespace quillmere {
namespace {

using detail::LevelInternals;
using test::Board;
using test::Rows;
using Action = Step::Action;

// One row swiped Left: line positions are the x coordinates, front first.
Steps SwipeLeft(Level& level) {
    // The stages depend on each other in this order: routes can be completed only once the steps
    // exist, and the board changes last. No new tile enters here, so the tests can compare exact
    // rows.
    Steps steps = level.GetStepsInDirection(Direction::Left);
    LevelInternals::AddPortalsToAnimationRoutes(level, steps, Direction::Left);
    LevelInternals::ApplySteps(level, steps);
    return steps;
}

TEST(SwipeTest, GapsDoNotStopASquash) {
    Level level = Board({".1.1"});
    const Steps steps = SwipeLeft(level);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_TRUE(steps[0].squashed);
    EXPECT_EQ(steps[0].route, (std::vector<int>{1, 0}));
    // The first step of a group carries the score of the whole group and the others carry 0, so
    // adding up the steps counts it once.
    EXPECT_EQ(steps[0].score, 2);
    // A route names each cell on the way, the starting cell first, and both gems end at x 0, where
    // the product is added.
    EXPECT_EQ(steps[1].route, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(steps[1].score, 0);
    EXPECT_EQ(steps[2].action, Action::Add);
    EXPECT_EQ(steps[2].tile->tile, Tile::Tri);
    EXPECT_EQ(steps[2].to(), 0);
    EXPECT_EQ(Rows(level), std::vector<std::string>{"2..."});
    EXPECT_EQ(level.score, 2);
}

TEST(SwipeTest, ThreeGemsClimbTwoPlacesAndFeedSkippedGoals) {
    Level level = Board({"111"});
    level.AddGoal(Tile::Tri, 5);
    const Steps steps = SwipeLeft(level);
    ASSERT_EQ(steps.size(), 6u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(steps[static_cast<std::size_t>(k)].squashCount, 3);
        EXPECT_EQ(steps[static_cast<std::size_t>(k)].squashIndex, k);
        // Gems of one group start a tenth of a second apart, in the order of their index.
        EXPECT_FLOAT_EQ(steps[static_cast<std::size_t>(k)].delay, 0.1f * static_cast<float>(k));
    }
    EXPECT_EQ(steps[0].score, 8);
    // This gem already stands at the front, so its route is just its own cell.
    EXPECT_EQ(steps[0].route, std::vector<int>{0});
    // Three Crystals become a Quad and pass over Tri. An open goal for Tri would miss out, so it
    // gets steps of its own, placed between the removals and the Add.
    EXPECT_EQ(steps[3].action, Action::AddSkippedGoal);
    EXPECT_EQ(steps[3].tile->tile, Tile::Tri);
    EXPECT_FLOAT_EQ(steps[3].delay, 0.0f);
    EXPECT_EQ(steps[4].action, Action::AddSkippedGoal);
    EXPECT_FLOAT_EQ(steps[4].delay, 0.1f);
    EXPECT_EQ(steps[5].action, Action::Add);
    EXPECT_EQ(steps[5].tile->tile, Tile::Quad);
    EXPECT_EQ(level.GetGoal(Tile::Tri)->collected, 2);
    // Counted in gem order: three Crystals, then the two Tri that were passed over.
    EXPECT_EQ(level.gemsCollected, (std::vector<int>{3, 2}));
}

TEST(SwipeTest, FourGemsWithTwoOpenGoals) {
    Level level = Board({"1111"});
    level.AddGoal(Tile::Quad, 9).AddGoal(Tile::Tri, 9);
    const Steps steps = level.GetStepsInDirection(Direction::Left);
    int skippedTri = 0, skippedQuad = 0;
    for (const auto& s : steps) {
        if (s.action != Action::AddSkippedGoal) continue;
        (s.tile->tile == Tile::Tri ? skippedTri : skippedQuad) += 1;
    }
    // The count falls by one with each place climbed: four Crystals count as three Tri and two
    // Quad on the way to one Penta.
    EXPECT_EQ(skippedTri, 3);
    EXPECT_EQ(skippedQuad, 2);
    EXPECT_EQ(steps[0].score, 16);
    EXPECT_EQ(steps.back().tile->tile, Tile::Penta);
}

TEST(SwipeTest, ASquashProductIsNotSquashedAgain) {
    Level level = Board({"211"});
    SwipeLeft(level);
    // The new Tri comes to rest beside the old one. They could squash only in a later swipe.
    EXPECT_EQ(Rows(level), std::vector<std::string>{"22."});
}

TEST(SwipeTest, LinesResolveAsWritten) {
    // `steps` shows what kind of change took place: a line at rest gives none, a slide gives one
    // for each tile moved, and two coins give two removals with no Add. In "1i.1" the last Crystal
    // stops at x 2 behind the ice and never meets the first.
    const struct {
        const char* before;
        const char* after;
        int steps;
    } cases[] = {
        {"ss", "ss", 0},  // stones never squash
        {".s1", "s1.", 2},  // both slide by one
        {".cc", "...", 2},  // coins squash into nothing
        {"1.2", "12.", 1}, {"12", "12", 0},     {"BB", "BB", 0},  // bombs are groups of one
        {"k.k", "kk.", 1}, {"1i.1", "1i1.", 1},  // ice blocks: two lines
    };
    for (const auto& c : cases) {
        Level level = Board({c.before});
        const Steps steps = SwipeLeft(level);
        EXPECT_EQ(Rows(level), std::vector<std::string>{c.after}) << c.before;
        EXPECT_EQ(static_cast<int>(steps.size()), c.steps) << c.before;
    }
}

TEST(SwipeTest, CoinsScoreNothingAndAddNothing) {
    Level level = Board({".cc"});
    const Steps steps = SwipeLeft(level);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].score + steps[1].score, 0);
    EXPECT_TRUE(steps[0].squashed && steps[1].squashed);
}

TEST(SwipeTest, TwoEggemsVanish) {
    Level level(2, 1);
    level.SetTile(0, Tile::Eggem).SetTile(1, Tile::Eggem);
    const Steps steps = SwipeLeft(level);
    ASSERT_EQ(steps.size(), 2u);
    // Eggem is the last gem and has no next tile, so the pair is removed and nothing takes its
    // place.
    EXPECT_TRUE(std::none_of(steps.begin(), steps.end(), [](const Step& s) { return s.added(); }));
    EXPECT_FALSE(level.HasTiles(TileSet{Tile::Eggem}));
}

TEST(SwipeTest, IceBreaksOncePerSwipeAndNotAcrossAFence) {
    // Two squashes land next to the same ice: one removal.
    Level level = Board({"11", "i.", "11"});
    const Steps steps = level.GetStepsInDirection(Direction::Left);
    // Squashed gems are removals too, so the flag and the starting cell together single out the
    // ice.
    const auto iceRemovals = std::count_if(steps.begin(), steps.end(), [&](const Step& s) {
        return s.removed() && !s.squashed && s.from() == level.GetTileIndex(0, 1);
    });
    EXPECT_EQ(iceRemovals, 1);

    Level fenced = Board({"11", "i."});
    // This fence lies between the squash at (0,0) and the ice below it, so the squash does not
    // reach the ice.
    fenced.AddFences({{fenced.GetTileIndex(0, 0), Fence::Direction::Horizontal}});
    const Steps fencedSteps = fenced.GetStepsInDirection(Direction::Left);
    EXPECT_TRUE(
        std::none_of(fencedSteps.begin(), fencedSteps.end(), [](const Step& s) { return s.removed() && !s.squashed; }));
}

TEST(SwipeTest, HardIceBreaksAtOneAndWearsAboveIt) {
    for (const int breaksIn : {1, 3}) {
        Level level = Board({"11", "I."});
        // Replaces the counter the tile was created with, so that both sides of the limit are
        // tried: 1 breaks, 3 wears down to 2.
        level.GetTileData(0, 1)->data = {breaksIn};
        // Without a new tile, a broken cell is sure to stay Empty for the check below.
        const auto steps = level.Step(Direction::Left, false);
        ASSERT_TRUE(steps);
        const bool removed = level.GetTile(0, 1) == Tile::Empty;
        if (breaksIn == 1) {
            EXPECT_TRUE(removed);
        } else {
            EXPECT_FALSE(removed);
            EXPECT_EQ(level.GetTileData(0, 1)->breaksIn(), 2);
        }
    }
}

TEST(SwipeTest, NothingMovesAgainstTheWall) {
    Level level = Board({"1.", "2."});
    level.Initialize(3);
    const auto before = level.ToString();
    const auto steps = level.Step(Direction::Left, true);
    ASSERT_TRUE(steps);
    // The result is present but empty: the swipe was accepted and moved nothing, so no tile
    // entered and the board text is the same.
    EXPECT_TRUE(steps->empty());
    EXPECT_EQ(level.ToString(), before);
    // Only None gives no result at all. A value outside the enum, such as 7, counts as a swipe
    // that moves nothing.
    EXPECT_FALSE(level.Step(Direction::None, true));
    EXPECT_TRUE(level.Step(static_cast<Direction>(7), true)->empty());
}

TEST(SwipeTest, ThroughAPortal) {
    // Row 0: Crystal slides right into PortalBlue; it comes out of the other
    // PortalBlue on row 1 and slides on to the end of that row.
    Level level = Board({"1b.", "b.."});
    Steps steps = level.GetStepsInDirection(Direction::Right);
    // A move starts with its animation route equal to its route. This call puts in the portal
    // cells, which the tile crosses but never rests on.
    LevelInternals::AddPortalsToAnimationRoutes(level, steps, Direction::Right);
    ASSERT_EQ(steps.size(), 1u);
    const int start = level.GetTileIndex(0, 0), entry = level.GetTileIndex(1, 0);
    const int exit = level.GetTileIndex(0, 1), out1 = level.GetTileIndex(1, 1), out2 = level.GetTileIndex(2, 1);
    EXPECT_EQ(steps[0].route, (std::vector<int>{start, out1, out2}));
    EXPECT_EQ(steps[0].animationRoute, (std::vector<int>{start, entry, exit, out1, out2}));
    EXPECT_TRUE(steps[0].goesThroughPortal);
    LevelInternals::ApplySteps(level, steps);
    EXPECT_EQ(level.GetTile(2, 1), Tile::Crystal);
}

TEST(SwipeTest, FarSideOfAPortalIsFedThroughItsPartner) {
    // Right swipe. The cells right of row 0's portal are fed from row 1's
    // back side through the partner, and the other way round: row 1's
    // Crystal squashes with row 0's far Crystal, row 0's first Crystal
    // slides out along row 1.
    Level level = Board({"1b.1", "1b.."});
    const auto lines = LevelInternals::GetIndexesInDirection(level, Direction::Right);
    const int far = level.GetTileIndex(3, 0), rowOneStart = level.GetTileIndex(0, 1);
    // Lines are listed front first: from (3,0) back to (2,0), then through the portals to (0,1),
    // skipping both portal cells.
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::vector<int>{far, level.GetTileIndex(2, 0), rowOneStart}),
              lines.end());
    Level played(level);
    played.Step(Direction::Right, false);
    // The Tri at the end of row 0 is row 1's Crystal joined with the far one. Row 0's first
    // Crystal came out on row 1.
    EXPECT_EQ(test::Rows(played), (std::vector<std::string>{".b.2", ".b.1"}));
}

TEST(SwipeTest, PortalLoopEndsTheLine) {
    // Right swipe: leaving row 0 through blue reaches row 1, whose orange
    // portal leads back to row 0 in front of its blue one: a closed loop.
    Level level = Board({"r1b", "b.r"});
    const auto lines = LevelInternals::GetIndexesInDirection(level, Direction::Right);
    for (const auto& line : lines) {
        std::vector<int> sorted = line;
        std::sort(sorted.begin(), sorted.end());
        // After sorting, a cell listed twice would stand next to itself, so finding no equal
        // neighbours proves that the loop was cut.
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    }
    Level played(level);
    EXPECT_TRUE(played.Step(Direction::Right, false).has_value());
}

TEST(SwipeTest, ScoreTable) {
    const struct {
        Tile tile;
        int count, score;
    } cases[] = {{Tile::Crystal, 2, 2}, {Tile::Crystal, 3, 8}, {Tile::Crystal, 4, 16}, {Tile::Tri, 2, 4},
                 {Tile::Gem, 3, 128},   {Tile::Crystal, 1, 1}, {Tile::Coin, 2, 0},     {Tile::Diamond, 1, 512}};
    // The Crystal rows are the scores seen in the swipes above: 2 for two, 8 for three and 16 for
    // four.
    for (const auto& c : cases) EXPECT_EQ(LevelInternals::CalculateScore(c.tile, c.count), c.score) << TileName(c.tile);
}

TEST(SwipeTest, StepsOfASwipeAreRecordedOnce) {
    Level level = Board({"1.", ".."});
    level.keepItemsOnInitialPositions = true;
    level.Initialize(5);
    const auto steps = level.Step(Direction::Right, true);
    ASSERT_TRUE(steps && !steps->empty());
    EXPECT_EQ(level.stepCount, 1);
    // Playback holds the seed 5 first, then one number for each swipe made, here 2 for Right.
    EXPECT_EQ(level.playback, (std::vector<int>{5, 2}));
    EXPECT_EQ(level.TileCount(TileSet{Tile::Empty}), 2);  // a new tile entered
}

}  // namespace
}  // namespace quillmere
