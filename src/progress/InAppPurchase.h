#pragma once

#include <cstdint>
#include <string>

namespace quillmere {

// The store's products; the number is what records and counters hold.
enum class InAppPurchase : std::int32_t {
    CoinPackXS = 0,
    CoinPackS = 1,
    CoinPackM = 2,
    CoinPackL = 3,
    CoinPackXL = 4,
    CoinPackXXL = 5,
    BundleSmall = 6,
    BundleMedium = 7,
    BundleLarge = 8,
    BeginnersBundle = 9,
};

// One product of the store's table.
struct InAppPurchaseData {
    InAppPurchase iap = InAppPurchase::CoinPackXS;
    std::string id;
    int coins = 0;
    int boostersCount = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("iap", self.iap);
        v("id", self.id);
        v("coins", self.coins);
        v("boostersCount", self.boostersCount);
    }
};

}  // namespace quillmere
