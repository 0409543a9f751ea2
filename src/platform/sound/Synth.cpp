#include "platform/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillmere::platform {
namespace {

constexpr double TAU = 6.283185307179586;

// A small fixed generator, so the noise (and so every clip) is the same on
// every run; the game's own generator is left untouched.
class Noise final {
public:
    explicit Noise(std::uint32_t seed) : state_(seed | 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

float Sample(Synth::Wave wave, double phase, Noise& noise, float& lowpass, float cutoff) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Synth::Wave::Sine: return static_cast<float>(std::sin(TAU * p));
        case Synth::Wave::Triangle: return static_cast<float>(4.0 * std::fabs(p - 0.5) - 1.0);
        case Synth::Wave::Square: {
            // Softened square: a sine pushed through tanh, no harsh edges.
            return static_cast<float>(std::tanh(3.0 * std::sin(TAU * p)) / std::tanh(3.0));
        }
        case Synth::Wave::Noise: {
            // One-pole low-pass whose cutoff follows the glide: a whoosh or rumble.
            lowpass += cutoff * (noise.Next() - lowpass);
            return lowpass * 2.0f;
        }
    }
    return 0.0f;
}

}  // namespace

std::shared_ptr<const AudioClip> Synth::Render(std::string name, const std::vector<Partial>& partials, float peak,
                                               bool loopable) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = SAMPLE_RATE;
    float length = 0.0f;
    for (const Partial& partial : partials) length = std::max(length, partial.start + partial.duration);
    const auto count = static_cast<std::size_t>(std::ceil(length * static_cast<float>(SAMPLE_RATE)));
    clip->samples.assign(count, 0.0f);

    std::uint32_t seed = 2166136261u;
    for (const char c : clip->name) seed = (seed ^ static_cast<std::uint8_t>(c)) * 16777619u;
    Noise noise(seed);

    for (const Partial& partial : partials) {
        const auto first = static_cast<std::size_t>(partial.start * static_cast<float>(SAMPLE_RATE));
        const auto samples = static_cast<std::size_t>(partial.duration * static_cast<float>(SAMPLE_RATE));
        double phase = 0.0;
        float lowpass = 0.0f;
        const double ratio = partial.fromHz > 0.0f && partial.toHz > 0.0f ? partial.toHz / partial.fromHz : 1.0;
        for (std::size_t i = 0; i < samples && first + i < count; ++i) {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            const double progress = partial.duration > 0.0f ? t / partial.duration : 1.0;
            double hz = partial.fromHz * std::pow(ratio, progress);
            if (partial.vibratoHz > 0.0f) hz *= 1.0 + 0.02 * std::sin(TAU * partial.vibratoHz * t);
            phase += hz / SAMPLE_RATE;
            const float cutoff = static_cast<float>(std::clamp(hz / 8000.0 * 22050.0 / SAMPLE_RATE, 0.005, 1.0));
            float envelope = partial.attack > 0.0f && t < partial.attack
                                 ? static_cast<float>(t / partial.attack)
                                 : static_cast<float>(std::exp(-partial.decay * (t - partial.attack)));
            // A 5 ms release so no partial ends on a click.
            const double left = partial.duration - t;
            if (left < 0.005) envelope *= static_cast<float>(std::max(left, 0.0) / 0.005);
            clip->samples[first + i] += partial.gain * envelope * Sample(partial.wave, phase, noise, lowpass, cutoff);
        }
    }

    if (loopable && count > 2) {
        const std::size_t fade = std::min<std::size_t>(count / 4, SAMPLE_RATE / 10);
        for (std::size_t i = 0; i < fade; ++i) {
            const float w = static_cast<float>(i) / static_cast<float>(fade);
            float& head = clip->samples[i];
            const float tail = clip->samples[count - fade + i];
            head = head * w + tail * (1.0f - w);
        }
        clip->samples.resize(count - fade);
    }

    float loudest = 0.0f;
    for (const float s : clip->samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0.0f) {
        const float scale = peak / loudest;
        for (float& s : clip->samples) s *= scale;
    }
    return clip;
}

}  // namespace quillmere::platform
