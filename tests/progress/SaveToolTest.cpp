/*
 * Runs the quillmere-save command line tool as a child process on the sandbox's data folder and
 * catalogue, then checks its exit code, its printed text and what it leaves in the store. A test
 * usually saves a record through GameData, calls Tool and reads the same store again from its own
 * process. Exit code 0 stands for success, 1 for a missing game or catalogue or an unsound record,
 * and 2 for refused input. An import adds a generation, so the generation count shows whether
 * anything was written.
 */
#include <algorithm>
#include <array>
#include <cstdio>

#include <sys/wait.h>

#include "ProgressFixture.h"

namespace quillmere::test {
namespace {

// The code stays -1 when no pipe could be opened or the child was ended by a signal, so it cannot
// be mistaken for one of the tool's own codes.
struct ToolRun {
    int code = -1;
    std::string output;
};

class SaveToolTest : public ProgressTest {
protected:
    // Runs quillmere-save on this test's data folder and catalogue.
    ToolRun Tool(const std::string& args) {
        // A shell parses this line. The single quotes keep folder paths with spaces whole, while
        // args goes in as it is, so callers quote file names themselves. popen reads only standard
        // output; 2>&1 adds the error messages to it.
        const std::string command = std::string(QUILLMERE_SAVE_TOOL) + " --data-dir '" + dataDir().string() +
                                    "' --assets '" + (folder_.path() / "assets").string() + "' " + args + " 2>&1";
        ToolRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return run;
        std::array<char, 4096> buffer{};
        std::size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
        // pclose waits for the child and returns a wait status, not the exit code; WEXITSTATUS has
        // a meaning only when WIFEXITED holds.
        const int status = pclose(pipe);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    std::filesystem::path dataDir() const { return folder_.path() / "data"; }
    std::size_t GenerationCount() { return store().Generations(GameData::SAVED_GAME_KEY).size(); }
};

TEST_F(SaveToolTest, WithoutASavedGameItSaysSo) {
    // The store that SetUp opened has to be closed before its folder is deleted under it.
    CloseStore();
    std::filesystem::remove_all(dataDir());  // a machine where the game never ran
    const ToolRun run = Tool("show");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find("No saved game stored in"), std::string::npos) << run.output;
    // Asking to show a record must not create a database as a side effect.
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "settings.db"));
}

TEST_F(SaveToolTest, ShowSummarisesTheRecord) {
    GameData data = NewGame();
    data.name = "Mira";
    data.coins = 321;
    data.unopenedChest = Chest(ChestReward::BoosterReward(Booster::Zap, 2));
    data.Save(store());
    const ToolRun run = Tool("show");
    EXPECT_EQ(run.code, 0) << run.output;
    for (const char* text :
         {"name:          Mira", "coins:         321", "5 hammer, 5 zap, 5 shuffle", "5 of 5 awake, 1 kinds unlocked",
          "chest:         2 zap boosters", "campaign, 4x4, in play", "settings.db (generation 1"})
        EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
}

TEST_F(SaveToolTest, ExportWritesTheStoredTextAndImportBringsItBackAsANewGeneration) {
    GameData data = NewGame();
    data.coins = 77;
    data.Save(store());
    const auto file = folder_.path() / "save.json";
    ToolRun run = Tool("export '" + file.string() + "'");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(ReadTextFile(file), data.ToJson() + "\n");

    data.coins = 5;
    data.Save(store());
    run = Tool("import '" + file.string() + "'");
    ASSERT_EQ(run.code, 0) << run.output;
    // The 77 coins were generation 1 and the 5 coins generation 2; the import writes the 77 again
    // as generation 3 and removes neither.
    EXPECT_NE(run.output.find("the replaced record stays as generation 2"), std::string::npos) << run.output;
    EXPECT_EQ(GameData::LoadSavedData(store(), catalogue(), analytics()).coins, 77);
    EXPECT_EQ(GenerationCount(), 3u);
}

TEST_F(SaveToolTest, ImportMigratesAnOldRecordBeforeItReplacesAnything) {
    NewGame().Save(store());
    const auto file = folder_.path() / "old.json";
    ASSERT_TRUE(WriteTextFileAtomically(file, R"({"name":"","level":3,"coins":40,"gameplayVersion":0})"));
    const ToolRun run = Tool("import '" + file.string() + "'");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("(migrated)"), std::string::npos);
    const auto stored = GameData::FromJson(std::string_view(*Stored()));
    EXPECT_EQ(stored.gameplayVersion, GameData::GAMEPLAY_VERSION);
    EXPECT_EQ(stored.name, "Quillmerer");
    // CatalogueEntry gives level n a tri goal of n, so a goal of 3 proves which level was loaded.
    EXPECT_EQ(stored.currentLevel.goals.front().goal, 3);  // the catalogue's level 3
    EXPECT_EQ(GenerationCount(), 2u);
}

