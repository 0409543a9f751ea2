#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "platform/sound/AudioDevice.h"
#include "platform/sound/Limiter.h"

namespace quillmere::platform {

// The game's own mixer: sums the voices (each clip resampled to the mixer's
// rate, its volume changes glided over a few milliseconds so they never
// click), scales the sum by the listener volume and sends it through the
// limiter. The sound card's device and a recording both mix here, so what a
// test records is what a player hears. Not thread-safe: a device that mixes
// on another thread locks around every call.
class Mixer final : public AudioDevice {
public:
    static constexpr int SAMPLE_RATE = 44100;

    explicit Mixer(int sampleRate = SAMPLE_RATE);

    Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;
    void SetListenerVolume(float volume) override;
    float ListenerVolume() const override { return listenerVolume_; }

    // The next `count` mono samples of the mix, each within the limiter's ceiling.
    void Mix(float* out, std::size_t count);
    int SampleRate() const { return sampleRate_; }
    // Voices still sounding, the ones fading out after a stop included.
    std::size_t Voices() const { return voices_.size(); }

private:
    struct VoiceState {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;  // in the clip's samples
        double step = 1.0;  // clip samples per mixer sample
        float target = 0.0f;  // the volume asked for
        float gain = 0.0f;  // the volume now, gliding to the target
        bool loop = false;
        bool stopping = false;  // fading out after Stop; no longer "playing"
    };
    float NextSample(VoiceState& voice, bool& ended) const;

    int sampleRate_;
    float glide_;  // the largest volume change per sample
    std::map<Voice, VoiceState> voices_;
    Voice next_ = 1;
    float listenerVolume_ = 1.0f;
    float listenerGain_ = 1.0f;
    Limiter limiter_;
    std::vector<float> scratch_;
};

}  // namespace quillmere::platform
