#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quillmere::server {

class Store;

// Token buckets by key (a user id or an address): `perSecond` units a
// second on average, bursts of up to `burst`. With a store, the buckets are
// rows of its database, so every server process on that database takes
// from the same bucket: N processes allow together what one allows. Without
// one, or while the database fails, the buckets are this process's own.
class RateLimiter final {
public:
    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}
    // `prefix` keeps this limit's keys apart from other limits' in the
    // store; a null store keeps the buckets in this process.
    RateLimiter(Store* store, std::string prefix, double perSecond, double burst)
        : store_(store), prefix_(std::move(prefix)), perSecond_(perSecond), burst_(burst) {}

    // True when a request costing `cost` units may go ahead; `nowMs` from
    // the server's clock.
    bool Allow(const std::string& key, std::int64_t nowMs, double cost = 1);
    // Requests refused so far by this process.
    std::uint64_t refused() const { return refused_.load(); }

private:
    bool AllowHere(const std::string& key, std::int64_t nowMs, double cost);

    struct Bucket {
        double tokens;
        std::int64_t lastMs;
    };
    static constexpr std::size_t MAX_KEYS = 200000;  // then idle full buckets are dropped

    Store* store_ = nullptr;
    std::string prefix_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    double perSecond_;
    double burst_;
    std::atomic<std::uint64_t> refused_{0};
};

}  // namespace quillmere::server
