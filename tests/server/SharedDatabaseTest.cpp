// Two quillmere-server processes on one PostgreSQL database (on SQLite, the
// one process it serves), called at once from many threads through both:
// every order is paid, granted and acknowledged once, the cap of orders
// waiting for payment holds, and every "restore" grant is handed out once,
// also while new ones arrive.
#include <gtest/gtest.h>
#include <httplib.h>

#include <array>
#include <atomic>
#include <latch>
#include <mutex>
#include <random>
#include <thread>

#include "server/Store.h"
#include "ServerFixtures.h"
#include "ServerProcess.h"

namespace quillmere::server {
namespace {

// Sizes `players` and the parallel `products` and `coins` arrays in the test. Raising it without
// adding entries there would leave a null product name and a price of 0 coins.
constexpr int USERS = 3;
// Each thread asks for one order per player, so a player gets 8 requests; the cap can only show if
// MAX_OPEN_ORDERS is no more than that. An even number also splits the threads equally over the
// two ports.
constexpr int THREADS = 8;
constexpr const char* JSON = "application/json";

// `uid` and `auth` are set before the threads start and only read afterwards; the threads change
// nothing but the atomic totals.
struct Player {
    std::string uid;
    httplib::Headers auth;
    // Sums of what "restore" handed out and, in `granted`, of what the test added. Both are
    // indexed like the `keys` array, and they must be equal at the end.
    std::array<std::atomic<int>, 2> restored{};  // coins, freeNightSkips
    std::array<std::atomic<int>, 2> granted{};
};

// The atomics make an Order impossible to copy or move, so the vector holds it by pointer.
// `player` points into the test's own array, which is declared before the orders and outlives
// them.
struct Order {
    std::string id;
    Player* player = nullptr;
    int coins = 0;
    std::array<std::atomic<int>, 3> moves{};  // pay, redeem, acknowledge: calls that took the step
};

class SharedDatabaseTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The skip returns from SetUp before any process starts, and the test body is not run.
        // TearDown still runs, and removing a folder that was never created does no harm.
        SKIP_WITHOUT_DATABASE(database);
        std::filesystem::create_directories(dir);
        // One after the other: the first makes the token secret that both sign with.
        const std::vector<std::string> args = {"--data-dir",       (dir / "data").string(),
                                               "--database",       database.location(),
                                               "--user-rate",      "0",
                                               "--signup-rate",    "0",
                                               "--threads",        "16",
                                               "--db-connections", "8"};
        const std::size_t processes = GetParam() == "postgres" ? servers.size() : 1;
        for (std::size_t i = 0; i < servers.size(); ++i) {
            if (i < processes) {
                ASSERT_TRUE(servers[i].Start(test::FreePort(), args, (dir / "servers.log").string()));
            }
            // On SQLite the second entry repeats the first server's port, so the test can pick
            // port 0 or 1 without knowing how many processes there are.
            ports[i] = servers[i < processes ? i : 0].port();
        }
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Counts an unexpected answer and keeps the first; the threads go on.
    void Unexpected(const std::string& what, const httplib::Result& res) {
        Unexpected(what + ": " +
                   (res ? std::to_string(res->status) + " " + res->body : httplib::to_string(res.error())));
    }
    // Called from many threads: the counter is atomic and the text is written under the mutex. The
    // test reads `firstFailure` without the lock, which is sound only because it has joined the
    // threads by then.
    void Unexpected(const std::string& what) {
        ++failures;
        std::lock_guard lock(failureMutex);
        if (firstFailure.empty()) firstFailure = what;
    }

