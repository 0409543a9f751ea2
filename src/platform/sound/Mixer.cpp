/*
 * Keeps a map of voices and renders them on demand. Play, Stop and the volume calls only change a
 * voice's state or a target; sound is made, gains move and voices are removed in Mix. Mix adds
 * each voice through NextSample, then applies the listener's gain and the limiter to the sum.
 * Until Mix runs, a stopped voice therefore stays in the map and a finished one still counts as
 * playing.
 */
#include "platform/sound/Mixer.h"

#include <algorithm>
#include <cmath>

namespace quillmere::platform {
namespace {

constexpr float GLIDE_SECONDS = 0.005f;  // a full-scale volume change takes 5 ms

float Toward(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

}  // namespace

// The glide and the limiter use the corrected rate, so sampleRate_ must stay declared before them.
// At 44100 Hz the glide is about 0.0045 per sample.
Mixer::Mixer(int sampleRate)
    : sampleRate_(std::max(sampleRate, 1000)),
      glide_(1.0f / (GLIDE_SECONDS * static_cast<float>(sampleRate_))),
      limiter_(sampleRate_) {}

AudioDevice::Voice Mixer::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    // NextSample relies on this check: it takes size − 1 and would wrap around on an empty clip.
    if (!clip || !clip->loaded || clip->samples.empty() || clip->sampleRate <= 0) return NO_VOICE;
    VoiceState voice;
    voice.clip = clip;
    // A 22050 Hz clip in a 44100 Hz mixer steps by 0.5, so every second output sample is
    // interpolated.
    voice.step = static_cast<double>(clip->sampleRate) / static_cast<double>(sampleRate_);
    voice.target = std::clamp(volume, 0.0f, 1.0f);
    voice.gain = voice.target;  // a clip starts at its volume: its own attack shapes the onset
    voice.loop = loop;
    const Voice id = next_++;
    voices_.emplace(id, std::move(voice));
    return id;
}

void Mixer::Stop(Voice voice) {
    const auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // A short fade instead of a cut, so a stop never clicks.
    it->second.stopping = true;
    it->second.target = 0.0f;
}

bool Mixer::IsPlaying(Voice voice) const {
    const auto it = voices_.find(voice);
    return it != voices_.end() && !it->second.stopping;
}

void Mixer::SetVolume(Voice voice, float volume) {
    const auto it = voices_.find(voice);
    // A stopping voice ignores new volumes; otherwise its fade might never reach 0 and the voice
    // would never be removed.
    if (it != voices_.end() && !it->second.stopping) it->second.target = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::SetListenerVolume(float volume) { listenerVolume_ = std::clamp(volume, 0.0f, 1.0f); }

float Mixer::NextSample(VoiceState& voice, bool& ended) const {
    const std::vector<float>& samples = voice.clip->samples;
    const std::size_t size = samples.size();
    // Held to the last sample at most, so the loop is at least one sample long and fmod never
    // divides by 0.
    const double loopStart = static_cast<double>(std::min(voice.clip->loopStart, size - 1));
    if (voice.position >= static_cast<double>(size)) {
        if (!voice.loop) {
            ended = true;
            return 0.0f;
        }
        // Keeps the overshoot so the loop stays in time: with 100 samples and a loop start of 40,
        // position 100.5 becomes 40.5. The fmod covers steps longer than the loop.
        voice.position =
            loopStart + std::fmod(voice.position - static_cast<double>(size), static_cast<double>(size) - loopStart);
    }
    const auto index = static_cast<std::size_t>(voice.position);
    const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
    // The sample after the last is the loop's start when looping, else silence.
    const float next = index + 1 < size ? samples[index + 1]
                       : voice.loop     ? samples[static_cast<std::size_t>(loopStart)]
                                        : 0.0f;
    voice.position += voice.step;
    return samples[index] + (next - samples[index]) * fraction;
}

void Mixer::Mix(float* out, std::size_t count) {
    std::fill(out, out + count, 0.0f);
    for (auto it = voices_.begin(); it != voices_.end();) {
        VoiceState& voice = it->second;
        bool ended = false;
        for (std::size_t i = 0; i < count && !ended; ++i) {
            voice.gain = Toward(voice.gain, voice.target, glide_);
            out[i] += voice.gain * NextSample(voice, ended);
            if (voice.stopping && voice.gain <= 0.0f) ended = true;
        }
        // Erasing returns the next voice, so removal doesn't break the walk.
        it = ended ? voices_.erase(it) : std::next(it);
    }
    for (std::size_t i = 0; i < count; ++i) {
        listenerGain_ = Toward(listenerGain_, listenerVolume_, glide_);
        out[i] *= listenerGain_;
    }
    limiter_.Process(out, count);
}

}  // namespace quillmere::platform
