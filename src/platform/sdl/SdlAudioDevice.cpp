/*
 * Plays sounds through an SDL output device, or hands back a silent one when SDL offers none.
 * Calls from the game reach the mixer under a lock, while SDL's audio thread calls Fill, which
 * asks the same mixer for mono samples and copies each to every output channel. Fill takes no lock
 * itself, because SDL already holds the device's lock around the callback.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <string>

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/sound/SilentAudioDevice.h"

namespace quillmere::platform {

// Keeps SDL's audio thread out while the mixer changes.
class SdlAudioDevice::Lock final {
public:
    explicit Lock(std::uint32_t device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~Lock() { SDL_UnlockAudioDevice(device_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    std::uint32_t device_;
};

std::unique_ptr<AudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device (") + SDL_GetError() + "); sound is off.");
        return std::make_unique<SilentAudioDevice>();
    }
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<SdlAudioDevice> opened(new SdlAudioDevice());
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = Mixer::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Fill;
    // Fill gets this raw pointer back at each call, so the object must stay at one address until
    // the device is closed.
    want.userdata = opened.get();
    SDL_AudioSpec have;
    // No changes allowed: SDL converts the mixer's rate and format to the card's.
    opened->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (opened->device_ == 0) {
        Log::Warning(std::string("No audio device (") + SDL_GetError() + "); sound is off.");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudioDevice>();
    }
    // Fill divides by this number, so it is at least 1. It has to be set before the device is
    // unpaused, as that is when the callbacks begin.
    opened->channels_ = std::max<int>(have.channels, 1);
    SDL_PauseAudioDevice(opened->device_, 0);
    return opened;
}

// The device is closed here because Fill uses mixer_ and mono_, which are destroyed right after
// this body.
SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for the audio thread's last call
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Fill(void* self, std::uint8_t* stream, int bytes) {
    auto& device = *static_cast<SdlAudioDevice*>(self);
    const auto channels = static_cast<std::size_t>(device.channels_);
    // A frame is one sample for each channel: 8192 bytes of stereo floats make 8192 / (4 * 2) =
    // 1024 frames.
    const std::size_t frames = static_cast<std::size_t>(std::max(bytes, 0)) / (sizeof(float) * channels);
    device.mono_.resize(frames);
    device.mixer_.Mix(device.mono_.data(), frames);
    auto* out = reinterpret_cast<float*>(stream);
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < channels; ++c) out[i * channels + c] = device.mono_[i];
    }
}

AudioDevice::Voice SdlAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    const Lock lock(device_);
    return mixer_.Play(clip, volume, loop);
}

void SdlAudioDevice::Stop(Voice voice) {
    const Lock lock(device_);
    mixer_.Stop(voice);
}

bool SdlAudioDevice::IsPlaying(Voice voice) const {
    const Lock lock(device_);
    return mixer_.IsPlaying(voice);
}

void SdlAudioDevice::SetVolume(Voice voice, float volume) {
    const Lock lock(device_);
    mixer_.SetVolume(voice, volume);
}

void SdlAudioDevice::SetListenerVolume(float volume) {
    const Lock lock(device_);
    mixer_.SetListenerVolume(volume);
}

float SdlAudioDevice::ListenerVolume() const {
    const Lock lock(device_);
    return mixer_.ListenerVolume();
}

}  // namespace quillmere::platform
