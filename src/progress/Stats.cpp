/*
 * Updates the player's lifetime counters and, beside them, the analytics counters per level. The
 * operations change their own fields first and then pass increments to Add, which forwards them to
 * the list set by CountInto. A level attempt runs from LevelStarted, which zeroes the playtime, to
 * LevelCompleted, LevelFailed or LevelEnded; the first two read that playtime, so they must run
 * before the next start. Saving is not done here.
 */
#include "progress/Stats.h"

#include <algorithm>
#include <map>
#include <memory>

#include "board/Level.h"
#include "platform/core/Clock.h"
#include "progress/Analytics.h"

namespace quillmere {
namespace {

// Raises items[i] to at least value, growing the list with zeros.
void RaiseAt(std::vector<int>& items, std::size_t i, int value) {
    // Raising index 2 to 5 in an empty list gives 0, 0, 5; a later value of 3 leaves the 5 in
    // place.
    if (items.size() <= i) items.resize(i + 1, 0);
    items[i] = std::max(items[i], value);
}

}  // namespace

Stats::Stats() : startedTime(Timestamp::Now()) {}

// Can be const because it changes the list behind the pointer, not this object. Without a list the
// increment is dropped, while the lifetime totals still count.
void Stats::Add(int level, AnalyticsEvent event, int count) const {
    if (counters_.to != nullptr) counters_.to->AddEvent(level, event, count);
}

void Stats::SessionStarted() {
    // The clock is read once, so the day test and the stored time agree even around midnight.
    const TimePoint now = Clock::Now();
    if (!lastSessionStartTime.empty()) {
        const auto last = Timestamp::Parse(lastSessionStartTime);
        // Days change at local midnight, not after 24 hours: a session at 23:50 and one at 00:10
        // count as two days. A gap of five days still adds just 1, since days played are counted.
        // If the stored time cannot be parsed, neither counter changes.
        if (last && *last < Clock::LocalMidnight(now)) {
            adChestsOpenedToday = 0;
            totalDaysPlayed += 1;
        }
    }
    totalSessions += 1;
    // Must follow the day test, which needs the previous value.
    lastSessionStartTime = Timestamp::Format(now);
    // The newest goes in front, so trimming from the back drops the oldest.
    latestSessionsTimes.insert(latestSessionsTimes.begin(), lastSessionStartTime);
    while (latestSessionsTimes.size() > static_cast<std::size_t>(MAX_LATEST_SESSIONS)) latestSessionsTimes.pop_back();
}

void Stats::StepTaken(const Steps& steps) {
    std::map<int, int> largest;  // gem index -> most squashed together in this move
    for (const auto& step : steps) {
        // The tile is tested here because the lines below dereference it.
        if (!step.squashed || !step.tile) continue;
        const int gem = Tiles::GemIndex(step.tile->tile);
        // A negative index means the tile is no gem and has no place in the list.
        if (gem < 0) continue;
        // If one move squashes 3 and then 5 of the same gem, 5 is kept; the counts are not added
        // up.
        largest[gem] = std::max(largest[gem], step.squashCount);
    }
    for (const auto& [gem, count] : largest) RaiseAt(highestGemMatches, static_cast<std::size_t>(gem), count);
}

void Stats::LevelStarted(const Level& level, int attemp) {
    levelPlaytimeSeconds = 0;
    totalLevelStarts += 1;
    // Retries have a higher attempt number, so a level counts as unlocked on its first attempt but
    // as started on every one.
    if (attemp == 1) Add(level.levelNumber, AnalyticsEvent::unlocked, 1);
    Add(level.levelNumber, AnalyticsEvent::started, 1);
}

void Stats::LevelCompleted(const Level& level, int levelAttemps) {
    const int l = level.levelNumber;
    totalCompletes += 1;
    totalStepsTaken += level.stepCount;
    totalCompletedStepsTaken += level.stepCount;
    if (levelAttemps == 1) totalCompletedOnFirstAttemp += 1;
    if (level.boostersUsed()) totalCompletedWithBooster += 1;
    totalScore += level.score;
    highestLevelScore = std::max(highestLevelScore, level.score);
    if (level.gemsCollected) {
        const auto& collected = *level.gemsCollected;
        // The list only grows: a level with fewer gem kinds leaves the later totals as they were.
        if (totalGemsCollected.size() < collected.size()) totalGemsCollected.resize(collected.size(), 0);
        for (std::size_t i = 0; i < collected.size(); ++i) totalGemsCollected[i] += collected[i];
    }
    Add(l, AnalyticsEvent::completed, 1);
    // Exactly one of the two is counted, so together they add up to the completions.
    Add(l, level.boostersUsed() ? AnalyticsEvent::completedWithBoosters : AnalyticsEvent::completedWithoutBoosters, 1);
    // Totals are paired with a count of entries so that an average can be formed: levels done in
    // 12 and 18 steps give 30 over 2 entries, or 15.
    Add(l, AnalyticsEvent::stepsCompletedTotal, level.stepCount);
    Add(l, AnalyticsEvent::stepsCompletedEntries, 1);
    Add(l, AnalyticsEvent::scoreCompletedTotal, level.score);
    Add(l, AnalyticsEvent::scoreCompletedEntries, 1);
    Add(l, AnalyticsEvent::playtimeCompletedTotal, levelPlaytimeSeconds);
    Add(l, AnalyticsEvent::playtimeCompletedEntries, 1);
}

void Stats::LevelFailed(const Level& level, int levelAttemps) {
    const int l = level.levelNumber;
    totalFails += 1;
    totalStepsTaken += level.stepCount;
    // Strictly greater, so a tie keeps the earlier level: with 4 fails on level 7, a fourth fail
    // on level 9 changes nothing, and a fifth moves the record there.
    if (levelAttemps > mostFails) {
        mostFails = levelAttemps;
        mostFailsOnLevel = level.levelNumber;
    }
    Add(l, AnalyticsEvent::failed, 1);
    Add(l, AnalyticsEvent::stepsFailedTotal, level.stepCount);
    Add(l, AnalyticsEvent::stepsFailedEntries, 1);
    Add(l, AnalyticsEvent::scoreFailedTotal, level.score);
    Add(l, AnalyticsEvent::scoreFailedEntries, 1);
    Add(l, AnalyticsEvent::playtimeFailedTotal, levelPlaytimeSeconds);
    Add(l, AnalyticsEvent::playtimeFailedEntries, 1);
}

// An attempt given up counts as a restart. Its steps join the lifetime total, but no step, score
// or playtime entry is made, so those averages are unaffected.
void Stats::LevelEnded(const Level& level) {
    totalStepsTaken += level.stepCount;
    totalRestarts += 1;
    Add(level.levelNumber, AnalyticsEvent::ended, 1);
}

void Stats::NightStarted(int l) {
    totalNightStarts += 1;
    Add(l, AnalyticsEvent::nightStarted, 1);
}

void Stats::NightSkipped(int l) {
    totalNightSkips += 1;
    Add(l, AnalyticsEvent::nightSkipped, 1);
}

// A value outside the three cases changes no counter.
void Stats::BoosterUsed(int l, Booster booster) {
    switch (booster) {
    case Booster::Hammer:
        totalHammersUsed += 1;
        Add(l, AnalyticsEvent::boosterHammersUsed, 1);
        break;
    case Booster::Zap:
        totalZapsUsed += 1;
        Add(l, AnalyticsEvent::boosterZapsUsed, 1);
        break;
    case Booster::Shuffle:
        totalShufflesUsed += 1;
        Add(l, AnalyticsEvent::boosterShufflesUsed, 1);
        break;
    }
}

void Stats::CoinsAdded(int l, int coins) {
    totalCoinsEarned += coins;
    Add(l, AnalyticsEvent::coinsAdded, coins);
    Add(l, AnalyticsEvent::coinsAddedEntries, 1);
}

void Stats::CoinsUsed(int l, int coins) {
    totalCoinsUsed += coins;
    Add(l, AnalyticsEvent::coinsUsed, coins);
    Add(l, AnalyticsEvent::coinsUsedEntries, 1);
}

void Stats::DailyChestOpened(int l) {
    totalDailyChestsOpened += 1;
    Add(l, AnalyticsEvent::dailyChestsOpened, 1);
}

void Stats::AdChestOpened(int l) {
    totalAdChestsOpened += 1;
    // This is the count PlayerProgress::StartAdvertChest compares with its daily limit.
    adChestsOpenedToday += 1;
    Add(l, AnalyticsEvent::adChestsOpened, 1);
}

void Stats::LevelChestOpened(int l) {
    totalLevelChestsOpened += 1;
    Add(l, AnalyticsEvent::levelChestsOpened, 1);
}

void Stats::GoldenChestOpened(int l) {
    totalGoldenChestsOpened += 1;
    Add(l, AnalyticsEvent::goldenChestsOpened, 1);
}

void Stats::DoubleUpLevelChest(int l) {
    // Both kinds of chest share this lifetime total; only the analytics events tell them apart.
    totalDoubleUps += 1;
    Add(l, AnalyticsEvent::adsToDoubleUpLevelChest, 1);
}

void Stats::DoubleUpDailyChest(int l) {
    totalDoubleUps += 1;
    Add(l, AnalyticsEvent::adsToDoubleUpDailyChest, 1);
}

void Stats::AdCompleted(int l, const std::string& adType, AnalyticsService& analytics) {
    totalAdsWatched += 1;
    Add(l, AnalyticsEvent::adsCompleted, 1);
    Analytics::AdWatched(analytics, adType);
}

// No lifetime field is kept for these requests, so they are recorded only when a counter list is
// set.
void Stats::AdOpenedToGetBooster(int l, Booster booster) {
    switch (booster) {
    case Booster::Hammer:
        Add(l, AnalyticsEvent::adsToGetBoosterHammer, 1);
        break;
    case Booster::Zap:
        Add(l, AnalyticsEvent::adsToGetBoosterZap, 1);
        break;
    case Booster::Shuffle:
        Add(l, AnalyticsEvent::adsToGetBoosterShuffle, 1);
        break;
    }
}

// Takes the number of boosters, not of purchases: one purchase of 3 adds 3.
void Stats::BoostersPurchasedFromShopView(int l, Booster booster, int count) {
    switch (booster) {
    case Booster::Hammer:
        Add(l, AnalyticsEvent::boosterHammersPurchasedShopView, count);
        break;
    case Booster::Zap:
        Add(l, AnalyticsEvent::boosterZapsPurchasedShopView, count);
        break;
    case Booster::Shuffle:
        Add(l, AnalyticsEvent::boosterShufflesPurchasedShopView, count);
        break;
    }
}

void Stats::BoostersPurchasedFromLevelFailedView(int l, Booster booster, int count) {
    switch (booster) {
    case Booster::Hammer:
        Add(l, AnalyticsEvent::boosterHammersPurchasedLevelFailedView, count);
        break;
    case Booster::Zap:
        Add(l, AnalyticsEvent::boosterZapsPurchasedLevelFailedView, count);
        break;
    case Booster::Shuffle:
        Add(l, AnalyticsEvent::boosterShufflesPurchasedLevelFailedView, count);
        break;
    }
}

void Stats::AchievementClaimed(int l) {
    totalAchievements += 1;
    Add(l, AnalyticsEvent::achievementsClaimed, 1);
}

void Stats::PurchaseMade(int l, const InAppPurchaseData& iap) {
    totalPurchases += 1;
    // Must come before the push below, because the empty list is what marks the first purchase.
    if (purchaseTimes.empty()) firstPurchaseDoneOnDaysPlayed = totalDaysPlayed;
    purchaseTimes.push_back(Timestamp::Now());
    totalCoinsPurchased += iap.coins;
    const int product = static_cast<int>(iap.iap);
    // The product number is used as an offset from the first coin pack event, so both enums must
    // list the coin packs in the same order without gaps: CoinPackM is 2 and lands two after XS.
    // Bundles start at 6 and fail the range test.
    if (product >= static_cast<int>(InAppPurchase::CoinPackXS) &&
        product <= static_cast<int>(InAppPurchase::CoinPackXXL))
        Add(l, static_cast<AnalyticsEvent>(static_cast<int>(AnalyticsEvent::inAppPurchaseCoinPackXS) + product), 1);
    // The first purchase gives offset 0 and the tenth 9; the twelfth is held at 9 too. The total
    // was raised above, so n is at least 1 and the offset cannot be negative.
    const int n = std::min(totalPurchases, 10);
    Add(l, static_cast<AnalyticsEvent>(static_cast<int>(AnalyticsEvent::inAppPurchases01) + n - 1), 1);
}

int Stats::HighestMatch(Tile gem) const {
    const int i = Tiles::GemIndex(gem);
    // A gem never matched may lie beyond the end of the list, and other tiles have a negative
    // index; both answer 0.
    if (i < 0 || static_cast<std::size_t>(i) >= highestGemMatches.size()) return 0;
    return highestGemMatches[static_cast<std::size_t>(i)];
}

}  // namespace quillmere
