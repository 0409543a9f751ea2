/*
 * Drives the view stack and checks it in two ways: visibleViews gives the order of the stack, and
 * log holds one line for each call a view received. Most tests begin with Start, which leaves Menu
 * alone on the stack and the log empty. They then open, close or pop views and clear the log again
 * just before the step under test, so that the lines compared come from that step.
 */
#include <algorithm>

#include "game/GameFixture.h"

namespace quillmere {
namespace {

using gametest::GameFixture;
using ::testing::ElementsAre;

class ViewsTest : public GameFixture {
protected:
    // Hides the fixture's Start, which must run first because it makes the controller. The log is
    // cleared last, so the lines from making the views never count in a test.
    Views& Start() {
        GameFixture::Start({View::Menu, View::Level, View::TopBar, View::Goals, View::Boosters, View::BoosterUse,
                            View::LevelFailed, View::Tutorial, View::LoadingSpinner});
        controller->views->Change(View::Menu, false);  // a first start opens level 1
        log.clear();
        return *controller->views;
    }
};

TEST_F(ViewsTest, EagerViewsAreMadeInTheGamesOrderAndHearBroadcastsInIt) {
    // Calls the fixture's Start directly: the one above would clear the very lines checked here.
    GameFixture::Start({View::Boosters, View::Goals, View::Menu, View::LevelFailed, View::Level, View::TopBar});
    // Made hidden, in the fixed order whatever order the classes were given in; then the goals load their assets.
    const std::vector<std::string> made(log.begin(), log.begin() + 13);
    // Six views with two lines each, plus Goals.LoadAssets, make the 13 lines copied above.
    EXPECT_THAT(made, ElementsAre("Menu.Create", "Menu.Visible(false)", "Level.Create", "Level.Visible(false)",
                                  "TopBar.Create", "TopBar.Visible(false)", "Goals.Create", "Goals.Visible(false)",
                                  "Boosters.Create", "Boosters.Visible(false)", "LevelFailed.Create",
                                  "LevelFailed.Visible(false)", "Goals.LoadAssets"));
    log.clear();
    controller->views->UpdateData(controller->data);
    EXPECT_THAT(log, ElementsAre("Menu.DataUpdated", "Level.DataUpdated", "TopBar.DataUpdated", "Goals.DataUpdated",
                                 "Boosters.DataUpdated", "LevelFailed.DataUpdated"));
}

TEST_F(ViewsTest, OpeningAViewAlreadyOnTheStackChangesNothing) {
    Views& views = Start();
    views.Open(View::LevelFailed, false);
    log.clear();
    // Open still returns the view, although Menu is at the bottom and is not moved up.
    EXPECT_NE(views.Open(View::Menu, true), nullptr);
    EXPECT_THAT(views.visibleViews(), ElementsAre(View::Menu, View::LevelFailed));
    EXPECT_TRUE(log.empty());
}

TEST_F(ViewsTest, ChangingToAVisibleViewKeepsItShownAndHidesTheRest) {
    Views& views = Start();
    views.Open(View::LevelFailed, false);
    log.clear();
    views.Change(View::Menu, false);
    EXPECT_THAT(views.visibleViews(), ElementsAre(View::Menu));
    // Counted instead of matched as a whole, so other lines, such as ViewChanged, may stand in the
    // log too.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Menu.Visible(true)"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "LevelFailed.Visible(false)"), 1);
}

TEST_F(ViewsTest, ClosingTheTopAlwaysAnimatesAndClosingALowerViewOnlyHidesIt) {
    Views& views = Start();
    views.Open(View::LevelFailed, false);
    views.Open(View::BoosterUse, false);
    log.clear();
    views.Close(View::LevelFailed, false);  // not on top: hidden, keeps its place, nobody told
    EXPECT_THAT(log, ElementsAre("LevelFailed.Visible(false)"));
    // visibleViews tells what is on the stack, not what is shown: LevelFailed is hidden by now and
    // still listed.
    EXPECT_THAT(views.visibleViews(), ElementsAre(View::Menu, View::LevelFailed, View::BoosterUse));
    log.clear();
    views.Close(View::BoosterUse, false);
    // The call asked for no animation, but the top view gets one all the same.
    EXPECT_EQ(log.front(), "BoosterUse.Visible(false,animate)");
    // LevelFailed is the top again without being shown again.
    EXPECT_EQ(views.topMostView(), View::LevelFailed);
    EXPECT_EQ(std::count(log.begin(), log.end(), "LevelFailed.Visible(true)"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Menu.ViewChanged(LevelFailed)"), 1);
}

TEST_F(ViewsTest, PoppingUntilAViewNotOnTheStackEmptiesIt) {
    Views& views = Start();
    views.Change(View::Level, false);
    views.Open(View::LevelFailed, false);
    log.clear();
    // Change has replaced Menu by Level, so the stack is Level, LevelFailed. No view stops the
    // popping and both go.
    views.PopUntil(View::Menu);
    EXPECT_TRUE(views.visibleViews().empty());
    EXPECT_EQ(std::count(log.begin(), log.end(), "LevelFailed.ViewChanged(None)"), 1);
    EXPECT_TRUE(log.back().ends_with("ViewChanged(None)"));
    views.PopToPrevious(true);  // on an empty stack: nothing
    EXPECT_EQ(views.topMostView(), View::None);
}

TEST_F(ViewsTest, ALazyViewIsMadeHiddenByItsFirstGetAndAfreshAfterDestroy) {
    Views& views = Start();
    views.Open(View::LoadingSpinner, true);
    EXPECT_THAT(
        std::vector<std::string>(log.begin(), log.begin() + 3),
        ElementsAre("LoadingSpinner.Create", "LoadingSpinner.Visible(false)", "LoadingSpinner.Visible(true,animate)"));
    views.Destroy(View::LoadingSpinner);
    loop.RunFrame();
    EXPECT_TRUE(views.IsCurrent(View::Menu));
    log.clear();
    views.UpdateData(controller->data);
    // Must come before the Get below, which would make the view again and let it hear broadcasts.
    EXPECT_EQ(std::count(log.begin(), log.end(), "LoadingSpinner.DataUpdated"), 0);
    ASSERT_NE(views.Get(View::LoadingSpinner), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "LoadingSpinner.Create"), 1);  // made afresh
    // Broadcasts reach lazy views after the eager ones.
    log.clear();
    views.UpdateData(controller->data);
    EXPECT_EQ(log.back(), "LoadingSpinner.DataUpdated");
}

TEST_F(ViewsTest, ViewsTheGameHasNoClassForAreNeverFound) {
    Views& views = Start();
    EXPECT_EQ(views.Get(View::Shop), nullptr);
    EXPECT_EQ(views.Get(View::None), nullptr);
    // Opening one leaves the stack as it was: nothing invisible ever covers the board.
    EXPECT_EQ(views.Open(View::Shop, true), nullptr);
    EXPECT_EQ(views.Change(View::Shop, true), nullptr);
    EXPECT_TRUE(views.IsCurrent(View::Menu));
    // A list matches when the top view is one of its entries; Level is not on the stack here.
    EXPECT_TRUE(views.IsCurrent({View::Level, View::Menu}));
}

TEST_F(ViewsTest, SetVisibleMovesAViewToTheTopWithoutTellingTheOthers) {
    Views& views = Start();
    views.Open(View::LevelFailed, false);
    views.Open(View::BoosterUse, false);
    log.clear();
    views.SetVisible(View::LevelFailed, true, false);
    EXPECT_THAT(views.visibleViews(), ElementsAre(View::Menu, View::BoosterUse, View::LevelFailed));
    // The exact match proves that no ViewChanged line was written, unlike when the top view is
    // closed.
    EXPECT_THAT(log, ElementsAre("LevelFailed.Visible(true)"));
}

}  // namespace
}  // namespace quillmere
