#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/AudioDevice.h"
#include "platform/sound/Mixer.h"

namespace quillmere::platform {

// The sound card: SDL's audio output fed by the game's own mixer from SDL's
// audio thread (every call here locks it out while the mixer changes). SDL
// converts the mixer's mono to whatever the card takes. Open() falls back to
// a silent device when the machine has no sound output, so the game never
// fails for want of one.
class SdlAudioDevice final : public AudioDevice {
public:
    // The card when it can be opened, otherwise a silent device (and one log line).
    static std::unique_ptr<AudioDevice> Open();

    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;
    void SetListenerVolume(float volume) override;
    float ListenerVolume() const override;

private:
    SdlAudioDevice() = default;
    static void Fill(void* self, std::uint8_t* stream, int bytes);

    class Lock;
    std::uint32_t device_ = 0;
    int channels_ = 2;
    Mixer mixer_;
    std::vector<float> mono_;  // the audio thread's
};

}  // namespace quillmere::platform
