/*
 * Drives the night tints and the night sky through view changes and clock advances, reading the
 * view after measured stretches of simulated time. Each test calls PrepareMenu before Start, so
 * the game comes up at night with its darkness already full. The isNight flag flips at once, while
 * Darkness() follows over seconds and the planes stay active until it has reached zero.
 */
#include <chrono>

#include "platform/ui/Graphic.h"
#include "views/MetaSceneFixture.h"
#include "views/night/NightTimeView.h"

namespace quillmere::viewtest {
namespace {

using std::chrono::minutes;

class NightTimeViewTest : public MetaSceneFixture {
protected:
    NightTimeView& Night() { return *game->views->Get<NightTimeView>(View::NightTime); }
    // A false result means that at least one of the two is off, not that both are.
    bool Shown() { return Night().backgroundPlane->Object().ActiveSelf() && Night().nightSky->ActiveSelf(); }
};

TEST_F(NightTimeViewTest, TheTintsLieUnderAndOverTheInterface) {
    PrepareMenu(16, 0);
    Start();
    platform::SceneObject& canvas = *loop.GetScene().Find("Canvas");
    // The background tint is beneath everything of the canvas, the foreground right over the safe area.
    EXPECT_EQ(canvas.Children().front(), &Night().backgroundPlane->Object());
    const int safeArea = canvas.Find("SafeArea")->SiblingIndex();
    EXPECT_EQ(Night().foregroundPlane->Object().SiblingIndex(), safeArea + 1);
    EXPECT_FALSE(Night().backgroundPlane->raycastTarget);
    EXPECT_NEAR(Night().backgroundPlane->color.a, 180.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(Night().foregroundPlane->color.a, 70.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(Night().isNight);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Played("night_falls"), 1);
}

TEST_F(NightTimeViewTest, TheBoardIsNeverDarkAndTheMenuDarkensAgain) {
    PrepareMenu(16, 0);
    Start();
    game->views->Change(View::Menu, false);
    game->views->Change(View::Level, true);
    EXPECT_FALSE(Night().isNight);
    Seconds(0.55f);  // day comes back in half of 1 s
    EXPECT_FLOAT_EQ(Night().Darkness(), 0.0f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Played("night_ends"), 0);  // the night itself goes on

    // The planes must be active as soon as the view changes, before a frame has run, or the start
    // of the fade would not be drawn.
    game->views->Change(View::Menu, true);
    EXPECT_TRUE(Shown());
    Seconds(1.0f);
    EXPECT_GT(Night().Darkness(), 0.3f);
    EXPECT_LT(Night().Darkness(), 1.0f);
    // 1.0 s and 3.1 s make 4.1 s since the menu came back, by when the fade has to be complete.
    Seconds(3.1f);
    EXPECT_FLOAT_EQ(Night().Darkness(), 1.0f);
    EXPECT_NEAR(Night().backgroundPlane->color.a, 180.0f / 255.0f, 1e-6f);
}

TEST_F(NightTimeViewTest, AFlowerWakingBringsTheDayBackOverFourSeconds) {
    PrepareMenu(16, 0);
    Start();
    game->views->Change(View::Menu, false);
    AdvanceClock(minutes(20));
    // The clock alone changes nothing here: the frame after it is what lets the game notice the
    // waking flower.
    Frames(1);
    EXPECT_EQ(game->data.flowersAwake, 1);
    EXPECT_FALSE(Night().isNight);
    EXPECT_EQ(Played("night_ends"), 1);
    EXPECT_EQ(Played("flower_wake_up"), 1);
    // Day returns in half of the four seconds: some darkness is left after 1.0 s, none after 2.1
    // s.
    Seconds(1.0f);
    EXPECT_GT(Night().Darkness(), 0.0f);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(Night().Darkness(), 0.0f);
    EXPECT_FALSE(Shown());
    // Nothing left to do when the menu comes back by day.
    game->views->Change(View::Menu, true);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Played("night_ends"), 1);
}

}  // namespace
}  // namespace quillmere::viewtest
