#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quillmere::server {

// Token buckets by key (a user id or an address): `perSecond` requests a
// second on average, bursts of up to `burst`. Per process: several server
// processes each allow this much.
class RateLimiter final {
public:
    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

    // True when the request may go ahead; `nowMs` from the server's clock.
    bool Allow(const std::string& key, std::int64_t nowMs);

private:
    struct Bucket {
        double tokens;
        std::int64_t lastMs;
    };
    static constexpr std::size_t MAX_KEYS = 200000;  // then idle full buckets are dropped

    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    double perSecond_;
    double burst_;
};

}  // namespace quillmere::server
