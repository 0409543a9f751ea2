#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioDevice.h"
#include "platform/sound/AudioMixerGroup.h"

namespace quillmere::platform {

// A sound source on a scene object: one clip at a time with its volume, loop
// and mute, feeding a mixer group, plus fire-and-forget one-shots that
// overlap freely. It plays through the scene's audio device; without one it
// stays silent and reports nothing playing. Disabling or destroying it stops
// its clip.
class AudioSource final : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;  // starts its clip when first enabled

    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0 … 1
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    // A second volume on top of the first, for the mix (a theme turned down
    // under a jingle) while fades move the first.
    float Gain() const { return gain_; }
    void SetGain(float gain);  // clamped to 0 … 1
    // Passes a changed mixer group volume on to the sound playing.
    void RefreshVolume() { PushVolume(); }
    const std::shared_ptr<AudioMixerGroup>& OutputAudioMixerGroup() const { return output_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

    // Restarts the clip from its beginning.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Plays `oneShot` once at Volume() × volumeScale; cannot be stopped.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f);

    // What the device is given: volume × gain × group volume, 0 when muted.
    float EffectiveVolume() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioDevice* Device() const;
    void PushVolume();

    float volume_ = 1.0f;
    float gain_ = 1.0f;
    bool mute_ = false;
    bool awoken_ = false;
    std::shared_ptr<AudioMixerGroup> output_;
    AudioDevice::Voice voice_ = AudioDevice::NO_VOICE;
};

}  // namespace quillmere::platform
