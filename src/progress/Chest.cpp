/*
 * Draws chest contents from one shared random generator, choosing first between boosters and coins
 * where both are possible, then the amount. The upper bound of a range is exclusive, so 0 to 3
 * picks one of three boosters and 0 to 6 gives zero one time in six. Nothing is credited or saved
 * here.
 */
#include "progress/Chest.h"

#include <array>

#include "platform/core/Random.h"

namespace quillmere {

Chest Chest::GenerateCoinsChest(int min, int max) {
    return Chest(ChestReward::CoinsReward(Random::Shared().Range(min, max)));
}

Chest Chest::GenerateLevelChest() {
    Random& random = Random::Shared();
    if (random.Range(0, 6) == 0) {
        const auto booster = static_cast<Booster>(random.Range(0, 3));
        return Chest(ChestReward::BoosterReward(booster, random.Range(1, 4)));
    }
    // Of eleven equal draws, one gives 20 to 45 coins, three give 15 to 35 and seven give 10 to
    // 22.
    const int b = random.Range(0, 11);
    if (b == 0) return Chest(ChestReward::CoinsReward(random.Range(20, 46)));
    if (b <= 3) return Chest(ChestReward::CoinsReward(random.Range(15, 36)));
    return Chest(ChestReward::CoinsReward(random.Range(10, 23)));
}

Chest Chest::GenerateSilverChest() {
    Random& random = Random::Shared();
    if (random.Range(0, 6) == 0) return Chest(ChestReward::BoosterReward(static_cast<Booster>(random.Range(0, 3)), 1));
    return Chest(ChestReward::CoinsReward(random.Range(8, 16)));
}

Chest Chest::GenerateDailyChest() {
    Chest chest = GenerateSilverChest();
    chest.dailyChest = true;
    return chest;
}

Chest Chest::GenerateGoldenChest() {
    // 1: 15 %, 2: 40 %, 3: 30 %, 4: 10 %, 5: 5 %.
    static constexpr std::array<int, 20> counts{1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 5};
    Random& random = Random::Shared();
    const auto booster = static_cast<Booster>(random.Range(0, 3));
    // The bound must equal the table's length; draws 11 to 16, six of the 20, give 3 boosters.
    const int count = counts[static_cast<std::size_t>(random.Range(0, 20))];
    Chest chest(ChestReward::BoosterReward(booster, count));
    chest.cost = GOLDEN_CHEST_COST;
    return chest;
}

}  // namespace quillmere
