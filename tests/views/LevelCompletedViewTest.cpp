/*
 * Checks the level-completed screen in two parts: its text helpers, which need no game, and its
 * timed entrance, which runs in a live scene. The scene tests open the view through one fixture
 * helper, call Show with a one-second delay and then step the clock. Time adds up within a test,
 * so a check holds for the sum of the steps before it, and moving or resizing a step shifts the
 * checks that follow.
 */
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "views/goals/GoalView.h"
#include "views/goals/GoalsView.h"
#include "views/results/LevelCompletedView.h"
#include "views/GoalsAndResultsFixture.h"

namespace quillmere {
namespace {

using platform::SceneObject;
using viewtest::GameSceneTest;

// Halves tell this rounding from the usual one: 2.5 gives 2 and 4.5 gives 4, where rounding halves
// up would give 3 and 5.
TEST(LevelCompletedViewText, TheScoreCounterRoundsHalvesToTheEvenNumber) {
    const struct {
        float value;
        const char* shown;
    } cases[] = {{0.0f, "Score 0"}, {0.4f, "Score 0"}, {2.5f, "Score 2"},
                 {3.5f, "Score 4"}, {4.5f, "Score 4"}, {1233.6f, "Score 1234"}};
    for (const auto& c : cases) EXPECT_EQ(LevelCompletedView::ScoreText(c.value), c.shown) << c.value;
}

TEST(LevelCompletedViewText, AGemEntryIsItsSpriteOverItsCount) {
    // The sprite number is the gem index plus 5, so index 0 uses sprite 5 and index 11 sprite 16.
    // A count of zero is still printed.
    EXPECT_EQ(LevelCompletedView::GemText(0, 3), "<sprite=5>\n3");
    EXPECT_EQ(LevelCompletedView::GemText(11, 0), "<sprite=16>\n0");
}

class LevelCompletedViewTest : public GameSceneTest {
protected:
    LevelCompletedView& Completed() {
        Start();
        game->views->Open(View::LevelCompleted, true);
        return *game->views->Get<LevelCompletedView>(View::LevelCompleted);
    }
    static float ScaleOf(const SceneObject* object) { return object->localScale.x; }
};

TEST_F(LevelCompletedViewTest, TwelveGemKindsGiveEightEntriesAndFourInTheSecondRow) {
    LevelCompletedView& screen = Completed();
    std::vector<int> gems(12);
    // Counts 1 to 12 all differ, so an entry in the wrong place shows the wrong number.
    std::iota(gems.begin(), gems.end(), 1);
    screen.Show(4, gems, 1.0f);

    ASSERT_NE(screen.gemsCollected, nullptr);
    ASSERT_NE(screen.gemsCollectedSecondRow, nullptr);
    ASSERT_EQ(screen.gemsCollected->Children().size(), 8u);
    ASSERT_EQ(screen.gemsCollectedSecondRow->Children().size(), 4u);
    const std::vector<SceneObject*>& entries = screen.GemEntries();
    ASSERT_EQ(entries.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(entries[static_cast<std::size_t>(i)]->GetComponentInChildren<platform::UiText>()->text,
                  LevelCompletedView::GemText(i, i + 1));
    }
    // Each row is centred: its first and last entries mirror each other.
    auto x = [&](std::size_t i) { return entries[i]->GetComponent<platform::RectTransform>()->anchoredPosition.x; };
    // Entries 0 to 7 form the first row and 8 to 11 the second.
    EXPECT_FLOAT_EQ(x(0), -x(7));
    EXPECT_FLOAT_EQ(x(8), -x(11));
    EXPECT_LT(x(0), x(1));

    // They pop in 0.1 s apart from 1.25 s after the delay, each in 0.25 s.
    Seconds(2.2f);
    // The first pop starts at 1.0 + 1.25 = 2.25 s, so nothing shows yet.
    for (SceneObject* entry : entries) EXPECT_FLOAT_EQ(ScaleOf(entry), 0.0f);
    Seconds(0.35f);  // 2.55 s
    // Entry 0 ran from 2.25 to 2.5 s and is done, entry 2 began at 2.45 s and is partway, and
    // entry 4 waits for 2.65 s.
    EXPECT_FLOAT_EQ(ScaleOf(entries[0]), 1.0f);
    EXPECT_GT(ScaleOf(entries[2]), 0.0f);
    EXPECT_FLOAT_EQ(ScaleOf(entries[4]), 0.0f);
    Seconds(1.5f);
    for (SceneObject* entry : entries) EXPECT_FLOAT_EQ(ScaleOf(entry), 1.0f);
}

TEST_F(LevelCompletedViewTest, TheSequenceBuildsThePanelAndItsButtonLeadsToTheMenu) {
    LevelCompletedView& screen = Completed();
    StoredGame(*game).currentLevel.score = 1234;
    auto& goals = *game->views->Get<GoalsView>(View::Goals);
    // The bars are switched on first, so that finding them inactive later proves the sequence hid
    // them.
    goals.ShowGoalProgressBars(true);
    screen.Show(3, std::vector<int>(15, 0), 1.0f);

    EXPECT_TRUE(screen.Object().ActiveSelf());
    EXPECT_EQ(screen.level->text, "LEVEL 3\nCOMPLETED!");
    EXPECT_FLOAT_EQ(screen.levelCompletedColor->color.a, 0.0f);
    EXPECT_FLOAT_EQ(ScaleOf(&screen.button->Object()), 0.0f);
    EXPECT_EQ(screen.gemsCollected->Children().size(), 8u);
    EXPECT_EQ(screen.gemsCollectedSecondRow->Children().size(), 7u);

    Seconds(1.5f);  // the score has started counting, the background is fading in
    EXPECT_GT(screen.levelCompletedColor->color.a, 0.0f);
    EXPECT_LT(screen.levelCompletedColor->color.a, 1.0f);
    Seconds(1.0f);  // 2.5 s: the background is opaque, the bars are gone
    EXPECT_FLOAT_EQ(screen.levelCompletedColor->color.a, 1.0f);
    for (const GoalView* goal : goals.goalViews) {
        ASSERT_NE(goal->progressBar, nullptr);
        EXPECT_FALSE(goal->progressBar->ActiveSelf());
    }
    // Neither the start nor the end value, so the counter is still running.
    EXPECT_NE(screen.score->text, "Score 0");
    EXPECT_NE(screen.score->text, "Score 1234");
    Seconds(1.5f);  // 4 s: everything is in place
    EXPECT_EQ(screen.score->text, "Score 1234");
    EXPECT_FLOAT_EQ(ScaleOf(&screen.level->Object()), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(&screen.score->Object()), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(&screen.button->Object()), 1.0f);
    EXPECT_GT(screen.glow->color.a, 0.4f);
    EXPECT_NE(screen.glow->Object().localRotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));  // the glow turns

    Click(*screen.button);
    EXPECT_EQ(game->views->topMostView(), View::Menu);
    EXPECT_FALSE(screen.Object().ActiveSelf());
    EXPECT_TRUE(screen.GemEntries().empty());
    Frames(1);
    // The entry list is empty straight after the click, but the row's children are checked one
    // frame later.
    EXPECT_TRUE(screen.gemsCollected->Children().empty());
}

}  // namespace
}  // namespace quillmere
