/*
 * Decides whether a request may spend units from its key's token bucket. Allow asks the store's
 * shared bucket first when there is one, and turns to AllowHere, which keeps buckets in memory
 * under a mutex, when there is none or the store fails.
 */
#include "server/RateLimiter.h"

#include <algorithm>

#include "server/Store.h"

namespace quillmere::server {

bool RateLimiter::Allow(const std::string& key, std::int64_t nowMs, double cost) {
    if (perSecond_ <= 0) return true;  // limits switched off
    bool allowed = false;
    if (store_) {
        const auto shared = store_->TakeFromLimit(prefix_ + key, perSecond_, burst_, cost, nowMs);
        // A database that fails now fails the request too, mostly; until it
        // is back this process limits on its own.
        allowed = shared.ok() ? shared.value : AllowHere(key, nowMs, cost);
    } else {
        allowed = AllowHere(key, nowMs, cost);
    }
    if (!allowed) ++refused_;
    return allowed;
}

bool RateLimiter::AllowHere(const std::string& key, std::int64_t nowMs, double cost) {
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= MAX_KEYS) {
        // Dropping a full bucket loses nothing, since an unknown key starts with a full one.
        std::erase_if(buckets_, [&](const auto& entry) {
            const auto& b = entry.second;
            return b.tokens + static_cast<double>(nowMs - b.lastMs) / 1000.0 * perSecond_ >= burst_;
        });
    }
    auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, nowMs});
    Bucket& b = it->second;
    if (!added) {
        // A clock that steps back adds nothing. At 2 units a second and a burst of 5, 1 token
        // after 1500 ms becomes min(5, 1 + 3) = 4.
        const double elapsed = static_cast<double>(std::max<std::int64_t>(0, nowMs - b.lastMs)) / 1000.0;
        b.tokens = std::min(burst_, b.tokens + elapsed * perSecond_);
        b.lastMs = nowMs;
    }
    if (b.tokens < cost) return false;
    b.tokens -= cost;
    return true;
}

}  // namespace quillmere::server