    test::TestDatabase database{GetParam()};
    // Works in the test's own process on the database the servers use, so grants can be added and
    // final states read without going through HTTP.
    Store store{*database.db, test::CAMPAIGN_LEVELS};
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quillmere-shared-" + Crypto::RandomToken(9));
    // Declared after `database`, so destroyed before it: the processes are killed before the
    // database they use is dropped or deleted.
    std::array<test::ServerProcess, 2> servers;
    std::array<int, 2> ports{};
    std::mutex failureMutex;
    std::atomic<int> failures{0};
    std::string firstFailure;
};

TEST_P(SharedDatabaseTest, EachOrderStepAndGrantIsTakenOnceThroughEitherServer) {
    std::array<Player, USERS> players;
    // All accounts are made through the first process, yet their tokens are sent to both, which
    // works only while both sign with the same secret.
    httplib::Client setup("127.0.0.1", ports[0]);
    for (auto& p : players) {
        auto res = setup.Post("/v1/accounts/anonymous", "", JSON);
        ASSERT_TRUE(res && res->status == 200);
        const Json session = json::Parse(res->body).value();
        p.uid = session["uid"];
        p.auth = {{"Authorization", "Bearer " + session["idToken"].get<std::string>()}};
    }
    const char* products[USERS] = {"coin_pack_xs", "coin_pack_l", "coin_pack_xxl"};
    const int coins[USERS] = {50, 850, 3000};

    // Every thread asks for one order of each player at once: the cap lets
    // exactly MAX_OPEN_ORDERS of each player's through, whichever process
    // took them.
    std::vector<std::unique_ptr<Order>> orders;
    std::mutex ordersMutex;
    std::array<std::atomic<int>, 2> served{};
    {
        // Each thread builds its client before it arrives here, so the first requests leave
        // together. The count must equal the number of threads started, or the wait would never
        // end.
        std::latch start(THREADS);
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t) {
            threads.emplace_back([&, t] {
                httplib::Client http("127.0.0.1", ports[t % 2]);
                start.arrive_and_wait();
                for (int u = 0; u < USERS; ++u) {
                    auto res = http.Post("/v1/store/orders", players[u].auth,
                                         json::Dump(Json{{"productId", products[u]}}), JSON);
                    // Counts requests sent, whatever the answer: here 4 threads with 3 posts each,
                    // so 12 for either port.
                    ++served[t % 2];
                    // A 409 is the expected answer to a request past the cap, so it is no failure;
                    // the exact count of orders is checked after the join.
                    if (res && res->status == 409) continue;
                    if (!res || res->status != 200) {
                        Unexpected("order", res);
                        continue;
                    }
                    auto order = std::make_unique<Order>();
                    order->id = json::Parse(res->body).value()["order"]["id"];
                    order->player = &players[u];
                    order->coins = coins[u];
                    std::lock_guard lock(ordersMutex);
                    orders.push_back(std::move(order));
                }
            });
        }
        for (auto& t : threads) t.join();
    }
    ASSERT_EQ(failures.load(), 0) << firstFailure;
    // An exact count catches both a cap that lets too many through and one that refuses too early.
    // The vector does not change after this, so the next threads read it without the mutex.
    ASSERT_EQ(orders.size(), static_cast<std::size_t>(USERS * Store::MAX_OPEN_ORDERS));

