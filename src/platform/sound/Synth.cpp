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
    // Setting the lowest bit keeps the state from being zero, which the shifts and xors would
    // never leave.
    explicit Noise(std::uint32_t seed) : state_(seed | 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^31 gives 0 … 2, so the result lies in −1 … 1.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

float Sample(Synth::Wave wave, double phase, Noise& noise, float& lowpass, float cutoff) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Synth::Wave::Sine:
        return static_cast<float>(std::sin(TAU * p));
    case Synth::Wave::Triangle:
        return static_cast<float>(4.0 * std::fabs(p - 0.5) - 1.0);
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

std::uint32_t Seed(const std::string& name) {
    std::uint32_t seed = 2166136261u;
    for (const char c : name) seed = (seed ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return seed;
}

// Adds one partial to `out`; with `wrap`, what falls past the end goes on at the start.
void AddPartial(const Synth::Partial& partial, std::vector<float>& out, Noise& noise, bool wrap) {
    const std::size_t count = out.size();
    if (count == 0) return;
    const auto first = static_cast<std::size_t>(partial.start * static_cast<float>(Synth::SAMPLE_RATE));
    const auto samples = static_cast<std::size_t>(partial.duration * static_cast<float>(Synth::SAMPLE_RATE));
    double phase = 0.0;
    float lowpass = 0.0f;
    const double ratio = partial.fromHz > 0.0f && partial.toHz > 0.0f ? partial.toHz / partial.fromHz : 1.0;
    const double release = std::max(static_cast<double>(partial.release), 0.001);
    // Per-sample factors instead of a power and an exponential per sample:
    // the glide's pitch and the decay are geometric.
    const double glide = samples > 0 && ratio != 1.0 ? std::pow(ratio, 1.0 / static_cast<double>(samples)) : 1.0;
    const double fall = std::exp(-static_cast<double>(partial.decay) / Synth::SAMPLE_RATE);
    double pitch = partial.fromHz;
    double decay = 1.0;
    // A steady sine turns a phasor: a rotation per sample instead of a sine.
    const bool phasor = partial.wave == Synth::Wave::Sine && ratio == 1.0 && partial.vibratoHz <= 0.0f;
    const double step = TAU * partial.fromHz / Synth::SAMPLE_RATE;
    const double turnCos = std::cos(step);
    const double turnSin = std::sin(step);
    double re = 1.0;  // cos of the phase
    double im = 0.0;  // sin of the phase
    for (std::size_t i = 0; i < samples; ++i) {
        std::size_t at = first + i;
        if (at >= count) {
            if (!wrap) break;
            at %= count;
        }
        const double t = static_cast<double>(i) / Synth::SAMPLE_RATE;
        double hz = pitch;
        pitch *= glide;
        if (partial.vibratoHz > 0.0f) hz *= 1.0 + 0.02 * std::sin(TAU * partial.vibratoHz * t);
        phase += hz / Synth::SAMPLE_RATE;
        float envelope = 1.0f;
        if (partial.attack > 0.0f && t < partial.attack) {
            envelope = static_cast<float>(t / partial.attack);
        } else {
            envelope = static_cast<float>(decay);
            decay *= fall;
        }
        const double left = partial.duration - t;
        if (left < release) envelope *= static_cast<float>(std::max(left, 0.0) / release);
        float value = 0.0f;
        if (phasor) {
            const double nextRe = re * turnCos - im * turnSin;
            im = im * turnCos + re * turnSin;
            re = nextRe;
            if ((i & 1023u) == 1023u) {  // keep it on the unit circle
                const double norm = 1.0 / std::sqrt(re * re + im * im);
                re *= norm;
                im *= norm;
            }
            value = static_cast<float>(im);
        } else {
            const float cutoff = static_cast<float>(std::clamp(hz / 8000.0 * 22050.0 / Synth::SAMPLE_RATE, 0.005, 1.0));
            value = Sample(partial.wave, phase, noise, lowpass, cutoff);
        }
        out[at] += partial.gain * envelope * value;
    }
}

}  // namespace

std::shared_ptr<AudioClip> Synth::RenderLoop(std::string name, const std::vector<Partial>& partials, float seconds,
                                             float intro) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = SAMPLE_RATE;
    std::vector<float> body(static_cast<std::size_t>(std::max(seconds, 0.01f) * static_cast<float>(SAMPLE_RATE)), 0.0f);
    Noise noise(Seed(clip->name));
    for (const Partial& partial : partials) AddPartial(partial, body, noise, true);
    // The intro is the loop's own last seconds swelling up, so it runs into
    // the loop's start as the loop's end does.
    const std::size_t lead = std::min(body.size(), static_cast<std::size_t>(std::max(intro, 0.0f) * SAMPLE_RATE));
    clip->samples.reserve(lead + body.size());
    for (std::size_t i = 0; i < lead; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(lead);
        const auto swell = static_cast<float>(x * x * (3.0 - 2.0 * x));
        clip->samples.push_back(swell * body[body.size() - lead + i]);
    }
    clip->samples.insert(clip->samples.end(), body.begin(), body.end());
    clip->loopStart = lead;
    return clip;
}

std::shared_ptr<const AudioClip> Synth::Render(std::string name, const std::vector<Partial>& partials, float peak,
                                               bool loopable) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = SAMPLE_RATE;
    float length = 0.0f;
    for (const Partial& partial : partials) length = std::max(length, partial.start + partial.duration);
    const auto count = static_cast<std::size_t>(std::ceil(length * static_cast<float>(SAMPLE_RATE)));
    clip->samples.assign(count, 0.0f);

    Noise noise(Seed(clip->name));
    for (const Partial& partial : partials) AddPartial(partial, clip->samples, noise, false);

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
