/*
 * Sends coins and boosters flying from below the screen to the counters they add to, launched one
 * after another by a single routine. Animate turns the purchase into a number of flights and a
 * worth per flight; PurchasedAnimation then launches the coins first and the boosters after them.
 * Each item is borrowed from a pool, and its landing callback gives it back before raising the
 * counter. Those callbacks hold the game and the pool but not this effect, so a landing does not
 * need the effect to be alive.
 */
#include "views/effects/AnimatePurchase.h"

#include <cmath>

#include "animation/AnimateCollectedEffect.h"
#include "animation/ShapeCurve.h"
#include "audio/AudioEvents.h"
#include "game/AssetPools.h"
#include "game/Game.h"
#include "platform/core/Random.h"
#include "platform/resources/ObjectPool.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "views/effects/IBoosterPurchaseTargets.h"
#include "views/widgets/InterfacePoint.h"

namespace quillmere {

using platform::SceneObject;

namespace {

// Few coins for a small purchase, more and more for bigger ones, never a flood.
const ShapeCurve& CoinsCurve() {
    // Each key pairs coins bought with coins flying, before FlyingCoins adds its one: 500 bought
    // gives 50 + 1 = 51 flights.
    static const ShapeCurve curve({{50.0f, 20.0f}, {500.0f, 50.0f}, {1000.0f, 100.0f}, {5000.0f, 250.0f}});
    return curve;
}

// Where bought things set off: just below the bottom of the screen, near the camera.
glm::vec3 Start() { return {Random::Shared().Range(-1.0f, 1.0f), -3.5f, -17.0f}; }

void Place(SceneObject& item, SceneObject* canvas, float size) {
    item.SetPosition(Start());
    if (canvas != nullptr) item.SetParent(canvas, true);
    const platform::Canvas* ui = canvas != nullptr ? canvas->GetComponent<platform::Canvas>() : nullptr;
    // The scale is written after the parenting, so this value is the one that stays; without a
    // canvas to measure by it is 1.
    const float scale = ui != nullptr ? InterfacePoint::WorldSize(*ui, size) : 1.0f;
    item.localScale = glm::vec3(scale);
}

}  // namespace

int AnimatePurchase::FlyingCoins(int coins) {
    // Returns before the plus one below, which would otherwise launch a coin for an empty
    // purchase.
    if (coins <= 0) return 0;
    return static_cast<int>(std::floor(CoinsCurve().Evaluate(static_cast<float>(coins)) + 1.0f));
}

int AnimatePurchase::CoinsPerFlyingCoin(int coins) {
    const int flying = FlyingCoins(coins);
    // Integer division rounds down, so the plus one keeps the landings from adding up to less than
    // the purchase: 50 coins in 21 flights give 50 / 21 + 1 = 3 each. No flights gives 0 instead
    // of a division by zero.
    return flying > 0 ? coins / flying + 1 : 0;
}

void AnimatePurchase::Animate(int coins, int boostersCount, Action onComplete) {
    StartRoutine(
        PurchasedAnimation(FlyingCoins(coins), CoinsPerFlyingCoin(coins), boostersCount, std::move(onComplete)));
}

platform::Routine AnimatePurchase::PurchasedAnimation(int spawnCoins, int incrementCoinsCount, int boostersCount,
                                                      Action onComplete) {
    Game* game = Object().GetComponent<Game>();
    if (game == nullptr || game->pools == nullptr) {
        // Nothing to fly: the purchase still ends.
        if (onComplete) onComplete();
        GetScene().Destroy(*this);
        co_return;
    }
    game->Play(AudioEvents::PURCHASED_COIN_PACK);
    SceneObject* canvas = GetScene().Find("Canvas");
    auto* topBar = game->ViewAs<ITopBarView>(View::TopBar);

    platform::ObjectPool* coins = game->pools->Tile(Tile::Coin);
    if (topBar != nullptr && coins != nullptr) {
        const glm::vec3 counter = topBar->GetCoinsPosition();
        for (int i = 0; i < spawnCoins; ++i) {
            SceneObject& coin = coins->Get();
            Place(coin, canvas, COIN_SIZE);
            // The bar is looked up again on landing instead of being kept from the launch, and the
            // coin is held by handle: if it is gone by then nothing is returned, but the count
            // still rises.
            coin.AddComponent<AnimateCollectedEffect>().AnimatePurchased(
                counter, [game, coins, landed = coin.GetHandle(), incrementCoinsCount]() {
                    if (SceneObject* item = landed.Get()) coins->Return(*item);
                    if (auto* bar = game->ViewAs<ITopBarView>(View::TopBar))
                        bar->IncrementCoinsNumber(incrementCoinsCount);
                });
            co_await platform::NextFrame();
        }
    }

    // Boosters go to their buttons in the shop; without the shop there is nowhere to show them land.
    if (auto* shop = game->ViewAs<IBoosterPurchaseTargets>(View::Shop)) {
        // The count is per kind, so 2 launches up to six items; a kind without a pool is skipped
        // without its pause.
        for (int i = 0; i < boostersCount; ++i) {
            for (const Booster booster : {Booster::Hammer, Booster::Zap, Booster::Shuffle}) {
                platform::ObjectPool* pool = game->pools->Booster(booster);
                if (pool == nullptr) continue;
                SceneObject& item = pool->Get();
                Place(item, canvas, BOOSTER_SIZE);
                item.AddComponent<AnimateCollectedEffect>().AnimatePurchased(
                    shop->BoosterPurchaseButton(booster), [game, pool, booster, landed = item.GetHandle()]() {
                        if (SceneObject* bought = landed.Get()) pool->Return(*bought);
                        if (auto* target = game->ViewAs<IBoosterPurchaseTargets>(View::Shop)) {
                            target->IncrementBoosterCountByOne(booster);
                        }
                    });
                co_await platform::WaitSeconds(0.1f);
            }
        }
    }

    // Counted from the last launch, not from the last landing.
    co_await platform::WaitSeconds(2.0f);
    if (onComplete) onComplete();
    GetScene().Destroy(*this);
}

}  // namespace quillmere
