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
    // The account that placed the order: only it can redeem it, so an entry
    // of another account waits (it is never settled, nor dropped, under the
    // current one). Empty in saves made before it was kept: the current account.
    std::string uid;

    friend bool operator==(const StoreOrder&, const StoreOrder&) = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("orderId", self.orderId);
        v("coinsAdded", self.coinsAdded);
        v("uid", self.uid);
    }
};

}  // namespace quillmere
