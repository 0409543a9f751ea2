// A bounded run of costly and hostile requests against a running server on
// loopback, with /healthz asked every 50 ms beside them:
//   server_attack_load PORT DATA_DIR SECONDS
// DATA_DIR is what server_load_fixture prepared (token.txt, uid.txt). Each
// attack runs for SECONDS; a request waits at most 20 s for its answer. Each
// attack sends from an address of its own (127.0.0.2 and up), the health
// probe from 127.0.0.1, so that the server's cap per address, which turns
// an attack's surplus connections away, does not turn the probe away too.
// Exits 1 when /healthz took 100 ms or more or went unanswered.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Files.h"
#include "server/RawConnection.h"

using namespace quillmere;
using quillmere::server::test::Exchange;
using quillmere::server::test::RawConnection;

namespace {

constexpr int ANSWER_WAIT_MS = 20000;

// Results of one group of requests, filled by several threads at once. Only Add takes the lock;
// Max, Percentile and Statuses read without it, so they may be called only after the threads that
// add have been joined.
struct Tally {
    std::mutex mutex;
    // Answers counted by status. The slow-client tally uses the same map with keys of its own: 0
    // for a connection found closed, 1 for one still open at the end.
    std::map<int, int> statuses;
    std::vector<double> ms;

    void Add(int status, double took) {
        std::lock_guard lock(mutex);
        ++statuses[status];
        ms.push_back(took);
    }
    double Max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    // Sorts the samples in place, which is why it is not const, and takes the one at the
    // rounded-down position without interpolating. With 100 samples, p = 0.99 gives 0.99 * 99 =
    // 98.01, so index 98, the second largest.
    double Percentile(double p) {
        if (ms.empty()) return 0;
        std::sort(ms.begin(), ms.end());
        return ms[static_cast<std::size_t>(p * static_cast<double>(ms.size() - 1))];
    }
    std::string Statuses() const {
        std::string out;
        for (const auto& [status, count] : statuses) out += " " + std::to_string(count) + "x" + std::to_string(status);
        return out;
    }
};

// Each line in headers must bring its own \r\n, because Content-Length follows directly after it.
// Connection: close asks the server to end the connection after its answer, so every request costs
// a new connection.
std::string Request(const std::string& method, const std::string& path, const std::string& headers,
                    const std::string& body) {
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Every filler member ends with a comma, so last must be one complete member without a trailing
// comma or the JSON is malformed. ManyKeys(2, "\"level\":1") gives {"k0":0,"k1":0,"level":1}.
std::string ManyKeys(int keys, const std::string& last) {
    std::string body = "{";
    for (int i = 0; i < keys; ++i) body += "\"k" + std::to_string(i) + "\":0,";
    return body + last + "}";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: server_attack_load PORT DATA_DIR SECONDS\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const std::filesystem::path dir = argv[2];
    const int seconds = std::atoi(argv[3]);
    const std::string token = ReadTextFile(dir / "token.txt").value_or("");
    const std::string uid = ReadTextFile(dir / "uid.txt").value_or("");
    if (token.empty() || uid.empty()) {
        std::fprintf(stderr, "%s has no token.txt and uid.txt (see server_load_fixture)\n", argv[2]);
        return 2;
    }
    const std::string auth = "Authorization: Bearer " + token + "\r\n";
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    const std::string json = "Content-Type: application/json\r\n";
    const auto results = [&](const std::string& playback) {
        return "uid=" + uid +
               "&name=Attacker&avatar=1&level=20&tournamentAttemps=1&tournamentId=load&score=0&playback=" + playback;
    };
    std::string shuffles = "4242";
    for (int i = 0; i < 33333; ++i) shuffles += ",0,2,0";
    std::string idle = "4242";
    for (int i = 0; i < 99998; ++i) idle += ",1";

    struct Attack {
        const char* name;
        int threads;
        std::string request;
        int limit;  // requests per thread; 0: until the time is up
    };
    const std::vector<Attack> attacks = {
        {"refresh body of 90000 keys", 4,
         Request("POST", "/v1/accounts/refresh", json, ManyKeys(90000, "\"refreshToken\":\"x\"")), 0},
        {"document patch of 90000 keys", 1,
         Request("PATCH", "/v1/users/" + uid, auth + json, ManyKeys(90000, "\"level\":1")), 0},
        {"recording of 33333 shuffles", 2, Request("POST", "/api/tournamentResults", auth + form, results(shuffles)),
         0},
        {"rejected recording of 200 KB", 1, Request("POST", "/api/tournamentResults", auth + form, results(idle)), 40},
        {"refresh with a wrong token", 1, Request("POST", "/v1/accounts/refresh", json, R"({"refreshToken":"wrong"})"),
         0},
    };

    const auto start = std::chrono::steady_clock::now();
    const auto until = start + std::chrono::seconds(seconds);
    std::vector<Tally> tallies(attacks.size());
    std::vector<std::string> sources;
    for (std::size_t a = 0; a < attacks.size(); ++a) sources.push_back("127.0.0." + std::to_string(a + 3));
    std::vector<std::thread> threads;
    for (std::size_t a = 0; a < attacks.size(); ++a) {
        for (int t = 0; t < attacks[a].threads; ++t) {
            threads.emplace_back([&, a] {
                for (int n = 0;
                     std::chrono::steady_clock::now() < until && (attacks[a].limit == 0 || n < attacks[a].limit); ++n) {
                    const auto answer = Exchange(port, attacks[a].request, ANSWER_WAIT_MS, sources[a].c_str());
                    tallies[a].Add(answer.status, answer.ms);
                }
            });
        }
    }

    // Slow clients: a header byte every 2 s on 70 connections; how long the
    // server keeps each one open.
    Tally slow;
    threads.emplace_back([&] {
        std::vector<std::unique_ptr<RawConnection>> connections;
        std::vector<std::chrono::steady_clock::time_point> opened;
        for (int i = 0; i < 70; ++i) {
            connections.push_back(std::make_unique<RawConnection>(port, "127.0.0.2"));
            opened.push_back(std::chrono::steady_clock::now());
            connections.back()->Send("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
        }
        std::vector<bool> done(connections.size(), false);
        while (std::chrono::steady_clock::now() < until) {
            for (std::size_t i = 0; i < connections.size(); ++i) {
                if (done[i]) continue;
                connections[i]->Receive(1);
                if (!connections[i]->connected() || connections[i]->closed() || !connections[i]->Send("a")) {
                    done[i] = true;
                    slow.Add(0, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opened[i])
                                    .count());
                }
            }
            std::this_thread::sleep_for(std::chrono::seconds(2));
        }
        for (std::size_t i = 0; i < connections.size(); ++i) {
            if (!done[i])
                slow.Add(
                    1, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opened[i]).count());
        }
    });

    Tally health;
    threads.emplace_back([&] {
        while (std::chrono::steady_clock::now() < until) {
            const auto answer =
                Exchange(port, "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", 5000);
            health.Add(answer.status, answer.ms);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    for (auto& t : threads) t.join();

    // From connecting to the end of the answer, the upload included: the
    // server's log tells how long a handler held a worker (attack-load).
    std::printf("%-32s %9s %10s  %s\n", "attack", "requests", "max ms", "statuses (0: turned away or unanswered)");
    for (std::size_t a = 0; a < attacks.size(); ++a) {
        std::printf("%-32s %9zu %10.1f %s\n", attacks[a].name, tallies[a].ms.size(), tallies[a].Max(),
                    tallies[a].Statuses().c_str());
    }
    std::printf("%-32s %9zu %10.1f  (%d still open at the end; longest time open, ms)\n", "slow clients from 127.0.0.2",
                slow.ms.size(), slow.Max(), slow.statuses[1]);
    const double p50 = health.Percentile(0.5);
    const double p99 = health.Percentile(0.99);
    std::printf("%-32s %9zu %10.1f %s  (p50 %.1f ms, p99 %.1f ms)\n", "/healthz every 50 ms", health.ms.size(),
                health.Max(), health.Statuses().c_str(), p50, p99);
    const bool ok = health.Max() < 100 && health.statuses.size() == 1 && health.statuses.contains(200);
    std::printf("%s\n", ok ? "/healthz: every answer under 100 ms" : "/healthz: NOT BOUNDED, see the figures above");
    return ok ? 0 : 1;
}