    // Every thread takes every order through pay, redeem and acknowledge in
    // the same sequence, each call to either process, with a "restore" of
    // both keys after each order; the grants arrive meanwhile, one per order.
    const char* steps[] = {"pay", "redeem", "acknowledge"};
    // Parallel to `steps` and to `Order::moves`. A flag that is false says this very call took the
    // step; true says an earlier one had.
    const char* flags[] = {"alreadyPaid", "alreadyGranted", "alreadyAcknowledged"};
    const char* keys[] = {"coins", "freeNightSkips"};
    {
        std::latch start(THREADS);
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t) {
            threads.emplace_back([&, t] {
                std::array<httplib::Client, 2> http = {httplib::Client("127.0.0.1", ports[0]),
                                                       httplib::Client("127.0.0.1", ports[1])};
                // Seeded with the thread's number, so each thread chooses the same series of
                // servers in every run; how the threads interleave still varies.
                std::mt19937 pick(static_cast<unsigned>(t));
                const auto post = [&](const std::string& path, const Player& p, const std::string& body) {
                    const int s = static_cast<int>(pick() % 2);
                    ++served[s];
                    return http[s].Post(path.c_str(), p.auth, body, JSON);
                };
                start.arrive_and_wait();
                for (std::size_t i = 0; i < orders.size(); ++i) {
                    Order& order = *orders[i];
                    Player& player = *order.player;
                    // A thread waits for each answer before its next call, so when it redeems, its
                    // own pay call has already been answered, whichever thread's call really paid.
                    for (int step = 0; step < 3; ++step) {
                        auto res = post("/v1/store/orders/" + order.id + "/" + steps[step], player, "");
                        const auto answer = res && res->status == 200 ? json::Parse(res->body) : std::nullopt;
                        if (!answer || !(*answer)[flags[step]].is_boolean()) {
                            Unexpected(steps[step], res);
                            continue;
                        }
                        // Eight threads make the same call, so one answer should say false and
                        // seven true, leaving the count at 1.
                        if (!(*answer)[flags[step]].get<bool>()) ++order.moves[step];
                        // Checked on repeated redeems too: an answer that says "already granted"
                        // must still name the order's coins.
                        if (step == 1 && (*answer)["coins"] != order.coins) Unexpected("redeem's coins", res);
                    }
                    // Gives each order's grants to one thread: order 10 belongs to thread 2, as 10
                    // % 8 is 2.
                    if (static_cast<int>(i) % THREADS == t) {
                        for (int k = 0; k < 2; ++k) {
                            if (!store.AddGrant(player.uid, keys[k], std::to_string(i + 1), 1).ok())
                                Unexpected("grant");
                            // Another thread may restore the grant before it is counted here, so
                            // the two totals can be compared only after the join.
                            player.granted[k] += static_cast<int>(i) + 1;
                        }
                    }
                    for (int k = 0; k < 2; ++k) {
                        auto res = post("/v1/functions/restore", player,
                                        json::Dump(Json{{"data", {{"uid", player.uid}, {"key", keys[k]}}}}));
                        const auto answer = res && res->status == 200 ? json::Parse(res->body) : std::nullopt;
                        if (!answer || !(*answer)["result"].is_number_integer()) {
                            Unexpected("restore", res);
                            continue;
                        }
                        // Adds up the amounts, so it does not matter which thread received a grant
                        // or how many came in one answer.
                        player.restored[k] += (*answer)["result"].get<int>();
                    }
                }
            });
        }
        for (auto& t : threads) t.join();
    }
    EXPECT_EQ(failures.load(), 0) << firstFailure;
    // Each thread makes 5 posts per order, 40 for all eight, shared out at random. This shows that
    // neither port was left nearly idle, which would make the race meaningless.
    EXPECT_GT(served[0].load(), 100);
    EXPECT_GT(served[1].load(), 100);

    for (const auto& order : orders) {
        for (int step = 0; step < 3; ++step)
            EXPECT_EQ(order->moves[step].load(), 1) << order->id << ": " << steps[step] << " taken that many times";
    }
    httplib::Client last("127.0.0.1", ports[1]);
    const std::int64_t now = SystemClock()();
    for (auto& p : players) {
        for (const auto& o : store.Orders(p.uid, now).value) EXPECT_EQ(o.state, "acknowledged") << o.id;
        // What the hammer left for the next call, then nothing more.
        for (int k = 0; k < 2; ++k) {
            const std::string call = json::Dump(Json{{"data", {{"uid", p.uid}, {"key", keys[k]}}}});
            p.restored[k] +=
                json::Parse(last.Post("/v1/functions/restore", p.auth, call, JSON)->body).value()["result"].get<int>();
            // A larger restored total means a grant was handed out twice, a smaller one that it
            // was lost.
            EXPECT_EQ(p.restored[k].load(), p.granted[k].load()) << p.uid << " " << keys[k];
        }
        for (const auto& g : store.Grants(p.uid).value) EXPECT_TRUE(g.redeemedAt.has_value()) << g.id;
    }
}

