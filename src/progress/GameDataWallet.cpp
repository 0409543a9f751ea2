/*
 * Keeps the coins, free skip nights and booster counts of the saved game. Additions go through
 * SaturatingAdd, so a balance stops at MAX_TOTAL instead of overflowing, while spending is a plain
 * subtraction that relies on a check made beforehand. Coin payments and booster use are also
 * reported to stats under the current level. Nothing here writes to storage; that is left to the
 * caller.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/core/Log.h"
#include "progress/Analytics.h"
#include "progress/GameData.h"

namespace quillmere {

// The sum is formed in 64 bits, so it cannot overflow before the clamp: MAX_TOTAL - 5 plus 20
// gives MAX_TOTAL. The lower bound is the smallest int, not 0.
int GameData::SaturatingAdd(int total, int amount) {
    return static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{total} + amount, std::numeric_limits<int>::min(), MAX_TOTAL));
}

void GameData::AddFreeSkipNights(int amount) {
    freeSkipNights = SaturatingAdd(freeSkipNights, amount);
    changesToBeSynced = true;
}

void GameData::AddCoins(int amount) {
    changesToBeSynced = true;
    coins = SaturatingAdd(coins, amount);
    // Statistics get the full amount, even when the balance was capped.
    stats.CoinsAdded(level, amount);
}

// The caller checks the balance first, as PlayerProgress does with EnoughCoins; the subtraction
// has no floor.
void GameData::UseCoins(int amount) {
    changesToBeSynced = true;
    coins -= amount;
    stats.CoinsUsed(level, amount);
}

int GameData::BoosterCount(Booster booster) const {
    const auto i = static_cast<std::size_t>(booster);
    // The list grows on demand in AddBooster, so a booster beyond its end simply counts as 0.
    if (static_cast<int>(booster) < 0 || i >= boosters.size()) return 0;
    return boosters[i];
}

int GameData::BoosterCost(Booster booster) {
    switch (booster) {
    case Booster::Hammer:
        return BOOSTER_HAMMER_SINGLE_COST;
    case Booster::Zap:
        return BOOSTER_ZAP_SINGLE_COST;
    case Booster::Shuffle:
        return BOOSTER_SHUFFLE_SINGLE_COST;
    }
    return 0;
}

bool GameData::NoBoostersLeft() const {
    for (std::size_t i = 0; i < std::min<std::size_t>(boosters.size(), BOOSTER_COUNT); ++i)
        if (boosters[i] > 0) return false;
    return true;
}

int GameData::CheapestBoosterCost() {
    return std::min({BOOSTER_HAMMER_SINGLE_COST, BOOSTER_ZAP_SINGLE_COST, BOOSTER_SHUFFLE_SINGLE_COST});
}

void GameData::AddBooster(Booster booster, int count) {
    const int i = static_cast<int>(booster);
    if (i < 0) return;  // not a booster: nothing to add to
    // Adding booster number 2 to an empty list makes it three long, with zeros before it.
    if (boosters.size() < static_cast<std::size_t>(i) + 1) boosters.resize(static_cast<std::size_t>(i) + 1, 0);
    boosters[static_cast<std::size_t>(i)] = SaturatingAdd(boosters[static_cast<std::size_t>(i)], count);
    changesToBeSynced = true;
}

void GameData::UseBooster(Booster booster, AnalyticsService& analytics) {
    // The booster controls only take a booster that is there; a count never
    // goes below 0.
    if (BoosterCount(booster) <= 0) {
        Log::Error("No booster " + std::to_string(static_cast<int>(booster)) + " left to use");
        return;
    }
    // The index is in range here, because BoosterCount returns 0 for one that is not.
    boosters[static_cast<std::size_t>(booster)] -= 1;
    changesToBeSynced = true;
    stats.BoosterUsed(level, booster);
    Analytics::BoosterUsed(analytics, booster, level, levelAttemps);
}

void GameData::AddCoinsFromSteps(const Steps& steps) {
    for (const auto& step : steps)
        if (step.removed() && step.tile && step.tile->tile == Tile::Coin) coins = SaturatingAdd(coins, 1);
}

}  // namespace quillmere
