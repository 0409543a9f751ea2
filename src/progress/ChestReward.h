#pragma once

#include <cstdint>

#include "board/Booster.h"

namespace quillmere {

enum class ChestRewardType : std::int32_t { Coins = 0, Booster = 1 };

// What a chest gives: coins, or boosters of one kind.
struct ChestReward {
    ChestRewardType type = ChestRewardType::Coins;
    Booster booster = Booster::Hammer;  // for a Booster reward; Hammer (0) otherwise
    int count = 0;

    static ChestReward CoinsReward(int count) { return {ChestRewardType::Coins, Booster::Hammer, count}; }
    static ChestReward BoosterReward(Booster booster, int count) { return {ChestRewardType::Booster, booster, count}; }

    friend bool operator==(const ChestReward&, const ChestReward&) = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("type", self.type);
        v("booster", self.booster);
        v("count", self.count);
    }
};

}  // namespace quillmere
