#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "progress/InAppPurchase.h"

namespace quillmere::server {

// One coin pack of the test store: the game's product record and its price.
struct TestStoreProduct {
    InAppPurchaseData data;
    std::int64_t price = 0;  // in cents of CURRENCY
};

// The products the test store sells. Nothing is charged: a price is what a
// real store would ask, shown so that the shop looks as it will.
class TestStoreCatalogue final {
public:
    static constexpr const char* CURRENCY = "EUR";

    static const std::vector<TestStoreProduct>& Products();
    // Null for an id that is not sold.
    static const TestStoreProduct* Find(std::string_view id);
    // 99 -> "€0.99".
    static std::string PriceText(std::int64_t cents);
};

}  // namespace quillmere::server
