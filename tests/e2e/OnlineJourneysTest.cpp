// Journeys of the online screens: the real game, headless and scripted
// (online-*.qms), against a real quillmere-server on loopback with a data
// folder of its own, started and stopped here around the scripts.
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "online/Authentication.h"
#include "online/Backend.h"
#include "online/OnlineFixture.h"
#include "online/WebApiClients.h"
#include "progress/GameData.h"

namespace quillmere::online::test {
namespace {

const std::string SCRIPTS = QUILLMERE_JOURNEYS;

class OnlineJourneysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Start());
        ASSERT_TRUE(server_.Command("tournament add --id cup-1 --name \"Winter Cup\" --levels " + SCRIPTS +
                                    "/online-cup.json --number 1"));
    }

    // The game on the player's folder, running `script`; its exit code (its
    // output is shown when it is not 0).
    int Play(const std::string& script, const std::string& server = {}) {
        const std::filesystem::path log = player_.path() / (script + ".log");
        // The game draws its pictures offscreen with Mesa, which keeps a few allocations for good.
        const std::string line = "cd \"" + std::string(QUILLMERE_PICTURES) + "\" && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \"" + QUILLMERE_GAME_PROGRAM +
                                 "\" --headless --seed 1 --server " + (server.empty() ? server_.url() : server) +
                                 " --data-dir \"" + player_.path().string() + "\" --script \"" + SCRIPTS + "/" + script +
                                 "\" > \"" + log.string() + "\" 2>&1";
        const int status = std::system(line.c_str());
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code != 0) {
            std::ifstream in(log);
            std::stringstream out;
            out << in.rdbuf();
            ADD_FAILURE() << script << " exited with " << code << ":\n" << out.str();
        }
        return code;
    }
    // The player's saved game as the game left it, changed by `change` and stored again.
    GameData Saved(const std::function<void(GameData&)>& change = {}) {
        SettingsStore::SetShared(std::make_unique<SettingsStore>(player_.path()));
        GameData data = GameData::LoadSavedData();
        if (change) {
            change(data);
            data.Save();
        }
        SettingsStore::SetShared(nullptr);
        return data;
    }
    std::string Results() { return server_.Command("results cup-1").value_or("<no results>"); }

    TestServer server_;
    TempFolder player_;
};

TEST_F(OnlineJourneysTest, ALinkOpensTheTournamentAndAFailedAttemptIsPostedAndRanked) {
    ASSERT_EQ(Play("online-tournament-start.qms"), 0);
    ASSERT_EQ(Play("online-tournament.qms"), 0);
    const std::string results = Results();
    EXPECT_NE(results.find("accepted"), std::string::npos) << results;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(QUILLMERE_PICTURES) / "online-results.png"));
}

TEST_F(OnlineJourneysTest, AForgedScoreIsRefusedByTheBackEndAndTheGameSaysSo) {
    ASSERT_EQ(Play("online-tournament-start.qms"), 0);
    const GameData forged = Saved([](GameData& data) { data.currentLevel.score += 500; });
    ASSERT_EQ(forged.currentLevel.tournamentId, "cup-1");
    ASSERT_EQ(Play("online-forged.qms"), 0);
    const std::string results = Results();
    EXPECT_EQ(results.find("accepted"), std::string::npos) << results;
    EXPECT_NE(results.find("score"), std::string::npos) << "refused for its score: " << results;
}

TEST_F(OnlineJourneysTest, WithTheBackEndDownTheGameSaysSoAndLosesNothing) {
    ASSERT_EQ(Play("online-tournament-start.qms"), 0);
    const std::string url = server_.url();
    server_.Stop();
    ASSERT_EQ(Play("online-down.qms", url), 0);
    const GameData kept = Saved();
    EXPECT_EQ(kept.level, 1);
    EXPECT_EQ(kept.tournamentRewardsCompleted.front(), "cup-1_5");
}

}  // namespace
}  // namespace quillmere::online::test
