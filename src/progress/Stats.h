/*
 * Holds the player's counters as plain public fields, together with the operations that update
 * them during play. Fields hands the stored values by name to a visitor, which is how they can be
 * written out or filled in without a second list of members. The link to the pending analytics
 * counters is kept apart from those values: it is set through CountInto and is not visited. Times
 * are kept as text, and the lists indexed by gem grow when a higher index is first needed.
 */
#pragma once

#include <string>
#include <vector>

#include "board/Booster.h"
#include "board/Step.h"
#include "board/Tile.h"
#include "progress/AnalyticsEvents.h"
#include "progress/InAppPurchase.h"

namespace quillmere {

// A forward declaration is enough, since Level is only taken by reference here.
class Level;

// Lifetime counters of the player, stored inside the saved game. Each
// operation also adds its increments to the pending analytics counters.
class Stats final {
    // Wraps the pointer so that Stats can keep its default copy operations and still treat this
    // one member differently: construction copies the pointer, assignment does not.
    struct CounterSink {
        AnalyticsEvents* to = nullptr;
        CounterSink() = default;
        CounterSink(const CounterSink&) = default;
        // Leaves the pointer alone on purpose. After a = b, a has the values of b but still counts
        // into its own list; with a plain pointer it would switch to the list of b.
        CounterSink& operator=(const CounterSink&) { return *this; }
    };

public:
    std::string startedTime;  // timestamp text
    // Empty until the first session, which is how SessionStarted knows there is no earlier day to
    // compare with.
    std::string lastSessionStartTime;  // timestamp text
    std::vector<std::string> latestSessionsTimes;  // newest first, at most 30
    // Starts at 1 because the first day is already being played; SessionStarted adds only the
    // later ones.
    int totalDaysPlayed = 1;
    int totalSessions = 0;
    int totalCoinsEarned = 0;
    // Coins from store products; PurchaseMade does not add them to totalCoinsEarned itself.
    int totalCoinsPurchased = 0;
    int totalCoinsUsed = 0;
    int totalPlaytimeSeconds = 0;
    // Belongs to the current attempt: LevelStarted sets it to 0, and the completed and failed
    // counters read it.
    int levelPlaytimeSeconds = 0;
    // Includes failed and restarted attempts, unlike the completed steps below: 10 steps failed
    // and 15 completed give 25 here and 15 there.
    int totalStepsTaken = 0;
    int totalCompletedStepsTaken = 0;
    int totalLevelStarts = 0;
    int totalCompletes = 0;
    int totalCompletedOnFirstAttemp = 0;
    int totalCompletedWithBooster = 0;
    // Sums completed levels only; the score of a failed attempt goes to analytics alone.
    int totalScore = 0;
    int totalFails = 0;
    int totalUndos = 0;
    // The highest attempt number at which a level was failed; it changes together with the level
    // number below.
    int mostFails = 0;
    int mostFailsOnLevel = 0;
    int totalRestarts = 0;
    int totalFlowersFallenAsleep = 0;
    int totalNightStarts = 0;
    int totalNightSkips = 0;
    int totalHammersUsed = 0;
    int totalZapsUsed = 0;
    int totalShufflesUsed = 0;
    int totalAdsWatched = 0;
    int totalDailyChestsOpened = 0;
    int totalAdChestsOpened = 0;
    // Goes back to 0 at the first session of a new local day, not at midnight itself, so a session
    // running past midnight keeps the old count.
    int adChestsOpenedToday = 0;
    int totalGoldenChestsOpened = 0;
    int totalLevelChestsOpened = 0;
    int totalDoubleUps = 0;
    int totalPurchases = 0;
    std::vector<std::string> purchaseTimes;  // oldest first
    // The value of totalDaysPlayed at the first purchase, for example 3 on the third day played.
    // As days start at 1, the initial 0 means no purchase yet.
    int firstPurchaseDoneOnDaysPlayed = 0;
    int totalAchievements = 0;
    int highestLevelScore = 0;
    // May be shorter than the number of gems; read it through HighestMatch, which answers 0 for a
    // missing entry.
    std::vector<int> highestGemMatches;  // by gem index
    std::vector<int> totalGemsCollected;  // by gem index
    int totalTournamentsStarted = 0;
    int totalTournamentStarsCollected = 0;
    int totalTwoPlayerMatches = 0;
    int totalTwoPlayerMatchesWon = 0;
    int totalTwoPlayerMatchesLost = 0;

    // At the limit, the next session drops the oldest of the 30 times.
    static constexpr int MAX_LATEST_SESSIONS = 30;

    Stats();  // started now, one day played

    // Call once per session, since every call adds a session and a new time to the list.
    void SessionStarted();
    // Takes the steps of one move and keeps the largest match of each gem.
    void StepTaken(const Steps& steps);

    // `level.levelNumber` is the level the increments belong to.
    void LevelStarted(const Level& level, int attemp);
    // An attempt number of 1 also counts as completed at the first try.
    void LevelCompleted(const Level& level, int levelAttemps);
    void LevelFailed(const Level& level, int levelAttemps);
    void LevelEnded(const Level& level);

