/*
 * Runs the tournament and leaderboard calls against a back end started by TestServer, and the
 * leaderboard parsing against a local httplib server with canned bodies. A call just starts a
 * request; its completion runs while the request queue is pumped, so the tests wait with PumpUntil
 * on an optional that the completion fills. Where optionals are nested, the outer one says that
 * the completion ran and the inner one whether the answer held a record. A returned WebRequest is
 * kept in a local until the wait is over, because letting the handle go stops the call.
 */
#include "online/CloudAccountHandler.h"
#include "online/OnlineFixture.h"
#include "online/WebApiClients.h"

namespace quillmere::online::test {
namespace {

// A post without a user is not sent, and an error body is never a ranking.
TEST(WebApiTest, OnlyASignedInPostIsSentAndOnlyARankingAnswersIt) {
    TestServer server;
    ASSERT_TRUE(server.Start());
    PlayerFolder folder;
    WebRequests requests;
    Authentication auth(requests, server.url(), folder.path());
    Backend backend(requests, auth);
    GameData data = GameData::LoadSavedData(SettingsStore::Shared(), GameLevels());
    // The server has not been given this cup, so a post that is really sent comes back as an
    // error.
    data.currentLevel.tournamentId = "no-such-cup";
    WebApiClient api(backend);
    const auto post = [&](const GameData& attempt) {
        std::optional<std::optional<TournamentResultsFromApi>> answer;
        // The handle lives to the end of the lambda, past the wait below; dropped sooner, the
        // completion would not run.
        WebRequest call = api.PostTournamentResults(attempt, [&](auto a) { answer = std::move(a); });
        EXPECT_TRUE(PumpUntil(requests, [&] { return answer.has_value(); }));
        // A timeout and an answer without a ranking both return nullopt here; the expectation
        // above is what tells them apart.
        return answer.value_or(std::nullopt);
    };
    // Nobody has signed up yet. The completion still has to run, with nothing in it, so that a
    // caller is not left waiting.
    EXPECT_FALSE(post(data)) << "without a user";
    std::optional<bool> signedUp;
    WebRequest signUp = auth.SignUpAnonymously([&](bool ok) { signedUp = ok; });
    ASSERT_TRUE(PumpUntil(requests, [&] { return signedUp.has_value(); }));
    ASSERT_TRUE(*signedUp);
    EXPECT_FALSE(post(data)) << "a 404's error body is not a ranking";
    // An attempt kept for another account is not posted under this one.
    std::optional<std::optional<TournamentResultsFromApi>> other;
    // This account has just signed up under its own id, so "someone-else" cannot match it. The
    // refusal also comes through the completion, which ends the wait.
    WebRequest call = api.PostTournamentAttempt(data, TournamentAttempt{"cup-1", "someone-else", 1, 10, {7, 1}},
                                                [&](auto a) { other = std::move(a); });
    ASSERT_TRUE(PumpUntil(requests, [&] { return other.has_value(); }));
    EXPECT_FALSE(*other);
    EXPECT_EQ(requests.RunningCount(), 0u);
}

// The web API as the controller and the screens use it, against the back end.
TEST(WebApiTest, ATournamentIsLoadedPlayedPostedAndRanked) {
    TestServer server;
    ASSERT_TRUE(server.Start());
    const std::string levels = std::string(std::getenv("QUILLMERE_ASSETS")) + "/levels/Levels.json";
    // The C++ literal leaves \t and \033 to the shell's printf, which turns them into a tab and an
    // escape byte inside the title.
    ASSERT_TRUE(server.Command("tournament add --id cup-1 --name \"$(printf 'Winter\\tCup\\033')\" --levels " + levels +
                               " --number 1"));

    PlayerFolder folder;
    WebRequests requests;
    Authentication auth(requests, server.url(), folder.path());
    Backend backend(requests, auth);
    RecordingHost host;
    host.data = GameData::LoadSavedData(SettingsStore::Shared(), host.levels);
    // The name carries a right-to-left override and a line end; both must be gone when the
    // rankings below show "Robin".
    host.data.name = "Ro\u202Ebin\n";
    host.data.level = 9;
    CloudAccountHandler account(host, backend, {});
    // The test calls no sign-up itself; it waits for the user that comes with the account handler,
    // since the posts below need one.
    ASSERT_TRUE(PumpUntil(requests, [&] { return auth.HasUser(); }));

    WebTournamentLoader loader(backend);
    std::optional<std::optional<TournamentRecord>> loaded;
    loader.Load("cup-1", [&](std::optional<TournamentRecord> record) { loaded = std::move(record); });
    ASSERT_TRUE(PumpUntil(requests, [&] { return loaded.has_value(); }));
    ASSERT_TRUE(*loaded);
    // A reference into loaded, which therefore must not be assigned again while tournament is in
    // use.
    const TournamentRecord& tournament = **loaded;
    EXPECT_EQ(tournament.id, "cup-1");
    EXPECT_EQ(tournament.name, "Winter Cup") << "the title is cleaned for showing";

    std::optional<std::optional<TournamentRecord>> missing;
    loader.Load("no-such-cup", [&](std::optional<TournamentRecord> record) { missing = std::move(record); });
    ASSERT_TRUE(PumpUntil(requests, [&] { return missing.has_value(); }));
    EXPECT_FALSE(*missing) << "an error answer holds no board";

    // Played as the controller starts it: a fresh seed, then a few moves.
    Level attempt = tournament.level;
    // The attempt is a copy, so playing it leaves the loaded record as it was. The id ties the
    // moves to the cup they are posted to.
    attempt.tournamentId = tournament.id;
    attempt.ClearGoals();
    attempt.Initialize(-1);
    // Plays at most three moves and stops early when no direction is left, so Step is never given
    // Direction::None.
    for (int move = 0; move < 3 && attempt.GetBestDirection() != Direction::None; ++move) {
        attempt.Step(attempt.GetBestDirection(), true);
    }
    // Stored as a copy: attempt.score stays the true score to compare with when the host's score
    // is changed further down.
    host.data.currentLevel = attempt;
    host.data.tournamentAttemps = 1;
    WebApiClient api(backend);
    const API::Form form = api.TournamentResultsForm(host.data);
    // Asserted before the fields are read by position, as form[7] needs all eight.
    ASSERT_EQ(form.size(), 8u);
    EXPECT_EQ(form[0], (std::pair<std::string, std::string>{"uid", auth.currentId()}));
    EXPECT_EQ(form[7].first, "playback");
    EXPECT_EQ(form[7].second.find(' '), std::string::npos);

    std::optional<std::optional<TournamentResultsFromApi>> ranking;
    WebRequest post = api.PostTournamentResults(host.data, [&](auto answer) { ranking = std::move(answer); });
    ASSERT_TRUE(PumpUntil(requests, [&] { return ranking.has_value(); }));
    ASSERT_TRUE(*ranking);
    ASSERT_EQ((*ranking)->results.size(), 1u) << "the replay of the posted moves was accepted";
    EXPECT_EQ((*ranking)->results[0].id, auth.currentId());
    EXPECT_EQ((*ranking)->results[0].score, attempt.score);
    EXPECT_EQ((*ranking)->results[0].name, "Robin");
    EXPECT_TRUE((*ranking)->accepted);

    // A score the moves do not give is refused; the ranking still comes, without it.
    host.data.currentLevel.score += 1000;
    // The posted score is now 1000 above what the recorded moves give, while the moves themselves
    // are unchanged.
    std::optional<std::optional<TournamentResultsFromApi>> refused;
    WebRequest forged = api.PostTournamentResults(host.data, [&](auto answer) { refused = std::move(answer); });
    ASSERT_TRUE(PumpUntil(requests, [&] { return refused.has_value(); }));
    ASSERT_TRUE(*refused) << "the refusal is an answer";
    EXPECT_FALSE((*refused)->accepted);
    // The error is optional, so its presence is asserted before it is read.
    ASSERT_TRUE((*refused)->error);
    EXPECT_FALSE((*refused)->error->empty());
    ASSERT_EQ((*refused)->results.size(), 1u);
    // The earlier accepted score stands: the refused post neither replaced it nor added a second
    // row.
    EXPECT_EQ((*refused)->results[0].score, attempt.score);
    host.data.currentLevel.score -= 1000;

    // The sync is given no completion here, so the test waits until no request is left before it
    // asks for the leaderboard.
    account.SyncGameDataToCloud(host.data);
    ASSERT_TRUE(PumpUntilIdle(requests));
    std::optional<std::optional<LeaderboardFromApi>> top;
    WebRequest get = api.GetLeaderboard([&](auto answer) { top = std::move(answer); });
    ASSERT_TRUE(PumpUntil(requests, [&] { return top.has_value(); }));
    ASSERT_TRUE(*top);
    ASSERT_EQ((*top)->leaderboard.size(), 1u);
    EXPECT_EQ((*top)->leaderboard[0].id, auth.currentId());
    EXPECT_EQ((*top)->leaderboard[0].level, 9);
    EXPECT_EQ((*top)->leaderboard[0].name, "Robin");
}

// The records read tolerantly, and what is not JSON is no answer.
TEST(WebApiTest, AnswersParseByFieldNameAndAnythingElseIsNone) {
    // Unknown fields such as "extra" and "more" are passed over. A JSON object without a
    // leaderboard parses as an empty one, while HTML or an empty body gives no answer at all.
    const struct {
        const char* body;
        bool parsed;
        std::size_t rows;
    } cases[] = {
        {R"({"leaderboard":[{"id":"a","level":3,"name":"A","extra":true},{"id":"b"}],"more":1})", true, 2},
        {R"({"error":"server error"})", true, 0},
        {"<html><body>500 Internal Server Error</body></html>", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        httplib::Server server;
        server.set_keep_alive_max_count(1);  // so that stop() need not wait for the client to go
        server.Get("/api/leaderboard", [&](const httplib::Request&, httplib::Response& res) {
            // Every case is sent as status 500 and labelled JSON, so the body alone decides
            // whether there is an answer.
            res.status = 500;
            res.set_content(c.body, "application/json");
        });
        // The system picks a free port, and binding before the thread starts makes it known in
        // time for the address below.
        const int port = server.bind_to_any_port("127.0.0.1");
        std::thread thread([&] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        TempFolder folder;
        WebRequests requests;
        Authentication auth(requests, "http://127.0.0.1:" + std::to_string(port), folder.path());
        Backend backend(requests, auth);
        WebApiClient api(backend);
        std::optional<std::optional<LeaderboardFromApi>> answer;
        WebRequest get = api.GetLeaderboard([&](auto a) { answer = std::move(a); });
        // An expectation, not an assertion: returning here would destroy a thread that is still
        // joinable, which ends the program. The assertions follow after the join.
        EXPECT_TRUE(PumpUntil(requests, [&] { return answer.has_value(); }));
        server.stop();
        thread.join();
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->has_value(), c.parsed);
        if (c.parsed) {
            EXPECT_EQ((*answer)->leaderboard.size(), c.rows);
        }
        if (c.rows == 2) {
            EXPECT_EQ((*answer)->leaderboard[0].level, 3);
            // The second row came without a level, which reads as 0 and does not cost the row.
            EXPECT_EQ((*answer)->leaderboard[1].level, 0);
        }
    }
    // Commas, the blank and the ampersand are escaped, so "Ro bin&co" stays one value and cannot
    // start another field; the blank becomes %20, not a plus sign.
    EXPECT_EQ(API::EncodeForm({{"playback", "7,1,3"}, {"name", "Ro bin&co"}}), "playback=7%2C1%2C3&name=Ro%20bin%26co");
}

}  // namespace
}  // namespace quillmere::online::test
