/*
 * Plays the chest screen from fly-in to claim inside a running menu scene, with the reward checked
 * in the game's data, in saved settings and on the top bar. A chest comes in either through data
 * prepared before the start or through a direct call to open it. Most tests then follow one
 * rhythm: 1.6 s for the flight, a tap that credits the reward, 1.1 s for the buttons, a click that
 * sends the coins or boosters flying. The fixture keeps the chest model, the balance before the
 * tap and a count of finished callbacks for the tests to compare with.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "animation/AnimateCollectedEffect.h"
#include "game/Dialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "views/MetaSceneFixture.h"
#include "views/chest/OpenChestView.h"
#include "views/hud/TopBarView.h"
#include "views/shop/ShopView.h"

namespace quillmere::viewtest {
namespace {

// Adverts that always reward the player.
class RewardingAds final : public RewardedAdService {
public:
    void Initialize(const std::string&, bool, InitializationListener listener) override {
        // An empty callback is skipped, since calling an empty std::function throws.
        if (listener.completed) listener.completed();
    }
    void Show(bool, std::function<void(bool)> onComplete) override {
        ++shown;
        // The reward is reported before Show returns, so a test can check the doubled balance
        // straight after the click, with no frames in between.
        onComplete(true);
    }
    int shown = 0;
};

class OpenChestViewTest : public MetaSceneFixture {
protected:
    TopBarView& Bar() { return *game->ViewAs<TopBarView>(View::TopBar); }
    // A level chest of `coins` coins waiting at level 11: the menu opens it as the game starts.
    void StartWithLevelChest(int coins) {
        // The order matters: the chest has to be in the data before Start, because the game looks
        // for it while starting.
        PrepareMenu(11, 5);
        Prepare([coins](GameData& data) {
            data.unopenedChest = Chest(ChestReward::CoinsReward(coins));
            data.unopenedChest->levelChest = true;
        });
        Start();
        // Read before any tap. The tap credits the chest, so a later reading would already hold
        // the reward and startCoins + coins would be wrong.
        startCoins = game->data.coins;
        model = Screen().chestModel();
    }
    void OpenChest(const Chest& chest, bool doubleUp) {
        model = game->InstantiateResource("_Chests/LevelChest");
        // Here the test supplies the model, whereas StartWithLevelChest picks up the one the
        // screen already has. The callback adds to finished, so a test can tell how many times the
        // screen reported its end.
        game->OpenChest(chest, model, {2.0f, 1.0f, -15.0f}, glm::vec3(0.5f), doubleUp, [this]() { ++finished; });
    }
    OpenChestView& Screen() { return *game->views->Get<OpenChestView>(View::OpenChest); }
    void TapScreen() { PressAt({540.0f, 960.0f}); }
    // Coins and boosters on their way to where they are counted.
    int Flying() {
        // Looks at scene roots alone, so a flying object parented under something else would not
        // be counted. Each comparison adds 0 or 1.
        int count = 0;
        for (platform::SceneObject* root : loop.GetScene().Roots())
            count += root->GetComponent<AnimateCollectedEffect>() != nullptr;
        return count;
    }
    float LidAngle() {
        // A turn by angle a about x has x = sin(a/2) and w = cos(a/2), so twice atan2(x, w) gives
        // a. For the closed lid, x = -0.707 and w = 0.707 give -45 degrees, doubled to -90. This
        // holds only while the lid turns about x alone; the negated quaternion, though the same
        // pose, would read 360 degrees off.
        const glm::quat q = Screen().chestModel()->Find("Top")->localRotation;
        return glm::degrees(2.0f * std::atan2(q.x, q.w));
    }

    platform::SceneObject* model = nullptr;
    int startCoins = 0;
    int finished = 0;
};

TEST_F(OpenChestViewTest, TheChestFliesInAndOnlyATapAfterItsFlightOpensIt) {
    StartWithLevelChest(25);
    ASSERT_TRUE(game->views->IsCurrent(View::OpenChest));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(Played("chest_show"), 1);
    Seconds(0.5f);
    // Half a second in, the chest is still flying, so this tap must change neither the stage nor
    // the balance.
    TapScreen();
    EXPECT_EQ(Screen().stage(), OpenChestView::Stage::FlyingIn);
    EXPECT_EQ(game->data.coins, startCoins);
    // Makes 1.6 s since the start, the wait the other tests take in one go.
    Seconds(1.1f);
    ASSERT_EQ(Screen().stage(), OpenChestView::Stage::WaitingForTap);
    // It rests in the middle, as wide as its place on the screen, and breathes.
    const glm::vec2 at = platform::Camera::Main(loop.GetScene())->WorldToScreenPoint(model->Position());
    EXPECT_NEAR(at.x, 540.0f, 1.0f);
    EXPECT_LT(at.y, 960.0f);
    // Two samples 0.2 s apart show that the scale is moving; which way it moves is left open.
    const float breath = model->localScale.y;
    Seconds(0.2f);
    EXPECT_NE(model->localScale.y, breath);
    EXPECT_FLOAT_EQ(LidAngle(), -90.0f);

    TapScreen();
    EXPECT_EQ(Screen().stage(), OpenChestView::Stage::Opened);
    EXPECT_EQ(Played("chest_open"), 1);
    EXPECT_EQ(game->data.coins, startCoins + 25);
    EXPECT_FALSE(game->data.HasUnopenedChest());
    // Loaded afresh from the settings store, because game->data alone would not prove that
    // anything was written.
    const GameData stored = GameData::LoadSavedData(SettingsStore::Shared(), levelCatalogue);
    EXPECT_EQ(stored.coins, startCoins + 25);  // saved at the tap: closing now keeps the reward
    EXPECT_FALSE(stored.HasUnopenedChest());
    // The "+25" rises out of the chest, whose model draws over it: unseen while the lid opens.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(Screen().chestItemCount->color.a, 0.0f);
    Seconds(0.35f);
    EXPECT_NEAR(LidAngle(), 30.0f, 0.01f);
    EXPECT_EQ(Screen().chestItemCount->text, "+25");
    EXPECT_GT(Screen().chestItemCount->color.a, 0.9f);
    ASSERT_NE(Screen().rewardItem(), nullptr);
    EXPECT_TRUE(Screen().rewardItem()->ActiveInHierarchy());
    // The buttons come after a second: a level chest offers the double-up.
    EXPECT_FALSE(Screen().buttonsWithDoubleUp->ActiveSelf());
    // 0.25 + 0.35 + 0.5 = 1.1 s since the tap, just past the second the buttons wait for; the
    // check above ran at 0.6 s.
    Seconds(0.5f);
    EXPECT_TRUE(Screen().buttonsWithDoubleUp->ActiveSelf());
    EXPECT_FALSE(Screen().buttonsWithoutDoubleUp->ActiveSelf());
}

TEST_F(OpenChestViewTest, ClaimingFliesEveryCoinAndEndsTheScreenOnce) {
    StartWithLevelChest(12);
    Seconds(1.6f);
    TapScreen();
    Seconds(1.1f);
    // Taken while the chest still exists. The raw model pointer would dangle once the object is
    // destroyed, but the handle then gives null.
    const platform::Handle<platform::SceneObject> chest = model->GetHandle();
    Click(*Screen().claimButtonWithDoubleUp);
    EXPECT_EQ(Screen().stage(), OpenChestView::Stage::Claimed);
    EXPECT_FALSE(game->views->IsVisible(View::OpenChest));
    EXPECT_TRUE(game->views->IsCurrent(View::Menu));
    EXPECT_EQ(Flying(), 12);
    EXPECT_EQ(Played("chest_claim"), 1);
    EXPECT_EQ(Played("chest_reward_coins"), 12);
    // The claim adds nothing to the balance: these 12 coins were credited at the tap, and the
    // flight is for show.
    EXPECT_EQ(game->data.coins, startCoins + 12);
    // The counter shows the balance before the chest and counts up as the coins land.
    EXPECT_EQ(Bar().ShownCoins(), startCoins);
    Frames(1);
    EXPECT_EQ(Screen().chestModel(), nullptr);
    EXPECT_EQ(chest.Get(), nullptr);  // the chest has gone
    Seconds(1.6f);
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(Bar().ShownCoins(), startCoins + 12);
    EXPECT_EQ(Played("coin_collected"), 12);
}

// 100,000 coins once flew as 100,000 objects (53 s); the shower is bounded
// and the counter still counts the whole reward.
TEST_F(OpenChestViewTest, ABigRewardFliesAsABoundedShower) {
    StartWithLevelChest(GameData::MAX_CHEST_REWARD);
    Seconds(1.6f);
    TapScreen();
    Seconds(1.1f);
    Click(*Screen().claimButtonWithDoubleUp);
    // Flights and sounds have their own caps, so the final balance on the bar cannot come from
    // adding one coin per landing.
    EXPECT_EQ(Flying(), OpenChestView::MAX_REWARD_FLIGHTS);
    EXPECT_EQ(Played("chest_reward_coins"), OpenChestView::MAX_REWARD_SOUNDS);
    EXPECT_EQ(game->data.coins, startCoins + GameData::MAX_CHEST_REWARD);
    EXPECT_EQ(Bar().ShownCoins(), startCoins);
    Seconds(1.6f);
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(Bar().ShownCoins(), startCoins + GameData::MAX_CHEST_REWARD);
}

TEST_F(OpenChestViewTest, AFailedAdvertLeavesTheRewardOnceAndBothChoicesUsable) {
    // No advert service is set up here, so the fixture's default one answers, and it has no advert
    // to show.
    StartWithLevelChest(12);
    Seconds(1.6f);
    TapScreen();
    Seconds(1.1f);
    Click(*Screen().doubleUpButton);
    EXPECT_EQ(game->dialog->Text(), "Advertisement is not ready. Please try again later.");
    EXPECT_TRUE(game->views->IsCurrent(View::OpenChest));  // the spinner came and went
    EXPECT_TRUE(Screen().doubleUpButton->interactable);
    EXPECT_TRUE(Screen().claimButtonWithDoubleUp->interactable);
    EXPECT_EQ(game->data.coins, startCoins + 12);
    // The attempt is counted although no advert was shown and no coins were added.
    EXPECT_EQ(game->data.stats.totalDoubleUps, 1);
    EXPECT_EQ(Flying(), 0);
}

TEST_F(OpenChestViewTest, ARewardedAdvertDoublesTheReward) {
    // Has to be set before StartWithLevelChest, which starts the game that takes its adverts from
    // this factory.
    makeRewardedAds = [](Game&) { return std::make_unique<RewardingAds>(); };
    StartWithLevelChest(12);
    Seconds(1.6f);
    TapScreen();
    Seconds(1.1f);
    Click(*Screen().doubleUpButton);
    // 12 coins from the tap and 12 more from the advert. The double-up also claims, so the coins
    // fly and the screen closes without a second click.
    EXPECT_EQ(game->data.coins, startCoins + 24);
    EXPECT_EQ(GameData::LoadSavedData(SettingsStore::Shared(), levelCatalogue).coins, startCoins + 24);
    EXPECT_EQ(game->data.stats.totalAdsWatched, 1);
    EXPECT_EQ(Flying(), 24);
    EXPECT_EQ(Bar().ShownCoins(), startCoins);
    EXPECT_FALSE(game->views->IsVisible(View::OpenChest));
    Seconds(1.6f);
    EXPECT_EQ(Bar().ShownCoins(), startCoins + 24);
}

TEST_F(OpenChestViewTest, AGoldenChestIsPaidAtTheTapAndItsBoostersLandWhereItWasOpened) {
    for (const bool inShop : {false, true}) {
        SCOPED_TRACE(inShop ? "from the shop" : "from the menu");
        PrepareMenu(20, 5);
        // With 60 coins the golden chest leaves 10 after the tap, so its cost is 50.
        Prepare([](GameData& data) { data.coins = 60; });
        Start();
        game->views->Change(View::Menu, false);
        if (inShop) game->views->Open(View::Shop, false);
        auto* shop = game->ViewAs<ShopView>(View::Shop);
        Chest golden(ChestReward::BoosterReward(Booster::Zap, 3));
        golden.cost = Chest::GOLDEN_CHEST_COST;
        // Sounds and boosters are compared as differences from these starting values, so what the
        // first pass leaves behind cannot upset the second.
        const int zaps = game->data.BoosterCount(Booster::Zap);
        const int pops = Played("play_button_pop");
        const int landed = Played("chest_reward_zap_collected");
        OpenChest(golden, false);
        Seconds(1.6f);
        TapScreen();
        EXPECT_EQ(game->data.coins, 10);
        EXPECT_EQ(game->data.BoosterCount(Booster::Zap), zaps + 3);
        Seconds(1.1f);
        EXPECT_TRUE(Screen().buttonsWithoutDoubleUp->ActiveSelf());
        EXPECT_FALSE(Screen().buttonsWithDoubleUp->ActiveSelf());
        // The tap has already credited the zaps, so the text is put back to the old count to let
        // the landings raise it by 3.
        if (inShop) shop->BoosterCountText(Booster::Zap)->text = std::to_string(zaps);  // as the shop showed it
        Click(*Screen().claimButton);
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(game->views->IsCurrent(inShop ? View::Shop : View::Menu));
        EXPECT_EQ(Flying(), 3);
        Seconds(1.6f);
        EXPECT_EQ(Played("chest_reward_zap_collected") - landed, 3);
        // In the shop each landing counts one on the zap's button; at the menu it pops the play button.
        EXPECT_EQ(Played("play_button_pop") - pops, inShop ? 0 : 3);
        if (inShop) {
            EXPECT_EQ(shop->BoosterCountText(Booster::Zap)->text, std::to_string(zaps + 3));
        }
        // The second pass starts a new game, so the first one's objects are removed and finished
        // goes back to 0; otherwise its check for exactly 1 would see 2.
        loop.GetScene().Clear();
        finished = 0;
    }
}

// The question to switch the reminders on comes once, after the first daily
// chest: not after a level chest, nor after a later daily chest.
TEST_F(OpenChestViewTest, OnlyTheFirstDailyChestAsksToSwitchTheRemindersOn) {
    PrepareMenu(11, 5);
    Start();
    // Runs one whole chest, from opening to the last landing. The reward is the same each time and
    // double-up is off, so the daily and level flags are all that differ between calls.
    auto claim = [this](bool daily) {
        Chest chest(ChestReward::CoinsReward(5));
        chest.dailyChest = daily;
        chest.levelChest = !daily;
        OpenChest(chest, false);
        Seconds(1.6f);
        TapScreen();
        Seconds(1.1f);
        Click(*Screen().claimButton);
        Seconds(1.6f);
    };
    claim(false);
    EXPECT_FALSE(game->views->IsVisible(View::AskToEnableNotifications));
    EXPECT_FALSE(game->data.askedToEnabledNotifications);
    // Cleared so that finding it set after the next claim shows that the daily chest's question
    // marked the data for syncing.
    StoredGame(*game).changesToBeSynced = false;
    claim(true);
    ASSERT_EQ(game->views->topMostView(), View::AskToEnableNotifications);
    EXPECT_TRUE(game->data.askedToEnabledNotifications);
    EXPECT_TRUE(game->data.changesToBeSynced);
    platform::SceneObject* notNow = loop.GetScene().FindRecursive("NotNowButton");
    ASSERT_NE(notNow, nullptr);
    // Declining leaves notifications off, yet the question stays marked as asked, and that keeps
    // the second daily chest quiet.
    Click(*notNow->GetComponent<platform::Button>());
    EXPECT_FALSE(game->views->IsVisible(View::AskToEnableNotifications));
    claim(true);
    EXPECT_FALSE(game->views->IsVisible(View::AskToEnableNotifications));
    EXPECT_FALSE(game->data.notificationsEnabled);
    EXPECT_EQ(finished, 3);
}

}  // namespace
}  // namespace quillmere::viewtest
