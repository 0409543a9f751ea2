/*
 * Seeds generators from system entropy, restores saved states, and gives each thread its own
 * shared generator, built and seeded on that thread's first call.
 */
#include "platform/core/Random.h"

#include <chrono>
#include <random>

namespace quillmere {
namespace {

std::int32_t EntropySeed() {
    std::random_device device;
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Folding in the clock's high half keeps its upper bits in the 32-bit seed.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(device()) ^ static_cast<std::uint32_t>(now) ^
                                     static_cast<std::uint32_t>(now >> 32));
}

}  // namespace

Random::Random() { InitState(EntropySeed()); }

void Random::SetState(const State& state) {
    x_ = state[0];
    y_ = state[1];
    z_ = state[2];
    w_ = state[3];
    if ((x_ | y_ | z_ | w_) == 0) w_ = 1;  // the all-zero state would only ever draw 0
}

Random& Random::Shared() {
    thread_local Random shared;
    return shared;
}

}  // namespace quillmere
