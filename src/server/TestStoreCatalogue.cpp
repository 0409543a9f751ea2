/*
 * Keeps the test store's coin packs in one fixed table, finds a pack by its product id, and turns
 * a price in cents into euro text.
 */
#include "server/TestStoreCatalogue.h"

namespace quillmere::server {

const std::vector<TestStoreProduct>& TestStoreCatalogue::Products() {
    // The game's coin packs and their coins; boosters come with none.
    static const std::vector<TestStoreProduct> products = {
        {{InAppPurchase::CoinPackXS, "coin_pack_xs", 50, 0}, 99},
        {{InAppPurchase::CoinPackS, "coin_pack_s", 200, 0}, 299},
        {{InAppPurchase::CoinPackM, "coin_pack_m", 500, 0}, 599},
        {{InAppPurchase::CoinPackL, "coin_pack_l", 850, 0}, 899},
        {{InAppPurchase::CoinPackXL, "coin_pack_xl", 1750, 0}, 1699},
        {{InAppPurchase::CoinPackXXL, "coin_pack_xxl", 3000, 0}, 2699},
    };
    return products;
}

const TestStoreProduct* TestStoreCatalogue::Find(std::string_view id) {
    for (const auto& product : Products()) {
        // The pointer leads into the static table, so it stays valid after the call.
        if (product.data.id == id) return &product;
    }
    return nullptr;
}

std::string TestStoreCatalogue::PriceText(std::int64_t cents) {
    // Adding 100 keeps a leading zero: 1705 cents gives 105, which loses its first digit and
    // leaves "05".
    const std::string hundredths = std::to_string(100 + cents % 100).substr(1);
    return "\u20ac" + std::to_string(cents / 100) + "." + hundredths;
}

}  // namespace quillmere::server
