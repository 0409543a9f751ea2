/*
 * Checks the failed-level screen: what its three booster buttons offer, and what buying, watching
 * an advert, closing or viewing the board does to the game. The fixture writes boosters, coins and
 * advert flags into the stored game before it opens the screen, so the offers follow from that
 * state. Tests then click a button and compare views, toasts, counters and saved data. One test
 * swaps in an advert service of its own, which has to be done when the game is started.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "online/OnlineServices.h"
#include "progress/Stats.h"
#include "views/goals/GoalView.h"
#include "views/goals/GoalsView.h"
#include "views/results/LevelFailedView.h"
#include "views/GoalsAndResultsFixture.h"

namespace quillmere {
namespace {

using platform::Button;
using platform::UiText;
using viewtest::GameSceneTest;

// Adverts that always play to the end.
class WatchedAdverts final : public RewardedAdService {
public:
    // Reports completion at once, and only if the caller supplied a callback, since calling an
    // empty std::function throws.
    void Initialize(const std::string&, bool, InitializationListener listener) override {
        if (listener.completed) listener.completed();
    }
    // The result is delivered before Show returns, so a test can check the outcome right after the
    // click without stepping frames.
    void Show(bool allowSkip, std::function<void(bool)> onComplete) override {
        shown.push_back(allowSkip);
        onComplete(true);
    }
    std::vector<bool> shown;  // allowSkip of each advert asked for
};

class LevelFailedViewTest : public GameSceneTest {
protected:
    // The player's purse and stock, then the failed screen opened as after a press on the board.
    LevelFailedView& Failed(std::vector<int> boosters, int coins, bool adWatched = false, bool consumed = false) {
        // A test that needs its own services calls Start first and keeps that game; calls in a
        // loop reuse one game.
        if (game == nullptr) Start();
        StoredGame(*game).boosters = std::move(boosters);
        StoredGame(*game).coins = coins;
        StoredGame(*game).currentLevel.adWatched = adWatched;
        StoredGame(*game).currentLevel.adWatchedAndConsumed = consumed;
        // A screen left open by an earlier call is closed first, so that it opens afresh on the
        // new state.
        if (game->views->IsVisible(View::LevelFailed)) game->views->PopToPrevious(false);
        game->ShowLevelFailedView(0.0f);
        // With no delay the last button pops from 0.1 s to 0.6 s, so this step ends just as the
        // screen is complete.
        Seconds(0.6f);
        return *game->views->Get<LevelFailedView>(View::LevelFailed);
    }
    // The one text a booster button shows, as "Name: text".
    static std::string Offer(const Button* button) {
        // Active texts are joined with " + ", so a button that wrongly showed two offers would
        // fail the comparison instead of hiding one of them.
        std::string shown;
        for (const char* name : {"Count", "Cost", "Ad", "Use"}) {
            const platform::SceneObject* text = button->Object().FindRecursive(name);
            if (text->ActiveSelf())
                shown += (shown.empty() ? "" : " + ") + std::string(name) + ": " + text->GetComponent<UiText>()->text;
        }
        return shown;
    }
    // A counter that was never raised has no entry and reads as 0, which lets tests compare before
    // and after.
    int Counted(const std::string& key) const {
        const auto counts = game->data.stats.counters()->ToDictionary();
        const auto it = counts.find(key);
        return it != counts.end() ? it->second : 0;
    }
};

TEST_F(LevelFailedViewTest, EachBoosterButtonOffersTheOneWayThatFits) {
    // The prices are 30, 45 and 60, so 29 and 30 coins sit on either side of the cheapest. In the
    // second row a zap is in stock and the advert has been watched too: the stock wins and no free
    // use is offered. An empty booster list acts like three zeros.
    const struct {
        std::vector<int> boosters;
        int coins;
        bool adWatched, consumed;
        const char *hammer, *zap, *shuffle;
    } cases[] = {
        // Owning a booster: that one from stock, the others for coins, never an advert.
        {{2, 0, 0}, 0, false, false, "Count: 2 left", "Cost: <sprite=0> 45", "Cost: <sprite=0> 60"},
        {{0, 1, 0}, 0, true, false, "Cost: <sprite=0> 30", "Count: 1 left", "Cost: <sprite=0> 60"},
        // Nothing at all and too few coins for the cheapest: an advert.
        {{0, 0, 0}, 0, false, false, "Ad: Watch ad", "Ad: Watch ad", "Ad: Watch ad"},
        {{0, 0, 0}, 29, false, false, "Ad: Watch ad", "Ad: Watch ad", "Ad: Watch ad"},
        {{}, 0, false, false, "Ad: Watch ad", "Ad: Watch ad", "Ad: Watch ad"},
        // Enough for the cheapest: all for coins.
        {{0, 0, 0}, 30, false, false, "Cost: <sprite=0> 30", "Cost: <sprite=0> 45", "Cost: <sprite=0> 60"},
        // The level's advert watched: one use for free, then only coins.
        {{0, 0, 0}, 0, true, false, "Use: Use free", "Use: Use free", "Use: Use free"},
        {{0, 0, 0}, 0, true, true, "Cost: <sprite=0> 30", "Cost: <sprite=0> 45", "Cost: <sprite=0> 60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, advert " << c.adWatched << c.consumed << ", boosters "
                                        << c.boosters.size());
        LevelFailedView& screen = Failed(c.boosters, c.coins, c.adWatched, c.consumed);
        EXPECT_EQ(Offer(screen.hammer), c.hammer);
        EXPECT_EQ(Offer(screen.zap), c.zap);
        EXPECT_EQ(Offer(screen.shuffle), c.shuffle);
    }
}

TEST_F(LevelFailedViewTest, OpenedWithoutDelayItShowsAtOnceAndWithADelayLater) {
    LevelFailedView& screen = Failed({0, 0, 0}, 0);
    EXPECT_EQ(screen.level->text, "LEVEL " + std::to_string(game->data.level));
    EXPECT_FLOAT_EQ(screen.popup->Object().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(screen.bg->color.a, 0.6f);
    EXPECT_EQ(screen.bg->color.r, 0.0f);

    // Closed first, so that the next call runs the entrance again, this time with a delay.
    game->views->PopToPrevious(false);
    game->ShowLevelFailedView(1.5f);
    Seconds(1.0f);
    // One second into a delay of 1.5 s the popup and the last button are still at zero, while the
    // background is already fading in.
    EXPECT_FLOAT_EQ(screen.popup->Object().localScale.x, 0.0f);
    EXPECT_FLOAT_EQ(screen.shuffle->Object().localScale.x, 0.0f);
    EXPECT_GT(screen.bg->color.a, 0.0f);
    EXPECT_LT(screen.bg->color.a, 0.6f);
    Seconds(1.2f);  // the last button pops from 1.6 s to 2.1 s
    EXPECT_FLOAT_EQ(screen.popup->Object().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(screen.shuffle->Object().localScale.x, 1.0f);
}

TEST_F(LevelFailedViewTest, BuyingABoosterTakesItsCoinsAndLeavesForTheBoard) {
    LevelFailedView& screen = Failed({0, 0, 0}, 100);
    // The counter's key contains the level number, so it is built from the game's current level.
    const std::string bought = "level" + std::to_string(game->data.level) + "/boosterZapsPurchasedLevelFailedView";
    const int before = Counted(bought);
    Click(*screen.zap);
    // A zap costs 45, so 100 coins leave 55.
    EXPECT_EQ(game->data.coins, 55);
    EXPECT_EQ(game->data.BoosterCount(Booster::Zap), 1);
    EXPECT_EQ(Counted(bought), before + 1);
    EXPECT_FALSE(game->views->IsVisible(View::LevelFailed));
    EXPECT_TRUE(game->views->IsVisible(View::Level));
    // Loads the data again from the settings store, because the game in memory would show 55 even
    // if nothing had been saved.
    EXPECT_EQ(GameData::LoadSavedData(SettingsStore::Shared(), levelCatalogue).coins, 55);  // saved
}

TEST_F(LevelFailedViewTest, WithoutEnoughCoinsNothingIsBoughtAndTheToastSaysWhy) {
    LevelFailedView& screen = Failed({0, 1, 0}, 40);  // a zap owned, so the hammer is offered for coins
    // 40 coins would pay for the hammer at 30, but not for the shuffle at 60.
    Click(*screen.shuffle);
    EXPECT_EQ(Toast(), "You don't have enough coins to use a booster!");
    EXPECT_EQ(game->data.coins, 40);
    EXPECT_EQ(game->data.BoosterCount(Booster::Shuffle), 0);
    EXPECT_TRUE(game->views->IsVisible(View::LevelFailed));
    // The toast has to clear itself within three seconds.
    Seconds(3.0f);
    EXPECT_EQ(Toast(), "");
}

TEST_F(LevelFailedViewTest, AnAdvertThatCannotBeShownSaysSoAndTheButtonStaysUsable) {
    LevelFailedView& screen = Failed({0, 0, 0}, 0);  // offline: the adverts fail
    const std::string opened = "level" + std::to_string(game->data.level) + "/adsToGetBoosterHammer";
    const int before = Counted(opened);
    Click(*screen.hammer);
    EXPECT_EQ(Toast(), "Advertisement is not ready. Please try again later.");
    // The counter records the request for an advert, so it rises even though none was shown.
    EXPECT_EQ(Counted(opened), before + 1);
    EXPECT_FALSE(game->views->IsVisible(View::LoadingSpinner));
    EXPECT_TRUE(screen.hammer->interactable);
    // A failed advert must not set this flag, or the player would get a free use without having
    // watched anything.
    EXPECT_FALSE(game->currentLevel().adWatched);
    EXPECT_TRUE(game->views->IsCurrent(View::LevelFailed));
}

TEST_F(LevelFailedViewTest, AWatchedAdvertGivesOneFreeUse) {
    WatchedAdverts* adverts = nullptr;
    Start([&adverts](GameServices& services) {
        services.makeRewardedAds = [&adverts](Game&) {
            // Ownership goes to the caller with the returned pointer; the raw copy only lets the
            // test look at the calls. It stays null until the factory runs, hence the check before
            // it is used.
            auto made = std::make_unique<WatchedAdverts>();
            adverts = made.get();
            return made;
        };
    });
    LevelFailedView& screen = Failed({0, 0, 0}, 0);
    // Read before the click, so the test needs only the difference and not a known starting total.
    const int watched = game->data.stats.totalAdsWatched;
    Click(*screen.shuffle);
    ASSERT_NE(adverts, nullptr);
    EXPECT_EQ(adverts->shown, std::vector<bool>{false});  // the advert may not be skipped
    EXPECT_TRUE(game->currentLevel().adWatched);
    EXPECT_EQ(game->data.stats.totalAdsWatched, watched + 1);
    EXPECT_FALSE(game->views->IsVisible(View::LevelFailed));
    EXPECT_FALSE(game->views->IsVisible(View::LoadingSpinner));
    EXPECT_TRUE(screen.shuffle->interactable);
    EXPECT_EQ(game->data.BoosterCount(Booster::Shuffle), 0);  // the advert pays, not the stock
    // Back on the failed board the advert's use is on every button.
    game->ShowLevelFailedView(0.0f);
    // The screen is reopened directly and not through Failed, which would reset adWatched and
    // bring the advert offers back.
    Seconds(0.6f);
    EXPECT_EQ(Offer(screen.hammer), "Use: Use free");
    EXPECT_EQ(Offer(screen.zap), "Use: Use free");
}

TEST_F(LevelFailedViewTest, TheCloseButtonGivesTheLevelUpAndTheBoardButtonShowsTheBoard) {
    LevelFailedView& screen = Failed({0, 0, 0}, 0);
    Click(*screen.viewGameBoard);
    EXPECT_EQ(game->views->topMostView(), View::Level);
    EXPECT_FALSE(screen.Object().ActiveSelf());

    Failed({0, 0, 0}, 0);
    const GoalView& goal = *game->views->Get<GoalsView>(View::Goals)->goalViews.at(0);
    // A copy of the rotation from before the click, to compare with once the shake has had some
    // frames to run.
    const glm::quat standing = goal.egg->localRotation;
    Click(*screen.close);
    EXPECT_EQ(game->views->topMostView(), View::Menu);
    EXPECT_FALSE(game->views->IsVisible(View::LevelFailed));
    Frames(10);
    EXPECT_NE(goal.egg->localRotation, standing);  // the eggs shake as the level is left
}

}  // namespace
}  // namespace quillmere
