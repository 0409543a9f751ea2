/*
 * Checks the amounts a player owns in GameData: coins, free skip nights and boosters. Adding and
 * using coins changes the balance, the statistics and the changesToBeSynced mark together, while
 * coins picked up on the board change the balance alone. Totals are held within 0 to
 * GameData::MAX_TOTAL, both when something is added and when a stored record is loaded.
 */
#include "ProgressFixture.h"

namespace quillmere::test {
namespace {

using WalletTest = ProgressTest;

Step RemovedTile(Tile tile, int index) { return Step::Remove(TileData::New(tile), index, 0, 0); }

TEST_F(WalletTest, AddAndUseCoinsCountInTheStatisticsAndMarkForSync) {
    GameData data;
    data.stats.CountInto(&counters());
    data.AddCoins(200);
    EXPECT_EQ(data.coins, 200);
    EXPECT_EQ(data.stats.totalCoinsEarned, 200);
    EXPECT_TRUE(data.changesToBeSynced);
    // Cleared by hand, so that the check after UseCoins proves that UseCoins sets it again.
    data.changesToBeSynced = false;
    EXPECT_TRUE(data.EnoughCoins(200));
    EXPECT_FALSE(data.EnoughCoins(201));
    data.UseCoins(30);
    EXPECT_EQ(data.coins, 170);
    EXPECT_EQ(data.stats.totalCoinsUsed, 30);
    EXPECT_TRUE(data.changesToBeSynced);
    const auto counts = counters().ToDictionary();
    // A fresh GameData is at level 0, hence the level0 keys. coinsUsed adds up the amount, 30,
    // while coinsUsedEntries goes up by one for the use itself.
    EXPECT_EQ(counts.at("level0/coinsAdded"), 200);
    EXPECT_EQ(counts.at("level0/coinsUsed"), 30);
    EXPECT_EQ(counts.at("level0/coinsUsedEntries"), 1);
}

// A grant of 2^31-1 coins onto 50 once wrapped the balance below zero.
TEST_F(WalletTest, TotalsStopAtTheirMaximumInsteadOfWrapping) {
    GameData data;
    data.coins = 50;
    // 50 + 2147483647 does not fit in a 32-bit int, so the limit has to be applied without first
    // forming that sum in an int.
    data.AddCoins(2147483647);
    EXPECT_EQ(data.coins, GameData::MAX_TOTAL);
    data.AddCoinsFromSteps({RemovedTile(Tile::Coin, 0)});
    EXPECT_EQ(data.coins, GameData::MAX_TOTAL);
    data.freeSkipNights = 3;
    data.AddFreeSkipNights(2147483647);
    EXPECT_EQ(data.freeSkipNights, GameData::MAX_TOTAL);
    data.AddBooster(Booster::Zap, GameData::MAX_TOTAL);
    data.AddBooster(Booster::Zap, 2147483647);
    EXPECT_EQ(data.BoosterCount(Booster::Zap), GameData::MAX_TOTAL);
    // Granted numbers from outside obey the same ranges.
    for (const char* refused : {"0", "-3", "2147483647", "1e300", "\"25\"", "2.5", "18446744073709551615"})
        EXPECT_TRUE(GameData::GrantProblem(Json::parse(refused))) << refused;
    // The number 25 passes, while the text "25", the fraction 2.5 and 0 are refused above,
    // although 0 is a valid total.
    EXPECT_FALSE(GameData::GrantProblem(Json(25)));
    // A stored total beyond its range loads at the range's end, and the record is kept aside.
    GameData saved = NewGame();
    Json stored = Json::parse(saved.ToJson());
    stored["coins"] = 2147483647;
    // Both ends of the range are tested: the coins come down to MAX_TOTAL and the hammer count of
    // -4 comes up to 0.
    stored["boosters"] = Json::array({-4, 5, 5});
    store().SetString(GameData::SAVED_GAME_KEY, json::Dump(stored), GameData::SAVED_GAME_GENERATIONS);
    Log::Capture log;
    const GameData loaded = GameData::LoadSavedData(store(), catalogue(), analytics());
    EXPECT_EQ(loaded.coins, GameData::MAX_TOTAL);
    EXPECT_EQ(loaded.boosters, (std::vector<int>{0, 5, 5}));
    EXPECT_TRUE(log.Contains("Saved game's coins 2147483647 lies outside 0 to 1000000000"));
    EXPECT_EQ(store().KeptValues(GameData::SAVED_GAME_KEY).size(), 1u);
}

TEST_F(WalletTest, CoinsPickedUpOnTheBoardBypassTheStatistics) {
    GameData data;
    data.stats.CountInto(&counters());
    // Only removed coins pay, one each: the moved coin and the removed crystal add nothing, so the
    // balance is 2.
    const Steps steps{RemovedTile(Tile::Coin, 1), Step::Move(TileData::New(Tile::Coin), {2, 3}),
                      RemovedTile(Tile::Crystal, 4), RemovedTile(Tile::Coin, 5)};
    data.AddCoinsFromSteps(steps);
    EXPECT_EQ(data.coins, 2);
    EXPECT_EQ(data.stats.totalCoinsEarned, 0);
    EXPECT_FALSE(data.changesToBeSynced);
    EXPECT_TRUE(counters().events.empty());
}

TEST_F(WalletTest, BoosterArraysMayBeShortOrAbsent) {
    // Only the first three entries are booster kinds, so the 7 at index 3 does not count. A
    // missing entry counts as 0.
    const struct {
        std::vector<int> boosters;
        bool noneLeft;
    } cases[] = {{{0, 0, 0}, true}, {{}, true}, {{0, 0, 0, 7}, true}, {{0, 1}, false}, {{0, 0, 3}, false}};
    for (const auto& c : cases) {
        GameData data;
        data.boosters = c.boosters;
        EXPECT_EQ(data.NoBoostersLeft(), c.noneLeft) << ::testing::PrintToString(c.boosters);
    }
    GameData data;
    data.boosters = {4};
    EXPECT_EQ(data.BoosterCount(Booster::Hammer), 4);
    EXPECT_EQ(data.BoosterCount(Booster::Zap), 0);

    GameData absent;
    absent.AddBooster(Booster::Shuffle, 2);
    // The list grows with zeros up to the kind's index, here 2.
    EXPECT_EQ(absent.boosters, (std::vector<int>{0, 0, 2}));
    EXPECT_TRUE(absent.changesToBeSynced);
    EXPECT_EQ(absent.stats.totalShufflesUsed, 0);
    GameData one;
    one.boosters = {1};
    one.AddBooster(Booster::Shuffle, 2);
    EXPECT_EQ(one.boosters, (std::vector<int>{1, 0, 2}));
}

TEST_F(WalletTest, PricesOfSingleBoosters) {
    EXPECT_EQ(GameData::BoosterCost(Booster::Hammer), 30);
    EXPECT_EQ(GameData::BoosterCost(Booster::Zap), 45);
    EXPECT_EQ(GameData::BoosterCost(Booster::Shuffle), 60);
    EXPECT_EQ(GameData::BoosterCost(static_cast<Booster>(3)), 0);
    // An unknown kind costs 0, which must not become the cheapest price.
    EXPECT_EQ(GameData::CheapestBoosterCost(), 30);
}

TEST_F(WalletTest, UsingABoosterCountsItAndSendsBothEvents) {
    GameData data;
    data.stats.CountInto(&counters());
    data.level = 7;
    data.levelAttemps = 3;
    data.boosters = {1, 2, 0};
    data.UseBooster(Booster::Zap, analytics());
    EXPECT_EQ(data.boosters, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(data.stats.totalZapsUsed, 1);
    EXPECT_TRUE(data.changesToBeSynced);
    EXPECT_EQ(counters().ToDictionary().at("level7/boosterZapsUsed"), 1);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[0].name, "booster_used");
    EXPECT_EQ(events_[0].parameter, "zap");
    EXPECT_EQ(events_[1].name, "booster_used_attemp");
    EXPECT_EQ(std::get<std::int64_t>(events_[1].value), 3);

    // A booster that is not there is not taken (the count never goes below 0).
    Log::Capture log;
    // Shuffle has index 2 and its count is 0. The call is refused without touching the statistics,
    // and the number in the message is that index.
    data.UseBooster(Booster::Shuffle, analytics());
    EXPECT_EQ(data.boosters, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(data.stats.totalShufflesUsed, 0);
    EXPECT_TRUE(log.Contains("No booster 2 left"));
}

}  // namespace
}  // namespace quillmere::test
