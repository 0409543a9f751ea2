#include "platform/sound/Limiter.h"

#include <algorithm>
#include <cmath>

namespace quillmere::platform {

Limiter::Limiter(int sampleRate)
    : lookahead_(static_cast<std::size_t>(std::max(sampleRate, 1000) / 500)),  // 2 ms
      release_(static_cast<float>(1.0 - std::exp(-1.0 / (0.08 * std::max(sampleRate, 1000))))),  // 80 ms
      delay_(lookahead_, 0.0f),
      needed_(lookahead_, 1.0f),
      held_(lookahead_, 1.0f),
      sum_(static_cast<double>(lookahead_)) {}

void Limiter::Process(float* samples, std::size_t count) {
    const std::size_t n = lookahead_;
    for (std::size_t i = 0; i < count; ++i) {
        const float in = samples[i];
        const float magnitude = std::fabs(in);
        const float need = magnitude > CEILING ? CEILING / magnitude : 1.0f;
        // The oldest sample leaves the delay line as this one enters.
        // The least gain needed by any sample in the line, the leaving one
        // and the arriving one included, held; a release back towards 1 only
        // where nothing needs less.
        float hold = need;
        for (const float g : needed_) hold = std::min(hold, g);
        const float out = delay_[at_];
        delay_[at_] = in;
        needed_[at_] = need;
        release_gain_ = hold < release_gain_ ? hold : release_gain_ + (hold - release_gain_) * release_;
        release_gain_ = std::min(release_gain_, 1.0f);
        // A moving average over the look-ahead: the gain glides down over
        // the line's length and has reached the needed value when that
        // sample comes out.
        sum_ += static_cast<double>(release_gain_) - static_cast<double>(held_[at_]);
        held_[at_] = release_gain_;
        at_ = (at_ + 1) % n;
        smoothed_ = std::min(static_cast<float>(sum_ / static_cast<double>(n)), 1.0f);
        samples[i] = std::clamp(out * smoothed_, -CEILING, CEILING);
    }
}

}  // namespace quillmere::platform
