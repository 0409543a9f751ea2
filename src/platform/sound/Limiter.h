#pragma once

#include <cstddef>
#include <vector>

namespace quillmere::platform {

// The last stage of the mix: a look-ahead peak limiter. The gain needed by
// the loudest sample of the next few milliseconds is held, released slowly
// and smoothed, so a sudden pile of voices is turned down before it arrives
// and no sample leaves above the ceiling. Below the ceiling it passes the
// signal untouched (delayed by the look-ahead).
class Limiter final {
public:
    // The sample ceiling, a little under −1 dBFS so that the peaks between
    // samples stay under −1 dBTP too.
    static constexpr float CEILING = 0.84f;  // −1.5 dBFS

    explicit Limiter(int sampleRate);

    void Process(float* samples, std::size_t count);
    // The gain applied last (1 when nothing is being limited).
    float Gain() const { return smoothed_; }

private:
    std::size_t lookahead_;
    float release_;  // per-sample step of the release towards 1
    std::vector<float> delay_;  // the last `lookahead_` input samples
    std::vector<float> needed_;  // the gain each of them needs
    std::vector<float> held_;  // the released hold, for the smoothing average
    std::size_t at_ = 0;
    float release_gain_ = 1.0f;
    double sum_ = 0.0;  // of held_
    float smoothed_ = 1.0f;
};

}  // namespace quillmere::platform
