/*
 * Turns a source's settings into calls on the scene's audio device, which is looked up anew for
 * each call. The source remembers one voice, the one Play started last: the setters store their
 * value and push the recomputed product to it, and Stop forgets it. One-shots take the same
 * product when they start, but their voices are not kept.
 */
#include "platform/sound/AudioSource.h"

#include <algorithm>
#include <utility>

#include "platform/scene/Scene.h"

namespace quillmere::platform {

AudioDevice* AudioSource::Device() const { return GetScene().GetAudioDevice(); }

float AudioSource::EffectiveVolume() const {
    if (mute_) return 0.0f;
    const float group = output_ ? std::clamp(output_->volume, 0.0f, 1.0f) : 1.0f;
    return volume_ * gain_ * group;
}

void AudioSource::PushVolume() {
    AudioDevice* device = Device();
    if (device != nullptr && voice_ != AudioDevice::NO_VOICE) device->SetVolume(voice_, EffectiveVolume());
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    PushVolume();
}

void AudioSource::SetGain(float gain) {
    gain_ = std::clamp(gain, 0.0f, 1.0f);
    PushVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushVolume();
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    output_ = std::move(group);
    PushVolume();
}

void AudioSource::Play() {
    // Comes before the checks, so a Play that is then refused still ends the old clip and leaves
    // no voice.
    Stop();
    AudioDevice* device = Device();
    if (device == nullptr || !clip || !clip->loaded || !IsActiveAndEnabled()) return;
    voice_ = device->Play(clip, EffectiveVolume(), loop);
}

void AudioSource::Stop() {
    AudioDevice* device = Device();
    if (device != nullptr && voice_ != AudioDevice::NO_VOICE) device->Stop(voice_);
    voice_ = AudioDevice::NO_VOICE;
}

bool AudioSource::IsPlaying() const {
    const AudioDevice* device = Device();
    return device != nullptr && voice_ != AudioDevice::NO_VOICE && device->IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    AudioDevice* device = Device();
    if (device == nullptr || !oneShot || !oneShot->loaded || !IsActiveAndEnabled()) return;
    // The voice is dropped, so later volume changes, Stop and disabling don't reach it. A scale
    // above 1 can lift a quiet source, but only to full: 0.5 × 3 is sent as 1.
    device->Play(oneShot, std::clamp(EffectiveVolume() * volumeScale, 0.0f, 1.0f), false);
}

void AudioSource::OnEnable() {
    if (playOnAwake && !awoken_) {
        // Remembered for good, so enabling the source again doesn't restart the clip.
        awoken_ = true;
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace quillmere::platform
