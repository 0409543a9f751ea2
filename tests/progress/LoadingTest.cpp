/*
 * Checks how GameData::LoadSavedData turns what the store holds into a playable record. The tests
 * write generations, either with Save or as raw text with SetString, and the last one written is
 * the newest. Loading then looks for the newest readable generation, migrates older rules
 * versions, repairs a level or board that cannot be played, and starts a new game when nothing can
 * be read. Results are judged by the record, the LoadReport shown to the player, the log, and the
 * store's kept values, where texts that were damaged or had to be corrected must survive
 * unchanged.
 */
#include "ProgressFixture.h"

#include "platform/core/Json.h"

namespace quillmere::test {
namespace {

using LoadingTest = ProgressTest;

// A stored record of an older or newer rules version, with traces of play.
GameData PlayedRecord(const LevelData& catalogue, int version) {
    GameData data;
    // Defaults come first because the lines below overwrite some of them.
    data.InitializeDefaults(catalogue);
    data.level = 9;
    data.gameplayVersion = version;
    // This value and those below differ from a new game's, which has 5 flowers awake, one flower
    // and no fails. A migration that resets any of them is therefore visible.
    data.flowersAwake = 2;
    data.SetNextFlowerGeneratedTime(Clock::Now() + std::chrono::minutes{20});
    // The defaults already hold daisy1, so the collection now has two flowers.
    data.flowerCollection.push_back({3, "rose1"});
    data.stats.mostFails = 4;
    data.stats.mostFailsOnLevel = 8;
    data.currentLevel.started = true;
    return data;
}

TEST_F(LoadingTest, AFirstStartIsANewGameStartedAtLevelOne) {
    GameData::LoadReport report;
    const GameData data = GameData::LoadSavedData(store(), catalogue(), analytics(), nullptr, &report);
    EXPECT_TRUE(report.newGame);
    EXPECT_EQ(report.message, "");
    EXPECT_EQ(data.coins, 200);
    EXPECT_EQ(data.boosters, (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(data.level, 1);
    // Loading a new game also starts level 1, which accounts for one attempt and one level start
    // before the player has done anything.
    EXPECT_EQ(data.levelAttemps, 1);
    EXPECT_EQ(data.freeSkipNights, 3);
    EXPECT_EQ(data.flowersAwake, 5);
    EXPECT_EQ(data.flowerCollection, (std::vector<FlowerInCollection>{{0, "daisy1"}}));
    EXPECT_EQ(data.name, "Quillmerer");
    EXPECT_TRUE(data.soundsEnabled);
    EXPECT_EQ(data.gameplayVersion, 5);
    EXPECT_EQ(data.stats.totalCoinsEarned, 200);
    EXPECT_EQ(data.stats.totalLevelStarts, 1);
    EXPECT_TRUE(data.changesToBeSynced);
    EXPECT_EQ(data.currentLevel.levelNumber, 1);
    EXPECT_TRUE(data.HasUnfinishedLevel());  // the board opens at once
    EXPECT_EQ(data.initialLevel.ToString(), data.currentLevel.ToString());
    EXPECT_FALSE(Stored().has_value());  // nothing saved yet
}

TEST_F(LoadingTest, AStoredRecordLoadsAsItWasSaved) {
    GameData saved = NewGame();
    saved.coins = 321;
    // An empty name is replaced by the default while loading. The repair neither marks the record
    // for syncing nor writes a new generation.
    saved.name = "";
    saved.Save(store());
    const GameData data = GameData::LoadSavedData(store(), catalogue(), analytics());
    EXPECT_EQ(data.coins, 321);
    EXPECT_EQ(data.name, "Quillmerer");
    EXPECT_FALSE(data.changesToBeSynced);
    EXPECT_EQ(store().Generations(GameData::SAVED_GAME_KEY).size(), 1u);  // version 5: not saved again
}

TEST_F(LoadingTest, VersionZeroGoesThroughEveryMigrationAndIsSaved) {
    PlayedRecord(catalogue(), 0).Save(store());
    Log::Capture log;
    const GameData data = GameData::LoadSavedData(store(), catalogue(), analytics());
    EXPECT_TRUE(log.Contains("Migrating from gameplay version 0 to 5"));
    // The stored board came from the defaults and was marked started; migration puts in a fresh
    // board for data.level, which is 9, recognisable by its goal of 9.
    EXPECT_EQ(data.currentLevel.levelNumber, 9);
    EXPECT_EQ(data.currentLevel.goals.front().goal, 9);
    EXPECT_FALSE(data.currentLevel.started);
    // The garden starts over: 2 awake flowers become 5, and rose1 is gone from the collection.
    EXPECT_EQ(data.flowersAwake, 5);
    EXPECT_EQ(data.flowerCollection, (std::vector<FlowerInCollection>{{0, "daisy1"}}));
    EXPECT_EQ(data.stats.mostFails, 0);
    EXPECT_EQ(data.stats.mostFailsOnLevel, 0);
    EXPECT_EQ(data.gameplayVersion, 5);
    // The migrated record is saved during loading, so the next start finds version 5 and does not
    // migrate again.
    EXPECT_EQ(Stored(), data.ToJson());
}

TEST_F(LoadingTest, VersionThreeOnlyForgetsTheMostFails) {
    const GameData before = PlayedRecord(catalogue(), 3);
    before.Save(store());
    const GameData data = GameData::LoadSavedData(store(), catalogue(), analytics());
    // Garden and board keep their traces of play here, though a version 0 record loses them; those
    // steps concern versions below 3.
    EXPECT_EQ(data.flowersAwake, 2);
    EXPECT_EQ(data.flowerCollection.size(), 2u);
    EXPECT_TRUE(data.currentLevel.started);
    EXPECT_EQ(data.stats.mostFails, 0);
    EXPECT_EQ(data.stats.mostFailsOnLevel, 0);
    EXPECT_EQ(data.gameplayVersion, 5);
    // The record as first saved, plus the one written after migrating.
    EXPECT_EQ(store().Generations(GameData::SAVED_GAME_KEY).size(), 2u);
}

TEST_F(LoadingTest, ARecordOfANewerVersionIsUsedUnchangedAndNeverDowngraded) {
    const GameData newer = PlayedRecord(catalogue(), 7);
    Json j = json::ToJson(newer);
    // A field that GameData does not know, so it would vanish once the record is written from
    // GameData again. The text goes in through SetString to keep it.
    j["fieldOfVersion7"] = "kept";
    const std::string text = json::Dump(j);
    store().SetString(GameData::SAVED_GAME_KEY, text, GameData::SAVED_GAME_GENERATIONS);
    GameData data = GameData::LoadSavedData(store(), catalogue(), analytics());
    EXPECT_EQ(data.gameplayVersion, 7);
    EXPECT_EQ(data.flowersAwake, 2);
    EXPECT_EQ(data.stats.mostFails, 4);
    // Still one generation: loading a newer record writes nothing.
    EXPECT_EQ(store().Generations(GameData::SAVED_GAME_KEY).size(), 1u);
    data.Save(store());
    // Saving keeps version 7 and does not stamp the current one. The view points into the
    // temporary from Stored(), which lives until the end of this expression.
    EXPECT_EQ(GameData::FromJson(std::string_view(*Stored())).gameplayVersion, 7);
    // The newer game's own fields are not lost: its text is kept aside.
    const auto kept = store().KeptValues(GameData::SAVED_GAME_KEY);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].value, text);
    EXPECT_EQ(kept[0].reason, "newer gameplay version");
}

TEST_F(LoadingTest, AFinishedTournamentLevelGivesWayToTheCampaign) {
    GameData saved = NewGame();
    // With 45 levels in the catalogue this also makes the fallback board come out as level 45.
    saved.level = 60;  // past the catalogue
    Level tournament = CatalogueEntry(2);
    tournament.tournamentId = "t9";
    saved.LoadLevel(tournament, store());
    saved.currentTournament = "t9";
    // The ended flag is what makes the tournament board give way on loading.
    saved.currentLevel.ended = true;
    saved.Save(store());
    const GameData data = GameData::LoadSavedData(store(), catalogue(), analytics());
    EXPECT_TRUE(data.currentLevel.tournamentId.empty());
    EXPECT_EQ(data.currentLevel.levelNumber, CATALOGUE_LEVELS);
    EXPECT_FALSE(data.currentLevel.started);
    EXPECT_EQ(data.currentTournament, "");
}

TEST_F(LoadingTest, ADamagedNewestRecordIsKeptAndTheNewestSoundOneLoads) {
    GameData saved = NewGame();
    saved.coins = 111;
    saved.Save(store());
    saved.coins = 222;
    saved.Save(store());
    // Cutting the text after 300 characters leaves JSON that stops midway and cannot be parsed.
    const std::string torn = saved.ToJson().substr(0, 300);
    store().SetString(GameData::SAVED_GAME_KEY, torn, GameData::SAVED_GAME_GENERATIONS);

    Log::Capture log;
    GameData::LoadReport report;
    GameData data = GameData::LoadSavedData(store(), catalogue(), analytics(), nullptr, &report);
    // Two sound records lie below the torn one, with 111 and 222 coins; the newer of them has to
    // win.
    EXPECT_EQ(data.coins, 222);
    EXPECT_FALSE(report.newGame);
    EXPECT_EQ(report.damagedGenerations, 1);
    EXPECT_EQ(report.message, "Your latest progress could not be read. An earlier save was loaded.");
    // Generations are numbered in the order of writing, so the third text written is generation 3.
    EXPECT_TRUE(log.Contains("Saved game (generation 3) is damaged"));

    // Later saves push the damaged text out of the generations, never out of the store.
    for (int i = 0; i < 4; ++i) data.Save(store());
    const auto kept = store().KeptValues(GameData::SAVED_GAME_KEY);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].value, torn);
    EXPECT_EQ(kept[0].reason, "damaged");
}

