// kill -9 of a running server during a stream of writes: after a restart
// every write that was acknowledged is there.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <thread>

#include "ServerFixtures.h"

namespace quillmere::server {
namespace {

int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class DurabilityTest : public ::testing::TestWithParam<std::string> {
protected:
    pid_t StartServer(int port) {
        const std::string dataDir = (dir / "data").string();
        const std::string portText = std::to_string(port);
        const std::string log = (dir / "server.log").string();
        const pid_t pid = fork();
        if (pid == 0) {
            std::vector<std::string> args = {QUILLMERE_SERVER_PROGRAM, "serve", "--port", portText, "--data-dir", dataDir,
                                             "--user-rate", "0", "--signup-rate", "0", "--threads", "16"};
            if (GetParam() == "postgres") {
                args.push_back("--database");
                args.push_back(database.location());
            }
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            freopen(log.c_str(), "a", stderr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        httplib::Client probe("127.0.0.1", port);
        for (int i = 0; i < 400; ++i) {
            if (auto res = probe.Get("/healthz"); res && res->status == 200) return pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the server did not start";
        return pid;
    }

    test::TestDatabase database{GetParam()};
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quillmere-kill-" + Crypto::RandomToken(9));

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_P(DurabilityTest, AcknowledgedWritesSurviveKill9) {
    const int port = FreePort();
    pid_t pid = StartServer(port);
    constexpr int WRITERS = 4;
    struct Writer {
        std::string uid;
        std::string token;
        std::set<int> acknowledged;
    };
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
    std::vector<std::thread> threads;
    for (auto& w : writers) {
        threads.emplace_back([&] {
            httplib::Client c("127.0.0.1", port);
            c.set_read_timeout(2, 0);
            const httplib::Headers auth = {{"Authorization", "Bearer " + w.token}};
            for (int i = 0; !stop; ++i) {
                auto res = c.Patch(("/v1/users/" + w.uid).c_str(), auth,
                                   json::Dump(Json{{"k" + std::to_string(i), i}}), "application/json");
                if (!res) break;  // the server is gone
                if (res->status == 200) w.acknowledged.insert(i);
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    stop = true;
    for (auto& t : threads) t.join();

    pid = StartServer(port);
    httplib::Client check("127.0.0.1", port);
    std::size_t total = 0;
    for (const auto& w : writers) {
        auto res = check.Get(("/v1/users/" + w.uid).c_str(), {{"Authorization", "Bearer " + w.token}});
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, w.acknowledged.empty() ? res->status : 200);
        const Json doc = json::Parse(res->body).value_or(Json::object());
        for (int i : w.acknowledged) EXPECT_TRUE(doc.contains("k" + std::to_string(i))) << w.uid << " lost write " << i;
        total += w.acknowledged.size();
    }
    EXPECT_GT(total, 20u) << "too few writes before the kill to mean anything";
    std::printf("[ durability ] %zu acknowledged writes checked after kill -9\n", total);
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no clean stop on SIGTERM";
}

INSTANTIATE_TEST_SUITE_P(Backends, DurabilityTest, ::testing::ValuesIn(test::Backends()), test::BackendName);

}  // namespace
}  // namespace quillmere::server
