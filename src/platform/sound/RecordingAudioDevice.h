#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sound/AudioDevice.h"
#include "platform/sound/Mixer.h"

namespace quillmere::platform {

// A device that mixes exactly as the sound card's does and keeps the mix
// instead of playing it: each frame of the game adds its length of sound.
// A headless run records what a player would have heard.
class RecordingAudioDevice final : public AudioDevice {
public:
    explicit RecordingAudioDevice(int sampleRate = Mixer::SAMPLE_RATE) : mixer_(sampleRate) {}

    Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override {
        return mixer_.Play(clip, volume, loop);
    }
    void Stop(Voice voice) override { mixer_.Stop(voice); }
    bool IsPlaying(Voice voice) const override { return mixer_.IsPlaying(voice); }
    void SetVolume(Voice voice, float volume) override { mixer_.SetVolume(voice, volume); }
    void SetListenerVolume(float volume) override { mixer_.SetListenerVolume(volume); }
    float ListenerVolume() const override { return mixer_.ListenerVolume(); }

    // Mixes the next `seconds` of sound onto the recording.
    void Advance(double seconds);
    const std::vector<float>& Samples() const { return samples_; }
    int SampleRate() const { return mixer_.SampleRate(); }
    bool Save(const std::string& path, std::string* error = nullptr) const;

private:
    Mixer mixer_;
    std::vector<float> samples_;
    double owed_ = 0.0;  // the part of a sample the frames have not made up yet
};

}  // namespace quillmere::platform
