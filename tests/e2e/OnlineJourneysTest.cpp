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
#include "progress/DailyCupDays.h"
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
        const std::filesystem::path log = player_.path() / (std::filesystem::path(script).filename().string() + ".log");
        // The game draws its pictures offscreen with Mesa, which keeps a few allocations for good.
        const std::string line =
            "cd \"" + std::string(QUILLMERE_PICTURES) + "\" && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \"" +
            QUILLMERE_GAME_PROGRAM + "\" --headless --seed 1 --server " + (server.empty() ? server_.url() : server) +
            " --data-dir \"" + player_.path().string() + "\" --script \"" +
            (script.starts_with("/") ? script : SCRIPTS + "/" + script) + "\" > \"" + log.string() + "\" 2>&1";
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
        SettingsStore store(player_.path());
        LogAnalyticsService analytics;
        GameData data = GameData::LoadSavedData(store, GameLevels(), analytics);
        if (change) {
            change(data);
            data.Save(store);
        }
        return data;
    }
    // The back end's verdict on the game's attempt: its line among the attempts of "results".
    std::string GamesVerdict() {
        std::istringstream results(server_.Command("results cup-1").value_or(""));
        std::string line, verdict;
        bool attempts = false;
        while (std::getline(results, line)) {
            attempts = attempts || line == "attempts:";
            if (attempts && line.find("  Quillmerer  ") != std::string::npos) verdict = line;
        }
        return verdict;
    }
    // Another player's honest attempt at "cup-1": `moves` of the hint's swipes at most.
    bool AddAttempt(const std::string& name, int moves, const std::string& tournamentId = "cup-1") {
        TempFolder folder;
        WebRequests requests;
        Authentication auth(requests, server_.url(), folder.path());
        Backend backend(requests, auth);
        std::optional<bool> signedUp;
        auth.SignUpAnonymously([&](bool ok) { signedUp = ok; }).Detach();
        if (!PumpUntil(requests, [&] { return signedUp.has_value(); }) || !*signedUp) return false;
        WebTournamentLoader loader(backend);
        std::optional<std::optional<TournamentRecord>> loaded;
        loader.Load(tournamentId, [&](std::optional<TournamentRecord> record) { loaded = std::move(record); });
        if (!PumpUntil(requests, [&] { return loaded.has_value(); }) || !*loaded) return false;
        GameData data;
        data.name = name;
        data.level = 3 + moves;
        data.tournamentAttemps = 1;
        Level& attempt = data.currentLevel = (*loaded)->level;
        attempt.tournamentId = tournamentId;
        attempt.ClearGoals();
        attempt.Initialize(-1);
        for (int move = 0; move < moves && attempt.GetBestDirection() != Direction::None; ++move) {
            attempt.Step(attempt.GetBestDirection(), true);
        }
        WebApiClient api(backend);
        std::optional<std::optional<TournamentResultsFromApi>> ranking;
        WebRequest post = api.PostTournamentResults(data, [&](auto answer) { ranking = std::move(answer); });
        return PumpUntil(requests, [&] { return ranking.has_value(); }) && *ranking && (**ranking).accepted;
    }
    void AddAttempts() {
        for (const auto& [name, moves] : {std::pair{"Ann", 40}, std::pair{"Bo", 25}, std::pair{"Cleo", 12},
                                          std::pair{"Dev", 6}, std::pair{"Eli", 2}}) {
            ASSERT_TRUE(AddAttempt(name, moves)) << name;
        }
    }
    // A player of the back end with a cloud document of that name and level;
    // its account is kept in `folder` (the game's, for the game's own player).
    // A player whose document holds `avatar` (none when it is -1).
    bool AddPlayer(const std::filesystem::path& folder, const std::string& name, int level, int avatar = -1) {
        WebRequests requests;
        Authentication auth(requests, server_.url(), folder);
        Backend backend(requests, auth);
        std::optional<bool> signedUp;
        auth.SignUpAnonymously([&](bool ok) { signedUp = ok; }).Detach();
        if (!PumpUntil(requests, [&] { return signedUp.has_value(); }) || !*signedUp) return false;
        std::optional<bool> written;
        Json fields{{"name", name}, {"level", level}};
        if (avatar >= 0) fields["avatar"] = avatar;
        backend
            .Call("PATCH", "/v1/users/" + auth.currentId(), fields,
                  [&](const HttpResponse& response) { written = response.Ok(); })
            .Detach();
        return PumpUntil(requests, [&] { return written.has_value(); }) && *written;
    }

    TestServer server_;
    TempFolder player_;
};

TEST_F(OnlineJourneysTest, ALinkOpensTheTournamentAndAFailedAttemptIsPostedAndRanked) {
    AddAttempts();
    ASSERT_EQ(Play("online-tournament-start.qms"), 0);
    ASSERT_EQ(Play("online-tournament.qms"), 0);
    EXPECT_TRUE(GamesVerdict().ends_with("accepted")) << GamesVerdict();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(QUILLMERE_PICTURES) / "online-results.png"));
}

