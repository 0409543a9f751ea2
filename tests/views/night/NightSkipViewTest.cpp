#include <chrono>

#include "game/Dialog.h"
#include "platform/ui/Graphic.h"
#include "views/MetaSceneFixture.h"
#include "views/garden/FlowersView.h"
#include "views/night/NightInfoView.h"
#include "views/night/NightSkipView.h"

namespace quillmere::viewtest {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

class NightSkipViewTest : public MetaSceneFixture {
protected:
    // Night at level 16 with `freeSkips` skips and `coins` coins, the skip pop-up open over the menu.
    NightSkipView& OpenAtNight(int freeSkips, int coins) {
        // The night, the skips and the coins are prepared ahead of Start, so that the game begins
        // with them.
        PrepareMenu(16, 0);
        Prepare([freeSkips, coins](GameData& data) {
            data.freeSkipNights = freeSkips;
            data.coins = coins;
        });
        Start();
        game->views->Change(View::Menu, false);
        auto& skip = *game->views->Open<NightSkipView>(View::NightSkip, true);
        // Time for the pop-up to finish opening; a test then finds it at full scale.
        Seconds(0.35f);
        return skip;
    }
    // Free and Cost read the two offers on the pop-up: with a free skip left the price is hidden,
    // without one it takes its place.
    bool Free(NightSkipView& skip) { return skip.free->ActiveInHierarchy(); }
    bool Cost(NightSkipView& skip) { return skip.cost->Object().ActiveInHierarchy(); }
};

TEST_F(NightSkipViewTest, AFreeSkipEndsTheNightAndThePopUpGoesByItself) {
    NightSkipView& skip = OpenAtNight(2, 100);
    EXPECT_TRUE(Free(skip));
    EXPECT_FALSE(Cost(skip));
    EXPECT_EQ(skip.freeLeft->text, "2 left");
    EXPECT_EQ(Played("skip_night_show"), 1);
    EXPECT_FLOAT_EQ(skip.popup->Object().localScale.x, 1.0f);

    Click(*skip.skipNightButton);
    EXPECT_EQ(game->data.freeSkipNights, 1);
    EXPECT_EQ(game->data.coins, 100);
    EXPECT_EQ(game->data.flowersAwake, 5);
    EXPECT_EQ(GameData::LoadSavedData(SettingsStore::Shared(), levelCatalogue).freeSkipNights, 1);  // saved
    Frames(2);
    EXPECT_FALSE(game->views->IsVisible(View::NightSkip));
    EXPECT_TRUE(game->views->IsCurrent(View::Menu));
    // The menu's return wakes the garden with one sound.
    EXPECT_EQ(game->views->Get<FlowersView>(View::Flowers)->FlowersAwakeCount(), 5);
    EXPECT_EQ(Played("flower_wake_up"), 1);
}

TEST_F(NightSkipViewTest, WithoutAFreeSkipTheNightCostsFiftyCoins) {
    // Exactly the price, the least that is enough, which leaves 0.
    NightSkipView& skip = OpenAtNight(0, 50);
    EXPECT_FALSE(Free(skip));
    ASSERT_TRUE(Cost(skip));
    EXPECT_EQ(skip.cost->text, "50");
    Click(*skip.skipNightButton);
    EXPECT_EQ(game->data.coins, 0);
    EXPECT_EQ(game->data.flowersAwake, 5);
}

TEST_F(NightSkipViewTest, ShortOfCoinsTheFirstPressWarnsAndTheSecondOpensTheShop) {
    NightSkipView& skip = OpenAtNight(0, 30);
    Click(*skip.skipNightButton);
    EXPECT_EQ(game->dialog->Text(), "You don't have enough coins to skip the night!");
    EXPECT_EQ(Played("skip_night_no_coins"), 1);
    EXPECT_TRUE(game->views->IsCurrent(View::NightSkip));
    // The warning costs nothing and leaves both the pop-up and the night in place.
    EXPECT_EQ(game->data.coins, 30);
    EXPECT_TRUE(game->data.isNightTime());

    Click(*skip.skipNightButton);
    EXPECT_EQ(Played("skip_night_no_coins"), 2);
    EXPECT_FALSE(game->views->IsVisible(View::NightSkip));
    EXPECT_EQ(game->data.coins, 30);
    EXPECT_TRUE(game->data.isNightTime());
}

TEST_F(NightSkipViewTest, TheCountdownFollowsTheClockAndClosesWhenAFlowerWakes) {
    NightSkipView& skip = OpenAtNight(1, 0);
    EXPECT_NE(skip.body->text.find("20min 0s"), std::string::npos) << skip.body->text;
    EXPECT_EQ(skip.body->text.find("{TIME_LEFT}"), std::string::npos);
    // 20 min less 15 min 30 s leaves 4 min 30 s. The text changes when the next frame runs.
    AdvanceClock(minutes(15) + seconds(30));
    Frames(1);
    EXPECT_NE(skip.body->text.find("4min 30s"), std::string::npos) << skip.body->text;
    // Set back by an hour, the wait starts again, never longer than a flower's half hour; the night goes on.
    AdvanceClock(-minutes(60));
    Frames(1);
    EXPECT_NE(skip.body->text.find("30min 0s"), std::string::npos) << skip.body->text;
    EXPECT_TRUE(game->data.isNightTime());
    // And forward past the wake: the flower wakes, the pop-up goes.
    AdvanceClock(minutes(70));
    Frames(2);
    EXPECT_FALSE(game->data.isNightTime());
    EXPECT_FALSE(game->views->IsVisible(View::NightSkip));
    // The night ended by itself, so the free skip is not spent.
    EXPECT_EQ(game->data.freeSkipNights, 1);
}

TEST_F(NightSkipViewTest, TheFirstNightsExplanationLeadsToTheSkip) {
    PrepareMenu(16, 0);
    Start();
    game->views->Change(View::Menu, false);
    auto& info = *game->views->Open<NightInfoView>(View::NightInfo, true);
    // Checked before the click, because the skip pop-up has the same opening sound.
    EXPECT_EQ(Played("skip_night_show"), 1);
    Seconds(0.35f);
    Click(*info.Object().FindRecursive("OkayButton")->GetComponent<platform::Button>());
    EXPECT_FALSE(game->views->IsVisible(View::NightInfo));
    EXPECT_TRUE(game->views->IsCurrent(View::NightSkip));
    EXPECT_EQ(Played("skip_night_hide"), 1);
}

}  // namespace
}  // namespace quillmere::viewtest
