#pragma once

#include <cstdint>
#include <memory>

#include "platform/sound/AudioClip.h"

namespace quillmere::platform {

// A sound output that plays clips on voices. Volumes are 0 … 1 and already
// include the source's mute and mixer group; the listener volume scales
// everything.
class AudioDevice {
public:
    using Voice = std::int64_t;
    static constexpr Voice NO_VOICE = -1;

    virtual ~AudioDevice() = default;

    // NO_VOICE when it cannot play (no free channel, no data).
    virtual Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;

    virtual void SetListenerVolume(float volume) = 0;
    virtual float ListenerVolume() const = 0;
};

}  // namespace quillmere::platform