TEST_F(LoadingTest, AnEmptyNewestGenerationIsSkippedAndTheOneBeforeLoads) {
    GameData saved = NewGame();
    saved.level = 20;
    saved.Save(store());
    // An empty text takes the newest place. It is passed over with a log line of its own, and the
    // record with level 20 below it loads.
    store().SetString(GameData::SAVED_GAME_KEY, "", GameData::SAVED_GAME_GENERATIONS);
    Log::Capture log;
    GameData::LoadReport report;
    GameData data = GameData::LoadSavedData(store(), catalogue(), analytics(), nullptr, &report);
    EXPECT_FALSE(report.newGame);
    EXPECT_EQ(data.level, 20);
    EXPECT_TRUE(log.Contains("is empty; it is skipped"));
    // Saves after it never push level 20 out of the store unseen.
    data.Save(store());
    EXPECT_EQ(GameData::LoadSavedData(store(), catalogue(), analytics()).level, 20);
}

// A version no game writes would run every migration (the garden starts
// over); the record is taken as this version instead, and kept as it was.
TEST_F(LoadingTest, AnUnreadableGameplayVersionIsRepairedWithoutMigrating) {
    // A negative number, a string and a fraction: three forms a version number cannot have. They
    // are put into the text as they stand, so the string brings its own quotes.
    const std::vector<std::string> versions = {"-1", "\"five\"", "2.5"};
    for (std::size_t i = 0; i < versions.size(); ++i) {
        const std::string& version = versions[i];
        // The record is of the current version but carries traces of play, so an unwanted
        // migration would show in the garden and in mostFails.
        GameData saved = PlayedRecord(catalogue(), GameData::GAMEPLAY_VERSION);
        std::string text = saved.ToJson();
        const std::string field = "\"gameplayVersion\":" + std::to_string(GameData::GAMEPLAY_VERSION);
        // The replacement below needs the field to be found; std::string::replace throws when
        // given npos as its position.
        ASSERT_NE(text.find(field), std::string::npos);
        text.replace(text.find(field), field.size(), "\"gameplayVersion\":" + version);
        store().SetString(GameData::SAVED_GAME_KEY, text, GameData::SAVED_GAME_GENERATIONS);
        // Import is stricter than loading: the same text that a load repairs is reported as a
        // problem here.
        EXPECT_FALSE(GameData::ImportProblems(text, catalogue().MaxLevel()).empty())
            << version << ": import refuses it";

        Log::Capture log;
        const GameData data = GameData::LoadSavedData(store(), catalogue(), analytics());
        EXPECT_EQ(data.flowerCollection, saved.flowerCollection) << version;
        EXPECT_EQ(data.stats.mostFails, 4) << version;
        EXPECT_EQ(data.gameplayVersion, GameData::GAMEPLAY_VERSION) << version;
        EXPECT_TRUE(log.Contains("gameplayVersion cannot be read")) << version;
        // The store is shared by the rounds and each adds one kept text, so the count runs 1, 2,
        // 3.
        EXPECT_EQ(store().KeptValues(GameData::SAVED_GAME_KEY).size(), i + 1) << version;
    }
}

