#pragma once

#include <array>
#include <cstdint>

namespace quillmere {

// The game's pseudo-random generator: xorshift128 seeded through splitmix64.
// The algorithm is a frozen format: move recordings hold only a seed, so every
// program that replays one must draw exactly these numbers for ever.
class Random final {
public:
    using State = std::array<std::uint32_t, 4>;

    Random();  // seeded from the wall clock and the OS entropy source
    explicit Random(std::int32_t seed) { InitState(seed); }

    void InitState(std::int32_t seed);

    State GetState() const { return {x_, y_, z_, w_}; }
    void SetState(const State& state);

    std::uint32_t NextUInt32() {
        const std::uint32_t t = x_ ^ (x_ << 11);
        x_ = y_;
        y_ = z_;
        z_ = w_;
        w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
        return w_;
    }

    // Uniform in [low, high); always takes exactly one draw; low when high <= low.
    int Range(int low, int high) {
        const std::uint32_t r = NextUInt32();
        if (high <= low) return low;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
        return static_cast<int>(low + static_cast<std::int64_t>((static_cast<std::uint64_t>(r) * span) >> 32));
    }

    // Uniform in [min, max) with 24 bits of resolution; one draw.
    float Range(float min, float max) {
        const std::uint32_t r = NextUInt32();
        return min + (max - min) * (static_cast<float>(r >> 8) * (1.0f / 16777216.0f));
    }

    // The first Range(low, high) of a generator freshly seeded with `seed`.
    // A pure function: it neither reads nor disturbs any other generator.
    static int FirstRangeAfterSeed(std::int32_t seed, int low, int high) {
        Random r(seed);
        return r.Range(low, high);
    }

    // The process-wide generator for unseeded draws. Each thread has its own,
    // so the simulator's worker threads never share state; the game's main
    // thread therefore sees one generator.
    static Random& Shared();

private:
    std::uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 1;
};

}  // namespace quillmere
