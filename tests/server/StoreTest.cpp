#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "server/Store.h"
#include "server/PostgresDatabase.h"
#include "ServerFixtures.h"

namespace quillmere::server {
namespace {

using test::TestDatabase;

class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { SKIP_WITHOUT_DATABASE(database); }
    TestDatabase database{GetParam()};
    Store store{*database.db, test::CAMPAIGN_LEVELS};
};

TEST_P(StoreTest, MigrationsRunOnceAndRefuseANewerSchema) {
    EXPECT_EQ(Migrations::CurrentVersion(*database.db), Migrations::LatestVersion());
    std::string error;
    ASSERT_TRUE(Migrations::Migrate(*database.db, &error)) << error;  // again: nothing to do
    database.db->Use([](SqlConnection& c) {
        auto r = c.Exec("SELECT COUNT(*) FROM schema_migrations");
        EXPECT_EQ(r.rows.at(0).Int(0), Migrations::LatestVersion());
        EXPECT_TRUE(
            c.Exec("INSERT INTO schema_migrations (version, applied_at) VALUES (?, 0)", {std::int64_t{999}}).ok);
    });
    EXPECT_FALSE(Migrations::Migrate(*database.db, &error));
    EXPECT_NE(error.find("newer than this program"), std::string::npos) << error;
}

TEST_P(StoreTest, ValuesAreBoundNeverPastedIntoSql) {
    const std::string hostile = "x'); DROP TABLE users; --";
    auto user = store.CreateUser("anonymous", "", 1);
    ASSERT_TRUE(user.ok());
    auto merged = store.MergeDocument(user.value.uid, Json{{"name", hostile}, {"level", 3}}, 2);
    ASSERT_TRUE(merged.ok());
    auto board = store.Leaderboard(10);
    ASSERT_TRUE(board.ok());
    ASSERT_EQ(board.value.size(), 1u);
    EXPECT_EQ(board.value[0].name, hostile);
    EXPECT_TRUE(store.FindUser(user.value.uid).ok());
    EXPECT_EQ(store.FindUser(hostile).status, StoreStatus::NotFound);
}

TEST_P(StoreTest, LeaderboardRowsCarryTheAvatarOfTheUsersDocument) {
    const struct {
        Json avatar;  // as the document holds it (null: not at all)
        int shown;
    } cases[] = {{Json(4), 4}, {Json(0), 0}, {Json(), -1}, {Json(12), -1}, {Json(-2), -1}, {Json("3"), -1}};
    int level = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.avatar.dump());
        auto user = store.CreateUser("anonymous", "", 1);
        ASSERT_TRUE(user.ok());
        Json fields{{"name", "P"}, {"level", --level}};
        if (!c.avatar.is_null()) fields["avatar"] = c.avatar;
        ASSERT_TRUE(store.MergeDocument(user.value.uid, fields, 2).ok());
        auto board = store.Leaderboard(20);
        ASSERT_TRUE(board.ok());
        const auto row = std::find_if(board.value.begin(), board.value.end(),
                                      [&](const LeaderboardFromApiItem& item) { return item.id == user.value.uid; });
        ASSERT_NE(row, board.value.end());
        EXPECT_EQ(row->avatar, c.shown);
    }
}

TEST_P(StoreTest, RefreshTokensRotateAndASpentOneRevokesTheAccountsTokens) {
    auto user = store.CreateUser("anonymous", "", 1000);
    ASSERT_TRUE(user.ok());
    ASSERT_TRUE(store.SaveRefreshToken(user.value.uid, "h1", 1000, 5000));
    auto next = store.RotateRefreshToken("h1", "h2", 2000, 9000);
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(next.value, user.value.uid);
    // h1 is spent: using it again is refused and takes h2 down with it.
    EXPECT_EQ(store.RotateRefreshToken("h1", "h3", 2100, 9000).status, StoreStatus::NotFound);
    EXPECT_EQ(store.RotateRefreshToken("h2", "h4", 2200, 9000).status, StoreStatus::NotFound);
    // Expired and unknown tokens are refused.
    ASSERT_TRUE(store.SaveRefreshToken(user.value.uid, "h5", 3000, 4000));
    EXPECT_EQ(store.RotateRefreshToken("h5", "h6", 4000, 9000).status, StoreStatus::NotFound);
    EXPECT_EQ(store.RotateRefreshToken("nope", "h7", 4000, 9000).status, StoreStatus::NotFound);
}

