// The whole flow against the real program on a fresh data folder: sign up,
// write and read a document, publish a tournament with the operator's
// command while the server runs, fetch it, post a real and a forged attempt,
// grant coins and a saved game and redeem them once, buy a coin pack.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include "platform/core/Files.h"
#include "ServerFixtures.h"
#include "ServerProcess.h"
#include "platform/core/Json.h"

namespace quillmere::server {
namespace {

// The server runs for the whole test while each operator command is a process of its own. They
// meet only in the data folder and the database, which is why both get the same location.
class EndToEndTest : public ::testing::TestWithParam<std::string> {
protected:
    test::TestDatabase database{GetParam()};
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quillmere-e2e-" + Crypto::RandomToken(9));

    void SetUp() override {
        SKIP_WITHOUT_DATABASE(database);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The location is put in single quotes because this string passes through a shell, where a
    // space or an ampersand would cut it. The argument list for the server process below goes
    // without them.
    std::string Common() const {
        std::string args = " --data-dir " + (dir / "data").string();
        if (GetParam() == "postgres") args += " '--database=" + database.location() + "'";
        return args;
    }
    int Cli(const std::string& arguments) {
        // Appends to cli.txt, so the file gathers the output of all commands in order and can be
        // searched once at the end.
        const std::string command = std::string(QUILLMERE_SERVER_PROGRAM) + " " + arguments + Common() + " >>" +
                                    (dir / "cli.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_P(EndToEndTest, AFreshServerRunsTheWholeFlow) {
    std::vector<std::string> args = {"--data-dir", (dir / "data").string()};
    // Has to name the same database as Common(), or the commands would work on other data than the
    // server.
    if (GetParam() == "postgres") args.push_back("--database=" + database.location());
    test::ServerProcess server;
    ASSERT_TRUE(server.Start(test::FreePort(), args, (dir / "server.log").string()));
    httplib::Client http("127.0.0.1", server.port());

    auto signedUp = http.Post("/v1/accounts/anonymous", "", "application/json");
    ASSERT_TRUE(signedUp && signedUp->status == 200);
    const Json session = json::Parse(signedUp->body).value();
    const std::string uid = session["uid"];
    const httplib::Headers auth = {{"Authorization", "Bearer " + session["idToken"].get<std::string>()}};
    ASSERT_EQ(http.Patch(("/v1/users/" + uid).c_str(), auth, R"({"name":"Ann","level":3})", "application/json")->status,
              200);
    EXPECT_EQ(json::Parse(http.Get(("/v1/users/" + uid).c_str(), auth)->body).value()["name"], "Ann");

    const std::string board = test::TestBoard(0);
    const auto levels = dir / "levels.json";
    ASSERT_TRUE(WriteTextFileAtomically(levels, "{\"levels\": [" + board + "]}"));
    // The server is already running, so it must find the new tournament in the database without a
    // restart.
    ASSERT_EQ(Cli("tournament add --id spring --name Spring --number 1 --levels " + levels.string()), 0);
    auto fetched = http.Post("/api/tournament", "tournament=spring", "application/x-www-form-urlencoded");
    ASSERT_EQ(fetched->status, 200);
    const Json tournament = json::Parse(fetched->body).value();
    ASSERT_EQ(tournament["id"], "spring");

    // The attempt is played on the board as fetched, like the game does.
    const test::Attempt played = test::PlayAttempt(tournament["level"], "spring", tournament["name"], 31337, 3000);
    // Only the score changes between calls. The forged and the real attempt carry the same
    // recording, so the score alone decides which is refused.
    const auto post = [&](int score) {
        const std::string body =
            "uid=" + uid +
            "&name=Ann&avatar=1&level=3&tournamentAttemps=1&tournamentId=spring&score=" + std::to_string(score) +
            "&playback=" + played.PlaybackText();
        return http.Post("/api/tournamentResults", auth, body, "application/x-www-form-urlencoded");
    };
    // Twice the score plus one differs from the real score even if that is 0: 0 gives 1, 120 gives
    // 241.
    auto forged = post(played.score * 2 + 1);
    ASSERT_EQ(forged->status, 422) << forged->body;
    EXPECT_TRUE(json::Parse(forged->body).value()["results"].empty());
    auto real = post(played.score);
    ASSERT_EQ(real->status, 200) << real->body;
    const Json ranking = json::Parse(real->body).value()["results"];
    // One entry: the refused attempt has left no trace in the ranking that players see.
    ASSERT_EQ(ranking.size(), 1u);
    EXPECT_EQ(ranking[0]["id"], uid);
    EXPECT_EQ(ranking[0]["score"], played.score);

    ASSERT_EQ(Cli("grant " + uid + " coins 40"), 0);
    const std::string restore = json::Dump(Json{{"data", {{"uid", uid}, {"key", "coins"}}}});
    // The first call hands out the 40 coins and uses up the grant, so the same call again gives 0.
    EXPECT_EQ(
        json::Parse(http.Post("/v1/functions/restore", auth, restore, "application/json")->body).value()["result"], 40);
    EXPECT_EQ(
        json::Parse(http.Post("/v1/functions/restore", auth, restore, "application/json")->body).value()["result"], 0);
    // A saved game, checked by the game's own reader before it is granted.
    const std::string savedGame = R"({"name":"Ann","level":12,"coins":40})";
    ASSERT_TRUE(WriteTextFileAtomically(dir / "game.json", savedGame));
    ASSERT_TRUE(WriteTextFileAtomically(dir / "broken.json", R"({"level":"twelve"})"));
    // The user exists here, so the refusal comes from the file: its level is text where a number
    // belongs. Nothing is granted, and the restore below returns the good game.
    EXPECT_EQ(Cli("grant " + uid + " game " + (dir / "broken.json").string()), 1);
    ASSERT_EQ(Cli("grant " + uid + " game " + (dir / "game.json").string()), 0);
    const std::string restoreGame = json::Dump(Json{{"data", {{"uid", uid}, {"key", "game"}}}});
    // The result is the saved game as a string, not as a JSON object, and must equal the granted
    // text character for character.
    EXPECT_EQ(
        json::Parse(http.Post("/v1/functions/restore", auth, restoreGame, "application/json")->body).value()["result"],
        savedGame);
    // A coin pack from the test store, and the operator sees the order.
    auto ordered = http.Post("/v1/store/orders", auth, R"({"productId":"coin_pack_s"})", "application/json");
    ASSERT_EQ(ordered->status, 200) << ordered->body;
    const std::string order = json::Parse(ordered->body).value()["order"]["id"];
    // The steps of an order go in sequence: pay, redeem for the coins, then acknowledge. Each has
    // its own address under the order's id.
    const std::string steps = "/v1/store/orders/" + order + "/";
    ASSERT_EQ(http.Post((steps + "pay").c_str(), auth, "", "application/json")->status, 200);
    EXPECT_EQ(json::Parse(http.Post((steps + "redeem").c_str(), auth, "", "application/json")->body).value()["coins"],
              200);
    ASSERT_EQ(http.Post((steps + "acknowledge").c_str(), auth, "", "application/json")->status, 200);
    // Run after the acknowledge, so the line it adds to cli.txt shows the order in its last state;
    // that line is looked for below.
    EXPECT_EQ(Cli("user show " + uid), 0);

    EXPECT_EQ(Cli("results spring"), 0);
    const std::string cli = ReadTextFile(dir / "cli.txt").value_or("");
    EXPECT_NE(cli.find("order " + order + " coin_pack_s 200 coins acknowledged"), std::string::npos) << cli;
    // The forged attempt was hidden from the player's ranking, but the operator's results list it
    // with the reason.
    EXPECT_NE(cli.find("REJECTED: the posted score"), std::string::npos) << cli;
    EXPECT_NE(cli.find("1. Ann (" + uid + ")"), std::string::npos) << cli;

    // The test never creates the data folder itself, so these modes are what the program chose:
    // 0600 for the secret and 0700 for the folder.
    const auto secret = dir / "data" / "token-secret";
    ASSERT_TRUE(std::filesystem::exists(secret));
    EXPECT_EQ(std::filesystem::status(secret).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(std::filesystem::status(dir / "data").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // Only this backend keeps its data in a file inside the data folder.
    if (GetParam() == "sqlite") {
        EXPECT_EQ(std::filesystem::status(dir / "data" / "server.db").permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, EndToEndTest, ::testing::ValuesIn(test::Backends()), test::BackendName);

}  // namespace
}  // namespace quillmere::server
