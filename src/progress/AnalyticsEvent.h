#pragma once

#include <cstdint>
#include <string_view>

namespace quillmere {

// The aggregated counters of the "analyticsEvent" batch; stored as the number,
// sent by name. "Total" counters carry sums, the matching "Entries" ones how
// many values went into each sum.
enum class AnalyticsEvent : std::int32_t {
    unlocked = 0,
    started = 1,
    failed = 2,
    ended = 3,
    completed = 4,
    completedWithoutBoosters = 5,
    completedWithBoosters = 6,
    stepsCompletedTotal = 7,
    stepsCompletedEntries = 8,
    stepsFailedTotal = 9,
    stepsFailedEntries = 10,
    scoreCompletedTotal = 11,
    scoreCompletedEntries = 12,
    scoreFailedTotal = 13,
    scoreFailedEntries = 14,
    nightStarted = 15,
    nightSkipped = 16,
    playtimeCompletedTotal = 17,
    playtimeCompletedEntries = 18,
    playtimeFailedTotal = 19,
    playtimeFailedEntries = 20,
    boosterHammersUsed = 21,
    boosterHammersPurchasedLevelFailedView = 22,
    boosterHammersPurchasedShopView = 23,
    boosterZapsUsed = 24,
    boosterZapsPurchasedLevelFailedView = 25,
    boosterZapsPurchasedShopView = 26,
    boosterShufflesUsed = 27,
    boosterShufflesPurchasedLevelFailedView = 28,
    boosterShufflesPurchasedShopView = 29,
    coinsAdded = 30,
    coinsAddedEntries = 31,
    coinsUsed = 32,
    coinsUsedEntries = 33,
    adsCompleted = 34,
    adsToGetBoosterHammer = 35,
    adsToGetBoosterZap = 36,
    adsToGetBoosterShuffle = 37,
    adsToDoubleUpDailyChest = 38,
    adsToDoubleUpLevelChest = 39,
    dailyChestsOpened = 40,
    adChestsOpened = 41,
    levelChestsOpened = 42,
    goldenChestsOpened = 43,
    achievementsClaimed = 44,
    inAppPurchaseCoinPackXS = 45,
    inAppPurchaseCoinPackS = 46,
    inAppPurchaseCoinPackM = 47,
    inAppPurchaseCoinPackL = 48,
    inAppPurchaseCoinPackXL = 49,
    inAppPurchaseCoinPackXXL = 50,
    inAppPurchases01 = 51,
    inAppPurchases02 = 52,
    inAppPurchases03 = 53,
    inAppPurchases04 = 54,
    inAppPurchases05 = 55,
    inAppPurchases06 = 56,
    inAppPurchases07 = 57,
    inAppPurchases08 = 58,
    inAppPurchases09 = 59,
    inAppPurchases10orMore = 60,
};

inline constexpr int ANALYTICS_EVENT_COUNT = 61;

// The name sent for a counter ("started"); "event<number>" for a number
// outside the list (a record written by a newer game).
std::string_view AnalyticsEventName(AnalyticsEvent event);

}  // namespace quillmere