TEST_F(LoadingTest, WhenNoGenerationParsesANewGameStartsAndThePlayerIsTold) {
    // A text cut short, valid JSON that is not an object, and a number far beyond the range of a
    // double.
    for (const char* text : {"{\"level\":", "[1,2,3]", "{\"level\":3,\"coins\":20E2066}"})
        store().SetString(GameData::SAVED_GAME_KEY, text, GameData::SAVED_GAME_GENERATIONS);
    GameData::LoadReport report;
    const GameData data = GameData::LoadSavedData(store(), catalogue(), analytics(), nullptr, &report);
    EXPECT_TRUE(report.newGame);
    EXPECT_EQ(report.damagedGenerations, 3);  // a number too large for any field is not JSON we read
    EXPECT_EQ(report.message, "Your saved game could not be read. A new game was started.");
    EXPECT_EQ(data.coins, 200);
    // Each unreadable text is kept aside, three in all.
    EXPECT_EQ(store().KeptValues(GameData::SAVED_GAME_KEY).size(), 3u);
    EXPECT_EQ(store().Generations(GameData::SAVED_GAME_KEY).size(), 3u);  // nothing overwritten yet
}

TEST_F(LoadingTest, AFailedSaveKeepsThePreviousRecordAndTheNextSaveRetries) {
    GameData data = NewGame();
    data.coins = 10;
    ASSERT_TRUE(data.Save(store()));
    // Freezing the database at its present size makes the next larger write fail as a full disk
    // would.
    store().LimitPages(store().PageCount());
    data.coins = 20;
    data.name = std::string(100000, 'n');  // needs room the disk does not have
    Log::Capture log;
    EXPECT_FALSE(data.Save(store()));
    EXPECT_TRUE(log.Contains("saving Quillmere_SavedGame failed"));
    // The failed save must not touch the earlier generation, so 10 coins still load.
    EXPECT_EQ(GameData::LoadSavedData(store(), catalogue(), analytics()).coins, 10);
    store().LimitPages(1000000);
    // The same record is saved again without being changed in between: a failed save must leave it
    // ready for another try.
    EXPECT_TRUE(data.Save(store()));
    EXPECT_EQ(GameData::LoadSavedData(store(), catalogue(), analytics()).coins, 20);
}

