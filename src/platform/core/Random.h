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

    void InitState(std::int32_t seed) {
        std::uint64_t s = static_cast<std::uint32_t>(seed);
        const std::uint64_t z1 = SplitMix64(s);
        const std::uint64_t z2 = SplitMix64(s);
        x_ = static_cast<std::uint32_t>(z1);
        y_ = static_cast<std::uint32_t>(z1 >> 32);
        z_ = static_cast<std::uint32_t>(z2);
        w_ = static_cast<std::uint32_t>(z2 >> 32);
        if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
    }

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
    static std::uint64_t SplitMix64(std::uint64_t& s) {
        s += 0x9E3779B97F4A7C15ULL;
        std::uint64_t v = s;
        v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ULL;
        v = (v ^ (v >> 27)) * 0x94D049BB133111EBULL;
        return v ^ (v >> 31);
    }

    std::uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 1;
};

}  // namespace quillmere
