// Checks of a cluster (scripts/serve-cluster) through its HTTPS proxy:
//   server_cluster_load writes PORT CA_FILE TOKENS_FILE SECONDS [KILL_PID KILL_AT_SECONDS]
//     One thread per player of TOKENS_FILE ("uid token" lines) writes its
//     document over and over, each write a higher "coins"; with KILL_PID,
//     that process gets SIGKILL after KILL_AT_SECONDS. Then every document
//     is read back: one that holds less than its last acknowledged write
//     lost it. Prints the counts and the longest time a player went
//     unserved; exits 1 when a write was lost or a player went unserved
//     for a second or more.
//   server_cluster_load limits PORT CA_FILE
//     Sign-ups, one user's requests and refreshes, all from this one
//     address, as fast as they go; prints how many of each were refused.
//   server_cluster_load idle PORT ADDRESSES PER_ADDRESS SECONDS
//     Straight to one server (plain HTTP): PER_ADDRESS idle connections from
//     each of ADDRESSES loopback addresses (127.0.1.1 and up), reopened as
//     the server closes them, while /healthz is asked every 50 ms from
//     127.0.0.1; prints how many were answered and the slowest.
#include <httplib.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Json.h"
#include "server/RawConnection.h"

using namespace quillmere;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* JSON = "application/json";

std::unique_ptr<httplib::SSLClient> Connect(int port, const std::string& ca) {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    client->set_ca_cert_path(ca.c_str());
    client->enable_server_certificate_verification(true);
    client->set_connection_timeout(2, 0);
    client->set_read_timeout(10, 0);
    client->set_keep_alive(true);
    return client;
}

struct Player {
    std::string uid;
    httplib::Headers auth;
    std::int64_t acknowledged = 0;  // the highest "coins" answered 200
    std::int64_t sent = 0;
    int served = 0;
    int failed = 0;
    double longestGapMs = 0;  // from a failed write to the next one served
};

