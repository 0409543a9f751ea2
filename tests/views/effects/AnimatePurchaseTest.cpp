/*
 * Checks the shower that follows a purchase, first as plain arithmetic on amounts, then in a
 * running scene. Coins fly to the top bar, whose counter climbs with the landings, and boosters
 * fly to the shop's buttons when a shop view exists. Sounds, pool counts and the completion
 * callback show that the right number flew, came back and ended.
 */
#include <map>

#include "game/AssetPools.h"
#include "platform/resources/ObjectPool.h"
#include "views/effects/AnimatePurchase.h"
#include "views/effects/IBoosterPurchaseTargets.h"
#include "views/hud/SceneFixture.h"
#include "views/hud/TopBarView.h"

namespace quillmere::viewtest {
namespace {

// A shop that counts the boosters that land on its buttons.
class ShopStandIn final : public BaseView, public IBoosterPurchaseTargets {
public:
    std::map<Booster, int> landed;
    glm::vec3 BoosterPurchaseButton(Booster booster) const override {
        // Gives neighbouring booster values targets one unit apart, so that no two kinds share a
        // landing place.
        return {static_cast<float>(booster) - 1.0f, 6.0f, -18.0f};
    }
    void IncrementBoosterCountByOne(Booster booster) override { ++landed[booster]; }
};

TEST(AnimatePurchaseCounts, BiggerPurchasesFlyMoreCoinsThatEachCountForMore) {
    const struct {
        // The worth of a flying coin is the amount divided by the number flying, rounded up: 50 /
        // 21 = 2.4 gives 3, and 100000 / 251 = 398.4 gives 399. Rounding up lets the shower cover
        // the full amount. The number flying stops growing at 251, and zero coins fly none.
        int coins, flying, each;
    } cases[] = {{50, 21, 3}, {200, 28, 8}, {500, 51, 10}, {5000, 251, 20}, {100000, 251, 399}, {10, 21, 1}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(AnimatePurchase::FlyingCoins(c.coins), c.flying) << c.coins;
        EXPECT_EQ(AnimatePurchase::CoinsPerFlyingCoin(c.coins), c.each) << c.coins;
    }
}

class AnimatePurchaseTest : public SceneFixture {};

TEST_F(AnimatePurchaseTest, FiftyCoinsFlyAsTwentyOneOfThreeAndTheCounterStopsAtTheRealTotal) {
    Start();
    auto& bar = *game->views->Get<TopBarView>(View::TopBar);
    // The store has credited the coins; the counter still shows the balance before.
    bar.SpoofCoinsNumber(game->data.coins);
    const int before = game->data.coins;
    StoredGame(*game).coins += 50;
    bool done = false;
    // Through the controller, as the store and the restore link call it.
    game->AnimatePurchase(50, 0, [&done]() { done = true; });
    ASSERT_NE(game->Object().GetComponent<AnimatePurchase>(), nullptr);
    EXPECT_EQ(Played("purchased_coin_pack"), 1);
    // One coin a frame; all have landed within 2 s, and 2 s after the last one set off it is over.
    int most = 0;
    for (int frame = 0; frame < 60 * 2; ++frame) {
        Frames(1);
        most = std::max(most, bar.ShownCoins());
    }
    EXPECT_EQ(Played("coin_collected"), 21);
    EXPECT_EQ(most, before + 50) << "21 coins of 3 would count to 63";
    EXPECT_EQ(game->pools->Tile(Tile::Coin)->Count(), 21u) << "every coin is back in its pool";
    EXPECT_FALSE(done);
    // The 21st coin sets off after about 0.35 s, so the end comes near 2.35 s: not yet at 2 s, but
    // past by 2.5 s.
    Seconds(0.5f);
    EXPECT_TRUE(done);
    EXPECT_EQ(game->Object().GetComponent<AnimatePurchase>(), nullptr) << "the effect removed itself";
}

TEST_F(AnimatePurchaseTest, BoostersFlyToTheShopOnlyWhenThereIsOne) {
    resources.Register("_Views/Shop", [](platform::Scene& s, platform::SceneObject* parent) -> platform::SceneObject& {
        return s.CreateObject("Shop", parent);
    });
    extraViews[View::Shop] = [](platform::SceneObject& object) -> BaseView& {
        return object.AddComponent<ShopStandIn>();
    };
    Start();
    // Two of each booster, no coins, and an empty completion callback, which the effect has to
    // cope with.
    game->Object().AddComponent<AnimatePurchase>().Animate(0, 2, {});
    Seconds(4.0f);
    const auto& landed = game->views->Get<ShopStandIn>(View::Shop)->landed;
    for (const Booster booster : {Booster::Hammer, Booster::Zap, Booster::Shuffle}) {
        // The map is const, so operator[] is unavailable, and at() would throw for a booster that
        // never landed.
        EXPECT_EQ(landed.count(booster) ? landed.at(booster) : 0, 2) << static_cast<int>(booster);
        EXPECT_EQ(game->pools->Booster(booster)->Count(), 2u);
    }
    EXPECT_EQ(Played("coin_collected"), 0) << "no coins, none fly";
}

TEST_F(AnimatePurchaseTest, WithoutAShopTheBoostersStayOutOfTheShower) {
    extraViews[View::Shop] = nullptr;
    Start();
    game->Object().AddComponent<AnimatePurchase>().Animate(200, 3, {});
    Seconds(4.0f);
    EXPECT_EQ(Played("coin_collected"), 28);
    for (const Booster booster : {Booster::Hammer, Booster::Zap, Booster::Shuffle}) {
        // A count of zero means that no booster was ever made for the shower, while the 28 coins
        // for 200 still flew.
        EXPECT_EQ(game->pools->Booster(booster)->Count(), 0u);
    }
}

}  // namespace
}  // namespace quillmere::viewtest
