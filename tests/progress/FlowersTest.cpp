/*
 * Follows the flowers through GameData: failed levels put them to sleep, a timer, a skipped night
 * or a completed level wakes them, and score unlocks new kinds from the Flowers catalogue. The
 * awake count and the next wake-up time live in the saved record, so waking depends on the clock
 * at the moment of a check or a load. The tests therefore set the fixture's clock before calling
 * either. An attempt has to be loaded before it can cost a flower, because the loss is remembered
 * on the current level.
 */
#include <set>

#include "ProgressFixture.h"
#include "progress/Flowers.h"

namespace quillmere::test {
namespace {

using FlowersTest = ProgressTest;

// A removal step that matters here for its score alone, which AddScoreToUnlockNewFlower adds up.
Step Scored(int score) {
    Step step = Step::Remove(TileData::New(Tile::Crystal), 0, score, 0);
    return step;
}

TEST_F(FlowersTest, CatalogueHasFiftyKindsInFamilyOrder) {
    const auto& flowers = Flowers::flowers();
    ASSERT_EQ(flowers.size(), 50u);
    EXPECT_EQ(flowers[0].id, "daisy1");
    EXPECT_EQ(flowers[0].resource, "_Flowers/Daisy1");
    EXPECT_EQ(flowers[0].render, "_FlowerRenders/Daisy1");
    EXPECT_EQ(flowers[27].id, "sunflower3");
    // The resource name has a capital F inside it, so it can't be derived by capitalising the id.
    EXPECT_EQ(flowers[27].resource, "_Flowers/SunFlower3");
    EXPECT_EQ(flowers[49].id, "dahlia5");
    std::set<std::string> ids;
    for (const auto& f : flowers) ids.insert(f.id);
    EXPECT_EQ(ids.size(), 50u);
    Log::Capture log;
    // An unknown id gives the first kind and a log line instead of a failure, so a caller gets a
    // usable flower either way.
    EXPECT_EQ(Flowers::GetFlower("cactus9").id, "daisy1");
    EXPECT_TRUE(log.Contains("Flower id cactus9 not found!"));
    EXPECT_EQ(Flowers::GetFlower("lily4").render, "_FlowerRenders/Lily4");
}

TEST_F(FlowersTest, FlowersAreLostFromLevelSixteenOncePerAttempt) {
    GameData data = NewGame();
    data.level = 15;
    data.LoadCurrentLevel(catalogue(), true, store());
    data.LevelStarted(analytics());
    data.LevelFailed(store(), analytics());
    EXPECT_EQ(data.flowersAwake, 5);

    data.level = 16;
    data.LoadCurrentLevel(catalogue(), true, store());
    data.LevelStarted(analytics());
    data.LevelFailed(store(), analytics());
    EXPECT_EQ(data.flowersAwake, 4);
    EXPECT_EQ(data.stats.totalFlowersFallenAsleep, 1);
    EXPECT_TRUE(data.changesToBeSynced);
    // Continued after the failure and failed again, then given up: no second flower.
    data.LevelFailed(store(), analytics());
    data.EndLevel(store(), analytics());
    EXPECT_EQ(data.flowersAwake, 4);
    // The next attempt can cost another.
    data.LoadCurrentLevel(catalogue(), true, store());
    data.LevelStarted(analytics());
    data.EndLevel(store(), analytics());
    EXPECT_EQ(data.flowersAwake, 3);

    // Tournament levels never cost flowers.
    Level tournament = CatalogueEntry(2);
    // The tournament id is what exempts this level, as the player is still at level 16, where
    // ordinary levels cost flowers.
    tournament.tournamentId = "t1";
    data.LoadLevel(tournament, store());
    data.EndLevel(store(), analytics());
    EXPECT_EQ(data.flowersAwake, 3);
}

TEST_F(FlowersTest, FiveFailuresMakeItNightAndFlowersWakeEveryHalfHour) {
    GameData data = NewGame();
    data.level = 16;
    for (int i = 0; i < 5; ++i) {
        // The failures fall at 12:00, 12:05, 12:10, 12:15 and 12:20. The first starts the
        // half-hour timer and later ones don't restart it, so at 12:20 ten minutes remain.
        clock_.Set(LocalTime(2026, 12, 23, 12, 5 * i));
        data.LoadCurrentLevel(catalogue(), true, store());
        data.LevelStarted(analytics());
        data.LevelFailed(store(), analytics());
        EXPECT_EQ(data.CheckIfFlowersShouldWakeUp(), 0);
    }
    EXPECT_TRUE(data.isNightTime());
    EXPECT_EQ(data.flowersAssleep(), 5);
    EXPECT_EQ(data.stats.totalNightStarts, 1);
    EXPECT_TRUE(HasEvent("night_started"));
    EXPECT_EQ(data.NextFlowerRegenerationTimeLeft(), Minutes(10));

    // One flower wakes on each half hour from 12:30, the exact minute included: 12:29 still gives
    // 0, 12:30 gives 1, and the fifth wakes at 14:30.
    const struct {
        int hour, minute, awake;
    } checks[] = {{12, 29, 0}, {12, 30, 1}, {12, 59, 1}, {13, 0, 2}, {13, 30, 3}, {14, 0, 4}, {14, 29, 4}, {14, 30, 5}};
    for (const auto& c : checks) {
        clock_.Set(LocalTime(2026, 12, 23, c.hour, c.minute));
        data.CheckIfFlowersShouldWakeUp();
        EXPECT_EQ(data.flowersAwake, c.awake) << c.hour << ":" << c.minute;
    }
    EXPECT_FALSE(data.isNightTime());
}

TEST_F(FlowersTest, ALongAbsenceWakesSeveralFlowersDuringLoading) {
    // By 13:45 the wake-ups of 12:30, 13:00 and 13:30 are due. One awake becomes four with the
    // timer moved on to 14:00. Two awake become five, and the timer stays at 13:30 because no
    // flower is left to wake.
    const struct {
        int awakeBefore, awakeAfter;
        int timerHour, timerMinute;
    } cases[] = {{1, 4, 14, 0}, {2, 5, 13, 30}};
    for (const auto& c : cases) {
        GameData data = NewGame();
        data.flowersAwake = c.awakeBefore;
        data.SetNextFlowerGeneratedTime(LocalTime(2026, 12, 23, 12, 30));
        data.Save(store());
        clock_.Set(LocalTime(2026, 12, 23, 13, 45));
        GameData loaded = GameData::LoadSavedData(store(), catalogue(), analytics());
        EXPECT_EQ(loaded.flowersAwake, c.awakeAfter);
        EXPECT_EQ(loaded.nextFlowerGeneratedTime(), LocalTime(2026, 12, 23, c.timerHour, c.timerMinute));
        EXPECT_TRUE(loaded.changesToBeSynced);
        // Back to noon, so the next case is saved before its timer runs out.
        clock_.Set(LocalTime(2026, 12, 23, 12, 0));
    }
    // Counting: the same absence seen by the controller's check.
    GameData data = NewGame();
    data.flowersAwake = 1;
    data.SetNextFlowerGeneratedTime(LocalTime(2026, 12, 23, 12, 30));
    clock_.Set(LocalTime(2026, 12, 23, 13, 45));
    EXPECT_EQ(data.CheckIfFlowersShouldWakeUp(), 3);
    // A sleeping flower without a timer wakes at the next check.
    data.nextFlowerGeneratedTimestamp.clear();
    EXPECT_EQ(data.CheckIfFlowersShouldWakeUp(), 1);
}

TEST_F(FlowersTest, AClockTurnedBackNeverMakesAFlowerWaitLongerThanHalfAnHour) {
    GameData data = NewGame();
    data.flowersAwake = 0;
    data.SetNextFlowerGeneratedTime(LocalTime(2026, 12, 23, 12, 30));
    clock_.Set(LocalTime(2026, 12, 23, 12, 10));
    EXPECT_EQ(data.CheckIfFlowersShouldWakeUp(), 0);
    EXPECT_EQ(data.NextFlowerRegenerationTimeLeft(), Minutes(20)) << "an ordinary wait is kept";
    // Turned back a day: the wait is half an hour from the new time, not a day and more.
    clock_.Set(LocalTime(2026, 12, 22, 12, 10));
    // Cleared first, so that the check below proves the shortened wait itself marks the record for
    // syncing.
    data.changesToBeSynced = false;
    EXPECT_EQ(data.CheckIfFlowersShouldWakeUp(), 0);
    EXPECT_EQ(data.NextFlowerRegenerationTimeLeft(), Minutes(30));
    EXPECT_TRUE(data.changesToBeSynced);
    // Turned forward again past it: the flowers wake on their rhythm from there.
    clock_.Set(LocalTime(2026, 12, 23, 12, 10));
    // Far more than five half hours have passed since 12:40 the day before, but the count stops at
    // five flowers.
    EXPECT_EQ(data.CheckIfFlowersShouldWakeUp(), 5);
    EXPECT_FALSE(data.isNightTime());
}

TEST_F(FlowersTest, SkippingTheNightUsesAFreeSkipThenCoins) {
    // A free skip goes before coins, so one skip and 80 coins leave 0 and 80. Without one the
    // price is 50: 49 coins are refused and nothing changes, 50 are spent to the last.
    const struct {
        int freeSkips, coins;
        bool skipped;
        int freeAfter, coinsAfter;
    } cases[] = {{3, 0, true, 2, 0}, {0, 49, false, 0, 49}, {0, 50, true, 0, 0}, {1, 80, true, 0, 80}};
    for (const auto& c : cases) {
        GameData data;
        data.flowersAwake = 0;
        data.freeSkipNights = c.freeSkips;
        data.coins = c.coins;
        data.SkipNight(analytics());
        EXPECT_EQ(data.flowersAwake, c.skipped ? 5 : 0);
        EXPECT_EQ(data.freeSkipNights, c.freeAfter);
        EXPECT_EQ(data.coins, c.coinsAfter);
        EXPECT_EQ(data.stats.totalNightSkips, c.skipped ? 1 : 0);
    }
    EXPECT_TRUE(HasEvent("night_skipped"));
}

TEST_F(FlowersTest, CompletingALevelThatCostAFlowerWinsItBack) {
    GameData data = NewGame();
    data.level = 20;
    data.LoadCurrentLevel(catalogue(), true, store());
    data.LevelStarted(analytics());
    data.LevelFailed(store(), analytics());
    EXPECT_EQ(data.flowersAwake, 4);
    // The player continues and meets the goals.
    for (auto& goal : data.currentLevel.goals) goal.collected = goal.goal;
    data.LevelCompleted(store(), analytics());
    EXPECT_EQ(data.flowersAwake, 5);
    EXPECT_FALSE(data.currentLevel.flowerLostOnFail);

    // Never above five.
    data.currentLevel.flowerLostOnFail = true;
    data.WinLostFlowerBack();
    EXPECT_EQ(data.flowersAwake, 5);
}

TEST_F(FlowersTest, ScoreUnlocksRandomKindsAndTheSurplusCarriesOver) {
    GameData data = NewGame();
    data.AddScoreToUnlockNewFlower({Scored(2000), Scored(600)});
    EXPECT_EQ(data.nextFlowerScoreCollected, 2600);
    EXPECT_EQ(data.NextFlowerScoreToCollect(), 2500);
    EXPECT_TRUE(data.CanUnlockNewFlower());
    // Progress isn't capped at 1: 2600 of 2500 gives 1.04.
    EXPECT_FLOAT_EQ(data.NextFlowerUnlockProgress(), 2600.0f / 2500.0f);
    const auto flower = data.UnlockNewFlower(4);
    ASSERT_TRUE(flower.has_value());
    EXPECT_NE(flower->id, "daisy1");
    // Unlocking spends the target, not the whole score: 2600 less 2500 leaves 100. The next target
    // is 5000, so 4900 are still to collect.
    EXPECT_EQ(data.nextFlowerScoreCollected, 100);
    EXPECT_EQ(data.flowerCollection.size(), 2u);
    EXPECT_EQ(data.GetFlowerInCollection(4), flower->id);
    EXPECT_FALSE(data.GetFlowerInCollection(5).has_value());
    EXPECT_EQ(data.NextFlowerScoreToCollect(), 5000);
    EXPECT_EQ(data.NextFlowerCollectStillAmount(), 4900);
    EXPECT_FALSE(data.UnlockNewFlower(5).has_value());  // not enough score
    // The catalogue's 50 kinds less the two owned, daisy1 from the new game and the one just
    // drawn.
    EXPECT_EQ(data.FlowersRemaining().size(), 48u);

    const int coinsBefore = data.coins;
    const int paid = data.AddCoinsWhenUnlockingFlower();
    EXPECT_GE(paid, 5);
    EXPECT_LE(paid, 14);
    EXPECT_EQ(data.coins, coinsBefore + paid);

    // With every kind owned nothing more unlocks.
    data.flowerCollection.clear();
    // The index is 0 throughout, since ownership goes by kind and not by position.
    for (const auto& f : Flowers::flowers()) data.flowerCollection.push_back({0, f.id});
    data.nextFlowerScoreCollected = 1000000;
    EXPECT_FALSE(data.UnlockNewFlower(0).has_value());
    // A refused unlock must leave the score untouched.
    EXPECT_EQ(data.nextFlowerScoreCollected, 1000000);
}

TEST_F(FlowersTest, GardenSpotsFallBackToTheFirstKind) {
    GameData data;
    data.chosenFlowers = {"rose2"};
    EXPECT_EQ(data.GetFlowerId(0), "rose2");
    EXPECT_EQ(data.GetFlowerId(3), "daisy1");
    // Choosing spot 3 in a list of one grows it to four. Spots 1 and 2 remain unchosen and keep
    // showing the first kind.
    data.SetFlower(3, "lily4");
    EXPECT_EQ(data.chosenFlowers, (std::vector<std::string>{"rose2", "", "", "lily4"}));
    EXPECT_EQ(data.GetFlowerId(1), "daisy1");
    EXPECT_EQ(data.GetFlowerId(3), "lily4");
}

TEST_F(FlowersTest, DerivedGardenProperties) {
    GameData data;
    data.level = 10;
    EXPECT_FALSE(data.flowersAppeared());
    data.level = 11;
    EXPECT_TRUE(data.flowersAppeared());
    // Flowers appear from level 11 but can be lost from level 16, which is why a failure at level
    // 15 costs nothing.
    EXPECT_FALSE(data.flowersEnabled());
    data.level = 16;
    EXPECT_TRUE(data.flowersEnabled());
}

}  // namespace
}  // namespace quillmere::test