// The documented limits hold however many processes serve: with two on one
// PostgreSQL database, asked in turn, together they let through what one
// lets through.
class SharedLimitsTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DATABASE(database);
        std::filesystem::create_directories(dir);
        // With refill rates this close to zero, the exact counts in the test come from the bursts
        // alone.
        const std::vector<std::string> args = {"--data-dir",       (dir / "data").string(),
                                               "--database",       database.location(),
                                               "--user-rate",      "0.001",
                                               "--user-burst",     "10",
                                               "--signup-rate",    "0.001",
                                               "--refresh-rate",   "0.001",
                                               "--threads",        "4",
                                               "--db-connections", "4"};
        processes = GetParam() == "postgres" ? 2 : 1;
        for (std::size_t i = 0; i < processes; ++i) {
            ASSERT_TRUE(servers[i].Start(test::FreePort(), args, (dir / "servers.log").string()));
        }
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // `turn` runs on through the whole test and is not guarded, so this is for one thread only.
    // With two processes the calls alternate 0, 1, 0, 1; with one they all go to client 0.
    httplib::Client& Next() { return *clients[turn++ % processes]; }

    test::TestDatabase database{GetParam()};
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quillmere-limits-" + Crypto::RandomToken(9));
    std::array<test::ServerProcess, 2> servers;
    std::size_t processes = 1;
    std::size_t turn = 0;
    // Placeholders, since the ports are known only after SetUp; a Client does not connect until
    // its first request. The test replaces those it uses.
    std::array<std::unique_ptr<httplib::Client>, 2> clients = {std::make_unique<httplib::Client>("127.0.0.1", 0),
                                                               std::make_unique<httplib::Client>("127.0.0.1", 0)};
};

TEST_P(SharedLimitsTest, TheLimitsHoldAcrossProcesses) {
    for (std::size_t i = 0; i < processes; ++i)
        clients[i] = std::make_unique<httplib::Client>("127.0.0.1", servers[i].port());
    // Sign-ups from one address: a burst of 20.
    std::vector<Json> sessions;
    int refused = 0;
    // With two processes each sees 15 sign-ups. Counting separately, both would stay under 20 and
    // refuse none; a shared count refuses 10.
    for (int i = 0; i < 30; ++i) {
        auto res = Next().Post("/v1/accounts/anonymous", "", JSON);
        ASSERT_TRUE(res);
        if (res->status == 429) ++refused;
        if (res->status == 200) sessions.push_back(json::Parse(res->body).value());
    }
    EXPECT_EQ(refused, 10);
    ASSERT_FALSE(sessions.empty());
    // One user's requests: a burst of 10.
    const std::string uid = sessions[0]["uid"];
    const httplib::Headers auth = {{"Authorization", "Bearer " + sessions[0]["idToken"].get<std::string>()}};
    int served = 0;
    for (int i = 0; i < 20; ++i) {
        auto res = Next().Get(("/v1/users/" + uid).c_str(), auth);
        ASSERT_TRUE(res);
        // Anything but 429 counts as let through. Each of two processes sees 10 requests, so
        // separate limits would let all 20 pass.
        if (res->status != 429) ++served;
    }
    EXPECT_EQ(served, 10);
    // Refreshes from one address: a burst of 30 (each a token of its own).
    int refreshed = 0;
    // 20 sessions refreshed twice make 40 requests, 20 for each of two processes: under 30 apiece,
    // so only a shared limit stops at 30.
    for (std::size_t i = 0; i < sessions.size() && i < 20; ++i) {
        for (int again = 0; again < 2; ++again) {
            const Json body = {{"refreshToken", sessions[i]["refreshToken"]}};
            auto res = Next().Post("/v1/accounts/refresh", json::Dump(body), JSON);
            ASSERT_TRUE(res);
            if (res->status == 200) {
                ++refreshed;
                // Keeps the new token, so that the second round does not send one that was already
                // used.
                sessions[i]["refreshToken"] = json::Parse(res->body).value()["refreshToken"];
            }
        }
    }
    EXPECT_EQ(refreshed, 30);
}

// Runs the fixture once per backend, with the backend's name as the last part of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, SharedLimitsTest, ::testing::ValuesIn(test::Backends()), test::BackendName);

INSTANTIATE_TEST_SUITE_P(Backends, SharedDatabaseTest, ::testing::ValuesIn(test::Backends()), test::BackendName);

}  // namespace
}  // namespace quillmere::server
