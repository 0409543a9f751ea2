/*
 * Checks how gems removed from the board are counted towards goals, and when a level counts as
 * completed or failed. Steps are first computed for a direction and then applied, and only after
 * applying are the goals and the per-kind gem counts read.
 */
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "board/Level.h"
#include "board/detail/LevelInternals.h"

namespace quillmere {
namespace {

using detail::LevelInternals;
using test::Board;

// Nine collected plus three Tris would make 12, but the goal stops at 10. The separate gem count,
// where index 1 stands for Tri, still shows all 3.
TEST(GoalsTest, CollectedIsCappedButGemCountsAreNot) {
    Level level = Board({"222"});
    level.AddGoal(Tile::Tri, 10);
    level.GetGoal(Tile::Tri)->collected = 9;
    Steps steps = level.GetStepsInDirection(Direction::Left);
    LevelInternals::ApplySteps(level, steps);
    EXPECT_EQ(level.GetGoal(Tile::Tri)->collected, 10);
    EXPECT_EQ((*level.gemsCollected)[1], 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(steps[static_cast<std::size_t>(k)].goalCollectedCount, 10);
}

TEST(GoalsTest, TheProductOfASquashIsNotCounted) {
    Level level = Board({"111"});
    level.AddGoal(Tile::Tri, 5);
    Steps steps = level.GetStepsInDirection(Direction::Left);
    LevelInternals::ApplySteps(level, steps);
    // Three Crystals and two Tris are counted; a Quad would need a third entry.
    EXPECT_EQ(level.gemsCollected, (std::vector<int>{3, 2}));  // no Quad
}

TEST(GoalsTest, EmptyGoalListIsNeverCompleted) {
    Level level(2, 2);
    EXPECT_FALSE(level.AllGoalsCompleted());
    EXPECT_FALSE(Goal::GoalsCompleted({}, std::nullopt));
    EXPECT_TRUE(Goal::GoalsCompleted({Goal(Tile::Tri, 2)}, std::vector<int>{0, 2}));
    // The counts end before Quad, which reads as none collected.
    EXPECT_FALSE(Goal::GoalsCompleted({Goal(Tile::Quad, 1)}, std::vector<int>{0, 2}));
    // A goal that is not a gem stays open even when it asks for 0.
    EXPECT_FALSE(Goal::GoalsCompleted({Goal(Tile::Coin, 0)}, std::vector<int>{5}));
}

TEST(GoalsTest, FullBoardFailsOnlyWithoutAMove) {
    EXPECT_FALSE(Board({"11", "23"}).Failed());
    // No two equal gems touch in this pattern.
    EXPECT_TRUE(Board({"121", "212", "121"}).Failed());
    EXPECT_FALSE(Board({"12.", "212", "121"}).Failed());  // an empty cell
}

TEST(GoalsTest, FinishLevelScoresWhatIsLeft) {
    Level level = Board({"1.", "c3"});
    level.AddGoal(Tile::Quad, 1);
    const int before = level.score;
    const Steps steps = level.FinishLevel();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].score, 1);
    EXPECT_FLOAT_EQ(steps[0].delay, 0.0f);
    EXPECT_EQ(steps[1].score, 4);
    EXPECT_FLOAT_EQ(steps[1].delay, 0.3f);
    EXPECT_TRUE(steps[1].removedOnLevelFinish);
    // Crystal 1 plus Quad 4; the Coin is no gem and stays.
    EXPECT_EQ(level.score - before, 5);
    EXPECT_FALSE(level.gemsCollected.has_value());
    EXPECT_EQ(level.GetGoal(Tile::Quad)->collected, 1);
    EXPECT_EQ(level.GetTile(0, 1), Tile::Coin);
}

TEST(GoalsTest, GoalRecord) {
    Goal goal(Tile::Crystal, 20);
    goal.collected = 5;
    EXPECT_FLOAT_EQ(goal.percentage(), 0.25f);
    EXPECT_EQ(goal.toCollect(), 15);
    EXPECT_EQ(goal.text(), "5 / 20");
    goal.Collected(100);
    EXPECT_TRUE(goal.completed());
    EXPECT_EQ(goal.toCollect(), 0);
    EXPECT_FLOAT_EQ(goal.percentage(), 1.0f);

    Level level;
    level.AddGoal(Tile::Quad, 1).AddGoal(Tile::Crystal, 1).AddGoal(Tile::Tri, 1);
    ASSERT_EQ(level.goals.size(), 3u);
    // Goals are kept in order of kind, not of adding.
    EXPECT_EQ(level.goals[0].tile, Tile::Crystal);
    EXPECT_EQ(level.goals[1].tile, Tile::Tri);
    EXPECT_EQ(level.goals[2].tile, Tile::Quad);
}

}  // namespace
}  // namespace quillmere
