#pragma once

#include <map>

#include "platform/sound/AudioDevice.h"

namespace quillmere::platform {

// The device of a machine without sound: nothing is heard, but the game sees
// the same state as with sound (a looping voice plays until stopped; a
// one-shot voice has ended by the time anyone asks).
class SilentAudioDevice final : public AudioDevice {
public:
    Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(Voice voice) override { looping_.erase(voice); }
    bool IsPlaying(Voice voice) const override { return looping_.count(voice) > 0; }
    void SetVolume(Voice voice, float volume) override;
    void SetListenerVolume(float volume) override { listenerVolume_ = volume; }
    float ListenerVolume() const override { return listenerVolume_; }

private:
    std::map<Voice, float> looping_;  // voice → volume
    Voice next_ = 1;
    float listenerVolume_ = 1.0f;
};

}  // namespace quillmere::platform
