/*
 * Stands in for a real audio device by keeping a record per voice and producing no sound. Play
 * hands out rising handles, and the other calls look the record up by handle. Stopping or
 * finishing a voice only clears its playing flag, so tests can still read its clip and volume
 * afterwards.
 */
#pragma once

#include <map>
#include <string>

#include "platform/sound/AudioDevice.h"

namespace quillmere::test {

// Records what is played; a voice plays until stopped or until the test ends it.
class FakeAudioDevice final : public platform::AudioDevice {
public:
    struct VoiceState {
        std::string clip;
        float volume = 0.0f;
        bool loop = false;
        bool playing = true;
    };

    Voice Play(const std::shared_ptr<const platform::AudioClip>& clip, float volume, bool loop) override {
        // Handles are never reused, so the order of the map is the order in which voices were
        // played.
        const Voice voice = next_++;
        voices[voice] = VoiceState{clip->name, volume, loop, true};
        return voice;
    }
    void Stop(Voice voice) override {
        // Looked up first because operator[] would add a record for an unknown handle; such a
        // handle is ignored.
        if (voices.count(voice) > 0) voices[voice].playing = false;
    }
    bool IsPlaying(Voice voice) const override {
        const auto it = voices.find(voice);
        return it != voices.end() && it->second.playing;
    }
    void SetVolume(Voice voice, float volume) override {
        if (voices.count(voice) > 0) voices[voice].volume = volume;
    }
    void SetListenerVolume(float volume) override { listenerVolume = volume; }
    float ListenerVolume() const override { return listenerVolume; }

    // A clip that is not looping reaches its end.
    void FinishOneShots() {
        for (auto& [voice, state] : voices) {
            if (!state.loop) state.playing = false;
        }
    }
    // The voice with the highest handle, playing or not. At least one voice must have been played.
    const VoiceState& Last() const { return voices.rbegin()->second; }
    int Playing() const {
        int count = 0;
        for (const auto& [voice, state] : voices) count += state.playing ? 1 : 0;
        return count;
    }

    std::map<Voice, VoiceState> voices;
    float listenerVolume = 1.0f;

private:
    Voice next_ = 1;
};

}  // namespace quillmere::test
