#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/sound/AudioDevice.h"

struct Mix_Chunk;

namespace quillmere::platform {

// Plays clips through SDL2_mixer, one mixer channel per voice; the channel
// count grows while all are busy. Open() falls back to a silent device when
// the machine has no sound output, so the game never fails for want of one.
class SdlAudioDevice final : public AudioDevice {
public:
    // The mixer when it can be opened, otherwise a silent device (and one log line).
    static std::unique_ptr<AudioDevice> Open();

    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;
    void SetListenerVolume(float volume) override;
    float ListenerVolume() const override { return listenerVolume_; }

private:
    struct Format {
        int frequency = 0;
        unsigned short format = 0;
        int channels = 0;
    };
    explicit SdlAudioDevice(Format format);

    Mix_Chunk* Chunk(const std::shared_ptr<const AudioClip>& clip);
    int Channel(Voice voice) const;  // −1 when the voice is over

    Format format_;
    struct Cached {
        std::shared_ptr<const AudioClip> clip;  // keeps the key alive
        std::vector<unsigned char> data;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const AudioClip*, Cached> chunks_;
    std::vector<std::int64_t> generations_;  // per channel: bumps with every play
    int channels_ = 0;
    float listenerVolume_ = 1.0f;
};

}  // namespace quillmere::platform