    void NightStarted(int levelNumber);
    void NightSkipped(int levelNumber);
    void BoosterUsed(int levelNumber, Booster booster);
    void CoinsAdded(int levelNumber, int coins);
    void CoinsUsed(int levelNumber, int coins);
    void DailyChestOpened(int levelNumber);
    void AdChestOpened(int levelNumber);
    void LevelChestOpened(int levelNumber);
    void GoldenChestOpened(int levelNumber);
    void DoubleUpLevelChest(int levelNumber);
    void DoubleUpDailyChest(int levelNumber);
    // Also sends the named event "ad_watched" to `analytics`.
    void AdCompleted(int levelNumber, const std::string& adType, AnalyticsService& analytics);
    void AdOpenedToGetBooster(int levelNumber, Booster booster);
    // Expects the store's data of the product, as the coins and the product number are both read
    // from it.
    void PurchaseMade(int levelNumber, const InAppPurchaseData& iap);
    void BoostersPurchasedFromShopView(int levelNumber, Booster booster, int count);
    void BoostersPurchasedFromLevelFailedView(int levelNumber, Booster booster, int count);
    void AchievementClaimed(int levelNumber);

    int HighestMatch(Tile gem) const;
    // With no match recorded the highest is 0, so a requirement of 0 is met at once and 1 is not.
    bool HasMatchedGemsHighest(Tile gem, int matched) const { return HighestMatch(gem) >= matched; }

    // Hands in the list the counters go to (none: they are not counted). The
    // record's owner keeps the list; a copy of the record counts into the
    // same list, and giving the record new values keeps its own.
    void CountInto(AnalyticsEvents* counters) { counters_.to = counters; }
    // A const record still gives out a list that can be changed, because constness covers the
    // pointer and not what it points to.
    AnalyticsEvents* counters() const { return counters_.to; }

    // Self may be const or not, so one list serves visitors that read the fields and visitors that
    // fill them. A new field must be added here as well, or visitors will not see it. The strings
    // are independent of the member names, so renaming a member does not require a new key.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("startedTime", self.startedTime);
        v("lastSessionStartTime", self.lastSessionStartTime);
        v("latestSessionsTimes", self.latestSessionsTimes);
        v("totalDaysPlayed", self.totalDaysPlayed);
        v("totalSessions", self.totalSessions);
        v("totalCoinsEarned", self.totalCoinsEarned);
        v("totalCoinsPurchased", self.totalCoinsPurchased);
        v("totalCoinsUsed", self.totalCoinsUsed);
        v("totalPlaytimeSeconds", self.totalPlaytimeSeconds);
        v("levelPlaytimeSeconds", self.levelPlaytimeSeconds);
        v("totalStepsTaken", self.totalStepsTaken);
        v("totalCompletedStepsTaken", self.totalCompletedStepsTaken);
        v("totalLevelStarts", self.totalLevelStarts);
        v("totalCompletes", self.totalCompletes);
        v("totalCompletedOnFirstAttemp", self.totalCompletedOnFirstAttemp);
        v("totalCompletedWithBooster", self.totalCompletedWithBooster);
        v("totalScore", self.totalScore);
        v("totalFails", self.totalFails);
        v("totalUndos", self.totalUndos);
        v("mostFails", self.mostFails);
        v("mostFailsOnLevel", self.mostFailsOnLevel);
        v("totalRestarts", self.totalRestarts);
        v("totalFlowersFallenAsleep", self.totalFlowersFallenAsleep);
        v("totalNightStarts", self.totalNightStarts);
        v("totalNightSkips", self.totalNightSkips);
        v("totalHammersUsed", self.totalHammersUsed);
        v("totalZapsUsed", self.totalZapsUsed);
        v("totalShufflesUsed", self.totalShufflesUsed);
        v("totalAdsWatched", self.totalAdsWatched);
        v("totalDailyChestsOpened", self.totalDailyChestsOpened);
        v("totalAdChestsOpened", self.totalAdChestsOpened);
        v("adChestsOpenedToday", self.adChestsOpenedToday);
        v("totalGoldenChestsOpened", self.totalGoldenChestsOpened);
        v("totalLevelChestsOpened", self.totalLevelChestsOpened);
        v("totalDoubleUps", self.totalDoubleUps);
        v("totalPurchases", self.totalPurchases);
        v("purchaseTimes", self.purchaseTimes);
        v("firstPurchaseDoneOnDaysPlayed", self.firstPurchaseDoneOnDaysPlayed);
        v("totalAchievements", self.totalAchievements);
        v("highestLevelScore", self.highestLevelScore);
        v("highestGemMatches", self.highestGemMatches);
        v("totalGemsCollected", self.totalGemsCollected);
        v("totalTournamentsStarted", self.totalTournamentsStarted);
        v("totalTournamentStarsCollected", self.totalTournamentStarsCollected);
        v("totalTwoPlayerMatches", self.totalTwoPlayerMatches);
        v("totalTwoPlayerMatchesWon", self.totalTwoPlayerMatchesWon);
        v("totalTwoPlayerMatchesLost", self.totalTwoPlayerMatchesLost);
    }

private:
    void Add(int level, AnalyticsEvent event, int count) const;

    // Not among the visited fields, so a visitor neither sees nor replaces the pointer. The list
    // is not owned and must outlive its use here.
    CounterSink counters_;
};

}  // namespace quillmere
