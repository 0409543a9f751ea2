/*
 * Spends one token per request from the key's bucket, after refilling it for the time since that
 * key's last call, all under one mutex.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace quillmere::server {

bool RateLimiter::Allow(const std::string& key, std::int64_t nowMs) {
    if (perSecond_ <= 0) return true;  // limits switched off
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= MAX_KEYS) {
        // A bucket that would be full by now can go: try_emplace gives the key a full one again.
        std::erase_if(buckets_, [&](const auto& entry) {
            const auto& b = entry.second;
            return b.tokens + static_cast<double>(nowMs - b.lastMs) / 1000.0 * perSecond_ >= burst_;
        });
    }
    auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, nowMs});
    Bucket& b = it->second;
    if (!added) {
        // A clock that steps back adds nothing, rather than taking tokens away.
        const double elapsed = static_cast<double>(std::max<std::int64_t>(0, nowMs - b.lastMs)) / 1000.0;
        b.tokens = std::min(burst_, b.tokens + elapsed * perSecond_);
        b.lastMs = nowMs;
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

}  // namespace quillmere::server
