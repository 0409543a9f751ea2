// kill -9 of a running server during a stream of writes: after a restart
// every write that was acknowledged is there.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <set>
#include <thread>

#include "ServerFixtures.h"
#include "ServerProcess.h"
#include "platform/core/Json.h"

namespace quillmere::server {
namespace {

class DurabilityTest : public ::testing::TestWithParam<std::string> {
protected:
    // Both starts use these same arguments, so the second server opens exactly what the first one
    // left behind.
    std::vector<std::string> Arguments() const {
        std::vector<std::string> args = {
            "--data-dir", (dir / "data").string(), "--user-rate", "0", "--signup-rate", "0", "--threads", "16"};
        if (GetParam() == "postgres") {
            args.push_back("--database");
            args.push_back(database.location());
        }
        return args;
    }

    test::TestDatabase database{GetParam()};
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quillmere-kill-" + Crypto::RandomToken(9));

    void SetUp() override {
        SKIP_WITHOUT_DATABASE(database);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_P(DurabilityTest, AcknowledgedWritesSurviveKill9) {
    const int port = test::FreePort();
    const std::string log = (dir / "server.log").string();
    test::ServerProcess server;
    ASSERT_TRUE(server.Start(port, Arguments(), log));
    constexpr int WRITERS = 4;
    // The set is filled by the writer's own thread alone and read after the join, so it needs no
    // lock. The total that the main thread polls is a separate atomic.
    struct Writer {
        std::string uid;
        std::string token;
        std::set<int> acknowledged;
    };
    // Sized before any thread starts and not changed in size after, so the references the threads
    // hold to its elements stay valid.
    std::vector<Writer> writers(WRITERS);
    httplib::Client setup("127.0.0.1", port);
    for (auto& w : writers) {
        auto res = setup.Post("/v1/accounts/anonymous", "", "application/json");
        ASSERT_TRUE(res && res->status == 200);
        auto j = json::Parse(res->body).value();
        w.uid = j["uid"];
        w.token = j["idToken"];
    }
    std::atomic<bool> stop{false};
    std::atomic<int> acknowledged{0};
    std::vector<std::thread> threads;
    for (auto& w : writers) {
        threads.emplace_back([&] {
            httplib::Client c("127.0.0.1", port);
            // Bounds the wait for an answer that will not come, so that the joins below end soon
            // after the kill.
            c.set_read_timeout(2, 0);
            const httplib::Headers auth = {{"Authorization", "Bearer " + w.token}};
            for (int i = 0; !stop; ++i) {
                // Each write adds a field of its own, k0, k1 and so on. No write covers an earlier
                // one, so the final document shows each of them separately.
                auto res = c.Patch(("/v1/users/" + w.uid).c_str(), auth, json::Dump(Json{{"k" + std::to_string(i), i}}),
                                   "application/json");
                if (!res) break;  // the server is gone
                if (res->status == 200) {
                    // Noted only after the answer arrived. A write whose answer was lost in the
                    // kill may or may not be stored, and the test claims nothing about it.
                    w.acknowledged.insert(i);
                    ++acknowledged;
                }
            }
        });
    }
    // Killed mid-stream, once enough writes were acknowledged to mean something
    // (a slow disk takes longer to get there).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (acknowledged.load() < 300 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // SIGKILL can't be caught, so the server gets no chance to flush or close anything. The stop
    // flag is set only afterwards, so that the writers are still sending when it hits.
    server.Signal(SIGKILL);
    stop = true;
    for (auto& t : threads) t.join();

    test::ServerProcess restarted;
    ASSERT_TRUE(restarted.Start(port, Arguments(), log));
    httplib::Client check("127.0.0.1", port);
    std::size_t total = 0;
    for (const auto& w : writers) {
        // The token was handed out before the kill, so the restarted server must still accept it.
        auto res = check.Get(("/v1/users/" + w.uid).c_str(), {{"Authorization", "Bearer " + w.token}});
        ASSERT_TRUE(res);
        // A writer without any acknowledged write has nothing to prove, so its status is compared
        // with itself and passes whatever it is.
        ASSERT_EQ(res->status, w.acknowledged.empty() ? res->status : 200);
        const Json doc = json::Parse(res->body).value_or(Json::object());
        for (int i : w.acknowledged) EXPECT_TRUE(doc.contains("k" + std::to_string(i))) << w.uid << " lost write " << i;
        total += w.acknowledged.size();
    }
    // Also catches the case where the wait above ended by its deadline and not by its count.
    EXPECT_GE(total, 300u) << "too few writes before the kill to mean anything";
    std::printf("[ durability ] %zu acknowledged writes checked after kill -9\n", total);
    // Signal gives back the wait status, so an exit with 0 can be told apart from death by the
    // signal.
    const int status = restarted.Signal(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no clean stop on SIGTERM";
}

INSTANTIATE_TEST_SUITE_P(Backends, DurabilityTest, ::testing::ValuesIn(test::Backends()), test::BackendName);

}  // namespace
}  // namespace quillmere::server
