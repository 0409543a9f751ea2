/*
 * Runs the game's API server in-process and checks its HTTP behaviour from the client's side:
 * accounts, documents, store orders, tournaments, limits, logs and framing. For each test the
 * fixture builds a database, a store, a settable clock and a token service, then starts the server
 * on its own thread and talks to it over loopback. Requests go through an HTTP client, or through
 * raw connections where the exact bytes or the source address matter. Results are read from the
 * answers, from the shared store and from captured log lines. Token expiry and rate limits follow
 * the test clock, while connection timeouts and the leaderboard cache follow real time. A test
 * that needs other options calls Restart before it signs anyone up.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "platform/core/Log.h"
#include "server/ApiServer.h"
#include "server/ReplayJudge.h"
#include "server/RawConnection.h"
#include "server/TestStoreCatalogue.h"
#include "ServerFixtures.h"

namespace quillmere::server {
namespace {

const std::string SECRET = "api-test-secret-0123456789abcdef0123456789";
constexpr const char* JSON = "application/json";
constexpr const char* FORM = "application/x-www-form-urlencoded";

// What a sign-up hands back. The strings are empty where the answer lacked them, so a failed
// sign-up shows up later as refused calls.
struct Account {
    std::string uid;
    std::string idToken;
    std::string refreshToken;
};

// Joins the fields in the order given and escapes the values but not the keys, so keys must be
// plain words. A '&' is added only once something is in the body: {"score","7"},{"playback","1,2"}
// becomes score=7&playback=1%2C2.
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [k, v] : fields) {
        if (!body.empty()) body += '&';
        body += k + "=" + httplib::detail::encode_query_param(v);
    }
    return body;
}

// A real server on a free loopback port over a fresh database.
class ApiServerTest : public ::testing::TestWithParam<std::string> {
protected:
    // One key pair serves the whole suite, because making an RSA key is slow. Start reads its
    // public half and the provider tests sign with its private half, so it has to exist before the
    // first SetUp.
    static void SetUpTestSuite() { issuerKey = new test::KeyPair(test::MakeRsaKeyPair()); }
    static void TearDownTestSuite() { delete issuerKey; }

    // The skip stands before Start because the server needs the store, and the store needs the
    // database.
    void SetUp() override {
        SKIP_WITHOUT_DATABASE(database);
        Start(Defaults());
    }
    // Sign-ups unlimited and the leaderboard fresh unless a test sets them.
    static ServerOptions Defaults() {
        ServerOptions options;
        // Zero switches the limit off. Tests sign up several players in a row from one loopback
        // address, 16 of them in the midnight test, and would otherwise run into the limit by
        // address.
        options.signUpsPerSecond = 0;
        // With no cache period a test can change a document and see it on the leaderboard in the
        // next call.
        options.leaderboardCacheMs = 0;
        return options;
    }
    void TearDown() override { StopServer(); }

    // Builds a token service and a server, and returns once the server answers. A failed ASSERT in
    // here leaves only this method: after a failed Bind there is neither a thread nor a new
    // client, and StopServer still copes with that.
    void Start(ServerOptions options) {
        // Port 0 lets the system choose a free port, which api->port() reports after Bind. This
        // line and the next overwrite whatever a Restart callback set for port and threads.
        options.port = 0;
        options.threads = 8;
        TokenSettings settings;
        settings.secret = SECRET;
        // The one sign-in provider the server knows: its issuer, the name stored with its users,
        // the accepted audience, and the public key under the key id "k1". The provider test has
        // to build its claims and header to match these.
        settings.providers.push_back({"https://issuer.test", "test.com", {"client-1"}, {{"k1", issuerKey->publicPem}}});
        // Replaces the token service, which is fine only because a previous server that was given
        // the old one is already destroyed: Restart goes through StopServer first. The service
        // reads the test clock, so Advance can expire tokens.
        tokens = std::make_unique<TokenService>(settings, clock.clock());
        api = std::make_unique<ApiServer>(options, store, *tokens, judge);
        // Null unless the test has made a cup, and read only here, so a test that wants one
        // assigns daily first and then calls Restart.
        api->SetDailyCup(daily.get());
        std::string error;
        // Binding happens on the test's thread, before Run, so that a failure is reported with its
        // message and the port is known when the client is made.
        ASSERT_TRUE(api->Bind(&error)) << error;
        thread = std::thread([this] { api->Run(); });
        client = std::make_unique<httplib::Client>("127.0.0.1", api->port());
        // Polls until something answers, with up to 200 pauses of 5 ms, about a second in all.
        // Running out of tries is no failure here; the test's own calls fail instead. The polls
        // are real requests and reach the log and metrics like others.
        for (int i = 0; i < 200 && !client->Get("/healthz"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Serves again, on a new port, with some options changed.
    void Restart(const std::function<void(ServerOptions&)>& change) {
        // The old server has to be stopped first: Start assigns to thread, and assigning to a
        // std::thread that is still joinable ends the program. Options start again from Defaults,
        // so changes from an earlier Restart do not carry over. Database, store and clock stay as
        // they are.
        StopServer();
        ServerOptions options = Defaults();
        change(options);
        Start(options);
    }
    // Stop comes before join, since join waits for Run to return, and the server is destroyed only
    // when its thread is done with it. Each step is guarded, so it may run twice or after a Start
    // that got nowhere. The client keeps pointing at the old port until Start replaces it.
    void StopServer() {
        if (api) api->Stop();
        if (thread.joinable()) thread.join();
        api.reset();
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. Without an
    // answer it returns an empty Account; a body that is not JSON is read as an empty object,
    // which gives empty strings.
    Account SignUp() {
        auto res = client->Post("/v1/accounts/anonymous", "", "application/json");
        EXPECT_TRUE(res && res->status == 200) << (res ? res->body : httplib::to_string(res.error()));
        if (!res) return {};
        auto j = json::Parse(res->body).value_or(Json::object());
        return {j.value("uid", ""), j.value("idToken", ""), j.value("refreshToken", "")};
    }
    static httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }
    // Gives a null value both for a missing answer and for a body that is not JSON, so a check on
    // a field fails as an ordinary expectation instead of reading through an empty result.
    static Json Body(const httplib::Result& res) {
        if (!res) return Json();
        return json::Parse(res->body).value_or(Json());
    }

    httplib::Result PostJson(const std::string& path, const Account& who, const Json& body) {
        return client->Post(path.c_str(), Bearer(who.idToken), json::Dump(body), "application/json");
    }
    // Posts one attempt with who's token. The uid in the form is who's own unless another is
    // passed, which is how a test posts in somebody else's name. Name "Ann" and level 14 are
    // fixed, and the ranking checks expect them back.
    httplib::Result PostResults(const Account& who, const std::string& tournament, int score,
                                const std::string& playback, const std::string& uid = "") {
        const std::string body = FormEncode({{"uid", uid.empty() ? who.uid : uid},
                                             {"name", "Ann"},
                                             {"avatar", "2"},
                                             {"level", "14"},
                                             {"tournamentAttemps", "1"},
                                             {"tournamentId", tournament},
                                             {"score", std::to_string(score)},
                                             {"playback", playback}});
        return client->Post("/api/tournamentResults", Bearer(who.idToken), body, "application/x-www-form-urlencoded");
    }
    // The title is "Winter Cup" whatever the id, so attempts for it have to be played and judged
    // under that title. The ASSERT leaves only this helper; the test itself goes on after a
    // failure.
    void AddTournament(const std::string& id, const std::string& board) {
        ASSERT_TRUE(store.AddTournament({id, "Winter Cup", board, true, clock.ms->load()}).ok());
    }

    // Owned by the suite through SetUpTestSuite and TearDownTestSuite, not by a single test.
    static test::KeyPair* issuerKey;
    // Declaration order matters from here on: the store is built on the database, and members are
    // destroyed in reverse, so the database goes last. GetParam() picks the backend the test runs
    // on.
    test::TestDatabase database{GetParam()};
    Store store{*database.db, test::CAMPAIGN_LEVELS};
    // Moves only when a test calls Advance, which makes token lifetimes and rate limits exact. It
    // has no effect on socket timeouts.
    test::TestClock clock;
    ReplayJudge judge;
    std::unique_ptr<TokenService> tokens;
    std::unique_ptr<DailyCup> daily;
    std::unique_ptr<ApiServer> api;
    std::thread thread;
    std::unique_ptr<httplib::Client> client;
};
test::KeyPair* ApiServerTest::issuerKey = nullptr;

// Follows one document through its life: the owner writes, reads and deletes it, and another
// player's token gets 403 while a missing one gets 401. The first PATCH creates the document, as
// signing up alone does not.
TEST_P(ApiServerTest, DocumentsBelongToTheirOwnerOnly) {
    const Account a = SignUp();
    const Account b = SignUp();
    ASSERT_NE(a.uid, b.uid);
    const std::string pathA = "/v1/users/" + a.uid;
    auto written =
        client->Patch(pathA.c_str(), Bearer(a.idToken), R"({"name":"Ann","level":31,"game":"{}"})", "application/json");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->status, 200) << written->body;
    auto read = client->Get(pathA.c_str(), Bearer(a.idToken));
    ASSERT_TRUE(read);
    EXPECT_EQ(Body(read)["level"], 31);

    // B's token against A's document, and no token at all.
    EXPECT_EQ(client->Get(pathA.c_str(), Bearer(b.idToken))->status, 403);
    EXPECT_EQ(client->Patch(pathA.c_str(), Bearer(b.idToken), R"({"level":1})", "application/json")->status, 403);
    EXPECT_EQ(client->Delete(pathA.c_str(), Bearer(b.idToken))->status, 403);
    EXPECT_EQ(client->Get(pathA.c_str())->status, 401);
    // Reads the document back with the owner's token: the name is still there, so B's refused
    // PATCH and DELETE changed nothing.
    EXPECT_EQ(Body(client->Get(pathA.c_str(), Bearer(a.idToken)))["name"], "Ann");

    // Only values play can reach are stored (and so ranked); the document stays as it was.
    for (const char* outOfRange :
         {R"({"level":9223372036854775807})", R"({"level":18446744073709551615})", R"({"level":-5})", R"({"level":0})",
          R"({"level":2147483647})", R"({"game":"{\"level\":3,\"coins\":-50}"})",
          R"({"game":"{\"level\":3,\"coins\":9223372036854775807}"})",
          R"({"game":"{\"level\":3,\"freeSkipNights\":2000000000}"})"}) {
        // The first two levels are the largest signed and unsigned 64-bit numbers; the second
        // would turn into -1 if it were squeezed into a signed one. 2147483647 fits an int and is
        // refused all the same, so the bound is one of the game and not of the type. Values inside
        // the "game" text are checked as well.
        auto refused = client->Patch(pathA.c_str(), Bearer(a.idToken), outOfRange, "application/json");
        EXPECT_EQ(refused->status, 400) << outOfRange << " " << refused->body;
    }
    EXPECT_EQ(Body(client->Get(pathA.c_str(), Bearer(a.idToken)))["level"], 31);
    // The same form as the refused "game" bodies but with 50 coins: it passes, so those were
    // refused for their values and not for their shape.
    EXPECT_EQ(
        client->Patch(pathA.c_str(), Bearer(a.idToken), R"({"game":"{\"level\":3,\"coins\":50}"})", "application/json")
            ->status,
        200);

    // Server-owned fields, malformed bodies.
    EXPECT_EQ(client->Patch(pathA.c_str(), Bearer(a.idToken), R"({"id":"x"})", "application/json")->status, 400);
    // The body stops after the colon, so it is JSON cut short. The refusal has to be JSON itself,
    // with an "error" field.
    auto broken = client->Patch(pathA.c_str(), Bearer(a.idToken), R"({"level":)", "application/json");
    EXPECT_EQ(broken->status, 400);
    EXPECT_TRUE(Body(broken).contains("error"));

    EXPECT_EQ(client->Delete(pathA.c_str(), Bearer(a.idToken))->status, 200);
    // The token is still good, so this is 404 and not 401: deleting the document leaves the
    // account signed in.
    EXPECT_EQ(client->Get(pathA.c_str(), Bearer(a.idToken))->status, 404);
}

// Tries made-up, altered, expired and spent tokens in turn. The order matters, because the clock
// only goes forward and the last refresh ends the session for good.
TEST_P(ApiServerTest, RefusedTokensNeverReachTheData) {
    const Account a = SignUp();
    const std::string path = "/v1/users/" + a.uid;
    // Cuts out the part between the first and the last dot. For "aa.bb.cc" the dots are at 2 and
    // 5, so it takes 5 - 2 - 1 = 2 characters from position 3: "bb".
    const auto payloadOf = [](const std::string& token) {
        return token.substr(token.find('.') + 1, token.rfind('.') - token.find('.') - 1);
    };
    // A well-formed payload for A's own uid with an expiry far in the future, so that only the
    // signature can give it away.
    const std::string forgedPayload = Crypto::Base64UrlEncode(R"({"iss":"quillmere-server","aud":"quillmere","sub":")" +
                                                              a.uid + R"(","exp":9999999999})");
    // One is no token at all; one carries A's real payload under a header that asks for no
    // signature, with an empty one; one puts the forged payload between A's real header and real
    // signature.
    const std::string tokensToTry[] = {
        "not-a-token",
        Crypto::Base64UrlEncode(R"({"alg":"none"})") + "." + payloadOf(a.idToken) + ".",
        a.idToken.substr(0, a.idToken.find('.')) + "." + forgedPayload + a.idToken.substr(a.idToken.rfind('.')),
    };
    for (const auto& token : tokensToTry) {
        auto res = client->Get(path.c_str(), Bearer(token));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 401) << token;
    }
    clock.Advance(3601 * 1000);  // the id token expires
    // 3601 seconds have passed on the test clock. The same token that named A's account is now
    // refused only for its age.
    EXPECT_EQ(client->Get(path.c_str(), Bearer(a.idToken))->status, 401);
    // The refresh token gives a fresh one, once.
    auto refreshed =
        client->Post("/v1/accounts/refresh", json::Dump(Json{{"refreshToken", a.refreshToken}}), "application/json");
    ASSERT_EQ(refreshed->status, 200) << refreshed->body;
    const Account again{a.uid, Body(refreshed)["idToken"], Body(refreshed)["refreshToken"]};
    // A refresh keeps the uid; only the two tokens are new.
    EXPECT_EQ(Body(refreshed)["uid"], a.uid);
    EXPECT_EQ(client->Get(path.c_str(), Bearer(again.idToken))->status, 404);  // signed in; no document yet
    // Asked again soon (the answer was lost), the same new token comes back.
    auto repeated =
        client->Post("/v1/accounts/refresh", json::Dump(Json{{"refreshToken", a.refreshToken}}), "application/json");
    ASSERT_EQ(repeated->status, 200) << repeated->body;
    EXPECT_EQ(Body(repeated)["refreshToken"], again.refreshToken);
    // Long after, the spent token is refused and takes the account's session with it.
    clock.Advance(601 * 1000);
    // The first refresh was 601 seconds ago on the test clock, and the repeat above came with no
    // time in between. That gap is the whole difference between getting the same answer again and
    // being refused.
    EXPECT_EQ(
        client->Post("/v1/accounts/refresh", json::Dump(Json{{"refreshToken", a.refreshToken}}), "application/json")
            ->status,
        401);
    // This newer token was never used. It is refused only because the spent one was shown just
    // before, so these two calls cannot change places.
    EXPECT_EQ(
        client->Post("/v1/accounts/refresh", json::Dump(Json{{"refreshToken", again.refreshToken}}), "application/json")
            ->status,
        401);
}

// Signs ID tokens with the suite's own key, as the provider set up in Start would, and checks who
// is let in.
TEST_P(ApiServerTest, ProviderSignInGivesTheProviderAccountItsOwnUser) {
    const Account anonymous = SignUp();
    // The claims count seconds and the clock milliseconds. The time has to come from the test
    // clock, because the token service checks it against that one.
    const auto now = clock.ms->load() / 1000;
    const Json claims = {
        {"iss", "https://issuer.test"}, {"aud", "client-1"}, {"sub", "person-7"}, {"iat", now}, {"exp", now + 300}};
    // The key id in the header picks the public key given in Start, and issuer and audience match
    // the provider there.
    const std::string idToken =
        TokenService::SignRs256Jwt(R"({"alg":"RS256","kid":"k1"})", json::Dump(claims), issuerKey->privatePem);
    auto first = client->Post("/v1/accounts/provider", json::Dump(Json{{"idToken", idToken}}), "application/json");
    auto second = client->Post("/v1/accounts/provider", json::Dump(Json{{"idToken", idToken}}), "application/json");
    ASSERT_EQ(first->status, 200) << first->body;
    ASSERT_EQ(second->status, 200);
    // The same "sub" from the same issuer leads to the same user both times, and not to the
    // anonymous account made just before.
    EXPECT_EQ(Body(first)["uid"], Body(second)["uid"]);
    EXPECT_NE(Body(first)["uid"], anonymous.uid);
    auto user = store.FindUser(Body(first)["uid"].get<std::string>());
    // The user is stored under the provider's name from the settings, not under its issuer URL.
    EXPECT_EQ(user.value.provider, "test.com");

    // Only the audience differs, and the copy is signed again with the right key, so the signature
    // holds and the refusal is about the audience.
    Json wrongAudience = claims;
    wrongAudience["aud"] = "someone-else";
    const std::string bad =
        TokenService::SignRs256Jwt(R"({"alg":"RS256","kid":"k1"})", json::Dump(wrongAudience), issuerKey->privatePem);
    EXPECT_EQ(client->Post("/v1/accounts/provider", json::Dump(Json{{"idToken", bad}}), "application/json")->status,
              401);

    // A token bound to a nonce signs in only with the raw nonce beside it.
    Json bound = claims;
    // The token carries the SHA-256 of the nonce in hex, while the client sends the nonce itself;
    // the server has to hash it to compare.
    bound["nonce"] = Crypto::Sha256Hex("n-123");
    const std::string boundToken =
        TokenService::SignRs256Jwt(R"({"alg":"RS256","kid":"k1"})", json::Dump(bound), issuerKey->privatePem);
    const auto signIn = [&](Json body) {
        return client->Post("/v1/accounts/provider", json::Dump(body), "application/json")->status;
    };
    // The same token is sent three times: without a nonce, with one wrong digit, and with the
    // right nonce. The two refusals do not use it up.
    EXPECT_EQ(signIn(Json{{"idToken", boundToken}}), 401);
    EXPECT_EQ(signIn(Json{{"idToken", boundToken}, {"rawNonce", "n-124"}}), 401);
    EXPECT_EQ(signIn(Json{{"idToken", boundToken}, {"rawNonce", "n-123"}}), 200);
}

// A grant is put straight into the store and then redeemed over HTTP with the function call's
// {"data": ...} body.
TEST_P(ApiServerTest, GrantsAreRedeemedOnceByTheirOwner) {
    const Account a = SignUp();
    const Account b = SignUp();
    ASSERT_TRUE(store.AddGrant(a.uid, "coins", "25", 1).ok());
    const Json call = {{"data", {{"uid", a.uid}, {"key", "coins"}}}};
    // B's refused call must not use up the grant either: A still gets the full 25 in the next
    // call.
    EXPECT_EQ(PostJson("/v1/functions/restore", b, call)->status, 403);  // B asks for A's grant
    auto first = PostJson("/v1/functions/restore", a, call);
    ASSERT_EQ(first->status, 200) << first->body;
    // The grant was stored as the text "25" and is answered as a number.
    EXPECT_EQ(Body(first)["result"], 25);
    // Asking again is not an error; the answer is 0 coins, so a client that repeats the call adds
    // nothing.
    EXPECT_EQ(Body(PostJson("/v1/functions/restore", a, call))["result"], 0);
    // A key the function does not know gets 400, unlike a known key with nothing left to redeem.
    EXPECT_EQ(PostJson("/v1/functions/restore", a, Json{{"data", {{"uid", a.uid}, {"key", "gems"}}}})->status, 400);
    EXPECT_EQ(Body(PostJson("/v1/functions/restore", a, Json{{"data", {{"uid", a.uid}, {"key", "game"}}}}))["result"],
              "");
}

TEST_P(ApiServerTest, TheTestStoreListsTheCoinPacksWithTheirPrices) {
    auto res = client->Get("/v1/store/products");
    ASSERT_EQ(res->status, 200);
    const Json answer = Body(res);
    EXPECT_EQ(answer["testStore"], true);
    EXPECT_EQ(answer["currency"], "EUR");
    const struct {
        const char* id;
        int iap;
        int coins;
        const char* priceText;
    } packs[] = {
        {"coin_pack_xs", 0, 50, "\u20ac0.99"},    {"coin_pack_s", 1, 200, "\u20ac2.99"},
        {"coin_pack_m", 2, 500, "\u20ac5.99"},    {"coin_pack_l", 3, 850, "\u20ac8.99"},
        {"coin_pack_xl", 4, 1750, "\u20ac16.99"}, {"coin_pack_xxl", 5, 3000, "\u20ac26.99"},
    };
    // ASSERT, because the loop below indexes the answer by the table's length. The loop also fixes
    // the order of the packs.
    ASSERT_EQ(answer["products"].size(), std::size(packs));
    for (std::size_t i = 0; i < std::size(packs); ++i) {
        const Json& product = answer["products"][i];
        EXPECT_EQ(product["id"], packs[i].id);
        EXPECT_EQ(product["iap"], packs[i].iap);
        EXPECT_EQ(product["coins"], packs[i].coins);
        EXPECT_EQ(product["boostersCount"], 0);
        EXPECT_EQ(product["priceText"], packs[i].priceText);
    }
    // The price is given in cents, and the cents always show two digits: 5 gives 0.05 and 100
    // gives 1.00.
    EXPECT_EQ(TestStoreCatalogue::PriceText(5), "\u20ac0.05");
    EXPECT_EQ(TestStoreCatalogue::PriceText(100), "\u20ac1.00");
}

// One order through every step, each step twice, and the steps that do not
// apply: the second call of a step says it was already taken and changes
// nothing, not even the order's time; the redeem names the same coins each
// time.
TEST_P(ApiServerTest, AnOrderIsPaidGrantedAndAcknowledgedOnceByItsOwner) {
    const Account a = SignUp();
    const Account b = SignUp();
    auto created = PostJson("/v1/store/orders", a, Json{{"productId", "coin_pack_m"}});
    ASSERT_EQ(created->status, 200) << created->body;
    // The order carries its own coins and price, so the steps below can be checked against 500
    // coins.
    const Json order = Body(created)["order"];
    EXPECT_EQ(order["state"], "created");
    EXPECT_EQ(order["coins"], 500);
    EXPECT_EQ(order["priceText"], "\u20ac5.99");
    const std::string path = "/v1/store/orders/" + order["id"].get<std::string>() + "/";
    // A script that is played from top to bottom on one order: each row counts on the state the
    // rows before it left. A row with 409 or 404 leaves the state alone, and "state" is what the
    // answer has to show afterwards. It is empty for B, who is shown no order.
    const struct {
        const Account& who;
        const char* step;
        int status;
        const char* flag;  // its value when 200
        bool already;
        const char* state;
    } steps[] = {
        {a, "redeem", 409, "", false, "created"},
        {a, "acknowledge", 409, "", false, "created"},
        {b, "pay", 404, "", false, ""},
        {a, "pay", 200, "alreadyPaid", false, "paid"},
        {a, "pay", 200, "alreadyPaid", true, "paid"},
        {a, "cancel", 409, "", false, "paid"},
        {b, "redeem", 404, "", false, ""},
        {a, "acknowledge", 409, "", false, "paid"},
        {a, "redeem", 200, "alreadyGranted", false, "granted"},
        {a, "redeem", 200, "alreadyGranted", true, "granted"},
        {b, "acknowledge", 404, "", false, ""},
        {a, "acknowledge", 200, "alreadyAcknowledged", false, "acknowledged"},
        {a, "acknowledge", 200, "alreadyAcknowledged", true, "acknowledged"},
        {a, "redeem", 200, "alreadyGranted", true, "acknowledged"},
        {a, "pay", 200, "alreadyPaid", true, "acknowledged"},
    };
    for (const auto& s : steps) {
        // Each step gets a second of its own, so that a changed updatedAt can be told from an old
        // one.
        clock.Advance(1000);
        auto res = client->Post((path + s.step).c_str(), Bearer(s.who.idToken), "", JSON);
        // Compares addresses, not contents: who refers to a or b themselves, so this tells which
        // player the row is for.
        const std::string what = std::string(s.step) + (&s.who == &b ? " by another player" : "") + " -> " + s.state;
        ASSERT_TRUE(res) << what;
        ASSERT_EQ(res->status, s.status) << what << ": " << res->body;
        const Json answer = Body(res);
        // To another player the order does not exist: 404 and no order in the answer, so the other
        // checks do not apply.
        if (s.status == 404) {
            EXPECT_FALSE(answer.contains("order")) << what;
            continue;
        }
        // Checked for 409 too: a refused step still tells its owner where the order stands.
        EXPECT_EQ(answer["order"]["state"], s.state) << what;
        if (s.status == 409) {
            EXPECT_TRUE(answer.contains("error")) << what;
            continue;
        }
        EXPECT_EQ(answer[s.flag], s.already) << what;
        // A step that took effect stamps the order with the current time; a repeated one leaves
        // the old stamp. The first "pay" runs in second 4 and is stamped so, and the second runs
        // in second 5 and still shows second 4.
        EXPECT_EQ(answer["order"]["updatedAt"] == Store::IsoTimeUtc(clock.ms->load()), !s.already) << what;
        // Only a redeem names coins, and it names 500 each time, even once the order is
        // acknowledged. For the other steps both sides are null.
        EXPECT_EQ(answer.contains("coins") ? answer["coins"] : Json(),
                  std::string(s.step) == "redeem" ? Json(500) : Json())
            << what;
    }
    // Declined orders are cancelled; and the cap counts the ones waiting.
    auto declined = Body(PostJson("/v1/store/orders", a, Json{{"productId", "coin_pack_xs"}}))["order"];
    auto cancelled = client->Post(("/v1/store/orders/" + declined["id"].get<std::string>() + "/cancel").c_str(),
                                  Bearer(a.idToken), "", JSON);
    EXPECT_EQ(Body(cancelled)["order"]["state"], "cancelled");
    std::string waiting;
    // Fills the cap exactly. The acknowledged and the cancelled order above do not count, or one
    // of these would already be refused. The path of the last order is kept for the expiry checks.
    for (int i = 0; i < Store::MAX_OPEN_ORDERS; ++i) {
        auto res = PostJson("/v1/store/orders", a, Json{{"productId", "coin_pack_xs"}});
        ASSERT_EQ(res->status, 200);
        waiting = "/v1/store/orders/" + Body(res)["order"]["id"].get<std::string>() + "/";
    }
    EXPECT_EQ(PostJson("/v1/store/orders", a, Json{{"productId", "coin_pack_xs"}})->status, 409);
    // Left unpaid, they expire: no longer payable, as good as cancelled, and
    // out of the count.
    clock.Advance(Store::ORDER_LIFETIME_MS);
    // The same id token still has to be accepted here, so ORDER_LIFETIME_MS must stay below the
    // token's own lifetime; otherwise the answer would be 401 and not 409.
    auto late = client->Post((waiting + "pay").c_str(), Bearer(a.idToken), "", JSON);
    EXPECT_EQ(late->status, 409);
    EXPECT_EQ(Body(late)["order"]["state"], "expired");
    EXPECT_EQ(Body(client->Post((waiting + "cancel").c_str(), Bearer(a.idToken), "", JSON))["alreadyCancelled"], true);
    // The same request that got 409 at the cap goes through, since the expired orders have left
    // the count.
    EXPECT_EQ(PostJson("/v1/store/orders", a, Json{{"productId", "coin_pack_xs"}})->status, 200);

    // The remaining refusals, one each: an unknown product, no token, an unknown order, and a body
    // where none is allowed.
    EXPECT_EQ(PostJson("/v1/store/orders", b, Json{{"productId", "coin_pack_xxxl"}})->status, 400);
    EXPECT_EQ(client->Post("/v1/store/orders", json::Dump(Json{{"productId", "coin_pack_m"}}), JSON)->status, 401);
    EXPECT_EQ(client->Post("/v1/store/orders/nothing/pay", Bearer(a.idToken), "", JSON)->status, 404);
    EXPECT_EQ(client->Post((path + "pay").c_str(), Bearer(a.idToken), "{}", JSON)->status, 413)
        << "a step takes no body";
}

// The last field of each tournament is its time, and it sets the order. Winter is the newest but
// closed, so it must be missing. The whole answer is compared, which also shows that the list
// carries no boards.
TEST_P(ApiServerTest, RunningTournamentsAreListedNewestFirst) {
    ASSERT_TRUE(store.AddTournament({"spring", "Spring Cup", test::TestBoard(0), true, 100}).ok());
    ASSERT_TRUE(store.AddTournament({"summer", "Summer Cup", test::TestBoard(0), true, 200}).ok());
    ASSERT_TRUE(store.AddTournament({"winter", "Winter Cup", test::TestBoard(0), true, 300}).ok());
    ASSERT_TRUE(store.CloseTournament("winter").ok());
    auto res = client->Get("/api/tournaments");
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(Body(res),
              (Json{{"tournaments",
                     {{{"id", "summer"}, {"name", "Summer Cup"}}, {{"id", "spring"}, {"name", "Spring Cup"}}}}}));
}

// One real attempt by A is the yardstick. B then posts altered versions of it, which must neither
// be accepted nor show up in the ranking.
TEST_P(ApiServerTest, ValidAttemptsAreRankedAndForgedOnesRejected) {
    const std::string board = test::TestBoard(0);
    AddTournament("winter", board);
    const Account a = SignUp();
    const Account b = SignUp();

    auto fetched = client->Post("/api/tournament", "tournament=winter", "application/x-www-form-urlencoded");
    ASSERT_EQ(fetched->status, 200) << fetched->body;
    EXPECT_EQ(Body(fetched)["name"], "Winter Cup");
    EXPECT_EQ(Body(fetched)["level"], board);
    EXPECT_EQ(client->Post("/api/tournament", "tournament=none", "application/x-www-form-urlencoded")->status, 404);

    const test::Attempt played = test::PlayAttempt(board, "winter", "Winter Cup", 4242, 3000);
    // The attempt was played to its end. The case "moves after the end" needs that, and the size
    // and score checks below keep the shortened one from being trivial.
    ASSERT_TRUE(played.failed);
    ASSERT_GT(played.playback.size(), 3u);
    ASSERT_GT(played.score, 0);
    auto accepted = PostResults(a, "winter", played.score, played.PlaybackText());
    ASSERT_EQ(accepted->status, 200) << accepted->body;
    EXPECT_EQ(Body(accepted)["accepted"], true);
    ASSERT_EQ(Body(accepted)["results"].size(), 1u);
    EXPECT_EQ(Body(accepted)["results"][0]["id"], a.uid);
    EXPECT_EQ(Body(accepted)["results"][0]["score"], played.score);

    // The same seed, id and title on a different board: replayed on the winter board, it cannot
    // stand for this tournament.
    const test::Attempt otherBoard = test::PlayAttempt(test::TestBoard(1), "winter", "Winter Cup", 4242, 3000);
    // The first half of the recording is a genuine shorter attempt: with the
    // full attempt's score it is a forgery.
    test::Attempt half = played;
    half.playback.resize(played.playback.size() / 2);
    // Replays the shortened recording here, to be sure that its true score is lower. Without that
    // the "truncated" case might post a score that is right.
    const Verdict halfVerdict = judge.Judge(board, "winter", "Winter Cup", half.playback, 0);
    ASSERT_LT(halfVerdict.replayScore, played.score);
    const std::string truncated = half.PlaybackText();
    // 422 means that the recording could be read and was judged and rejected; 400 means that the
    // text could not be read as a recording at all. The difference matters for the count of kept
    // attempts below.
    const struct {
        const char* what;
        int score;
        std::string playback;
        int status;
    } cases[] = {
        {"forged score", played.score + 100, played.PlaybackText(), 422},
        {"recording of another board", otherBoard.score, otherBoard.PlaybackText(), 422},
        {"truncated recording", played.score, truncated, 422},
        {"moves after the end", played.score, played.PlaybackText() + ",1,1,1", 422},
        {"unknown move", played.score, "4242,1,9,2", 422},
        {"booster on no cell", played.score, "4242,0,0,99", 422},
        {"seed out of range", played.score, "10000000,1", 422},
        {"garbage", played.score, "1,,x", 400},
        {"empty", 0, "", 400},
    };
    for (const auto& c : cases) {
        auto res = PostResults(b, "winter", c.score, c.playback);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
        EXPECT_TRUE(Body(res).contains("error")) << c.what;
    }
    // A posts the same attempt again and is accepted, and there is still one row: one per player,
    // and none for B.
    auto ranking = Body(PostResults(a, "winter", played.score, played.PlaybackText()));
    ASSERT_EQ(ranking["results"].size(), 1u) << "a rejected attempt was ranked";
    // Every attempt is kept with its verdict.
    EXPECT_EQ(store.Attempts("winter").value.size(), 2u + 7u);

    // Posting for another player, without a token, or to a closed tournament.
    EXPECT_EQ(PostResults(b, "winter", played.score, played.PlaybackText(), a.uid)->status, 403);
    // The form lacks most of its fields, yet the answer is 401: the token is looked at first.
    EXPECT_EQ(client->Post("/api/tournamentResults", FormEncode({{"uid", a.uid}}), "application/x-www-form-urlencoded")
                  ->status,
              401);
    ASSERT_TRUE(store.CloseTournament("winter").ok());
    EXPECT_EQ(PostResults(b, "winter", played.score, played.PlaybackText())->status, 409);
}

// The tournament answers' keys, in order, as the game and docs/openapi.yaml
// have them: "error" only with a refusal, and no recording in a ranking.
TEST_P(ApiServerTest, TournamentAnswersKeepTheirShape) {
    using Keys = std::vector<std::string>;
    // Lists the keys in the order they were sent. "id, name, isRunning, level" is not
    // alphabetical, so these checks hold only while Json keeps insertion order.
    const auto keys = [](const Json& j) {
        Keys k;
        for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
        return k;
    };
    const std::string board = test::TestBoard(0);
    AddTournament("winter", board);
    const Account a = SignUp();
    const Json tournament = Body(client->Post("/api/tournament", "tournament=winter", FORM));
    EXPECT_EQ(keys(tournament), (Keys{"id", "name", "isRunning", "level"}));
    EXPECT_EQ(tournament["isRunning"], true);

    const test::Attempt played = test::PlayAttempt(board, "winter", "Winter Cup", 4242, 3000);
    auto accepted = PostResults(a, "winter", played.score, played.PlaybackText());
    ASSERT_EQ(accepted->status, 200) << accepted->body;
    const Json ranking = Body(accepted);
    EXPECT_EQ(keys(ranking), (Keys{"results", "accepted"}));
    EXPECT_EQ(ranking["accepted"], true);
    ASSERT_EQ(ranking["results"].size(), 1u);
    // Level and name come from the posted form. The form's avatar is not part of a ranking row,
    // and neither is the recording.
    EXPECT_EQ(ranking["results"][0], (Json{{"id", a.uid}, {"level", 14}, {"score", played.score}, {"name", "Ann"}}));

    auto refused = PostResults(a, "winter", played.score + 100, played.PlaybackText());
    ASSERT_EQ(refused->status, 422) << refused->body;
    // A refusal still carries the current ranking, unchanged by the rejected attempt, so the game
    // can show it beside the error.
    EXPECT_EQ(Body(refused), (Json{{"results", ranking["results"]},
                                   {"accepted", false},
                                   {"error", "attempt rejected: the posted score does not match the recording"}}));

    ASSERT_TRUE(store.CloseTournament("winter").ok());
    auto closed = PostResults(a, "winter", played.score, played.PlaybackText());
    ASSERT_EQ(closed->status, 409) << closed->body;
    EXPECT_EQ(Body(closed),
              (Json{{"results", ranking["results"]}, {"accepted", false}, {"error", "the tournament is closed"}}));
}

// The players get onto the board through their documents, so both write one first. Bo has the
// higher level and has to come first although Ann wrote earlier.
TEST_P(ApiServerTest, LeaderboardRanksPlayersByLevel) {
    const Account a = SignUp();
    const Account b = SignUp();
    client->Patch(("/v1/users/" + a.uid).c_str(), Bearer(a.idToken), R"({"name":"Ann","level":5})", "application/json");
    client->Patch(("/v1/users/" + b.uid).c_str(), Bearer(b.idToken), R"({"name":"Bo","level":9,"avatar":2})",
                  "application/json");
    auto res = client->Get("/api/leaderboard");
    ASSERT_EQ(res->status, 200);
    const Json rows = Body(res)["leaderboard"];
    ASSERT_EQ(rows.size(), 2u);
    // With the avatar of the player's document; -1 for a document without one.
    EXPECT_EQ(rows[0], (Json{{"id", b.uid}, {"level", 9}, {"name", "Bo"}, {"avatar", 2}}));
    EXPECT_EQ(rows[1]["id"], a.uid);
    EXPECT_EQ(rows[1]["avatar"], -1);
}

TEST_P(ApiServerTest, AnalyticsBatchesCountOnce) {
    const Account a = SignUp();
    const Json batch = {{"batchId", "b-1"}, {"data", {{"level12/started", 2}, {"level12/failed", 1}}}};
    // The batch is sent twice with the same id. The second is answered normally but not counted,
    // and the counter stays at 2 instead of 4.
    EXPECT_EQ(Body(PostJson("/v1/functions/analyticsEvent", a, batch))["result"]["counted"], true);
    EXPECT_EQ(Body(PostJson("/v1/functions/analyticsEvent", a, batch))["result"]["counted"], false);
    EXPECT_EQ(store.AnalyticsCounters().value["level12/started"], 2);
    const Json bad[] = {
        {{"data", {{"level1/started", 1}}}},  // no batch id
        {{"batchId", "b-2"}, {"data", {{"level1/nonsense", 1}}}},  // unknown event
        {{"batchId", "b-3"}, {"data", {{"level1/started", -4}}}},  // negative count
        {{"batchId", "b-4"}, {"data", {{"started", 1}}}},  // no level
    };
    for (const auto& body : bad) EXPECT_EQ(PostJson("/v1/functions/analyticsEvent", a, body)->status, 400) << body;

    // The value is the text "00007", leading zeros and all, and it is accepted as it is.
    const Json events = {{"events", {{{"name", "level_start"}, {"parameter", "level"}, {"value", "00007"}}}}};
    EXPECT_EQ(Body(PostJson("/v1/analytics/events", a, events))["stored"], 1);
    EXPECT_EQ(store.NamedEventCounts().value.at(0).count, 1);
    EXPECT_EQ(PostJson("/v1/analytics/events", a,
                       Json{{"events", {{{"name", "Bad Name"}, {"parameter", "x"}, {"value", 1}}}}})
                  ->status,
              400);
}

// Sends bodies that are too big, badly encoded or too deeply nested. Each must get an answer of
// its own instead of a dropped connection.
TEST_P(ApiServerTest, OversizedBodiesAndBadFormsAreRefusedWithJson) {
    const Account a = SignUp();
    // 2 << 20 is 2 MiB. The form further down is 300 << 10, which is 300 KiB and still too much:
    // forms have a lower cap.
    const std::string huge(2 << 20, 'x');
    auto big = client->Patch(("/v1/users/" + a.uid).c_str(), Bearer(a.idToken), huge, "application/json");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    auto bigForm = client->Post("/api/tournamentResults", Bearer(a.idToken), "playback=" + std::string(300 << 10, '1'),
                                "application/x-www-form-urlencoded");
    ASSERT_TRUE(bigForm);
    EXPECT_EQ(bigForm->status, 413);
    // An escape that is not hex, a key given twice, an empty key, and a percent sign with nothing
    // after it.
    const std::string forms[] = {"tournament=%zz", "tournament=a&tournament=b", "=x", "%"};
    for (const auto& form : forms) {
        auto res = client->Post("/api/tournament", form, "application/x-www-form-urlencoded");
        EXPECT_EQ(res->status, 400) << form;
        EXPECT_TRUE(Body(res).contains("error")) << form;
    }
    // Deep nesting is refused before it is parsed, and the server stays up.
    const std::string deep = "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    // The body is 400,006 bytes long and gets 400, not 413, so it is under the size cap and
    // refused for its depth. The health check after it shows that the server survived.
    auto nested = client->Patch(("/v1/users/" + a.uid).c_str(), Bearer(a.idToken), deep, "application/json");
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->status, 400);
    EXPECT_EQ(client->Get("/healthz")->status, 200);
    EXPECT_EQ(client->Get("/no/such/path")->status, 404);
    EXPECT_TRUE(Body(client->Get("/no/such/path")).contains("error"));
}

// The limiter reads the test clock, so between two Advance calls no budget comes back, however
// slow the machine is.
TEST_P(ApiServerTest, UsersAreRateLimited) {
    Restart([&](ServerOptions& o) {
        o.userRequestsPerSecond = 1;
        o.userBurst = 3;
    });
    const Account a = SignUp();
    const Account b = SignUp();
    const std::string path = "/v1/users/" + a.uid;
    std::vector<int> statuses;
    for (int i = 0; i < 5; ++i) statuses.push_back(client->Get(path.c_str(), Bearer(a.idToken))->status);
    // A burst of 3 lets three calls through, and 404 is their normal answer as there is no
    // document. The other two are turned away. The sign-up did not come out of this budget.
    EXPECT_EQ(statuses, (std::vector<int>{404, 404, 404, 429, 429}));
    EXPECT_EQ(client->Get(("/v1/users/" + b.uid).c_str(), Bearer(b.idToken))->status, 404);  // B has their own budget
    // Two seconds at one request a second give enough back for the next call.
    clock.Advance(2000);
    EXPECT_EQ(client->Get(path.c_str(), Bearer(a.idToken))->status, 404);
}

TEST_P(ApiServerTest, OperationsEndpointsAndOneLogLinePerRequestWithoutTokens) {
    // Made before the sign-up, so that the sign-up's own line is captured.
    Log::Capture capture;
    const Account a = SignUp();
    client->Get(("/v1/users/" + a.uid).c_str(), Bearer(a.idToken));
    EXPECT_EQ(Body(client->Get("/healthz"))["status"], "ok");
    // A request is counted once its answer has gone out, so the client may
    // ask for the metrics a moment before the count is in: wait for it.
    const std::string users = R"(quillmere_http_requests_total{method="GET",route="/v1/users/{uid}",status="404"} 1)";
    const std::string signUps = R"(quillmere_http_request_duration_seconds_count{route="/v1/accounts/anonymous"} 1)";
    std::string body;
    // Up to 100 tries with 20 ms between them, about two seconds. The checks after the loop print
    // the last text if a count never came.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto metrics = client->Get("/metrics");
        ASSERT_EQ(metrics->status, 200);
        body = metrics->body;
        if (body.find(users) != std::string::npos && body.find(signUps) != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(body.find(users), std::string::npos) << body;
    EXPECT_NE(body.find(signUps), std::string::npos) << body;
    client->Get("/healthz");  // the /metrics line is written after its answer
    api->FlushRequestLog();
    EXPECT_TRUE(capture.Contains("GET /v1/users/" + a.uid + " 404 "));
    EXPECT_TRUE(capture.Contains("POST /v1/accounts/anonymous 200 "));
    // Looks through each captured line for both tokens. The id token was sent in a header, and the
    // refresh token only ever stood in an answer.
    for (const auto& line : capture.Lines()) {
        EXPECT_EQ(line.find(a.idToken), std::string::npos) << line;
        EXPECT_EQ(line.find(a.refreshToken), std::string::npos) << line;
    }
}

// What a client sends after the headers of a refused request must never be
// read as a request of its own: here each body ends in a complete PATCH of
// A's document with A's token, which nobody asked the server to run.
TEST_P(ApiServerTest, EarlyAnswersAndAmbiguousFramingNeverRunAHiddenRequest) {
    const Account a = SignUp();
    // The declared length of 12 is exactly {"level":99}, so this is a request the server would run
    // if it ever read it as one. The last part of the test sends it openly and it succeeds.
    const std::string patch = "PATCH /v1/users/" + a.uid + " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " +
                              a.idToken +
                              "\r\nContent-Type: application/json\r\nContent-Length: 12\r\n\r\n{\"level\":99}";
    // Builds a request head. Each header passed in has to end in its own line break; the blank
    // line that ends the head is added here.
    const auto head = [](const std::string& line, const std::string& headers) {
        return line + " HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n";
    };
    const auto length = [](std::size_t n) { return "Content-Length: " + std::to_string(n) + "\r\n"; };
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    const std::string hidden = std::string(20000, 'p') + patch;
    // The hidden request right where a server that reads 4 KiB at a time
    // would look for the next one: the headers and the padding fill 4096 bytes.
    const std::string wrongType = head("POST /api/tournament", "Content-Type: text/plain\r\n" + length(1000));
    // Pads so that head and padding come to 4096 bytes and the hidden request starts right after
    // them. The head was measured with a length of 1000, so the real length must have four digits
    // too, or the head would grow and shift it; the next line checks that.
    const std::string filled = std::string(4096 - wrongType.size(), 'p') + patch;
    ASSERT_EQ(std::to_string(filled.size()).size(), 4u);
    // The first cases are refused by their head alone, while their body is still on the way. The
    // later ones leave it unclear where the body ends, and even the same length given twice is
    // refused. In "chunked" the body is complete and empty, so the PATCH stands exactly where a
    // next request would.
    const struct {
        const char* what;
        std::string bytes;
        int status;
    } cases[] = {
        {"wrong content type",
         head("POST /api/tournament", "Content-Type: text/plain\r\n" + length(filled.size())) + filled, 415},
        {"wrong content type, longer body",
         head("POST /api/tournament", "Content-Type: text/plain\r\n" + length(hidden.size())) + hidden, 415},
        {"declared length over the form's cap", head("POST /api/tournament", form + length(1 << 20)) + patch, 413},
        {"declared length over the account body's cap", head("POST /v1/accounts/refresh", length(1 << 16)) + patch,
         413},
        {"unknown path", head("POST /v1/nowhere", length(hidden.size())) + hidden, 404},
        {"two lengths", head("POST /api/tournament", form + "Content-Length: 0\r\nContent-Length: 5\r\n") + patch, 400},
        {"a list of lengths", head("POST /api/tournament", form + "Content-Length: 20, 5\r\n") + patch, 400},
        {"a length repeated", head("POST /api/tournament", form + length(5) + length(5)) + "a=b&c" + patch, 400},
        {"chunked", head("POST /api/tournament", form + "Transfer-Encoding: chunked\r\n") + "0\r\n\r\n" + patch, 411},
        {"chunked and a length",
         head("POST /api/tournament", form + "Transfer-Encoding: chunked\r\n" + length(5)) + "0\r\n\r\n" + patch, 400},
    };
    for (const auto& c : cases) {
        test::RawConnection connection(api->port());
        ASSERT_TRUE(connection.connected());
        connection.Send(c.bytes);
        const std::string answer = connection.Receive(3000);
        // Exactly one status code: a second one would mean that the hidden request was answered
        // too. The connection then has to be closed, since the leftover bytes could still be read
        // as a request.
        EXPECT_EQ(test::StatusCodes(answer), std::vector<int>{c.status}) << c.what << "\n" << answer.substr(0, 300);
        EXPECT_TRUE(connection.closed()) << c.what;
        EXPECT_NE(answer.find("{\"error\":"), std::string::npos) << c.what;
    }
    // A has written no document, so one could exist only if a hidden PATCH had created it.
    EXPECT_EQ(client->Get(("/v1/users/" + a.uid).c_str(), Bearer(a.idToken))->status, 404) << "a hidden PATCH ran";

    // Requests that were read whole keep the connection for the next one.
    const std::string get = head("GET /v1/users/" + a.uid, "Authorization: Bearer " + a.idToken + "\r\n");
    test::RawConnection kept(api->port());
    // Three whole requests in one go: the first GET finds nothing, the PATCH creates the document,
    // and the second GET finds it. So closing the connection is kept for the refused ones.
    kept.Send(get + patch + get);
    std::string answers;
    // The answers may come in pieces, so it collects them for up to 50 reads of 100 ms.
    for (int i = 0; i < 50 && test::StatusCodes(answers).size() < 3; ++i) answers += kept.Receive(100);
    EXPECT_EQ(test::StatusCodes(answers), (std::vector<int>{404, 200, 200}));
}

// A client that sends its request a byte at a time holds no thread and is
// cut off at the request deadline; one address cannot hold every connection.
TEST_P(ApiServerTest, SlowClientsAreCutOffAndCappedPerAddress) {
    Restart([&](ServerOptions& o) {
        o.readTimeoutSeconds = 1;
        o.maxConnectionsPerAddress = 3;
    });
    std::vector<std::unique_ptr<test::RawConnection>> slow;
    for (int i = 0; i < 3; ++i) {
        // The source address differs from the one the fixture's client uses, so these three fill
        // their own quota and the health check below still gets in.
        slow.push_back(std::make_unique<test::RawConnection>(api->port(), "127.0.0.2"));
        // The header line is left open and the blank line never comes, so the request stays
        // unfinished.
        slow.back()->Send("GET /healthz HTTP/1.1\r\nHost: x\r\nX-Slow: ");
    }
    test::RawConnection turnedAway(api->port(), "127.0.0.2");
    turnedAway.Receive(1000);
    EXPECT_TRUE(turnedAway.closed()) << "a fourth connection from one address was kept";
    EXPECT_EQ(client->Get("/healthz")->status, 200);  // from 127.0.0.1, beside them
    // A byte every 200 ms would keep a per-read timeout from ever firing.
    const auto start = std::chrono::steady_clock::now();
    // Real time, as the request deadline does not follow the test clock. Four seconds leave room
    // around the deadline of one second; the loop ends sooner once the server has closed the
    // connections.
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(4)) {
        bool open = false;
        for (auto& c : slow) {
            // A short read is what notices that the server has closed the connection; only then
            // does closed() say so.
            c->Receive(1);
            if (!c->closed() && c->Send("a")) open = true;
        }
        if (!open) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (auto& c : slow) EXPECT_TRUE(c->closed()) << "a trickling client outlived the request deadline";
}

TEST_P(ApiServerTest, BodiesWithManyKeysAreRefusedBeforeTheyAreParsed) {
    const Account a = SignUp();
    const std::string path = "/v1/users/" + a.uid;
    // Makes count keys starting at "k" plus from. The starting number lets a second write bring
    // new keys instead of replacing the first ones.
    const auto fields = [](int count, int from) {
        Json j = Json::object();
        for (int i = from; i < from + count; ++i) j["k" + std::to_string(i)] = 0;
        return j;
    };
    // 1001 keys, one over the limit the error names.
    auto wide = client->Patch(path.c_str(), Bearer(a.idToken), json::Dump(fields(1001, 0)), JSON);
    EXPECT_EQ(wide->status, 400);
    EXPECT_EQ(Body(wide)["error"], "an object has more than 1000 keys");
    // Nor can a document reach that many fields one write at a time.
    EXPECT_EQ(client->Patch(path.c_str(), Bearer(a.idToken), json::Dump(fields(600, 0)), JSON)->status, 200);
    // k600 to k1199 on top of k0 to k599 would make 1200 fields. This body alone is fine, so the
    // check has to look at the merged document, and the answer is 413 and not 400. The document
    // keeps its first 600 fields.
    auto grown = client->Patch(path.c_str(), Bearer(a.idToken), json::Dump(fields(600, 600)), JSON);
    EXPECT_EQ(grown->status, 413);
    EXPECT_EQ(Body(client->Get(path.c_str(), Bearer(a.idToken))).size(), 602u);  // with "id" and "updatedAt"
    // An account body needs a few hundred bytes.
    auto refresh =
        client->Post("/v1/accounts/refresh", json::Dump(Json{{"refreshToken", std::string(2000, 'r')}}), JSON);
    EXPECT_EQ(refresh->status, 413);
    // Our own words for a body that is not JSON, not the parser's.
    auto broken = client->Post("/v1/accounts/refresh", R"({"refreshToken": [1, 2)", JSON);
    EXPECT_EQ(Body(broken), (Json{{"error", "the body is not JSON"}}));
}

// A recording counts for the player who posted it first, and nobody else may use it or its
// beginning.
TEST_P(ApiServerTest, RecordingsStayPrivateHoldSwipesOnlyAndBelongToTheirFirstPoster) {
    const std::string board = test::TestBoard(0);
    AddTournament("winter", board);
    const Account a = SignUp();
    const Account b = SignUp();
    const test::Attempt played = test::PlayAttempt(board, "winter", "Winter Cup", 4242, 3000);
    ASSERT_GT(played.score, 0);

    auto wrong = PostResults(a, "winter", 0, played.PlaybackText());
    ASSERT_EQ(wrong->status, 422);
    EXPECT_EQ(Body(wrong)["error"], "attempt rejected: the posted score does not match the recording");
    // The refusal must not tell the score the recording really replays to, or a client could
    // simply post it again with that number.
    EXPECT_EQ(wrong->body.find(std::to_string(played.score)), std::string::npos) << wrong->body;

    auto accepted = PostResults(a, "winter", played.score, played.PlaybackText());
    ASSERT_EQ(accepted->status, 200) << accepted->body;
    ASSERT_EQ(Body(accepted)["results"].size(), 1u);
    EXPECT_FALSE(Body(accepted)["results"][0].contains("playback"));
    // The same seed and moves, posted by another player, or again with a
    // leading zero: not theirs. Posted again by A, still A's.
    for (const std::string& copy : {played.PlaybackText(), "0" + played.PlaybackText()}) {
        // "04242" and "4242" are the same seed once read, so recordings have to be compared by
        // their entries and not by their text.
        auto copied = PostResults(b, "winter", played.score, copy);
        EXPECT_EQ(copied->status, 422);
        EXPECT_EQ(Body(copied)["error"], "attempt rejected: the recording was already posted by another player");
    }
    // The owner may post the same recording again; the rule is only about other players.
    EXPECT_EQ(PostResults(a, "winter", played.score, played.PlaybackText())->status, 200);
    // A near copy: A's recording without its last move (or more), with the score it replays to.
    for (const std::size_t cut : {std::size_t{1}, played.playback.size() / 2}) {
        std::vector<int> start(played.playback.begin(), played.playback.end() - static_cast<std::ptrdiff_t>(cut));
        // Replayed here to get the score that belongs to the shortened recording. With the right
        // score, being the start of A's recording is the only reason left to refuse it.
        const Verdict replayed = judge.Judge(board, "winter", "Winter Cup", start, 0);
        auto nearCopy = PostResults(b, "winter", replayed.replayScore, Playback::ToText(start));
        EXPECT_EQ(nearCopy->status, 422) << cut << " " << nearCopy->body;
        EXPECT_EQ(Body(nearCopy)["error"], "attempt rejected: the recording is the start of one another player posted");
    }

    // Boosters: the tournament board shows none.
    std::string hammers = "4242";
    for (int i = 0; i < 30; ++i) hammers += ",0,1,12";
    auto boosted = PostResults(b, "winter", 5000, hammers);
    EXPECT_EQ(boosted->status, 422);
    EXPECT_EQ(Body(boosted)["error"], "attempt rejected: entry 2 is not a swipe (a tournament has no boosters)");
    // Rejected as well, but its answer carries the ranking, which must still be A's row alone.
    auto ranking = Body(PostResults(b, "winter", 999999, "4242,1"));
    ASSERT_EQ(ranking["results"].size(), 1u);
    EXPECT_EQ(ranking["results"][0]["id"], a.uid);

    // A rejected attempt keeps its verdict, the start of its recording and
    // its hash, not every byte.
    std::string idle = "4242";
    // The text grows to 4 + 40,000 * 2 = 80,004 characters. It gets 422 and not 413, so it is
    // under the form's cap and is judged. The store must then hold only the start of it.
    for (int i = 0; i < 40000; ++i) idle += ",1";
    EXPECT_EQ(PostResults(b, "winter", 0, idle)->status, 422);
    for (const auto& attempt : store.Attempts("winter").value) {
        if (!attempt.accepted) {
            EXPECT_LE(attempt.playback.size(), Store::REJECTED_PLAYBACK_BYTES) << attempt.verdict;
        }
    }
    // B's own game, with a seed of its own, is accepted.
    const test::Attempt own = test::PlayAttempt(board, "winter", "Winter Cup", 777, 3000);
    EXPECT_EQ(PostResults(b, "winter", own.score, own.PlaybackText())->status, 200);
}

TEST_P(ApiServerTest, ARecordingIsServedForARankedAttemptOnlyAndWithinItsLimit) {
    Restart([](ServerOptions& o) {
        // A rate this low gives nothing back during the test, so the burst of 5 is the whole
        // budget.
        o.recordingsPerSecond = 0.001;
        o.recordingBurst = 5;
    });
    const std::string board = test::TestBoard(0);
    AddTournament("winter", board);
    const Account a = SignUp();
    const Account b = SignUp();
    const test::Attempt best = test::PlayAttempt(board, "winter", "Winter Cup", 4242, 3000);
    // A weaker attempt by the same player. It is posted after the best one, so that "ranked" and
    // "latest" are different attempts and the check on the served recording can tell them apart.
    const test::Attempt worse = test::PlayAttempt(board, "winter", "Winter Cup", 77, 5);
    ASSERT_GT(best.score, worse.score);
    ASSERT_EQ(PostResults(a, "winter", best.score, best.PlaybackText())->status, 200);
    ASSERT_EQ(PostResults(a, "winter", worse.score, worse.PlaybackText())->status, 200);
    // B's only attempt is forged: kept, never served.
    ASSERT_EQ(PostResults(b, "winter", best.score + 1, worse.PlaybackText())->status, 422);

    const auto recording = [&](const std::string& tournament, const std::string& uid) {
        return client->Post("/api/tournamentRecording", FormEncode({{"tournament", tournament}, {"uid", uid}}), FORM);
    };
    auto served = recording("winter", a.uid);
    ASSERT_EQ(served->status, 200) << served->body;
    EXPECT_EQ(Body(served)["playback"], best.PlaybackText()) << "the ranked attempt, not the latest";
    EXPECT_EQ(Body(served)["score"], best.score);
    EXPECT_EQ(Body(served)["id"], a.uid);
    EXPECT_EQ(Body(served)["tournamentId"], "winter");
    const struct {
        std::string tournament, uid;
        int status;
    } refused[] = {{"winter", b.uid, 404}, {"spring", a.uid, 404}, {"winter", "", 400}};
    // B has a kept attempt but no ranked one, the second tournament does not exist, and the third
    // form has no uid. These three calls spend the budget like served ones: with the one before
    // and the one after they make five.
    for (const auto& c : refused) EXPECT_EQ(recording(c.tournament, c.uid)->status, c.status) << c.uid;
    EXPECT_EQ(recording("winter", a.uid)->status, 200);
    // Five asked for: the sixth waits for the limit.
    EXPECT_EQ(recording("winter", a.uid)->status, 429);
}

TEST_P(ApiServerTest, TheDailyCupIsAnsweredWithItsTimeLeftAndPlayedAsATournament) {
    EXPECT_EQ(client->Get("/api/dailyCup")->status, 404) << "a server without daily cups";
    // Hands out the same board for any day. The cup uses the fixture's store, so the server and
    // the test see the same tournaments.
    daily = std::make_unique<DailyCup>(store, *database.db, [](std::int64_t, std::string*) {
        return std::optional<DailyBoard>(DailyBoard{test::TestBoard(0), 60, 30});
    });
    // Changes no option. It is needed because a server learns of the cup only when it starts.
    Restart([](ServerOptions&) {});
    api->KeepDailyCup();  // as the server's own upkeep does at its start
    const std::int64_t now = clock.ms->load();
    const std::int64_t day = DailyCup::DayOf(now);
    auto cup = client->Get("/api/dailyCup");
    ASSERT_EQ(cup->status, 200) << cup->body;
    EXPECT_EQ(Body(cup)["id"], DailyCup::IdOf(day));
    EXPECT_EQ(Body(cup)["name"], DailyCup::TitleOf(day));
    // Whole seconds, rounded up: 1 ms left gives 1, 1000 ms give 1 and 1001 ms give 2, so the
    // count never shows 0 while the cup still runs. The test clock stands still between reading
    // now and the answer, which makes the number exact.
    EXPECT_EQ(Body(cup)["secondsLeft"], (DailyCup::EndOf(day) - now + 999) / 1000);

    const Account a = SignUp();
    // Played under the cup's own id and title, as the server will judge it under those.
    const test::Attempt played =
        test::PlayAttempt(test::TestBoard(0), DailyCup::IdOf(day), DailyCup::TitleOf(day), 9, 3000);
    auto posted = PostResults(a, DailyCup::IdOf(day), played.score, played.PlaybackText());
    ASSERT_EQ(posted->status, 200) << posted->body;
    EXPECT_EQ(Body(posted)["results"][0]["id"], a.uid);

    // The next day: a new cup, a ranking of its own.
    clock.Advance(DailyCup::EndOf(day) - now);
    api->KeepDailyCup();
    EXPECT_EQ(Body(client->Get("/api/dailyCup"))["id"], DailyCup::IdOf(day + 1));
    // A new player, because the jump may be longer than A's id token lives. The attempt is refused
    // on purpose: its answer shows the new ranking, which has to be empty although A is ranked in
    // yesterday's.
    auto next = PostResults(SignUp(), DailyCup::IdOf(day + 1), 999999, "5,1");
    EXPECT_EQ(next->status, 422) << next->body;
    EXPECT_EQ(Body(next)["results"].size(), 0u) << next->body;
}

// Players post at midnight while the day's cup rolls over: every attempt of
// the ending day is still ranked, and the next day's cup opens meanwhile.
TEST_P(ApiServerTest, AMidnightRolloverUnderLoadLosesNoResult) {
    // Odd and even days get different boards, so an attempt that was judged with the wrong day's
    // board during the change would fail.
    daily = std::make_unique<DailyCup>(store, *database.db, [](std::int64_t day, std::string*) {
        return std::optional<DailyBoard>(DailyBoard{test::TestBoard(static_cast<int>(day % 2)), 60, 30});
    });
    // Zero lifts the limit per player, as each of them posts 8 times in quick succession.
    Restart([](ServerOptions& o) { o.userRequestsPerSecond = 0; });
    const std::int64_t day = DailyCup::DayOf(clock.ms->load());
    // Subtracting the current time turns Advance into "set the clock to this moment": 500 ms
    // before the day ends.
    clock.Advance(DailyCup::EndOf(day) - 500 - clock.ms->load());  // half a second before midnight
    api->KeepDailyCup();
    const std::string id = DailyCup::IdOf(day);
    ASSERT_TRUE(store.FindTournament(id).ok());

    constexpr int PLAYERS = 16;
    constexpr int POSTS_EACH = 8;
    std::vector<Account> players;
    // Signed up before the threads start, since the fixture's client belongs to this thread, and
    // after the jump, so that their tokens are fresh.
    for (int i = 0; i < PLAYERS; ++i) players.push_back(SignUp());
    std::atomic<int> answered{0}, accepted{0};
    std::vector<std::thread> posters;
    for (int p = 0; p < PLAYERS; ++p) {
        posters.emplace_back([&, p] {
            // Each thread has a client of its own, so the posts run side by side on separate
            // connections. The seed p * 100 + k differs for each post, as k stays below 8; the
            // same recording from two players would be refused.
            httplib::Client own("127.0.0.1", api->port());
            for (int k = 0; k < POSTS_EACH; ++k) {
                // Short attempts: the judge's time budget holds under the sanitizers too.
                const test::Attempt played = test::PlayAttempt(test::TestBoard(static_cast<int>(day % 2)), id,
                                                               DailyCup::TitleOf(day), p * 100 + k, 300);
                const std::string body = FormEncode({{"uid", players[p].uid},
                                                     {"name", "P" + std::to_string(p)},
                                                     {"avatar", "1"},
                                                     {"level", "3"},
                                                     {"tournamentAttemps", std::to_string(k + 1)},
                                                     {"tournamentId", id},
                                                     {"score", std::to_string(played.score)},
                                                     {"playback", played.PlaybackText()}});
                auto res = own.Post("/api/tournamentResults", Bearer(players[p].idToken), body, FORM);
                if (res) ++answered;
                if (res && res->status == 200) ++accepted;
            }
        });
    }
    // The clock crosses midnight and the upkeep runs while they post.
    for (int step = 0; step < 20; ++step) {
        clock.Advance(100);
        api->KeepDailyCup();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (auto& t : posters) t.join();
    // 16 players with 8 posts each make 128, which must be answered, accepted and kept. The
    // ranking has 16 rows, one for each player.
    EXPECT_EQ(answered.load(), PLAYERS * POSTS_EACH);
    EXPECT_EQ(accepted.load(), PLAYERS * POSTS_EACH);
    EXPECT_EQ(store.Attempts(id).value.size(), static_cast<std::size_t>(PLAYERS * POSTS_EACH));
    EXPECT_EQ(store.Ranking(id, 100).value.size(), static_cast<std::size_t>(PLAYERS));
    EXPECT_TRUE(store.FindTournament(DailyCup::IdOf(day + 1)).value.isRunning);
    EXPECT_TRUE(store.FindTournament(id).value.isRunning) << "closed only after the grace";
}

TEST_P(ApiServerTest, NamesAreServedWithoutControlOrFormatCharacters) {
    const Account a = SignUp();
    // Starts with an escape character and a right-to-left override. Both are dropped, while the
    // printable "[2J" and the tag stay as plain text. The long tail shows the cut: 3 + 11 + 5 + 8
    // characters leave room for 5 of the x to make 32.
    const std::string raw = "\x1b[2J\u202E" + std::string("<color=red>ADMIN</color>") + std::string(5000, 'x');
    const std::string clean = "[2J<color=red>ADMIN</color>xxxxx";  // 32 characters
    ASSERT_EQ(client
                  ->Patch(("/v1/users/" + a.uid).c_str(), Bearer(a.idToken),
                          json::Dump(Json{{"name", raw}, {"level", 3}}), JSON)
                  ->status,
              200);
    EXPECT_EQ(Body(client->Get("/api/leaderboard"))["leaderboard"][0]["name"], clean);
    // The player's own document gives the same shortened name as the leaderboard.
    EXPECT_EQ(Body(client->Get(("/v1/users/" + a.uid).c_str(), Bearer(a.idToken)))["name"], clean);

    const std::string board = test::TestBoard(0);
    AddTournament("winter", board);
    const test::Attempt played = test::PlayAttempt(board, "winter", "Winter Cup", 4242, 3000);
    // The bell and "Bo" are separate literals because a hex escape takes as many hex digits as
    // follow, and B is one. The bell, the zero-width space and the delete character are dropped,
    // which leaves "Bo". Names posted with an attempt thus follow the same rule as those in
    // documents.
    const std::string body = FormEncode({{"uid", a.uid},
                                         {"name",
                                          "\x07"
                                          "Bo\u200B\x7f"},
                                         {"avatar", "2"},
                                         {"level", "14"},
                                         {"tournamentAttemps", "1"},
                                         {"tournamentId", "winter"},
                                         {"score", std::to_string(played.score)},
                                         {"playback", played.PlaybackText()}});
    auto posted = client->Post("/api/tournamentResults", Bearer(a.idToken), body, FORM);
    ASSERT_EQ(posted->status, 200) << posted->body;
    EXPECT_EQ(Body(posted)["results"][0]["name"], "Bo");
}

TEST_P(ApiServerTest, RefreshesAreLimitedPerAddressWithoutSpendingTheToken) {
    Restart([&](ServerOptions& o) {
        o.refreshesPerSecond = 1;
        o.refreshBurst = 3;
    });
    const Account a = SignUp();
    const auto refresh = [&](const std::string& token) {
        return client->Post("/v1/accounts/refresh", json::Dump(Json{{"refreshToken", token}}), JSON)->status;
    };
    // Wrong tokens use up the burst of 3. The valid one that follows is then turned away with 429
    // before it has any effect, and works after two seconds on the test clock.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(refresh("guess-" + std::to_string(i)), 401);
    EXPECT_EQ(refresh(a.refreshToken), 429);
    clock.Advance(2000);
    EXPECT_EQ(refresh(a.refreshToken), 200) << "the refused refresh spent the token";
}

TEST_P(ApiServerTest, MetricsNeedTheOperatorsTokenWhenOneIsSet) {
    // Without this option a loopback client may read the metrics freely, as the operations test
    // does. With it set, the same client needs the token, and one wrong character is enough for
    // 403.
    Restart([&](ServerOptions& o) { o.metricsToken = "operator-metrics-token"; });
    EXPECT_EQ(client->Get("/metrics")->status, 403);
    EXPECT_EQ(client->Get("/metrics", Bearer("operator-metrics-tokeX"))->status, 403);
    auto allowed = client->Get("/metrics", Bearer("operator-metrics-token"));
    EXPECT_EQ(allowed->status, 200);
    EXPECT_NE(allowed->body.find("quillmere_http_requests_total"), std::string::npos);
}

TEST_P(ApiServerTest, HttpsWithACertificateOfItsOwn) {
    const test::SelfSignedCertificate certificate;
    // Start polls with the plain HTTP client, which gets no answer from an HTTPS port, so this
    // restart uses up all its tries and takes at least a second.
    Restart([&](ServerOptions& o) {
        o.tlsCertificateFile = certificate.certificateFile;
        o.tlsKeyFile = certificate.keyFile;
    });
    httplib::SSLClient https("127.0.0.1", api->port());
    // The certificate is signed by itself, so the client is told to trust exactly this one. The
    // request then also proves that the server presents it.
    https.set_ca_cert_path(certificate.certificateFile.c_str());
    auto healthy = https.Get("/healthz");
    ASSERT_TRUE(healthy) << httplib::to_string(healthy.error());
    EXPECT_EQ(healthy->status, 200);
    // Plain HTTP on the HTTPS port gets nowhere.
    EXPECT_FALSE(client->Get("/healthz"));
}

// The operations of docs/openapi.yaml, "METHOD /path" to their documented
// status codes, read from its paths block: a path at two spaces, its
// methods at four, their responses' codes at eight.
std::map<std::string, std::set<int>> DescribedOperations() {
    std::ifstream in(QUILLMERE_OPENAPI);
    // If the file cannot be opened, this is noted and the loop below reads nothing. The caller's
    // check for at least 20 operations then stops the test.
    EXPECT_TRUE(in) << QUILLMERE_OPENAPI;
    std::map<std::string, std::set<int>> operations;
    // A path may have other keys at the same depth, such as shared parameters; only these words
    // begin an operation.
    const std::set<std::string> methods = {"get", "put", "post", "patch", "delete", "head", "options"};
    bool inPaths = false, inResponses = false;
    std::string path, operation;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines are skipped here, so the text below always has at least one character and
        // back() is valid.
        if (line.empty() || line.find_first_not_of(' ') == std::string::npos) continue;
        const std::size_t indent = line.find_first_not_of(' ');
        const std::string text = line.substr(indent);
        if (indent == 0) {
            // Each key at the left margin ends the section before it, and only "paths:" opens the
            // one that is read.
            inPaths = text == "paths:";
            continue;
        }
        if (!inPaths) continue;
        if (indent == 2 && text.back() == ':') {
            path = text.substr(0, text.size() - 1);
            // Until a method follows, no operation is open, so nothing can be added to the last
            // one of the path before.
            operation.clear();
        } else if (indent == 4 && text.back() == ':' && methods.count(text.substr(0, text.size() - 1))) {
            std::string method = text.substr(0, text.size() - 1);
            // toupper is defined only for values of unsigned char, hence the cast.
            for (char& c : method) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            operation = method + " " + path;
            EXPECT_FALSE(operations.count(operation)) << operation << " is described twice";
            // Creates an empty set on purpose, so that an operation without responses is still
            // listed and the test can report it.
            operations[operation];
            inResponses = false;
        } else if (indent == 4) {
            operation.clear();
        } else if (indent == 6 && !operation.empty()) {
            // A sibling such as "requestBody:" switches this off again, so that its own deeper
            // lines are not taken for codes.
            inResponses = text == "responses:";
        } else if (indent == 8 && inResponses && !operation.empty() && text.size() > 5 && text[0] == '\'') {
            // A line such as '200': has six characters; the three after the quote are the code.
            // Only quoted codes are picked up, so the description has to keep writing them that
            // way.
            operations[operation].insert(std::stoi(text.substr(1, 3)));
        }
    }
    return operations;
}

// Compares the server's route table with the description in both directions, so a new route needs
// its entry and a removed one must take its entry along.
TEST_P(ApiServerTest, TheDescriptionListsWhatTheServerAnswers) {
    const auto described = DescribedOperations();
    ASSERT_GE(described.size(), 20u);
    std::set<std::string> served;
    for (const auto& [method, pattern] : api->RouteTable()) {
        const std::string operation = method + " " + pattern;
        served.insert(operation);
        EXPECT_TRUE(described.count(operation)) << operation << " is served but not described";
    }
    for (const auto& [operation, codes] : described) {
        EXPECT_TRUE(served.count(operation)) << operation << " is described but not served";
        EXPECT_FALSE(codes.empty()) << operation << " documents no response";
    }

    // A plain valid call of the operations that need nothing set up answers
    // one of the codes documented for it.
    const Account a = SignUp();
    const std::string user = "/v1/users/" + a.uid;
    // The ASSERTs leave only this lambda, so one bad answer does not stop the other checks. The
    // second one also guards at(), which would throw for an unknown operation.
    const auto answers = [&](const std::string& operation, const httplib::Result& res) {
        ASSERT_TRUE(res) << operation;
        ASSERT_TRUE(described.count(operation)) << operation;
        EXPECT_TRUE(described.at(operation).count(res->status))
            << operation << " answered " << res->status << ", which is not documented";
    };
    answers("POST /v1/accounts/anonymous", client->Post("/v1/accounts/anonymous", "", "application/json"));
    // Written, read and then deleted, in this order, so that each call finds the document it
    // needs.
    answers("PATCH /v1/users/{uid}",
            client->Patch(user.c_str(), Bearer(a.idToken), R"({"coins":5})", "application/json"));
    answers("GET /v1/users/{uid}", client->Get(user.c_str(), Bearer(a.idToken)));
    answers("DELETE /v1/users/{uid}", client->Delete(user.c_str(), Bearer(a.idToken)));
    answers("GET /v1/store/products", client->Get("/v1/store/products"));
    answers("GET /api/leaderboard", client->Get("/api/leaderboard"));
    answers("GET /api/tournaments", client->Get("/api/tournaments"));
    answers("GET /healthz", client->Get("/healthz"));
    answers("GET /metrics", client->Get("/metrics"));
    const std::string refresh = json::Dump(Json{{"refreshToken", a.refreshToken}});
    auto refreshed = client->Post("/v1/accounts/refresh", refresh, "application/json");
    answers("POST /v1/accounts/refresh", refreshed);
    // The refresh has spent the first token, so signing out uses the one it returned.
    const std::string next = json::Dump(Json{{"refreshToken", Body(refreshed).value("refreshToken", "")}});
    answers("POST /v1/accounts/signOut", client->Post("/v1/accounts/signOut", next, "application/json"));
}

// Runs each test once per backend. Tests of this fixture that stand further down are included as
// well, because googletest puts the combinations together when the program starts.
INSTANTIATE_TEST_SUITE_P(Backends, ApiServerTest, ::testing::ValuesIn(test::Backends()), test::BackendName);

}  // namespace
}  // namespace quillmere::server

namespace quillmere::server {
namespace {

// Writes the request by hand so that it can be sent from a chosen source address. An empty
// argument leaves the header out, and "Connection: close" lets the server end the exchange after
// one answer.
std::string SignUpFrom(const std::string& forwardedFor) {
    return "POST /v1/accounts/anonymous HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" +
           (forwardedFor.empty() ? std::string() : "X-Forwarded-For: " + forwardedFor + "\r\n") +
           "Content-Length: 0\r\n\r\n";
}

// The limits by address count the client a trusted proxy names, and only a
// trusted proxy's word is taken: anyone else is their own address whatever
// they send. The log names both.
TEST_P(ApiServerTest, ClientAddressesComeFromTrustedProxiesOnly) {
    Restart([&](ServerOptions& o) {
        o.signUpsPerSecond = 0.001;
        // Two sign-ups per address and practically none after that, so each 429 below shows which
        // address a request was counted under.
        o.signUpBurst = 2;
        o.trustedProxies = {"127.0.0.5", "127.0.9.0/24"};
    });
    Log::Capture capture;
    // The rows build on each other. The client ending in .7 is counted through two proxies and
    // refused the third time. The one ending in .8 is counted the same way, as the last address
    // that is not a trusted proxy. The untrusted peer names a new client each time and still runs
    // out after two, because it is counted as itself.
    const struct {
        const char* peer;
        std::string forwardedFor;
        int status;
    } steps[] = {
        {"127.0.0.5", "203.0.113.7", 200},
        {"127.0.9.9", "203.0.113.7", 200},  // another proxy of the list, the same client
        {"127.0.0.5", "203.0.113.7", 429},
        {"127.0.0.5", "198.51.100.1, 203.0.113.8", 200},  // the last hop is the proxy's word
        {"127.0.0.5", "203.0.113.8, 127.0.9.1", 200},  // a proxy in the chain is skipped
        {"127.0.0.5", "203.0.113.8", 429},
        {"127.0.0.5", "not an address", 200},  // counted as the proxy itself
        {"127.0.0.6", "203.0.113.20", 200},  // not trusted: its own address
        {"127.0.0.6", "203.0.113.21", 200},
        {"127.0.0.6", "203.0.113.22", 429},
        {"127.0.0.6", "", 429},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(test::Exchange(api->port(), SignUpFrom(step.forwardedFor), 3000, step.peer).status, step.status)
            << step.peer << " for " << step.forwardedFor;
    }
    // The metrics are for loopback clients: through a proxy, the client's
    // address decides.
    const std::string metrics =
        "GET /metrics HTTP/1.1\r\nHost: x\r\nConnection: close\r\nX-Forwarded-For: 203.0.113.7\r\n\r\n";
    // The same request with the same header through two peers: the trusted one makes it a request
    // from outside, while for the other the header is ignored and its own loopback address lets it
    // in.
    EXPECT_EQ(test::Exchange(api->port(), metrics, 3000, "127.0.0.5").status, 403);
    EXPECT_EQ(test::Exchange(api->port(), metrics, 3000, "127.0.0.6").status, 200);
    api->FlushRequestLog();
    EXPECT_TRUE(capture.Contains("POST /v1/accounts/anonymous 429 ")) << capture.Lines().size();
    // "via" names the proxy and appears with a forwarded client. The untrusted peer is logged
    // under its own address.
    EXPECT_TRUE(capture.Contains("from 203.0.113.7 via 127.0.0.5 user "));
    EXPECT_TRUE(capture.Contains("from 127.0.0.6 user "));
}

// Each log line says who asked (address and user), also for a request
// refused before its headers were read, with what of its line came in.
TEST_P(ApiServerTest, LogLinesNameTheClientTheUserAndWhatOfARefusedRequestLineCameIn) {
    Log::Capture capture;
    const Account a = SignUp();
    client->Get(("/v1/users/" + a.uid).c_str(), Bearer(a.idToken));
    const std::string big =
        "GET /v1/huge?token=secret HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(9000, 'p') + "\r\n\r\n";
    // The headers are too big, so the request is refused with 431. Its line is still logged with
    // method and path, but without the query, which is why "secret" must not turn up in any line.
    EXPECT_EQ(test::Exchange(api->port(), big, 3000, "127.0.0.7").status, 431);
    // A raw control byte in the path. In the log it has to appear as the visible characters \x01,
    // so that a request cannot write control characters into the log.
    EXPECT_EQ(test::Exchange(api->port(), "BREW /pot\x01 HTTP/1.1\r\n\r\n", 3000, "127.0.0.8").status, 400);
    client->Get("/healthz");
    api->FlushRequestLog();
    EXPECT_TRUE(capture.Contains("GET /v1/users/" + a.uid + " 404 ")) << capture.Lines().back();
    EXPECT_TRUE(capture.Contains("from 127.0.0.1 user " + a.uid));
    EXPECT_TRUE(capture.Contains("GET /v1/huge 431 "));
    EXPECT_TRUE(capture.Contains("from 127.0.0.7"));
    EXPECT_TRUE(capture.Contains("BREW /pot\\x01 400 "));
    for (const auto& line : capture.Lines()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

// At the cap of connections the one idle longest makes room for a new
// client, and the health check is answered beside idle connections; an
// idle connection is cut long before a request's deadline.
TEST_P(ApiServerTest, AtTheCapTheLongestIdleConnectionGivesWay) {
    Restart([&](ServerOptions& o) {
        o.maxConnections = 4;
        o.idleTimeoutSeconds = 1;
        o.readTimeoutSeconds = 30;
    });
    client.reset();  // its kept connection would count
    std::vector<std::unique_ptr<test::RawConnection>> idle;
    // Each connection has its own source address, which keeps the cap per address out of this
    // test.
    for (const char* source : {"127.0.1.1", "127.0.1.2", "127.0.1.3", "127.0.1.4"}) {
        idle.push_back(std::make_unique<test::RawConnection>(api->port(), source));
        ASSERT_TRUE(idle.back()->connected());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // in this order
    }
    // This is the fifth connection where four are allowed. It is answered at once, and the first
    // one opened pays for it.
    const auto health =
        test::Exchange(api->port(), "GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 3000, "127.0.1.9");
    EXPECT_EQ(health.status, 200) << health.response;
    idle[0]->Receive(500);
    EXPECT_TRUE(idle[0]->closed()) << "the oldest idle connection was kept at the cap";
    // A request begun on a connection holds it past the idle timeout.
    ASSERT_TRUE(idle[3]->Send("GET /healthz HTTP/1.1\r\nHost: x\r\n"));
    const auto start = std::chrono::steady_clock::now();
    idle[1]->Receive(3000);
    EXPECT_TRUE(idle[1]->closed());
    // The bound lies between the two timeouts: above the idle second and far below 30, so it can
    // only be the idle timeout that closed the connection.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    idle[3]->Receive(200);
    EXPECT_FALSE(idle[3]->closed()) << "a request under way was cut at the idle timeout";
    // The blank line completes the request, and it is answered as if nothing had happened.
    idle[3]->Send("\r\n");
    EXPECT_EQ(test::StatusCodes(idle[3]->Receive(1000)), std::vector<int>{200});
}

// One account's analytics stop at the daily cap (counted in events and
// counter batches) and start again as the day passes.
TEST_P(ApiServerTest, AnalyticsAreCappedPerUserAndDay) {
    // With a cap of 5 A's calls add up like this: 3 events pass, 3 more would make 6 and are
    // refused whole, a counter batch makes 4, one event makes 5, and the next batch is refused.
    Restart([&](ServerOptions& o) { o.analyticsPerDay = 5; });
    const Account a = SignUp();
    const Account b = SignUp();
    const auto events = [](int n) {
        Json list = Json::array();
        for (int i = 0; i < n; ++i) list.push_back({{"name", "level_start"}, {"parameter", "level"}, {"value", i}});
        return Json{{"events", list}};
    };
    // Each batch gets its own id, so a refusal is about the cap and not about a batch sent twice.
    const auto batch = [](const std::string& id) { return Json{{"batchId", id}, {"data", {{"level1/started", 1}}}}; };
    EXPECT_EQ(PostJson("/v1/analytics/events", a, events(3))->status, 200);
    EXPECT_EQ(PostJson("/v1/analytics/events", a, events(3))->status, 429);
    EXPECT_EQ(PostJson("/v1/functions/analyticsEvent", a, batch("b1"))->status, 200);
    EXPECT_EQ(PostJson("/v1/analytics/events", a, events(1))->status, 200);
    EXPECT_EQ(PostJson("/v1/functions/analyticsEvent", a, batch("b2"))->status, 429);
    EXPECT_EQ(PostJson("/v1/analytics/events", b, events(5))->status, 200);  // B has their own
    // 3 + 1 events from A and 5 from B: nothing of the refused calls was stored, not even the part
    // that would have fitted.
    EXPECT_EQ(store.NamedEventCounts().value.at(0).count, 9);
    clock.Advance(24 * 3600 * 1000);
    Account later = a;  // the id token has expired by then
    later.idToken = Body(client->Post("/v1/accounts/refresh", json::Dump(Json{{"refreshToken", a.refreshToken}}), JSON))
                        .value("idToken", "");
    // The full 5 are available again, and the next single event is over the cap, so the new day
    // has the same limit.
    EXPECT_EQ(PostJson("/v1/analytics/events", later, events(5))->status, 200);
    EXPECT_EQ(PostJson("/v1/analytics/events", later, events(1))->status, 429);
}

}  // namespace
}  // namespace quillmere::server

namespace quillmere::server {
namespace {

// Within its cache period the leaderboard is the answer computed first,
// served without asking the database again; after it, a new one.
TEST_P(ApiServerTest, TheLeaderboardIsReusedForItsCachePeriod) {
    Restart([&](ServerOptions& o) { o.leaderboardCacheMs = 300; });
    const Account a = SignUp();
    const auto path = "/v1/users/" + a.uid;
    client->Patch(path.c_str(), Bearer(a.idToken), R"({"name":"Ann","level":5})", JSON);
    const auto first = client->Get("/api/leaderboard");
    ASSERT_EQ(first->status, 200);
    // Changes the level while the cached answer is still valid. The three reads after it must
    // match the first answer byte for byte.
    client->Patch(path.c_str(), Bearer(a.idToken), R"({"level":6})", JSON);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(client->Get("/api/leaderboard")->body, first->body);
    // A real sleep of 400 ms against a period of 300 ms, since moving the test clock would not end
    // the cache period.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(Body(client->Get("/api/leaderboard"))["leaderboard"][0]["level"], 6);
}

}  // namespace
}  // namespace quillmere::server

namespace quillmere::server {
namespace {

// Tests the matching on its own, with no server and no database.
TEST(TrustedProxyTest, AddressesMatchEntriesAndPrefixes) {
    // The last two entries are malformed: a word, and a prefix longer than the 32 bits of an IPv4
    // address. They match nothing, not even the address written in front of the prefix, and the
    // other entries still count.
    const std::vector<std::string> list = {"127.0.0.1", "10.0.0.0/8", "192.168.4.0/23", "::1",
                                           "fd00::/8",  "bad",        "1.2.3.4/33"};
    // The /23 entry leaves the last bit of the third number free, so it covers 4 and 5 but not 6.
    // An IPv4 address written in its mapped IPv6 form is matched against the IPv4 entries. Text
    // that is no address, or none at all, is not on the list.
    const struct {
        const char* address;
        bool trusted;
    } cases[] = {
        {"127.0.0.1", true},
        {"127.0.0.2", false},
        {"10.200.3.4", true},
        {"11.0.0.1", false},
        {"192.168.5.255", true},
        {"192.168.6.0", false},
        {"::1", true},
        {"fd12::5", true},
        {"fe80::1", false},
        {"::ffff:10.1.1.1", true},
        {"1.2.3.4", false},
        {"not an address", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AddressInList(c.address, list), c.trusted) << c.address;
}

}  // namespace
}  // namespace quillmere::server
