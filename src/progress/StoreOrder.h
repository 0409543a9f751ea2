#pragma once

#include <string>

namespace quillmere {

// A coin-pack order of the store that is not settled yet: its id at the
// store and whether its coins are in this saved game already. It is kept in
// the same save as the coins, so a game stopped at any moment neither loses
// the coins of a paid order nor adds them twice.
struct StoreOrder {
    std::string orderId;
    bool coinsAdded = false;

    friend bool operator==(const StoreOrder&, const StoreOrder&) = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("orderId", self.orderId);
        v("coinsAdded", self.coinsAdded);
    }
};

}  // namespace quillmere
