/*
 * Checks that PlayerProgress applies operations to the GameData it was given, refuses those whose
 * conditions are not met, and saves once for each one done. Most operations run through a single
 * table of set-up, call, expected outcome and check, with a counting lambda in place of a store.
 * Chests and flowers have tests of their own because they depend on several calls in a row, and
 * the last test goes through a real store. Counter reads two globals which the table loop sets
 * before each case, so it has meaning only inside that loop.
 */
#include <functional>
#include <map>
#include <string>

#include "ProgressFixture.h"
#include "progress/PlayerProgress.h"
#include "progress/ToAchieve.h"

namespace quillmere::test {
namespace {

using PlayerProgressTest = ProgressTest;
using Outcome = PlayerProgress::Outcome;

// The analytics counters as they stand, and what a key has gained since.
const AnalyticsEvents* counted = nullptr;
// These are globals because the check lambdas in the table capture nothing and cannot see the
// loop's locals.
std::map<std::string, int> countersBefore;
// Gives the gain since the snapshot, since the counters belong to the fixture and carry over from
// case to case. A key missing on either side counts as 0: absent before and 3 now gives 3.
int Counter(const std::string& key) {
    const auto counters = counted->ToDictionary();
    const auto it = counters.find(key);
    const auto was = countersBefore.find(key);
    return (it == counters.end() ? 0 : it->second) - (was == countersBefore.end() ? 0 : was->second);
}

// Fills in just the id and the reward, which the achievement cases use; the other fields keep
// their defaults.
ToAchieve Tier(const std::string& id, int reward) {
    ToAchieve tier;
    tier.id = id;
    tier.reward = reward;
    return tier;
}

// Every operation with an outcome: from a set-up record, the outcome, and
// what the record (and the statistics) must then say. A refused operation
// must leave the stored form exactly as it was and save nothing; a done one
// saves exactly once.
TEST_F(PlayerProgressTest, EachOperationChecksAppliesCountsAndSavesOnce) {
    // Refusals are set one step past the limit where there is one: 99 coins for a price of 100, or
    // 3 advert chests opened with 3 allowed. An off-by-one in a comparison then turns up as a
    // wrong outcome.
    const struct {
        const char* name;
        // May be empty, in which case the record keeps GameData's defaults apart from the level
        // set in the loop.
        std::function<void(GameData&)> setUp;
        std::function<Outcome(PlayerProgress&)> operation;
        Outcome outcome;
        // Left null for refused operations, whose result is judged by the unchanged record
        // instead.
        std::function<void(const GameData&)> check;
    } cases[] = {
        {"a booster bundle in the shop", [](GameData& d) { d.coins = 100; },
         [](PlayerProgress& p) { return p.BuyBooster(Booster::Zap, 3, 100, PlayerProgress::Counter::Shop); },
         Outcome::Done,
         [](const GameData& d) {
             // The price of 100 is for the whole bundle, not for each booster: 100 coins buy three
             // and leave 0.
             EXPECT_EQ(d.coins, 0);
             EXPECT_EQ(d.BoosterCount(Booster::Zap), 3);
             EXPECT_EQ(d.stats.totalCoinsUsed, 100);
             // The key holds the record's level and the screen of the purchase. It grows by the
             // number of boosters, 3, and not by one per purchase.
             EXPECT_EQ(Counter("level7/boosterZapsPurchasedShopView"), 3);
             EXPECT_EQ(Counter("level7/boosterZapsPurchasedLevelFailedView"), 0);
         }},
        {"a booster on the level-failed screen", [](GameData& d) { d.coins = 45; },
         [](PlayerProgress& p) { return p.BuyBooster(Booster::Zap, 1, 45, PlayerProgress::Counter::LevelFailed); },
         Outcome::Done,
         [](const GameData& d) {
             EXPECT_EQ(d.coins, 0);
             EXPECT_EQ(d.BoosterCount(Booster::Zap), 1);
             EXPECT_EQ(Counter("level7/boosterZapsPurchasedLevelFailedView"), 1);
             EXPECT_EQ(Counter("level7/boosterZapsPurchasedShopView"), 0);
         }},
        {"a booster one coin short", [](GameData& d) { d.coins = 99; },
         [](PlayerProgress& p) { return p.BuyBooster(Booster::Hammer, 4, 100, PlayerProgress::Counter::Shop); },
         Outcome::TooFewCoins, nullptr},
        {"a booster used",
         [](GameData& d) {
             // Amounts stand in the order hammer, zap, shuffle, so this is two shuffles, of which
             // one remains after use.
             d.boosters = {0, 0, 2};
         },
         [](PlayerProgress& p) { return p.UseBooster(Booster::Shuffle); }, Outcome::Done,
         [](const GameData& d) {
             EXPECT_EQ(d.BoosterCount(Booster::Shuffle), 1);
             EXPECT_EQ(d.stats.totalShufflesUsed, 1);
         }},
        {"a booster that is not there",
         [](GameData& d) {
             // Five zaps do not help with a hammer: the kinds are counted apart.
             d.boosters = {0, 5, 0};
         },
         [](PlayerProgress& p) { return p.UseBooster(Booster::Hammer); }, Outcome::NoneLeft, nullptr},
        {"an undo paid", [](GameData& d) { d.coins = GameData::UNDO_COST; },
         [](PlayerProgress& p) { return p.PayForUndo(); }, Outcome::Done,
         [](const GameData& d) { EXPECT_EQ(d.coins, 0); }},
        {"an undo one coin short", [](GameData& d) { d.coins = GameData::UNDO_COST - 1; },
         [](PlayerProgress& p) { return p.PayForUndo(); }, Outcome::TooFewCoins, nullptr},
        {"a night skipped free",
         [](GameData& d) {
             d.freeSkipNights = 1;
             d.coins = 500;
         },
         [](PlayerProgress& p) { return p.SkipNight(); }, Outcome::Done,
         [](const GameData& d) {
             // A free skip is spent before coins are looked at, so the 500 coins stay.
             EXPECT_EQ(d.freeSkipNights, 0);
             EXPECT_EQ(d.coins, 500);
             EXPECT_EQ(d.flowersAwake, GameData::MAX_FLOWERS);
             EXPECT_EQ(d.stats.totalNightSkips, 1);
         }},
        {"a night skipped for coins", [](GameData& d) { d.coins = GameData::SKIP_NIGHT_COST; },
         [](PlayerProgress& p) { return p.SkipNight(); }, Outcome::Done,
         [](const GameData& d) {
             // The set-up gives no free skips, so the full price is taken and exactly the cost is
             // enough.
             EXPECT_EQ(d.coins, 0);
             EXPECT_EQ(d.flowersAwake, GameData::MAX_FLOWERS);
         }},
        {"a night with neither", [](GameData& d) { d.coins = GameData::SKIP_NIGHT_COST - 1; },
         [](PlayerProgress& p) { return p.SkipNight(); }, Outcome::TooFewCoins, nullptr},
        {"the daily chest when ready", nullptr, [](PlayerProgress& p) { return p.StartDailyChest(); }, Outcome::Done,
         [](const GameData& d) { EXPECT_EQ(d.stats.totalDailyChestsOpened, 1); }},
        {"the daily chest before its time",
         [](GameData& d) { d.SetDailyChestTime(Clock::Now() + std::chrono::hours{1}); },
         [](PlayerProgress& p) { return p.StartDailyChest(); }, Outcome::NotReady, nullptr},
        {"the daily chest thrice on one level",
         [](GameData& d) {
             // The entries equal the record's level, 7. Three chests at the same level rule out
             // another, even though its time has come.
             d.dailyChestsOpenedAtLevel = {7, 7, 7};
         },
         [](PlayerProgress& p) { return p.StartDailyChest(); }, Outcome::NotProgressed, nullptr},
        {"an advert chest", [](GameData& d) { d.stats.adChestsOpenedToday = 2; },
         [](PlayerProgress& p) { return p.StartAdvertChest(3); }, Outcome::Done,
         [](const GameData& d) { EXPECT_EQ(d.stats.adChestsOpenedToday, 3); }},
        {"an advert chest past today's", [](GameData& d) { d.stats.adChestsOpenedToday = 3; },
         [](PlayerProgress& p) { return p.StartAdvertChest(3); }, Outcome::NoneLeft, nullptr},
        {"the golden chest", [](GameData& d) { d.coins = Chest::GOLDEN_CHEST_COST; },
         [](PlayerProgress& p) { return p.StartGoldenChest(); }, Outcome::Done,
         [](const GameData& d) { EXPECT_EQ(d.stats.totalGoldenChestsOpened, 1); }},
        {"the golden chest one coin short", [](GameData& d) { d.coins = Chest::GOLDEN_CHEST_COST - 1; },
         [](PlayerProgress& p) { return p.StartGoldenChest(); }, Outcome::TooFewCoins, nullptr},
        {"an achievement", nullptr, [](PlayerProgress& p) { return p.ClaimAchievement(Tier("steps_1", 25)); },
         Outcome::Done,
         [](const GameData& d) {
             // A plain GameData starts with no coins, so the balance is the reward itself.
             EXPECT_EQ(d.coins, 25);
             EXPECT_EQ(d.achievementsCompleted, (std::vector<std::string>{"steps_1"}));
             EXPECT_EQ(d.stats.totalAchievements, 1);
         }},
        {"an achievement claimed before", [](GameData& d) { d.achievementsCompleted = {"steps_1"}; },
         [](PlayerProgress& p) { return p.ClaimAchievement(Tier("steps_1", 25)); }, Outcome::AlreadyDone, nullptr},
        {"a tournament star", nullptr, [](PlayerProgress& p) { return p.ClaimTournamentReward("cup-1", 10); },
         Outcome::Done,
         [](const GameData& d) {
             EXPECT_EQ(d.coins, 10);
             EXPECT_TRUE(d.HasCompletedTournamentReward("cup-1", 10));
         }},
        {"a tournament star claimed before", [](GameData& d) { d.tournamentRewardsCompleted = {"cup-1_10"}; },
         [](PlayerProgress& p) { return p.ClaimTournamentReward("cup-1", 10); }, Outcome::AlreadyDone, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        counted = &counters();
        // Taken anew for each case, before the operation, as the base for Counter.
        countersBefore = counters().ToDictionary();
        GameData data;
        // Directs the record's statistics to the fixture's counters. This has to precede the
        // operation, or its counts could not be read there by key.
        data.stats.CountInto(&counters());
        data.level = 7;
        // Calling an empty std::function throws, hence the test.
        if (c.setUp) c.setUp(data);
        // Written after the set-up, so a difference later can come only from the operation.
        const std::string before = data.ToJson();
        int saves = 0;
        PlayerProgress progress(
            data,
            [&](const GameData& saved) {
                // Compares addresses: the save function must receive the record itself, not a copy
                // that might miss changes.
                EXPECT_EQ(&saved, &data);
                ++saves;
            },
            analytics());
        const Outcome outcome = c.operation(progress);
        EXPECT_EQ(outcome, c.outcome) << OutcomeName(outcome);
        if (c.outcome == Outcome::Done) {
            EXPECT_EQ(saves, 1);
            if (c.check) c.check(data);
        } else {
            EXPECT_EQ(saves, 0);
            // Comparing the whole text catches a partial change, such as coins taken before the
            // refusal.
            EXPECT_EQ(data.ToJson(), before);
        }
    }
}

TEST_F(PlayerProgressTest, TheChestWaitingInTheSavedGameIsClearedByClaimingIt) {
    GameData data;
    // The upper bound is not included, so 10 to 11 gives exactly 10 coins, and 20 to 21 below
    // gives 20.
    data.unopenedChest = Chest::GenerateCoinsChest(10, 11);
    int saves = 0;
    PlayerProgress progress(
        data, [&](const GameData&) { ++saves; }, analytics());

    const Chest other = Chest::GenerateCoinsChest(20, 21);
    // A claimed chest is matched with the waiting one by value, so the two have to differ for the
    // next step to mean anything.
    ASSERT_NE(other, *data.unopenedChest);
    EXPECT_EQ(progress.ClaimChest(other)->count, 20);
    EXPECT_TRUE(data.unopenedChest.has_value());  // another chest leaves it waiting

    // A copy, because claiming empties the optional and a reference into it would no longer be
    // valid.
    const Chest waiting = *data.unopenedChest;
    EXPECT_EQ(progress.ClaimChest(waiting)->count, 10);
    EXPECT_FALSE(data.unopenedChest.has_value());
    // 20 from the other chest and 10 from the waiting one.
    EXPECT_EQ(data.coins, 30);

    progress.ClaimChestAgain(waiting);  // the doubled reward after an advert
    EXPECT_EQ(data.coins, 40);
    EXPECT_EQ(data.stats.totalAdsWatched, 1);
    // Two claims and one repeated claim, each saved once.
    EXPECT_EQ(saves, 3);
}

TEST_F(PlayerProgressTest, AFlowerUnlocksOnlyWithTheScoreAndCreditsItsCoins) {
    GameData data;
    // Starts with one flower in the collection, so the unlocked one must appear at index 1.
    data.flowerCollection = {{0, data.FlowersRemaining().front().id}};
    int saves = 0;
    PlayerProgress progress(
        data, [&](const GameData&) { ++saves; }, analytics());
    // One point short of the threshold: nothing is unlocked and nothing is saved.
    data.nextFlowerScoreCollected = data.NextFlowerScoreToCollect() - 1;
    EXPECT_FALSE(progress.UnlockFlower(1).has_value());
    EXPECT_EQ(saves, 0);

    // Exactly the required score is enough.
    data.nextFlowerScoreCollected += 1;
    const auto unlocked = progress.UnlockFlower(1);
    ASSERT_TRUE(unlocked.has_value());
    // The record had no coins before, so the balance equals the amount credited. That amount
    // varies, and the bounds below allow 5 to 14.
    EXPECT_EQ(data.coins, unlocked->coins);
    EXPECT_GE(unlocked->coins, 5);
    EXPECT_LT(unlocked->coins, 15);
    ASSERT_EQ(data.flowerCollection.size(), 2u);
    EXPECT_EQ(data.flowerCollection[1].id, unlocked->flower.id);
    EXPECT_EQ(saves, 1);
}

TEST_F(PlayerProgressTest, GivenAStoreTheRecordGoesThere) {
    GameData data;
    data.coins = 100;
    PlayerProgress progress(data, store(), analytics());
    ASSERT_EQ(progress.BuyBooster(Booster::Hammer, 4, 100, PlayerProgress::Counter::Shop), Outcome::Done);
    // Reads the record back from the store instead of looking at data, which would show the
    // purchase even if nothing had been saved.
    const GameData stored = GameData::LoadSavedData(store(), catalogue(), analytics());
    EXPECT_EQ(stored.coins, 0);
    EXPECT_EQ(stored.BoosterCount(Booster::Hammer), 4);
}

}  // namespace
}  // namespace quillmere::test
