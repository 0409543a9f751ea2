/*
 * Hands out rising voice numbers without making a sound and remembers only the looping ones.
 */
#include "platform/sound/SilentAudioDevice.h"

namespace quillmere::platform {

AudioDevice::Voice SilentAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!clip || !clip->loaded) return NO_VOICE;
    const Voice voice = next_++;
    if (loop) looping_[voice] = volume;
    return voice;
}

void SilentAudioDevice::SetVolume(Voice voice, float volume) {
    const auto it = looping_.find(voice);
    // Assigning through looping_[voice] instead would add an ended voice and make it count as
    // playing.
    if (it != looping_.end()) it->second = volume;
}

}  // namespace quillmere::platform
