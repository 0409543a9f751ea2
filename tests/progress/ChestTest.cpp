/*
 * Samples the chest generators in bulk and follows chests through GameData::OpenChest, which
 * credits the reward to the record holding the coins, boosters and stats. Daily chests wait on a
 * timer and on progress through the levels, so those tests move the fixture's clock and complete a
 * level to meet each condition. Rewards are random, so tests that generate them check ranges and
 * rough frequencies, while the others build chests with fixed rewards.
 */
#include <map>

#include "ProgressFixture.h"

namespace quillmere::test {
namespace {

using ChestTest = ProgressTest;

TEST_F(ChestTest, GeneratorsStayInTheirRangesWithTheirOdds) {
    constexpr int draws = 6000;
    std::map<int, int> coins, boosterCounts;
    int boosterChests = 0;
    for (int i = 0; i < draws; ++i) {
        const Chest level = Chest::GenerateLevelChest();
        EXPECT_EQ(level.cost, 0);
        EXPECT_FALSE(level.levelChest || level.dailyChest);
        if (level.reward.type == ChestRewardType::Booster) {
            ++boosterChests;
            ++boosterCounts[level.reward.count];
            EXPECT_GE(static_cast<int>(level.reward.booster), 0);
            EXPECT_LE(static_cast<int>(level.reward.booster), 2);
        } else {
            ++coins[level.reward.count];
        }
    }
    // One level chest in six should hold a booster: 1000 of 6000 draws, with 200 either way
    // allowed for chance.
    EXPECT_NEAR(boosterChests, draws / 6, draws / 30);
    // The map sorts its keys, so begin and rbegin give the smallest and largest counts drawn. Both
    // ends must turn up, which catches a range that is too narrow as well as one that is too wide.
    EXPECT_EQ(boosterCounts.begin()->first, 1);
    EXPECT_EQ(boosterCounts.rbegin()->first, 3);
    EXPECT_EQ(coins.begin()->first, 10);
    EXPECT_EQ(coins.rbegin()->first, 45);

    std::map<int, int> silver;
    for (int i = 0; i < draws; ++i) {
        const Chest chest = Chest::GenerateDailyChest();
        EXPECT_TRUE(chest.dailyChest);
        if (chest.reward.type == ChestRewardType::Booster) {
            EXPECT_EQ(chest.reward.count, 1);
        } else {
            ++silver[chest.reward.count];
        }
    }
    EXPECT_EQ(silver.begin()->first, 8);
    EXPECT_EQ(silver.rbegin()->first, 15);

    std::map<int, int> golden;
    for (int i = 0; i < draws; ++i) {
        const Chest chest = Chest::GenerateGoldenChest();
        EXPECT_EQ(chest.cost, Chest::GOLDEN_CHEST_COST);
        EXPECT_EQ(chest.reward.type, ChestRewardType::Booster);
        ++golden[chest.reward.count];
    }
    // Of 6000 draws, 40 percent is 2400, give or take 240, and 5 percent is 300, give or take 120.
    EXPECT_NEAR(golden[2], draws * 40 / 100, draws / 25);
    EXPECT_NEAR(golden[5], draws * 5 / 100, draws / 50);
    EXPECT_EQ(golden.rbegin()->first, 5);

    for (int i = 0; i < 500; ++i) {
        const int count = Chest::GenerateCoinsChest(30, 50).reward.count;
        EXPECT_GE(count, 30);
        // The upper bound is exclusive: arguments 30 and 50 give 30 to 49 coins.
        EXPECT_LT(count, 50);
    }
}

TEST_F(ChestTest, AChestWithoutRewardCountsAsNoChest) {
    GameData data;
    EXPECT_FALSE(data.HasUnopenedChest());
    // The optional is filled now, yet a chest without a reward still reads as none. Saved games
    // depend on this, because an absent chest is written as an empty one.
    data.unopenedChest = Chest{};
    EXPECT_FALSE(data.HasUnopenedChest());
    data.unopenedChest = Chest(ChestReward::CoinsReward(1));
    EXPECT_TRUE(data.HasUnopenedChest());
    EXPECT_FALSE(data.OpenChest(nullptr).has_value());
}

TEST_F(ChestTest, OpeningTheHeldChestClearsItAndCreditsTheReward) {
    GameData data;
    data.unopenedChest = Chest(ChestReward::CoinsReward(35));
    // The held chest is recognised by its address, so the pointer must lead into unopenedChest
    // itself. Opening clears that optional, so use the returned reward afterwards, not the
    // pointer.
    const auto reward = data.OpenChest(&*data.unopenedChest);
    ASSERT_TRUE(reward.has_value());
    EXPECT_EQ(reward->count, 35);
    EXPECT_FALSE(data.unopenedChest.has_value());
    EXPECT_EQ(data.coins, 35);
    EXPECT_EQ(data.stats.totalCoinsEarned, 35);

    // Another chest equal in value is not the held one.
    data.unopenedChest = Chest(ChestReward::CoinsReward(5));
    const Chest other(ChestReward::CoinsReward(5));
    data.OpenChest(&other);
    EXPECT_TRUE(data.HasUnopenedChest());
}

TEST_F(ChestTest, AGoldenChestTakesItsPriceWhenOpened) {
    GameData data;
    data.coins = 60;
    Chest golden(ChestReward::BoosterReward(Booster::Shuffle, 3));
    golden.cost = Chest::GOLDEN_CHEST_COST;
    // The price is taken on opening: 60 coins less 50 leaves 10, and the 50 is added to the coins
    // used.
    data.OpenChest(&golden);
    EXPECT_EQ(data.coins, 10);
    EXPECT_EQ(data.BoosterCount(Booster::Shuffle), 3);
    EXPECT_EQ(data.stats.totalCoinsUsed, 50);
}

TEST_F(ChestTest, ThreeDailyChestsAtOneLevelBlockTheFourthUntilALevelIsCompleted) {
    GameData data = NewGame();
    data.level = 12;
    EXPECT_TRUE(data.dailyChestReadyToOpen());
    EXPECT_TRUE(data.DisplayDailyChestNotification());
    Chest daily = Chest::GenerateDailyChest();
    data.OpenChest(&daily);
    EXPECT_FALSE(data.dailyChestReadyToOpen());
    EXPECT_EQ(data.dailyChestTime(), Clock::Now() + std::chrono::hours{18});
    clock_.Advance(std::chrono::duration_cast<Ticks>(std::chrono::hours{18}));
    EXPECT_TRUE(data.dailyChestReadyToOpen());
    data.OpenChest(&daily);
    data.OpenChest(&daily);  // a double-up counts as another opening
    EXPECT_EQ(data.dailyChestsOpenedAtLevel, (std::vector<int>{12, 12, 12}));
    clock_.Advance(std::chrono::duration_cast<Ticks>(std::chrono::hours{19}));
    // The timer has run out, but three openings at level 12 still hold the chest back. The
    // notification needs both conditions.
    EXPECT_TRUE(data.dailyChestReadyToOpen());
    EXPECT_FALSE(data.HaveProgressedEnoughToOpenDailyChest());
    EXPECT_FALSE(data.DisplayDailyChestNotification());

    data.LevelCompleted(store(), analytics());  // level 12 done
    EXPECT_TRUE(data.HaveProgressedEnoughToOpenDailyChest());
    data.OpenChest(&daily);
    // The newest opening goes in front and the list stays at three, so 13 pushes out the oldest
    // 12.
    EXPECT_EQ(data.dailyChestsOpenedAtLevel, (std::vector<int>{13, 12, 12}));
}

TEST_F(ChestTest, TimeToOpenIsShortText) {
    GameData data;
    // The text shows a unit and the next smaller one, dropping anything below: 24 h 30 min is "1d
    // ". A zero second unit is left out but its separating space stays, as in "3h ".
    const struct {
        Ticks left;
        const char* text;
    } cases[] = {
        {Minutes(17 * 60 + 5), "17h 5min"},
        {Minutes(3 * 60), "3h "},
        {std::chrono::duration_cast<Ticks>(std::chrono::seconds{42}), "42s"},
        {Minutes(24 * 60 + 30), "1d "},
        {Minutes(2 * 24 * 60 + 5 * 60), "2d 5h"},
        {Minutes(5) + std::chrono::duration_cast<Ticks>(std::chrono::seconds{7}), "5min 7s"},
        {Minutes(5), "5min "},
        {Ticks{0}, "0s"},
    };
    for (const auto& c : cases) {
        data.SetDailyChestTime(Clock::Now() + c.left);
        EXPECT_EQ(data.DailyChestTimeToOpen(), c.text);
    }
}

TEST_F(ChestTest, TheWaitKeepsItsInstantAcrossATimeZoneChange) {
    GameData data;
    data.DailyChestOpened();
    const std::string stored = data.dailyChestTimestamp;
    // The wait is 18 hours from 12:00 on 23 December. The stored offset fixes the instant at 05:00
    // UTC, so after the move to UTC-8 and 17 hours more, one hour is left whatever the local clock
    // shows.
    EXPECT_EQ(stored, "2026-12-24T06:00:00.0000000+01:00");
    clock_.SetOffset(std::chrono::minutes{-8 * 60});  // the player flies west
    clock_.Advance(std::chrono::duration_cast<Ticks>(std::chrono::hours{17}));
    EXPECT_FALSE(data.dailyChestReadyToOpen());
    EXPECT_EQ(data.DailyChestTimeToOpen(), "1h ");
    clock_.Advance(std::chrono::duration_cast<Ticks>(std::chrono::hours{1}));
    EXPECT_TRUE(data.dailyChestReadyToOpen());
    // Turning the clock forward past the timestamp also makes it ready.
    data.DailyChestOpened();
    clock_.Advance(std::chrono::duration_cast<Ticks>(std::chrono::hours{24 * 3}));
    EXPECT_TRUE(data.dailyChestReadyToOpen());
}

TEST_F(ChestTest, EveryTenthLevelLeavesALevelChest) {
    // The level is the one being completed. Levels 10 to 30 must give 30 to 49 coins, while level
    // 40 may give 1 to 45 coins or a booster, so both outcomes are accepted there.
    const struct {
        int level;
        bool chest;
        int minCoins, maxCoins;
    } cases[] = {{9, false, 0, 0},   {10, true, 30, 49}, {11, false, 0, 0},
                 {20, true, 30, 49}, {30, true, 30, 49}, {40, true, 1, 45}};
    for (const auto& c : cases) {
        GameData data = NewGame();
        data.level = c.level;
        data.LevelCompleted(store(), analytics());
        EXPECT_EQ(data.level, c.level + 1);
        // This has to be an ASSERT, since the lines below dereference unopenedChest.
        ASSERT_EQ(data.HasUnopenedChest(), c.chest) << c.level;
        if (!c.chest) continue;
        EXPECT_TRUE(data.unopenedChest->levelChest);
        if (data.unopenedChest->reward.type == ChestRewardType::Coins) {
            EXPECT_GE(data.unopenedChest->reward.count, c.minCoins);
            EXPECT_LE(data.unopenedChest->reward.count, c.maxCoins);
        } else {
            EXPECT_EQ(c.level, 40);  // only the later chests hold boosters
        }
    }
}

}  // namespace
}  // namespace quillmere::test
