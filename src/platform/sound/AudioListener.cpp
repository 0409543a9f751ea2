/*
 * Holds a volume and hands it to the scene's audio device, if there is one, when set and again on
 * enabling.
 */
#include "platform/sound/AudioListener.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/sound/AudioDevice.h"

namespace quillmere::platform {

void AudioListener::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioDevice* device = GetScene().GetAudioDevice()) device->SetListenerVolume(volume_);
}

void AudioListener::OnEnable() {
    if (AudioDevice* device = GetScene().GetAudioDevice()) device->SetListenerVolume(volume_);
}

}  // namespace quillmere::platform
