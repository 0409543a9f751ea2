#pragma once

#include "progress/ChestReward.h"

namespace quillmere {

// A one-off reward waiting to be opened. A chest whose reward count is not
// above 0 counts as no chest (that is how an absent chest reads back).
class Chest final {
public:
    static constexpr int GOLDEN_CHEST_COST = 50;

    ChestReward reward;
    int cost = 0;  // coins taken on opening; 0 for free chests
    bool dailyChest = false;
    bool levelChest = false;

    Chest() = default;
    explicit Chest(const ChestReward& r) : reward(r) {}

    // The generators draw from the shared unseeded generator.
    static Chest GenerateLevelChest();  // level chests after level 30
    static Chest GenerateCoinsChest(int min, int max);  // [min, max) coins
    static Chest GenerateGoldenChest();  // bought in the shop; costs GOLDEN_CHEST_COST
    static Chest GenerateDailyChest();
    static Chest GenerateSilverChest();  // advert chests, and the base of the daily chest

    friend bool operator==(const Chest&, const Chest&) = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("reward", self.reward);
        v("cost", self.cost);
        v("dailyChest", self.dailyChest);
        v("levelChest", self.levelChest);
    }
};

}  // namespace quillmere
