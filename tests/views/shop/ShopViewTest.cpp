/*
 * Runs the shop inside the whole game scene and checks its prices, bundles, chests, pop-ups and
 * purchase effect, and what closing it does to a stuck board. A test that needs a store sets its
 * maker in `services` before Start, changes the saved game through Start's callback and then calls
 * OpenShop. Opening and clicking run no frames, so Frames and Seconds alone move the animations
 * on. A purchase changes the game data at once while the numbers on the screen climb later, which
 * is why the tests read both.
 */
#include "views/shop/ShopView.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "resources/meta/MetaModels.h"
#include "views/shop/ShopFixture.h"
#include "views/adverts/HouseAdvert.h"

namespace quillmere::views::test {
namespace {

class ShopViewTest : public ShopFixture {
protected:
    ShopView& OpenShop() {
        game->views->Open(View::Shop, true);
        auto* shop = game->ViewAs<ShopView>(View::Shop);
        // The fatal ASSERT macros need a function that returns void, so a helper that returns a
        // reference uses EXPECT.
        EXPECT_NE(shop, nullptr);
        return *shop;
    }
};

TEST_F(ShopViewTest, OpensSlidingUpWithTheBundlesAndTheStorePrices) {
    auto store = std::make_unique<ScriptedStore>();
    // The maker moves the store out of the local pointer, so it can deliver it once; a second call
    // would give null.
    services.makeInAppPurchases = [&store](Game&) { return std::move(store); };
    // The counts are in the order hammer, zap, shuffle. They all differ, so two exchanged texts
    // would be noticed.
    Start([](GameData& data) { data.boosters = {1, 0, 7}; });
    ShopView& shop = OpenShop();
    // Read before any frame has run, so this is the starting position of the slide.
    EXPECT_LT(shop.safeArea->anchoredPosition.y, -1000.0f) << "starts below the screen";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(shop.safeArea->anchoredPosition.y, 0.0f);
    // The scripted store makes a price from the pack's enum value plus one: CoinPackXS has the
    // value 0 and costs 1.99, CoinPackM has 2 and costs 3.99. The advert chest shows all five
    // because none has been opened today.
    for (const auto& [name, text] :
         std::vector<std::pair<std::string, std::string>>{{"HammerText", "Hammer x4"},
                                                          {"ZapText", "Zap x3"},
                                                          {"ShuffleText", "Shuffle x2"},
                                                          {"HammerPrice", "<sprite=0> 100"},
                                                          {"ShufflePrice", "<sprite=0> 100"},
                                                          {"HammerCount", "1"},
                                                          {"ZapCount", "0"},
                                                          {"ShuffleCount", "7"},
                                                          {"CoinPackXSText", "50 Coins"},
                                                          {"CoinPackXXLText", "3000 Coins"},
                                                          {"CoinPackXSPrice", "\u20ac1.99"},
                                                          {"CoinPackMPrice", "\u20ac3.99"},
                                                          {"DailyChestPrice", "FREE!"},
                                                          {"AdChestCount", "5 left today"}}) {
        EXPECT_EQ(TextOf(name), text) << name;
    }
    EXPECT_NE(FindActive("DailyChestNotification"), nullptr);
    // By that sum the last button is done after 1.175 s. With the 0.5 s already run, the shop is 2
    // s old when the scales are read.
    Seconds(1.5f);  // the last button pops in 0.075 s × 11 + 0.35 s after the opening
    for (const char* name : {"DailyChest", "CoinChest", "ShufflePurchase", "CoinPackXXL"}) {
        EXPECT_FLOAT_EQ(FindActive(name)->localScale.x, 1.0f) << name;
    }
}

TEST_F(ShopViewTest, WithTheStoreNotInitialisedPacksSayWhyAPressStartsNothing) {
    // No store maker is set in `services`, so the game starts without a scripted store and the
    // packs have no price to show.
    Start();
    OpenShop();
    Frames(2);
    EXPECT_EQ(TextOf("CoinPackMPrice"), "Offline");
    ASSERT_TRUE(Click("CoinPackM"));
    EXPECT_NE(game->views->topMostView(), View::LoadingSpinner);
    EXPECT_EQ(game->views->topMostView(), View::Shop);
    EXPECT_EQ(Toast(), "The store can't be reached right now. Please try again later!");
}

TEST_F(ShopViewTest, TheShopShowsTheCoinBalanceAsItChanges) {
    Start();
    OpenShop();
    Frames(1);
    EXPECT_EQ(TextOf("ShopCoinsNumber"), std::to_string(game->data.coins));
    // The coins change in the game data alone and no view is told. One frame must be enough for
    // the text to follow.
    StoredGame(*game).coins += 37;
    Frames(1);
    EXPECT_EQ(TextOf("ShopCoinsNumber"), std::to_string(game->data.coins));
}

TEST_F(ShopViewTest, ABoosterBundleTakesItsCoinsAndItsCountClimbsAsTheIconsLand) {
    struct Case {
        const char* button;
        Booster booster;
        int count;
        const char* sound;
    };
    for (const Case& c : {Case{"HammerPurchase", Booster::Hammer, 4, "purchased_hammers"},
                          Case{"ZapPurchase", Booster::Zap, 3, "purchased_zaps"},
                          Case{"ShufflePurchase", Booster::Shuffle, 2, "purchased_shuffles"}}) {
        SCOPED_TRACE(c.button);
        // The three bundles share one test, so each gets a fresh game. Tearing down comes first
        // because the framework has already set up before the body and will tear down once more
        // after it.
        TearDown();
        SetUp();
        Start([](GameData& data) {
            // Exactly the price of one bundle: the first purchase leaves 0 coins, and the second
            // has to be refused.
            data.coins = 100;
            data.boosters = {2, 2, 2};
        });
        ShopView& shop = OpenShop();
        Seconds(1.0f);
        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(game->data.coins, 0);
        // Data and save are checked before any frame runs, so the purchase is complete at the
        // click and the flying icons are only a picture of it.
        EXPECT_EQ(game->data.BoosterCount(c.booster), 2 + c.count);
        EXPECT_EQ(Stored().coins, 0);
        EXPECT_EQ(Stored().BoosterCount(c.booster), 2 + c.count);
        // The count text goes up one landed icon at a time, never past the real count.
        std::vector<int> shown{std::stoi(shop.BoosterCountText(c.booster)->text)};
        // A count is noted only when it differs from the last one. Four hammers on top of 2 must
        // give 2, 3, 4, 5, 6; a jump of two in one frame or a step back would break the
        // comparison.
        for (int frame = 0; frame < 120; ++frame) {
            Frames(1);
            const int now = std::stoi(shop.BoosterCountText(c.booster)->text);
            if (now != shown.back()) shown.push_back(now);
        }
        std::vector<int> expected;
        for (int n = 2; n <= 2 + c.count; ++n) expected.push_back(n);
        EXPECT_EQ(shown, expected);

        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(Toast(), "You don't have enough coins for the purchase!");
        EXPECT_EQ(game->data.BoosterCount(c.booster), 2 + c.count);
        EXPECT_EQ(game->data.coins, 0);
    }
}

TEST_F(ShopViewTest, TheDailyChestSaysWhenItIsReadyAgainAndTheGoldenChestNeedsItsCoins) {
    Start([](GameData& data) {
        data.coins = 49;
        // The text shows whole minutes. The extra 30 s keep it at "17h 5min" while the test runs;
        // with exactly five minutes it could already have dropped to 4.
        data.SetDailyChestTime(Clock::Now() + std::chrono::hours(17) + std::chrono::minutes(5) +
                               std::chrono::seconds(30));
    });
    OpenShop();
    Frames(2);
    EXPECT_EQ(TextOf("DailyChestPrice"), "17h 5min");
    EXPECT_EQ(FindActive("DailyChestNotification"), nullptr);
    ASSERT_TRUE(Click("DailyChest"));
    EXPECT_EQ(Toast(), "Next Daily Chest in 17h 5min.");
    ASSERT_TRUE(Click("CoinChest"));
    EXPECT_EQ(Toast(), "You don't have enough coins for the purchase!");
    EXPECT_EQ(game->data.stats.totalGoldenChestsOpened, 0);
}

TEST_F(ShopViewTest, TheAdvertChestIsCountedWhenAskedForAndOnlyFiveADay) {
    // Three of the five are used up, so two requests reach the limit, with counts of 4 and 5. The
    // third press is refused and leaves the count at 5.
    Start([](GameData& data) { data.stats.adChestsOpenedToday = 3; });
    OpenShop();
    Frames(2);
    // No advert service: the advert fails, the spinner goes, the request still counts.
    ASSERT_TRUE(Click("AdChest"));
    EXPECT_EQ(game->data.stats.adChestsOpenedToday, 4);
    EXPECT_EQ(Stored().stats.adChestsOpenedToday, 4);
    EXPECT_EQ(Toast(), "Advertisement is not ready. Please try again later.");
    EXPECT_EQ(game->views->topMostView(), View::Shop);
    EXPECT_EQ(TextOf("AdChestCount"), "1 left today");
    ASSERT_TRUE(Click("AdChest"));
    EXPECT_EQ(game->data.stats.adChestsOpenedToday, 5);
    Seconds(3.0f);
    ASSERT_TRUE(Click("AdChest"));
    EXPECT_EQ(Toast(), "Check tommorrow again for more Ad Chests!");
    EXPECT_EQ(game->data.stats.adChestsOpenedToday, 5);
}

TEST_F(ShopViewTest, ATestStoreOrderIsConfirmedOnTheShopsPopUp) {
    auto owned = std::make_unique<ScriptedStore>();
    // Start gives the store to the game, so this plain pointer is kept to reach it. It is valid
    // for as long as the game holds the store.
    ScriptedStore* store = owned.get();
    services.makeInAppPurchases = [&owned](Game&) { return std::move(owned); };
    Start();
    ShopView& shop = OpenShop();
    Seconds(1.0f);
    for (const bool pay : {true, false}) {
        SCOPED_TRACE(pay ? "paid" : "declined");
        ASSERT_TRUE(Click("CoinPackM"));
        EXPECT_EQ(store->purchases.back(), InAppPurchase::CoinPackM);
        EXPECT_EQ(game->views->topMostView(), View::LoadingSpinner);
        // Empty until the callback has run, so a question left unanswered is not mistaken for a
        // declined one.
        std::optional<bool> answer;
        // The test takes the store's part and asks the question itself while the purchase is under
        // way. It passes 5.99 where the scripted store's price is 3.99, so the pop-up has to show
        // the price it was given.
        shop.ConfirmTestPurchase(*InAppPurchases::GetInAppPurchase(InAppPurchase::CoinPackM), "\u20ac5.99",
                                 [&answer](bool p) { answer = p; });
        EXPECT_EQ(game->views->topMostView(), View::Shop) << "asked above the shop, not under the spinner";
        EXPECT_TRUE(shop.ConfirmationShown());
        EXPECT_EQ(TextOf("NoMoney"), "Test store: no money is taken");
        EXPECT_EQ(TextOf("Product"), "500 Coins");
        EXPECT_EQ(TextOf("Price"), "\u20ac5.99");
        ASSERT_TRUE(Click(pay ? "Pay" : "Cancel"));
        EXPECT_EQ(answer, pay);
        EXPECT_FALSE(shop.ConfirmationShown());
        // After Pay the purchase is still waiting for the store, so the spinner comes back. After
        // Cancel the shop stays on top.
        EXPECT_EQ(game->views->topMostView(), pay ? View::LoadingSpinner : View::Shop);
        // Both rounds end with a failed purchase. This takes the spinner away after Pay, changes
        // nothing on top after Cancel, and leaves the shop ready for the next round.
        store->onDone(false);
        EXPECT_EQ(game->views->topMostView(), View::Shop);
        Seconds(0.5f);
    }
}

// Each information panel opens over the shop's cards, and its close button hides it.
TEST_F(ShopViewTest, TheInformationPanelsOpenOverTheShopAndCloseAgain) {
    Start();
    ShopView& shop = OpenShop();
    Seconds(1.0f);
    for (const auto& [button, panel] : {std::pair{"ChestProbabilitiesButton", shop.chestProbabilities},
                                        std::pair{"BoosterInfoButton", shop.boosterInfo}}) {
        SCOPED_TRACE(button);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->ActiveSelf());
        ASSERT_TRUE(Click(button));
        EXPECT_TRUE(panel->ActiveSelf());
        EXPECT_EQ(shop.Object().Children().back(), panel) << "drawn over the shop's cards";
        // Both panels have a close button of this name, so it is looked up inside the panel and
        // not in the whole scene.
        platform::SceneObject* close = panel->FindRecursive("ClosePopUp");
        ASSERT_NE(close, nullptr);
        close->GetComponent<platform::Button>()->Click();
        EXPECT_FALSE(panel->ActiveSelf());
        EXPECT_EQ(game->views->topMostView(), View::Shop);
    }
}

// The controller's purchase effect is the scene's shower: the coins count up
// on the top bar and bought boosters land on the shop's own buttons.
TEST_F(ShopViewTest, TheControllersPurchaseEffectRainsOntoTheCounterAndTheShopsButtons) {
    Start([](GameData& data) { data.boosters = {0, 0, 0}; });
    ShopView& shop = OpenShop();
    Seconds(1.0f);
    const int before = game->data.coins;
    // Coins and boosters are in the game data before the effect starts. The texts must still show
    // the old numbers at that moment and reach the new ones without adding them twice.
    StoredGame(*game).AddCoins(200);
    for (const Booster booster : {Booster::Hammer, Booster::Zap, Booster::Shuffle})
        StoredGame(*game).AddBooster(booster, 2);
    bool done = false;
    game->AnimatePurchase(200, 2, [&done]() { done = true; });
    EXPECT_EQ(TextOf("CoinsNumber"), std::to_string(before)) << "the counter waits for the coins";
    EXPECT_EQ(shop.BoosterCountText(Booster::Zap)->text, "0");
    // The three waits end 1.5, 4 and 6 s after the start: first the counter has begun to climb,
    // then all the numbers are final, and last the callback has run.
    Seconds(1.5f);
    EXPECT_GT(std::stoi(TextOf("CoinsNumber")), before);
    Seconds(2.5f);
    EXPECT_EQ(TextOf("CoinsNumber"), std::to_string(before + 200));
    for (const Booster booster : {Booster::Hammer, Booster::Zap, Booster::Shuffle}) {
        EXPECT_EQ(shop.BoosterCountText(booster)->text, "2") << static_cast<int>(booster);
    }
    Seconds(2.0f);
    EXPECT_TRUE(done);
}

// A board that cannot move any more (opened from it, the player bought
// nothing that helps) ends once the shop is closed.
TEST_F(ShopViewTest, ClosingTheShopOverAStuckBoardFailsTheLevel) {
    Start();
    game->PlayLevel(false);
    Level& level = StoredGame(*game).currentLevel;
    for (int i = 0; i < level.CellCount(); ++i) {
        // Disabled cells are left out so that the board keeps its shape. Stone in all the others
        // leaves no move.
        if (level.GetTile(i) != Tile::Disabled) level.SetTile(i, Tile::Stone);
    }
    // Failed() judges the tiles as they stand now. The field `failed` is what the closing of the
    // shop has to set, and it is checked after the click.
    ASSERT_TRUE(level.Failed());
    OpenShop();
    Seconds(0.5f);
    ASSERT_TRUE(Click("Close"));
    // The board's check ran as the shop went: the level-failed screen is on
    // its way (it shows itself after its delay).
    EXPECT_TRUE(game->currentLevel().failed);
    EXPECT_EQ(game->views->topMostView(), View::LevelFailed);
    EXPECT_EQ(game->views->visibleViews(), (std::vector<View>{View::Level, View::LevelFailed}));
    Seconds(0.5f);
    // The shop leaves the list of visible views with the click, but its object is given 0.5 s to
    // slide away before it must be inactive.
    EXPECT_FALSE(game->ViewAs<ShopView>(View::Shop)->Object().ActiveSelf());
}

TEST_F(ShopViewTest, TheChestPicturesWearTheLooksOfTheChestsTheyOpen) {
    Start([](GameData&) {});
    OpenShop();
    Seconds(0.5f);
    const auto color = [this](const std::string& picture, const char* part) {
        platform::SceneObject* found = loop.GetScene().FindRecursive(picture);
        platform::SceneObject* p = found != nullptr ? BaseView::FindRecursive(*found, part) : nullptr;
        const auto* image = p != nullptr ? p->GetComponent<platform::UiImage>() : nullptr;
        // A colour of -1 cannot occur in a look, so a missing picture or part fails the
        // comparisons with one, where black might pass.
        return image != nullptr ? glm::vec3(image->color) : glm::vec3(-1.0f);
    };
    const struct {
        const char* picture;
        // The names differ between shop and models: the picture CoinChestImage belongs to the
        // chest the models call GoldenChest.
        const char* chest;
    } cases[] = {{"DailyChestImage", "DailyChest"}, {"AdChestImage", "AdChest"}, {"CoinChestImage", "GoldenChest"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // The expected colours are taken from the models, so the test follows when a chest gets
        // new ones and fails only if the picture does not.
        const auto look = MetaModels::ChestLookOf(c.chest);
        ASSERT_TRUE(look.has_value());
        EXPECT_EQ(color(c.picture, "Body"), look->wood);
        for (const char* metal : {"BandLeft", "BandRight", "RimTop"})
            EXPECT_EQ(color(c.picture, metal), look->metal) << metal;
        EXPECT_EQ(color(c.picture, "Lock"), look->lock);
        // The golden chest's lock holds a red jewel, the others a dark keyhole.
        const glm::vec3 hole = color(c.picture, "Keyhole");
        EXPECT_EQ(hole.r > 0.5f, look->gem);
    }
    // The advert chest opens blue, and so it is drawn.
    const glm::vec3 advert = color("AdChestImage", "Body");
    // Checked against fixed numbers and not against the look, so it also notices when the look
    // itself is no longer blue.
    EXPECT_GT(advert.b, advert.r + 0.3f);
}

}  // namespace
}  // namespace quillmere::views::test
