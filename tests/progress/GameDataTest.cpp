/*
 * Checks the saved game as stored text: which keys ToJson writes, what FromJson makes of
 * incomplete or odd input, and what an import refuses. Reading is lenient, leaving a field at its
 * starting value when its key is missing or has the wrong type, while ImportProblems lists the
 * reasons to turn the same text away. The later tests go through SettingsStore, where each save
 * adds a generation and the oldest drops out. The last one keeps two stores and two analytics
 * services apart, since GameData works on those passed to each call.
 */
#include "progress/GameData.h"

#include "ProgressFixture.h"
#include "platform/core/Json.h"
#include "progress/PlayerProgress.h"

namespace quillmere::test {
namespace {

using GameDataTest = ProgressTest;

// Keeps the order in which the object holds its keys, so comparing the result checks the order as
// well as the names.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

TEST_F(GameDataTest, JsonKeysAreTheStoredFieldsInDeclarationOrder) {
    const GameData data = NewGame();
    const std::string text = data.ToJson();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const auto j = json::Parse(text);
    ASSERT_TRUE(j);
    // These spellings are the storage format, odd ones included. A renamed key would be unknown on
    // reading, and the value in existing saved games would silently fall back to its starting
    // value.
    const std::vector<std::string> expected{"name",
                                            "avatar",
                                            "level",
                                            "levelAttemps",
                                            "tournamentAttemps",
                                            "previousTournamentId",
                                            "coins",
                                            "boosters",
                                            "gameplayVersion",
                                            "currentTournament",
                                            "currentLevel",
                                            "initialLevel",
                                            "unopenedChest",
                                            "soundsEnabled",
                                            "notificationsEnabled",
                                            "askedToEnabledNotifications",
                                            "rateUsClicked",
                                            "pushNotificationsToken",
                                            "achievementsCompleted",
                                            "tournamentRewardsCompleted",
                                            "stats",
                                            "lastLevelCompletedAtTimestamp",
                                            "dailyChestsOpenedAtLevel",
                                            "dailyChestTimestamp",
                                            "freeSkipNights",
                                            "flowersAwake",
                                            "nextFlowerScoreCollected",
                                            "flowerCollection",
                                            "chosenFlowers",
                                            "nextFlowerGeneratedTimestamp",
                                            "storeOrders",
                                            "unpostedAttempts",
                                            "dailyCupStreak",
                                            "dailyCupLastDate"};
    EXPECT_EQ(Keys(*j), expected);
    // These two are working state of the running game and must not reach the stored text.
    EXPECT_EQ(text.find("changesToBeSynced"), std::string::npos);
    EXPECT_EQ(text.find("levelNumber"), std::string::npos);
    // An absent chest is written as an empty chest, which reads as none.
    EXPECT_EQ((*j)["unopenedChest"]["reward"]["count"], 0);
    EXPECT_EQ(Keys((*j)["unopenedChest"]), (std::vector<std::string>{"reward", "cost", "dailyChest", "levelChest"}));
    EXPECT_EQ(Keys((*j)["unopenedChest"]["reward"]), (std::vector<std::string>{"type", "booster", "count"}));
    EXPECT_FALSE(GameData::FromJson(std::string_view(text)).HasUnopenedChest());
    EXPECT_EQ((*j)["stats"].begin().key(), "startedTime");
    EXPECT_EQ((*j)["flowerCollection"], Json::parse(R"([{"index":0,"id":"daisy1"}])"));
}

// Fills the record with values that are easily lost, such as quotes and a non-ASCII letter in the
// name, a negative balance and empty list entries. FromJson must bring them back unchanged,
// without correcting them.
TEST_F(GameDataTest, ARecordWrittenAndReadBackKeepsEveryStoredField) {
    GameData data = NewGame();
    data.name = "Ölga \"the\" swiper";
    data.avatar = 3;
    data.coins = -7;
    data.boosters = {1, 0, 9, 4};
    data.previousTournamentId = "t1";
    data.currentTournament = "t2";
    data.unopenedChest = Chest(ChestReward::BoosterReward(Booster::Zap, 2));
    data.unopenedChest->levelChest = true;
    data.notificationsEnabled = true;
    data.achievementsCompleted = {"match_crystal_3"};
    data.tournamentRewardsCompleted = {"t1_5", "t1_10"};
    data.dailyChestsOpenedAtLevel = {12, 12, 11};
    data.chosenFlowers = {"rose2", "", "lily4"};
    data.flowerCollection.push_back({7, "tulip3"});
    data.nextFlowerScoreCollected = 1234;
    data.storeOrders = {{"a1", true, "u1"}, {"b2", false, ""}};
    data.dailyCupStreak = 4;
    data.dailyCupLastDate = "2027-01-04";
    data.stats.highestGemMatches = {3, 0, 4};
    data.stats.purchaseTimes = {"2026-12-20T08:00:00.0000001+01:00"};
    // Makes one move so that the playback is worth comparing below.
    data.currentLevel.Step(Direction::Right, true);
    // Timestamps to the tenth of a microsecond.
    const TimePoint exact = Clock::Now() + Ticks{1234567};
    data.SetDailyChestTime(exact);
    data.SetNextFlowerGeneratedTime(exact + Ticks{1});
    data.SetLastLevelCompletedAt(exact - Ticks{9999999});

    const std::string text = data.ToJson();
    const GameData back = GameData::FromJson(std::string_view(text));
    // Equal text alone is not enough, because a field that ToJson left out would be absent from
    // both sides. The checks below compare the fields themselves.
    EXPECT_EQ(back.ToJson(), text);
    EXPECT_EQ(back.name, data.name);
    EXPECT_EQ(back.boosters, data.boosters);
    EXPECT_EQ(back.unopenedChest, data.unopenedChest);
    EXPECT_EQ(back.flowerCollection, data.flowerCollection);
    EXPECT_EQ(back.storeOrders, data.storeOrders);
    EXPECT_EQ(back.currentLevel.playback, data.currentLevel.playback);
    EXPECT_EQ(back.currentLevel.ToString(), data.currentLevel.ToString());
    EXPECT_EQ(back.dailyChestTime(), exact);
    EXPECT_EQ(back.nextFlowerGeneratedTime(), exact + Ticks{1});
    EXPECT_EQ(back.lastLevelCompletedAt(), exact - Ticks{9999999});
    EXPECT_EQ(back.dailyChestTimestamp, "2026-12-23T12:00:00.1234567+01:00");
    EXPECT_EQ(back.currentLevel.levelNumber, 0);  // not stored
    EXPECT_FALSE(back.changesToBeSynced);
}

TEST_F(GameDataTest, ReadingIgnoresUnknownKeysAndLeavesMissingOnesAtConstruction) {
    const GameData data = GameData::FromJson(std::string_view(
        R"({"coins":42,"futureField":{"x":1},"level":"not a number","boosters":[2],"stats":{"totalFails":3}})"));
    EXPECT_EQ(data.coins, 42);
    // The wrong type leaves level at 0 instead of failing the whole read, and coins from the same
    // text still arrive.
    EXPECT_EQ(data.level, 0);
    // A shorter list is taken as it stands and isn't padded, so a reader of boosters can't count
    // on a fixed length.
    EXPECT_EQ(data.boosters, std::vector<int>{2});
    EXPECT_TRUE(data.soundsEnabled);
    EXPECT_EQ(data.name, "");
    EXPECT_EQ(data.stats.totalFails, 3);
    // The stats object is read field by field too: totalFails came from the text, while
    // totalDaysPlayed keeps the 1 it starts with.
    EXPECT_EQ(data.stats.totalDaysPlayed, 1);
    EXPECT_FALSE(data.unopenedChest.has_value());
    EXPECT_TRUE(data.flowerCollection.empty());
    EXPECT_EQ(data.currentLevel.width, 0);
}

// What loading makes the best of, an import refuses, with a reason a line.
TEST_F(GameDataTest, ImportProblemsNameEveryReason) {
    const Json sound = json::ToJson(NewGame());
    // Returns the text of a sound game with some top-level keys replaced. It works on a copy, so
    // the cases don't affect one another.
    auto edited = [&](std::initializer_list<std::pair<const char*, Json>> changes) {
        Json j = sound;
        for (const auto& [key, value] : changes) j[key] = value;
        return json::Dump(j);
    };
    Json broken = sound["currentLevel"];
    // One tile fewer leaves 15 on a 4 by 4 board, so the level reads well but can't be played.
    broken["tiles"].erase(0);
    // The expected lists fix the order too: wrong types come first, boosters before soundsEnabled
    // as in the stored record, then values out of range. Level 46 passes, as it means that the 45
    // catalogue levels are done. With gameplayVersion 0 an unreadable board is reported for its
    // type but not as unplayable.
    const struct {
        std::string text;
        std::vector<std::string> problems;
    } cases[] = {
        {json::Dump(sound), {}},
        {edited({{"level", CATALOGUE_LEVELS + 1}}), {}},  // every level completed
        {edited({{"coins", "lots"}}), {"coins: expected a number, got a string"}},
        {edited({{"coins", -5}}), {"coins is -5, outside 0 to 1000000000"}},
        {edited({{"coins", 2147483647}}), {"coins is 2147483647, outside 0 to 1000000000"}},
        {edited({{"freeSkipNights", -1}}), {"freeSkipNights is -1, outside 0 to 1000000000"}},
        {edited({{"unopenedChest", Json::parse(R"({"reward":{"type":0,"booster":0,"count":2147483647}})")}}),
         {"unopenedChest.reward.count is 2147483647, outside 0 to 100000"}},
        {edited({{"boosters", Json::parse("[5,-1,0]")}}), {"boosters.1 is -1, outside 0 to 1000000000"}},
        {edited({{"level", 999}}), {"level is 999, outside 1 to 46 (the catalogue's 45 levels, and one past)"}},
        {edited({{"level", 0}}), {"level is 0, outside 1 to 46 (the catalogue's 45 levels, and one past)"}},
        {edited({{"currentLevel", broken}}),
         {"currentLevel cannot be played: tile count 15 does not match width * height = 16"}},
        {edited({{"soundsEnabled", 1}, {"boosters", Json::parse("[5,\"x\",-2]")}, {"level", 46}}),
         {"boosters.1: expected a number, got a string", "soundsEnabled: expected true or false, got 1",
          "boosters.2 is -2, outside 0 to 1000000000"}},
        {edited({{"currentLevel", Json::parse(R"({"width":"4"})")}, {"gameplayVersion", 0}}),
         {"currentLevel.width: expected a number, got a string"}},  // the migration brings its board
        {R"({"coins":3})", {"no valid \"level\""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameData::ImportProblems(c.text, catalogue().MaxLevel()), c.problems) << c.text;
        // A result here means that the text isn't a saved game, as with the last case, which has
        // no level. The loading check below doesn't apply to it.
        if (GameData::CheckSavedGame(c.text)) continue;  // not a saved game at all
        // The game itself never refuses what a player has stored.
        store().SetString(GameData::SAVED_GAME_KEY, c.text, GameData::SAVED_GAME_GENERATIONS);
        GameData::LoadReport report;
        GameData::LoadSavedData(store(), catalogue(), analytics(), nullptr, &report);
        // Each remaining text, even one that an import refuses, must load as the player's existing
        // game and not count as damaged.
        EXPECT_FALSE(report.newGame) << c.text;
        EXPECT_EQ(report.damagedGenerations, 0) << c.text;
    }
}

TEST_F(GameDataTest, EmptyTimestampsReadAsNow) {
    // The clock stands still in these tests, which is why the times can be compared exactly.
    // Reading as now also means that a record without timestamps has no wait to sit out.
    const GameData data;
    EXPECT_EQ(data.dailyChestTime(), Clock::Now());
    EXPECT_EQ(data.nextFlowerGeneratedTime(), Clock::Now());
    EXPECT_EQ(data.lastLevelCompletedAt(), Clock::Now());
}

TEST_F(GameDataTest, SaveWritesTheRecordAndKeepsThreeGenerations) {
    GameData data = NewGame();
    for (int i = 0; i < 5; ++i) {
        data.coins = 100 + i;
        ASSERT_TRUE(data.Save(store()));
    }
    EXPECT_EQ(Stored(), data.ToJson());
    const auto generations = store().Generations(GameData::SAVED_GAME_KEY);
    ASSERT_EQ(generations.size(), 3u);
    // Generations run from newest to oldest. Five saves write 100 to 104 coins, the last three are
    // kept, and index 2 is therefore 102.
    EXPECT_EQ(GameData::FromJson(std::string_view(generations[2].value)).coins, 102);
    GameData::ClearSavedData(store());
    // Clearing has to remove the older generations as well, or one of them could bring the game
    // back.
    EXPECT_FALSE(Stored().has_value());
}

std::vector<std::string> Names(const std::vector<RecordedEvent>& events) {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
}

// Two players side by side in one process (a support tool, the back end):
// each record, each level played and each operation goes to the store it is
// given, and each named analytics event to the service it is given.
TEST_F(GameDataTest, TwoStoresHoldTwoSavedGames) {
    SettingsStore first(folder_.path() / "first");
    SettingsStore second(folder_.path() / "second");
    std::vector<RecordedEvent> firstEvents;
    std::vector<RecordedEvent> secondEvents;
    RecordingAnalytics firstAnalytics;
    RecordingAnalytics secondAnalytics;
    // The service records into a vector it is pointed at. Both vectors are declared before the
    // services, so they outlive them.
    firstAnalytics.events = &firstEvents;
    secondAnalytics.events = &secondEvents;

    GameData a = GameData::LoadSavedData(first, catalogue(), firstAnalytics);  // a new game, its first level started
    a.coins = 70;
    ASSERT_TRUE(a.Save(first));
    GameData b = GameData::LoadSavedData(second, catalogue(), secondAnalytics);
    b.LoadCurrentLevel(catalogue(), true, second);
    b.LevelCompleted(second, secondAnalytics);
    b.freeSkipNights = 1;
    // PlayerProgress works on b itself, not on a copy. The stored text compared below matches b
    // after the free skip was spent, although the test makes no Save call for b.
    PlayerProgress progress(b, second, secondAnalytics);
    ASSERT_EQ(progress.SkipNight(), PlayerProgress::Outcome::Done);

    // Loading an existing game must not start its level again: after these loads the first service
    // still holds a single level_start.
    EXPECT_EQ(GameData::LoadSavedData(first, catalogue(), firstAnalytics).coins, 70);
    EXPECT_EQ(GameData::LoadSavedData(first, catalogue(), firstAnalytics).level, 1);
    EXPECT_EQ(second.GetString(GameData::SAVED_GAME_KEY), b.ToJson());
    EXPECT_EQ(GameData::LoadSavedData(second, catalogue(), secondAnalytics).level, 2);
    EXPECT_EQ(Names(firstEvents), std::vector<std::string>{"level_start"});
    EXPECT_EQ(Names(secondEvents), (std::vector<std::string>{"level_start", "level_complete", "night_skipped"}));
    EXPECT_FALSE(Stored().has_value()) << "nothing went to the store the fixture shares";
    EXPECT_TRUE(events_.empty()) << "nothing went to the analytics the fixture shares";
}

}  // namespace
}  // namespace quillmere::test