// Today's cup from the menu: played through the tournament path, ranked,
// counted in the streak, and the top attempt watched to its end.
TEST_F(OnlineJourneysTest, TodaysCupIsPlayedFromTheMenuRankedAndItsTopAttemptWatched) {
    ASSERT_TRUE(server_.Command(std::string("tournament open-daily --days 1 --recipe ") + QUILLMERE_DAILY_RECIPE));
    const std::string date = DailyCupDays::DateOf(DailyCupDays::Today());
    const std::string id = "daily-" + date;
    ASSERT_TRUE(AddAttempt("Ann", 12, id));
    Saved([](GameData& data) {
        data.level = 8;
        data.currentLevel.started = true;
        data.currentLevel.ended = true;
    });
    const std::filesystem::path script = player_.path() / "online-daily.qms";
    std::ofstream(script) << "frames 2\n"
                             "expect-view Menu\n"
                             "wait 2\n"
                             "screenshot online-daily-menu.png\n"
                             "click DailyCupButton\n"
                             "await expect-view Level\n"
                             "expect-data currentLevel.tournamentId "
                          << id
                          << "\n"
                             "expect-text Title Daily cup "
                          << date
                          << "\n"
                             "play best 5000\n"
                             "await expect-view TournamentResults\n"
                             "await expect-text Rank 1.\n"
                             "expect-data dailyCupStreak 1\n"
                             "expect-data dailyCupLastDate "
                          << date
                          << "\n"
                             "wait 1.5\n"
                             "screenshot online-daily-results.png\n"
                             "click Watch\n"
                             "await expect-view Replay\n"
                             "wait 2\n"
                             "screenshot online-daily-replay.png\n"
                             "click ReplayPause\n"
                             "expect-text ReplayPauseLabel Play\n"
                             "click ReplayPause\n"
                             "click ReplayFaster\n"
                             "click ReplayFaster\n"
                             "wait 1\n"
                             "screenshot online-daily-replay-faster.png\n"
                             "click ClosePopUp\n"
                             "expect-view Menu\n"
                             "expect-data dailyCupStreak 1\n";
    ASSERT_EQ(Play(script.string()), 0);
    std::istringstream results(server_.Command("results " + id).value_or(""));
    std::string line;
    int accepted = 0;
    while (std::getline(results, line)) accepted += line.ends_with("accepted") ? 1 : 0;
    EXPECT_EQ(accepted, 2) << "Ann's attempt and the game's";
}

TEST_F(OnlineJourneysTest, AForgedScoreIsRefusedByTheBackEndAndTheGameSaysSo) {
    AddAttempts();
    ASSERT_EQ(Play("online-tournament-start.qms"), 0);
    const GameData forged = Saved([](GameData& data) { data.currentLevel.score += 500; });
    ASSERT_EQ(forged.currentLevel.tournamentId, "cup-1");
    ASSERT_EQ(Play("online-forged.qms"), 0);
    EXPECT_NE(GamesVerdict().find("REJECTED: the posted score does not match"), std::string::npos) << GamesVerdict();
}

TEST_F(OnlineJourneysTest, WithTheBackEndDownTheGameSaysSoAndLosesNothing) {
    ASSERT_EQ(Play("online-tournament-start.qms"), 0);
    const std::string url = server_.url();
    server_.Stop();
    ASSERT_EQ(Play("online-down.qms", url), 0);
    const GameData kept = Saved();
    EXPECT_EQ(kept.level, 1);
    EXPECT_EQ(kept.tournamentRewardsCompleted.front(), "cup-1_5");
    ASSERT_EQ(kept.unpostedAttempts.size(), 1u) << "the unposted attempt is kept to post again";
    EXPECT_EQ(kept.unpostedAttempts[0].tournamentId, "cup-1");
    EXPECT_GT(kept.unpostedAttempts[0].playback.size(), 1u);
}

TEST_F(OnlineJourneysTest, TheTopPlayersAreListedWithThePlayersOwnRowMarked) {
    // The widest name the game lets a player take (24 "W"s) keeps to its cell;
    // each shows its avatar, Eli (whose document has none) an initial.
    const struct {
        const char* name;
        int level;
        int avatar;
    } others[] = {{"Ann", 212, 3}, {"Bo", 97, 7}, {"Cleo <b>", 40, 1}, {"WWWWWWWWWWWWWWWWWWWWWWWW", 31, 5},
                  {"Eli", 8, -1},  {"Fay", 5, 2}, {"Gus", 3, 9},       {"Hana", 2, 0}};
    for (const auto& other : others) {
        TempFolder folder;
        ASSERT_TRUE(AddPlayer(folder.path(), other.name, other.level, other.avatar)) << other.name;
    }
    ASSERT_TRUE(AddPlayer(player_.path(), "Robin", 12));
    // The game opens on the menu: no level is in progress.
    Saved([](GameData& data) {
        data.name = "Robin";
        data.level = 12;
        data.currentLevel.started = false;
    });
    ASSERT_EQ(Play("online-top-players.qms"), 0);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(QUILLMERE_PICTURES) / "online-top-players.png"));
}

}  // namespace
}  // namespace quillmere::online::test
