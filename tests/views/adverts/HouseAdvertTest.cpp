/*
 * Tests the game's own advert and the rule for when watching one earns the reward. The rule is
 * checked first as a table of placement and outcome. The other tests start a game whose advert
 * service is the house one, let the countdown run by advancing time, and leave the advert with its
 * skip or close button. The result reaches the caller through a callback, and in the shop that
 * callback opens the advert chest.
 */
#include "views/adverts/HouseAdvert.h"

#include "views/shop/ShopFixture.h"
#include "views/hud/TopBarView.h"
#include "views/shop/ShopView.h"

namespace quillmere::views::test {
namespace {

class HouseAdvertTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // Set before Start, so that the game is built with this service. It has to come after the
        // base SetUp, which could otherwise put its own choice back.
        services.makeRewardedAds = [](Game& controller) { return std::make_unique<HouseAdvertService>(controller); };
    }
    // Gives null when no advert is showing, which the tests also use to see that it has gone.
    HouseAdvert* Advert() {
        platform::SceneObject* found = FindActive("HouseAdvert");
        return found != nullptr ? found->GetComponent<HouseAdvert>() : nullptr;
    }
};

TEST(RewardedAdTest, TheSkippablePlacementRewardsASkipAndTheOtherOnlyTheWholeAdvert) {
    using State = RewardedAd::ShowCompletionState;
    struct Case {
        bool allowSkip;
        State state;
        bool rewarded;
    };
    // A skip counts on the skippable placement alone, a completed advert counts on both, and an
    // unknown outcome on neither.
    for (const Case& c : {Case{true, State::Skipped, true}, Case{true, State::Completed, true},
                          Case{true, State::Unknown, false}, Case{false, State::Skipped, false},
                          Case{false, State::Completed, true}, Case{false, State::Unknown, false}}) {
        EXPECT_EQ(RewardedAd::RewardEarned(RewardedAd::Placement(c.allowSkip), c.state), c.rewarded)
            << c.allowSkip << " " << static_cast<int>(c.state);
    }
    EXPECT_EQ(RewardedAd::Placement(true), "video");
    EXPECT_EQ(RewardedAd::Placement(false), "rewardedVideo");
}

// The advert plays over everything with its countdown; skipping is offered
// only on the skippable placement and only after its first seconds.
TEST_F(HouseAdvertTest, OnlyTheSkippableAdvertCanBeLeftBeforeItsEnd) {
    Start();
    const platform::SceneObject& nextSlot = *game->views->Get<TopBarView>(View::TopBar)->next;
    ASSERT_TRUE(nextSlot.ActiveInHierarchy()) << "a new game opens on its board";
    for (const bool allowSkip : {true, false}) {
        SCOPED_TRACE(allowSkip ? "skippable" : "not skippable");
        std::vector<bool> results;
        game->rewardedAds->Show(allowSkip, [&results](bool rewarded) { results.push_back(rewarded); });
        ASSERT_NE(Advert(), nullptr);
        EXPECT_EQ(FindActive("Canvas")->Children().back(), &Advert()->Object()) << "drawn above every view";
        EXPECT_FALSE(nextSlot.ActiveInHierarchy()) << "the next tile's model would show through";
        Frames(1);
        EXPECT_EQ(TextOf("AdvertCountdown"), "Reward in 10");
        // A second request while one shows fails at once.
        game->rewardedAds->Show(allowSkip, [&results](bool rewarded) { results.push_back(rewarded); });
        // The false comes from the second request. The first one's callback has not run yet, so
        // its true is added behind it later.
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_FALSE(Click("AdvertSkip"));
        // The extra tenth of a second makes sure that the moment for skipping has passed and not
        // just been reached.
        Seconds(HouseAdvert::SKIP_AFTER + 0.1f);
        EXPECT_EQ(TextOf("AdvertCountdown"), "Reward in 7");
        // Both kinds of advert are looked at after the same time, so the placement alone decides
        // whether the button is there.
        EXPECT_EQ(FindActive("AdvertSkip") != nullptr, allowSkip);
        EXPECT_EQ(FindActive("AdvertClose"), nullptr);
        if (allowSkip) {
            ASSERT_TRUE(Click("AdvertSkip"));
            EXPECT_EQ(results, (std::vector<bool>{false, true}));
        } else {
            // With the time already run this comes to just over SECONDS, so the countdown has
            // ended and the close button takes the place of the skip button.
            Seconds(HouseAdvert::SECONDS - HouseAdvert::SKIP_AFTER);
            EXPECT_EQ(FindActive("AdvertSkip"), nullptr);
            EXPECT_NE(FindActive("Dragon"), nullptr) << "hatched by the end";
            ASSERT_TRUE(Click("AdvertClose"));
            EXPECT_EQ(results, (std::vector<bool>{false, true}));
        }
        // Gives the closed advert a frame to leave the scene, which the second turn of the loop
        // needs before it can show its own.
        Frames(1);
        EXPECT_EQ(Advert(), nullptr);
        EXPECT_TRUE(nextSlot.ActiveInHierarchy());
    }
}

TEST_F(HouseAdvertTest, AWatchedAdvertOpensTheAdvertChestFromTheShop) {
    Start();
    game->views->Open(View::Shop, true);
    Seconds(1.0f);
    ASSERT_TRUE(Click("AdChest"));
    EXPECT_EQ(game->views->topMostView(), View::LoadingSpinner);
    // The chest is counted for today as soon as it is asked for, before the advert has been
    // watched.
    EXPECT_EQ(game->data.stats.adChestsOpenedToday, 1);
    ASSERT_NE(Advert(), nullptr);
    // The shop asks for the advert that cannot be skipped, so the whole of it has to run before
    // the close button can be clicked.
    EXPECT_FALSE(Advert()->allowSkip);
    Seconds(HouseAdvert::SECONDS + 0.1f);
    // Read when the advert has run out but is still open, so the increase shows that closing it is
    // what counts it as watched.
    const int adsCompleted = game->data.stats.totalAdsWatched;
    ASSERT_TRUE(Click("AdvertClose"));
    EXPECT_EQ(game->data.stats.totalAdsWatched, adsCompleted + 1);
    EXPECT_NE(game->views->topMostView(), View::LoadingSpinner);
    EXPECT_EQ(Toast(), "");
}

}  // namespace
}  // namespace quillmere::views::test
