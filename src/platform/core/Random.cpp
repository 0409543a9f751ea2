#include "platform/core/Random.h"

#include <chrono>
#include <random>

namespace quillmere {
namespace {

std::uint64_t SplitMix64(std::uint64_t& s) {
    s += 0x9E3779B97F4A7C15ULL;
    std::uint64_t v = s;
    v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ULL;
    v = (v ^ (v >> 27)) * 0x94D049BB133111EBULL;
    return v ^ (v >> 31);
}

std::int32_t EntropySeed() {
    std::random_device device;
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(device()) ^ static_cast<std::uint32_t>(now) ^
                                     static_cast<std::uint32_t>(now >> 32));
}

}  // namespace

Random::Random() { InitState(EntropySeed()); }

void Random::InitState(std::int32_t seed) {
    std::uint64_t s = static_cast<std::uint32_t>(seed);
    const std::uint64_t z1 = SplitMix64(s);
    const std::uint64_t z2 = SplitMix64(s);
    x_ = static_cast<std::uint32_t>(z1);
    y_ = static_cast<std::uint32_t>(z1 >> 32);
    z_ = static_cast<std::uint32_t>(z2);
    w_ = static_cast<std::uint32_t>(z2 >> 32);
    if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
}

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