int Writes(int port, const std::string& ca, const std::string& tokensFile, double seconds, pid_t killPid,
           double killAt) {
    std::vector<Player> players;
    std::ifstream in(tokensFile);
    std::string uid, token;
    while (in >> uid >> token) players.push_back({uid, {{"Authorization", "Bearer " + token}}});
    if (players.empty()) {
        std::fprintf(stderr, "%s holds no players\n", tokensFile.c_str());
        return 2;
    }
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (auto& p : players) {
        threads.emplace_back([&p, &ca, port, end] {
            auto client = Connect(port, ca);
            bool failing = false;
            Clock::time_point failingSince{};
            while (Clock::now() < end) {
                const std::int64_t value = ++p.sent;
                auto res =
                    client->Patch(("/v1/users/" + p.uid).c_str(), p.auth, json::Dump(Json{{"coins", value}}), JSON);
                if (res && res->status == 200) {
                    p.acknowledged = value;
                    ++p.served;
                    if (failing) {
                        p.longestGapMs =
                            std::max(p.longestGapMs,
                                     std::chrono::duration<double, std::milli>(Clock::now() - failingSince).count());
                        failing = false;
                    }
                } else {
                    ++p.failed;
                    if (!failing) failingSince = Clock::now();
                    failing = true;
                    if (!res) client = Connect(port, ca);
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
        });
    }
    if (killPid > 0) {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(killAt));
        kill(killPid, SIGKILL);
        std::printf("killed process %d at %.1f s\n", static_cast<int>(killPid), killAt);
    }
    for (auto& t : threads) t.join();

    std::int64_t acknowledged = 0;
    int failed = 0, lost = 0, unread = 0;
    double gap = 0;
    auto client = Connect(port, ca);
    for (const auto& p : players) {
        acknowledged += p.served;
        failed += p.failed;
        gap = std::max(gap, p.longestGapMs);
        auto res = client->Get(("/v1/users/" + p.uid).c_str(), p.auth);
        const auto doc = res && res->status == 200 ? json::Parse(res->body) : std::nullopt;
        if (!doc) {
            ++unread;
            continue;
        }
        if (doc->value("coins", std::int64_t{0}) < p.acknowledged) ++lost;
    }
    std::printf(
        "writes: %lld acknowledged, %d failed, %d players' last acknowledged write lost, %d unread; "
        "longest unserved %.0f ms\n",
        static_cast<long long>(acknowledged), failed, lost, unread, gap);
    return lost == 0 && unread == 0 && gap < 1000 ? 0 : 1;
}

int Limits(int port, const std::string& ca) {
    auto client = Connect(port, ca);
    std::vector<Json> sessions;
    int signUpsRefused = 0;
    for (int i = 0; i < 30; ++i) {
        auto res = client->Post("/v1/accounts/anonymous", "", JSON);
        if (res && res->status == 429) ++signUpsRefused;
        if (res && res->status == 200) sessions.push_back(json::Parse(res->body).value_or(Json::object()));
    }
    if (sessions.empty()) {
        std::printf("no sign-up was served\n");
        return 1;
    }
    const std::string uid = sessions[0].value("uid", "");
    const httplib::Headers auth = {{"Authorization", "Bearer " + sessions[0].value("idToken", "")}};
    int userRefused = 0;
    for (int i = 0; i < 80; ++i) {
        auto res = client->Get(("/v1/users/" + uid).c_str(), auth);
        if (res && res->status == 429) ++userRefused;
    }
    int refreshesRefused = 0, refreshes = 0;
    for (auto& session : sessions) {
        for (int again = 0; again < 2; ++again) {
            auto res =
                client->Post("/v1/accounts/refresh", json::Dump(Json{{"refreshToken", session["refreshToken"]}}), JSON);
            ++refreshes;
            if (res && res->status == 429) ++refreshesRefused;
            if (res && res->status == 200)
                session["refreshToken"] = json::Parse(res->body).value_or(Json::object()).value("refreshToken", "");
        }
    }
    std::printf("limits: sign-ups refused %d of 30, user requests refused %d of 80, refreshes refused %d of %d\n",
                signUpsRefused, userRefused, refreshesRefused, refreshes);
    return 0;
}

int Idle(int port, int addresses, int perAddress, double seconds) {
    using quillmere::server::test::RawConnection;
    std::atomic<bool> done{false};
    std::atomic<int> opened{0};
    std::vector<std::thread> holders;
    for (int a = 0; a < addresses; ++a) {
        holders.emplace_back([&, a] {
            const std::string source = "127.0.1." + std::to_string(a + 1);
            std::vector<std::unique_ptr<RawConnection>> held(static_cast<std::size_t>(perAddress));
            while (!done) {
                for (auto& c : held) {
                    if (c && !c->closed() && c->connected()) {
                        c->Receive(0);  // notices a close
                        if (!c->closed()) continue;
                    }
                    c = std::make_unique<RawConnection>(port, source.c_str());
                    ++opened;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the cap fills
    std::vector<double> ms;
    int unanswered = 0;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        const auto probe = quillmere::server::test::Exchange(
            port, "GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 2000);
        if (probe.status == 200) {
            ms.push_back(probe.ms);
        } else {
            ++unanswered;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    done = true;
    for (auto& t : holders) t.join();
    std::sort(ms.begin(), ms.end());
    const double worst = ms.empty() ? 0 : ms.back();
    const double p99 = ms.empty() ? 0 : ms[static_cast<std::size_t>(0.99 * static_cast<double>(ms.size() - 1))];
    std::printf(
        "healthz beside %d x %d idle connections (%d opened): %zu answered, %d not; p99 %.1f ms, slowest %.1f ms\n",
        addresses, perAddress, opened.load(), ms.size(), unanswered, p99, worst);
    return unanswered == 0 && worst < 100 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "writes" && (argc == 6 || argc == 8)) {
        return Writes(std::atoi(argv[2]), argv[3], argv[4], std::atof(argv[5]), argc == 8 ? std::atoi(argv[6]) : 0,
                      argc == 8 ? std::atof(argv[7]) : 0);
    }
    if (mode == "limits" && argc == 4) return Limits(std::atoi(argv[2]), argv[3]);
    if (mode == "idle" && argc == 6)
        return Idle(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atof(argv[5]));
    std::fprintf(stderr,
                 "usage: server_cluster_load writes PORT CA_FILE TOKENS_FILE SECONDS [KILL_PID KILL_AT_SECONDS]\n"
                 "       server_cluster_load limits PORT CA_FILE\n"
                 "       server_cluster_load idle PORT ADDRESSES PER_ADDRESS SECONDS\n");
    return 2;
}
