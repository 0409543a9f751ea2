#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace quillmere::server {

// Request counts and latencies, written in the Prometheus text format.
// Routes are the registered patterns ("/v1/users/{uid}"), never raw paths,
// so the number of series stays fixed.
class Metrics final {
public:
    static constexpr std::array<double, 12> BUCKETS = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                       0.05,   0.1,   0.25,   0.5,   1.0,  2.5};  // seconds

    void Record(const std::string& method, const std::string& route, int status, double seconds);
    std::string Text() const;

private:
    struct Histogram {
        std::array<std::uint64_t, BUCKETS.size()> counts{};
        std::uint64_t count = 0;
        double sum = 0;
    };

    mutable std::mutex mutex_;
    std::map<std::tuple<std::string, std::string, int>, std::uint64_t> requests_;
    std::map<std::string, Histogram> durations_;
};

}  // namespace quillmere::server