TEST_F(LoadingTest, AnUnplayableStoredBoardIsReplacedByTheCampaignLevel) {
    GameData saved = NewGame();
    saved.level = 4;
    saved.Save(store());
    Json j = json::Parse(*Stored()).value();
    // Only the width is changed and the cells stay as they were, so the text still parses and the
    // fault shows up in the check of the board.
    j["currentLevel"]["width"] = 9;  // the cells no longer fill the board
    store().SetString(GameData::SAVED_GAME_KEY, json::Dump(j), GameData::SAVED_GAME_GENERATIONS);
    Log::Capture log;
    const GameData data = GameData::LoadSavedData(store(), catalogue(), analytics());
    EXPECT_TRUE(log.Contains("current level cannot be played"));
    EXPECT_EQ(data.currentLevel.levelNumber, 4);
    // The board comes from the catalogue again with its width of 4, and it waits unstarted.
    EXPECT_EQ(data.currentLevel.width, 4);
    EXPECT_FALSE(data.currentLevel.started);
}

// One past the last level is where a player who completed them all stands;
// anything else outside the catalogue is brought into it, and the record as
// stored is kept aside.
TEST_F(LoadingTest, ALevelOutsideTheCatalogueIsBroughtIntoIt) {
    // Stored and expected levels with a catalogue of 45: 5000 becomes 46, -3 and 0 become 1, while
    // 46 and 45 stay as they are.
    const struct {
        int stored;
        int loaded;
    } cases[] = {
        {5000, CATALOGUE_LEVELS + 1},         {-3, 1}, {0, 1}, {CATALOGUE_LEVELS + 1, CATALOGUE_LEVELS + 1},
        {CATALOGUE_LEVELS, CATALOGUE_LEVELS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A folder for each case, so kept values and generations from one do not count in the
        // next.
        UseStore(folder_.path() / ("data" + std::to_string(c.stored)));
        GameData saved = NewGame();
        saved.level = c.stored;
        saved.Save(store());
        // Taken before loading, to be compared with the text kept aside.
        const std::string text = *Stored();
        Log::Capture log;
        GameData data = GameData::LoadSavedData(store(), catalogue(), analytics());
        EXPECT_EQ(data.level, c.loaded);
        const bool moved = c.loaded != c.stored;
        // The line must be logged exactly when the level was changed; for 45 and 46 its absence is
        // checked.
        EXPECT_EQ(log.Contains("Saved game's level " + std::to_string(c.stored) +
                               " lies outside the level catalogue (45 levels); level " + std::to_string(c.loaded) +
                               " is used"),
                  moved);
        const auto kept = store().KeptValues(GameData::SAVED_GAME_KEY);
        ASSERT_EQ(kept.size(), moved ? 1u : 0u);
        if (moved) {
            EXPECT_EQ(kept[0].value, text);
        }
        // True for 46 alone, the place of a player who has completed the campaign.
        EXPECT_EQ(data.MaxLevelReached(catalogue()), c.loaded > CATALOGUE_LEVELS);
        data.LoadCurrentLevel(catalogue(), true, store());
        // A player standing at 46 is given board 45, hence the smaller of the two.
        EXPECT_EQ(data.currentLevel.levelNumber, std::min(c.loaded, CATALOGUE_LEVELS));
        EXPECT_TRUE(data.currentLevel.started);
    }
}

TEST_F(LoadingTest, AnOldRecordBeyondTheCatalogueMigratesToItsLastLevel) {
    GameData saved = PlayedRecord(catalogue(), 0);
    // Combines two corrections: migration replaces the board by level number, and that number is
    // far outside the catalogue. The level ends at 46 and the board must be number 45.
    saved.level = 5000;
    saved.Save(store());
    const GameData data = GameData::LoadSavedData(store(), catalogue(), analytics());
    EXPECT_EQ(data.level, CATALOGUE_LEVELS + 1);
    EXPECT_EQ(data.currentLevel.levelNumber, CATALOGUE_LEVELS);
    EXPECT_EQ(data.currentLevel.goals.front().goal, CATALOGUE_LEVELS);
}

}  // namespace
}  // namespace quillmere::test

