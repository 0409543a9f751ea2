#pragma once

#include "animation/AnimationExtensions.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace quillmere {

// The shower after a purchase or a gift of coins, on the controller's
// object: a stream of coins from below the screen to the top bar's counter,
// which counts up as they land, then the bought boosters to their buttons in
// the shop (when the shop is there); the effect removes itself 2 s later.
class AnimatePurchase final : public platform::Component {
public:
    using Action = AnimationExtensions::Action;

    static constexpr float COIN_SIZE = 150.0f;  // canvas units
    static constexpr float BOOSTER_SIZE = 200.0f;  // canvas units

    // Coins flying for a purchase of `coins`: 21 for 50, 28 for 200, 251 at
    // most; none for none.
    static int FlyingCoins(int coins);
    // What each landing coin adds to the counter.
    static int CoinsPerFlyingCoin(int coins);

    void Animate(int coins, int boostersCount, Action onComplete);

private:
    platform::Routine PurchasedAnimation(int spawnCoins, int incrementCoinsCount, int boostersCount, Action onComplete);
};

}  // namespace quillmere