TEST_P(StoreTest, ATokenSpentWithinTheGraceGivesTheSameUnusedSuccessor) {
    auto user = store.CreateUser("anonymous", "", 1000);
    ASSERT_TRUE(user.ok());
    ASSERT_TRUE(store.SaveRefreshToken(user.value.uid, "h1", 1000, 90000));
    ASSERT_TRUE(store.RotateRefreshToken("h1", "h2", 2000, 90000, 500).ok());
    // The answer was lost: asked again within the grace, the same successor stands.
    auto again = store.RotateRefreshToken("h1", "h2", 2400, 90000, 500);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value, user.value.uid);
    // A successor other than the one derived is never handed out.
    EXPECT_EQ(store.RotateRefreshToken("h1", "other", 2450, 90000, 500).status, StoreStatus::NotFound);
    ASSERT_TRUE(store.SaveRefreshToken(user.value.uid, "k1", 3000, 90000));
    ASSERT_TRUE(store.RotateRefreshToken("k1", "k2", 3000, 90000, 500).ok());
    // Once the successor is used, the spent token is a theft again.
    ASSERT_TRUE(store.RotateRefreshToken("k2", "k3", 3100, 90000, 500).ok());
    EXPECT_EQ(store.RotateRefreshToken("k1", "k2", 3200, 90000, 500).status, StoreStatus::NotFound);
    EXPECT_EQ(store.RotateRefreshToken("k3", "k4", 3300, 90000, 500).status, StoreStatus::NotFound)
        << "the account's live tokens went with it";
    // After the grace, the same holds for an unused successor.
    ASSERT_TRUE(store.SaveRefreshToken(user.value.uid, "m1", 4000, 90000));
    ASSERT_TRUE(store.RotateRefreshToken("m1", "m2", 4000, 90000, 500).ok());
    EXPECT_EQ(store.RotateRefreshToken("m1", "m2", 4501, 90000, 500).status, StoreStatus::NotFound);
    EXPECT_EQ(store.RotateRefreshToken("m2", "m3", 4600, 90000, 500).status, StoreStatus::NotFound);
}

TEST_P(StoreTest, ProviderAccountsAreFoundAgainBySubject) {
    auto a = store.FindOrCreateProviderUser("google.com", "sub-1", 1);
    auto b = store.FindOrCreateProviderUser("google.com", "sub-1", 2);
    auto c = store.FindOrCreateProviderUser("apple.com", "sub-1", 3);
    ASSERT_TRUE(a.ok() && b.ok() && c.ok());
    EXPECT_EQ(a.value.uid, b.value.uid);
    EXPECT_NE(a.value.uid, c.value.uid);
    EXPECT_EQ(b.value.provider, "google.com");
}

TEST_P(StoreTest, DocumentMergeKeepsOtherFieldsAndStampsServerTime) {
    const std::string uid = store.CreateUser("anonymous", "", 1).value.uid;
    ASSERT_TRUE(store.MergeDocument(uid, Json{{"name", "Ann"}, {"level", 4}, {"game", "{}"}}, 1000).ok());
    auto merged = store.MergeDocument(uid, Json{{"level", 7}, {"lastSync", Json{{Store::SERVER_TIMESTAMP_KEY, true}}}},
                                      1'790'000'000'123);
    ASSERT_TRUE(merged.ok());
    auto doc = store.ReadDocument(uid);
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc.value["name"], "Ann");
    EXPECT_EQ(doc.value["game"], "{}");
    EXPECT_EQ(doc.value["level"], 7);
    EXPECT_EQ(doc.value["lastSync"], "2026-09-21T14:13:20.123Z");
    EXPECT_EQ(doc.value["id"], uid);
    EXPECT_EQ(store.Leaderboard(5).value.at(0).level, 7);
    EXPECT_TRUE(store.DeleteDocument(uid).value);
    EXPECT_EQ(store.ReadDocument(uid).status, StoreStatus::NotFound);
    EXPECT_FALSE(store.DeleteDocument(uid).value);
}

TEST_P(StoreTest, DocumentsStopGrowingAtTheirSizeLimit) {
    const std::string uid = store.CreateUser("anonymous", "", 1).value.uid;
    const std::string chunk(400 << 10, 'x');
    ASSERT_TRUE(store.MergeDocument(uid, Json{{"a", chunk}}, 1).ok());
    ASSERT_TRUE(store.MergeDocument(uid, Json{{"b", chunk}}, 2).ok());
    EXPECT_EQ(store.MergeDocument(uid, Json{{"c", chunk}}, 3).status, StoreStatus::Invalid);
    auto doc = store.ReadDocument(uid);
    EXPECT_FALSE(doc.value.contains("c"));
    EXPECT_TRUE(store.MergeDocument(uid, Json{{"a", "small"}, {"c", chunk}}, 4).ok());  // replacing a field makes room
}