TEST_F(SaveToolTest, BadInputIsRefusedWithExitTwoAndNothingChanges) {
    GameData data = NewGame();
    data.Save(store());
    const std::string before = *Stored();
    Level broken(3, 3);
    // A 3 x 3 board needs 9 tiles; with one removed the tool reports 8.
    broken.tiles.pop_back();
    GameData unplayable = data;
    unplayable.currentLevel = broken;
    Json negative = json::ToJson(data);
    negative["coins"] = "lots";
    negative["boosters"] = Json::parse("[5,-2,5]");
    // The catalogue has 45 levels and 46 means all are completed, hence the accepted range 1 to
    // 46.
    negative["level"] = 999;
    const struct {
        const char* name;
        std::string content;
        std::vector<std::string> reasons;
    } cases[] = {
        {"torn.json", data.ToJson().substr(0, 200), {"not JSON"}},
        {"list.json", "[1,2]", {"not a JSON object"}},
        {"nolevel.json", R"({"coins":1000000})", {"no valid \"level\""}},
        {"board.json", unplayable.ToJson(), {"currentLevel cannot be played: tile count 8"}},
        {"values.json",
         json::Dump(negative),
         {"coins: expected a number, got a string", "boosters.1 is -2, outside 0 to 1000000000",
          "level is 999, outside 1 to 46"}},
    };
    for (const auto& c : cases) {
        const auto file = folder_.path() / c.name;
        ASSERT_TRUE(WriteTextFileAtomically(file, c.content));
        const ToolRun run = Tool("import '" + file.string() + "'");
        EXPECT_EQ(run.code, 2) << c.name << "\n" << run.output;
        for (const auto& reason : c.reasons) {
            EXPECT_NE(run.output.find("quillmere-save: " + file.string() + ": " + reason), std::string::npos)
                << c.name << "\n"
                << run.output;
        }
        EXPECT_NE(run.output.find(file.string() + " was not imported; nothing changed\n"), std::string::npos);
        // One line for each reason plus the closing line: values.json must print exactly 4 lines,
        // so its three bad values are reported in one run.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), static_cast<long>(c.reasons.size() + 1))
            << run.output;
        EXPECT_EQ(Stored(), before) << c.name;
        EXPECT_EQ(GenerationCount(), 1u);
    }
    ToolRun run = Tool("import '" + (folder_.path() / "missing.json").string() + "'");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("cannot read"), std::string::npos) << run.output;
    run = Tool("frobnicate");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(Stored(), before);
}

TEST_F(SaveToolTest, ImportNeedsTheCatalogueToCheckTheLevelAgainst) {
    GameData data = NewGame();
    data.level = CATALOGUE_LEVELS + 1;  // every level completed
    const auto file = folder_.path() / "done.json";
    ASSERT_TRUE(WriteTextFileAtomically(file, data.ToJson()));
    std::filesystem::remove(folder_.path() / "assets" / "levels" / "Levels.json");
    ToolRun run = Tool("import '" + file.string() + "'");
    // A missing catalogue gives 1 and not 2, since the file itself is not at fault; the same file
    // is accepted below once the catalogue is back.
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("no level catalogue at"), std::string::npos) << run.output;
    EXPECT_FALSE(Stored().has_value());

    WriteCatalogue(CATALOGUE_LEVELS);
    run = Tool("import '" + file.string() + "'");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(Stored(), data.ToJson());
}

TEST_F(SaveToolTest, CheckReportsEachGeneration) {
    GameData data = NewGame();
    data.coins = 11;
    data.Save(store());
    // Written past GameData::Save, so that cut-off text lands as generation 2 above the sound
    // generation 1.
    store().SetString(GameData::SAVED_GAME_KEY, "{\"level\":", GameData::SAVED_GAME_GENERATIONS);
    ToolRun run = Tool("check");
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("generation 2 (written 2026-12-23T12:00:00.0000000+01:00): damaged: not JSON"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("generation 1 (written 2026-12-23T12:00:00.0000000+01:00): sound, level 1, 11 coins"),
              std::string::npos)
        << run.output;
    // show skips the damaged record and says so.
    run = Tool("show");
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.output.find("1 newer stored record(s) are damaged"), std::string::npos) << run.output;
    data.Save(store());
    // A sound record saved on top is enough for exit code 0 again.
    EXPECT_EQ(Tool("check").code, 0);
    // What import would refuse, check does not call sound.
    data.coins = -5;
    // Save writes the -5 without refusing it, so the range error comes up only when the record is
    // read.
    data.Save(store());
    run = Tool("check");
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("out of range: coins is -5, outside 0 to 1000000000"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace quillmere::test