namespace quillmere::test {
namespace {

TEST_F(LoadingTest, ADatabaseFileThatIsNoDatabaseIsSetAsideAndThePlayerIsTold) {
    const auto folder = folder_.path() / "garbage";
    std::filesystem::create_directories(folder);
    // 4096 bytes of # lack the header SQLite expects. The file has to be in place before UseStore,
    // so that opening the store meets it.
    ASSERT_TRUE(WriteTextFileAtomically(folder / "settings.db", std::string(4096, '#')));
    UseStore(folder);
    GameData::LoadReport report;
    GameData data = GameData::LoadSavedData(store(), catalogue(), analytics(), nullptr, &report);
    EXPECT_TRUE(report.newGame);
    EXPECT_EQ(report.message, "Your saved game could not be read. A new game was started.");
    // The old file is moved, not deleted, and its bytes are the same as before.
    EXPECT_EQ(ReadTextFile(store().setAside()), std::string(4096, '#'));
    EXPECT_TRUE(data.Save(store()));  // the new game goes into a new database
}

TEST_F(LoadingTest, AStoreThatExistsButCannotBeReadIsNeverWrittenOver) {
    const auto folder = folder_.path() / "unreadable";
    // Unlike the garbage file, this cannot be opened at all, so nothing is known about its content
    // and it must stay where it is.
    std::filesystem::create_directories(folder / "settings.db");  // not a file SQLite can open
    UseStore(folder);
    EXPECT_TRUE(store().Unreadable());
    GameData::LoadReport report;
    GameData data = GameData::LoadSavedData(store(), catalogue(), analytics(), nullptr, &report);
    EXPECT_TRUE(report.newGame);
    EXPECT_EQ(report.message,
              "Your saved game cannot be read right now. Progress made in this session will not be saved.");
    Log::Capture log;
    // Save refuses and returns false although the game goes on in memory; writing could replace
    // progress that may be readable another time.
    EXPECT_FALSE(data.Save(store()));
    EXPECT_TRUE(log.Contains("Saved game not saved"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "settings.db"));
}

}  // namespace
}  // namespace quillmere::test