TEST_P(StoreTest, ConcurrentWritersOfOneDocumentLoseNoField) {
    const std::string uid = store.CreateUser("anonymous", "", 1).value.uid;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) store.MergeDocument(uid, Json{{"w" + std::to_string(t * 10 + i), i}}, 5);
        });
    }
    for (auto& w : writers) w.join();
    auto doc = store.ReadDocument(uid);
    ASSERT_TRUE(doc.ok());
    for (int k = 0; k < 40; ++k) EXPECT_TRUE(doc.value.contains("w" + std::to_string(k))) << k;
}

TEST_P(StoreTest, ClientsCannotWriteServerFields) {
    const struct {
        Json fields;
        bool allowed;
    } cases[] = {
        {Json{{"name", "Ann"}}, true},
        {Json{{"id", "me"}}, true},
        {Json{{"id", "someone-else"}}, false},
        {Json{{"updatedAt", "2020"}}, false},
        {Json{{"level", "high"}}, false},
        {Json::object(), false},
        {Json::array(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(!store.CheckClientFields("me", c.fields).has_value(), c.allowed) << c.fields;
}

// Levels are measured against the campaign each store is given: two stores
// over one database, of a 10-level campaign and of the shipped one, take and
// rank a level 12 each by its own campaign.
TEST_P(StoreTest, LevelsAreMeasuredAgainstTheCampaignTheStoreIsGiven) {
    Store small{*database.db, 10};
    EXPECT_FALSE(small.CheckClientFields("me", Json{{"level", 11}}).has_value());  // one past the last level
    EXPECT_TRUE(small.CheckClientFields("me", Json{{"level", 12}}).has_value());
    EXPECT_FALSE(store.CheckClientFields("me", Json{{"level", 12}}).has_value());

    const std::string uid = store.CreateUser("anonymous", "", 1).value.uid;
    ASSERT_TRUE(store.MergeDocument(uid, Json{{"name", "Ann"}, {"level", 12}}, 2).ok());
    EXPECT_EQ(store.Leaderboard(10).value.size(), 1u);
    EXPECT_TRUE(small.Leaderboard(10).value.empty());
}

TEST_P(StoreTest, GrantsAreRedeemedOnceEvenWhenCallsRace) {
    const std::string uid = store.CreateUser("anonymous", "", 1).value.uid;
    EXPECT_EQ(store.AddGrant("nobody", "coins", "5", 1).status, StoreStatus::NotFound);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(store.AddGrant(uid, "coins", "5", 10 + i).ok());
    ASSERT_TRUE(store.AddGrant(uid, "freeNightSkips", "2", 10).ok());
    std::atomic<int> total{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 6; ++t) {
        callers.emplace_back([&] {
            for (int i = 0; i < 5; ++i) {
                auto r = store.Redeem(uid, "coins", 100);
                if (r.ok()) total += r.value.get<int>();
            }
        });
    }
    for (auto& c : callers) c.join();
    EXPECT_EQ(total.load(), 100);
    EXPECT_EQ(store.Redeem(uid, "freeNightSkips", 200).value, 2);
    EXPECT_EQ(store.Redeem(uid, "freeNightSkips", 201).value, 0);

    ASSERT_TRUE(store.AddGrant(uid, "game", R"({"level":3})", 300).ok());
    ASSERT_TRUE(store.AddGrant(uid, "game", R"({"level":9})", 301).ok());
    EXPECT_EQ(store.Redeem(uid, "game", 400).value, R"({"level":9})");
    EXPECT_EQ(store.Redeem(uid, "game", 401).value, "");
}

TEST_P(StoreTest, OrdersWaitingForPaymentAreCappedAndExpire) {
    const std::string a = store.CreateUser("anonymous", "", 1).value.uid;
    const std::string b = store.CreateUser("anonymous", "", 1).value.uid;
    const auto create = [&](const std::string& uid, std::int64_t now) {
        return store.CreateOrder(uid, "coin_pack_xs", 50, 99, now);
    };
    std::vector<std::string> open;
    for (int i = 0; i < Store::MAX_OPEN_ORDERS; ++i) open.push_back(create(a, 1000).value.id);
    EXPECT_EQ(create(a, 1000).status, StoreStatus::Conflict);
    EXPECT_TRUE(create(b, 1000).ok()) << "one user's orders count against another";
    EXPECT_EQ(create("nobody", 1000).status, StoreStatus::NotFound);
    // A cancelled and a paid order wait no longer.
    ASSERT_TRUE(store.MoveOrder(a, open[0], "created", "cancelled", 1001).value.moved);
    ASSERT_TRUE(store.MoveOrder(a, open[1], "created", "paid", 1001).value.moved);
    EXPECT_TRUE(create(a, 1002).ok());
    EXPECT_TRUE(create(a, 1002).ok());
    EXPECT_EQ(create(a, 1002).status, StoreStatus::Conflict);
    // Unpaid for their lifetime, the others expire: they cannot be paid and
    // no longer count.
    const std::int64_t later = 1000 + Store::ORDER_LIFETIME_MS;
    auto expired = store.MoveOrder(a, open[2], "created", "paid", later);
    ASSERT_TRUE(expired.ok());
    EXPECT_FALSE(expired.value.moved);
    EXPECT_EQ(expired.value.order.state, "expired");
    EXPECT_EQ(store.MoveOrder(a, open[1], "paid", "granted", later).value.order.state, "granted")
        << "a paid order expired";
    EXPECT_TRUE(create(a, later).ok());
}

TEST_P(StoreTest, RankingKeepsEachPlayersBestAndNeverARejectedAttempt) {
    ASSERT_TRUE(store.AddTournament({"t1", "Cup", "{}", true, 1}).ok());
    EXPECT_EQ(store.AddTournament({"t1", "Again", "{}", true, 2}).status, StoreStatus::Conflict);
    const auto attempt = [&](const std::string& id, const std::string& uid, int score, bool accepted) {
        return store
            .RecordAttempt({id, "t1", uid, uid + "-name", 1, 10, 1, score, "1," + std::to_string(score), accepted,
                            accepted ? "accepted" : "forged", 100})
            .ok();
    };
    ASSERT_TRUE(attempt("a1", "u1", 50, true));
    ASSERT_TRUE(attempt("a2", "u1", 30, true));  // lower: the best stays
    ASSERT_TRUE(attempt("a3", "u2", 900, false));  // rejected: never ranked
    ASSERT_TRUE(attempt("a4", "u2", 40, true));
    ASSERT_TRUE(attempt("a5", "u1", 70, true));
    auto ranking = store.Ranking("t1", 10);
    ASSERT_TRUE(ranking.ok());
    ASSERT_EQ(ranking.value.size(), 2u);
    EXPECT_EQ(ranking.value[0].id, "u1");
    EXPECT_EQ(ranking.value[0].score, 70);
    EXPECT_EQ(ranking.value[1].id, "u2");
    EXPECT_EQ(ranking.value[1].score, 40);
    auto attempts = store.Attempts("t1");
    ASSERT_EQ(attempts.value.size(), 5u);
    EXPECT_FALSE(attempts.value[2].accepted);
    EXPECT_EQ(attempts.value[2].verdict, "forged");
    ASSERT_TRUE(store.CloseTournament("t1").ok());
    EXPECT_FALSE(store.FindTournament("t1").value.isRunning);
    EXPECT_EQ(store.CloseTournament("none").status, StoreStatus::NotFound);
}

TEST_P(StoreTest, AnalyticsBatchesCountOnceAndSumPerKey) {
    const std::vector<std::pair<std::string, std::int64_t>> batch = {{"level12/started", 2}, {"level12/failed", 1}};
    EXPECT_TRUE(store.AddAnalyticsBatch("u1", "b1", batch, 1).value);
    EXPECT_FALSE(store.AddAnalyticsBatch("u1", "b1", batch, 2).value);  // resent
    EXPECT_TRUE(store.AddAnalyticsBatch("u2", "b1", {{"level12/started", 5}}, 3).value);
    auto counters = store.AnalyticsCounters();
    ASSERT_TRUE(counters.ok());
    EXPECT_EQ(counters.value["level12/started"], 7);
    EXPECT_EQ(counters.value["level12/failed"], 1);

    ASSERT_TRUE(store.AddNamedEvents("u1", {{"level_start", "level", "00007"}, {"level_start", "level", "00008"}}, 1));
    ASSERT_TRUE(store.AddNamedEvents("u2", {{"sign_in", "count", "1"}}, 1));
    auto events = store.NamedEventCounts();
    ASSERT_TRUE(events.ok());
    ASSERT_EQ(events.value.size(), 2u);
    EXPECT_EQ(events.value[0].name, "level_start");
    EXPECT_EQ(events.value[0].count, 2);
}

// Events past the retention become counts by day: the totals stay, the
// rows go, and a second roll-up finds nothing more to count.
TEST_P(StoreTest, OldAnalyticsEventsAreRolledUpIntoDailyCounts) {
    constexpr std::int64_t DAY = 24 * 3600 * 1000;
    const std::int64_t t0 = 1'790'000'000'000;
    ASSERT_TRUE(store.AddNamedEvents("u1", {{"level_start", "level", "7"}, {"level_start", "level", "7"}}, t0));
    ASSERT_TRUE(store.AddNamedEvents("u2", {{"level_start", "level", "8"}}, t0 + 1000));
    ASSERT_TRUE(store.AddNamedEvents("u1", {{"level_start", "level", "7"}}, t0 + DAY));
    ASSERT_TRUE(store.AddAnalyticsBatch("u1", "old", {{"level1/started", 1}}, t0).value);
    ASSERT_TRUE(store.AddAnalyticsBatch("u1", "new", {{"level1/started", 1}}, t0 + DAY).value);

    EXPECT_EQ(store.RollUpAnalytics(t0 + DAY).value, 3);
    EXPECT_EQ(store.RollUpAnalytics(t0 + DAY).value, 0);
    auto counts = store.NamedEventCounts();
    ASSERT_TRUE(counts.ok());
    ASSERT_EQ(counts.value.size(), 1u);
    EXPECT_EQ(counts.value[0].count, 4);
    database.db->Use([](SqlConnection& c) {
        EXPECT_EQ(c.Exec("SELECT COUNT(*) FROM analytics_events").rows.at(0).Int(0), 1);
        auto days = c.Exec("SELECT value, events FROM analytics_event_days ORDER BY value");
        ASSERT_EQ(days.rows.size(), 2u);
        EXPECT_EQ(days.rows[0].Int(1), 2);
        EXPECT_EQ(days.rows[1].Int(1), 1);
    });
    // A forgotten batch id counts again; a recent one still does not.
    EXPECT_TRUE(store.AddAnalyticsBatch("u1", "old", {{"level1/started", 1}}, t0 + DAY).value);
    EXPECT_FALSE(store.AddAnalyticsBatch("u1", "new", {{"level1/started", 1}}, t0 + DAY).value);
}

// The shared bucket: a burst, then one unit per 1/rate; a cost larger than
// the bucket never fits; a bucket full again is swept away.
TEST_P(StoreTest, LimitBucketsTakeBurstsRefillAndAreSwept) {
    const std::int64_t t0 = 1'790'000'000'000;
    std::vector<bool> taken;
    for (int i = 0; i < 4; ++i) taken.push_back(store.TakeFromLimit("u:a", 1, 3, 1, t0).value);
    EXPECT_EQ(taken, (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(store.TakeFromLimit("u:b", 1, 3, 1, t0).value);  // a key of its own
    EXPECT_FALSE(store.TakeFromLimit("u:a", 1, 3, 1, t0 + 900).value);
    EXPECT_TRUE(store.TakeFromLimit("u:a", 1, 3, 1, t0 + 1000).value);
    EXPECT_FALSE(store.TakeFromLimit("u:a", 1, 3, 1, t0 + 1000).value);
    EXPECT_FALSE(store.TakeFromLimit("e:a", 1, 3, 4, t0).value);
    EXPECT_TRUE(store.TakeFromLimit("e:a", 1, 3, 3, t0).value);
    EXPECT_FALSE(store.TakeFromLimit("e:a", 1, 3, 0.5, t0 + 400).value);
    EXPECT_TRUE(store.TakeFromLimit("e:a", 1, 3, 0.5, t0 + 500).value);
    EXPECT_EQ(store.SweepLimits(t0 + 2000).value, 1);  // u:b is full again; u:a and e:a are not
    EXPECT_EQ(store.SweepLimits(t0 + 10000).value, 2);
    EXPECT_TRUE(store.TakeFromLimit("u:a", 1, 3, 3, t0 + 10000).value);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::ValuesIn(test::Backends()), test::BackendName);

TEST(PostgresDatabaseTest, PlaceholdersAreNumberedInOrder) {
    EXPECT_EQ(PostgresDatabase::NumberedPlaceholders("SELECT a FROM t WHERE b = ? AND c > ?"),
              "SELECT a FROM t WHERE b = $1 AND c > $2");
}

TEST(SqlDatabaseTest, AWrongLocationFailsAtOpenWithoutTheUrl) {
    std::string error;
    EXPECT_EQ(SqlDatabase::Open("postgresql://user:secretpw@127.0.0.1:1/none", 1, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find("secretpw"), std::string::npos) << error;
    EXPECT_EQ(SqlDatabase::Open("/nonexistent-dir/x/server.db", 1, &error), nullptr);
}

}  // namespace
}  // namespace quillmere::server
