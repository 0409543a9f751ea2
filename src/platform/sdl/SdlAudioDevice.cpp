/*
 * Plays clips of mono float samples through SDL2_mixer. The first play of a clip converts it to
 * the mixer's format and keeps the result under the clip's address; later plays reuse it. Play
 * returns a number holding both the channel and that channel's play count, and the other voice
 * calls decode it first, so a number left over from an earlier sound cannot touch a newer one on
 * the same channel. Open starts the audio subsystem and then the mixer; the destructor undoes both
 * in reverse.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/Log.h"
#include "platform/sound/SilentAudioDevice.h"

namespace quillmere::platform {
namespace {

constexpr int FIRST_CHANNELS = 32;
constexpr int MAX_CHANNELS = 256;
constexpr std::int64_t CHANNEL_BITS = 1024;  // voice = generation × 1024 + channel

// Adding a half before the cast rounds to the nearest step: 0.5 becomes 64 of the mixer's 128.
int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

std::unique_ptr<AudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device (") + SDL_GetError() + "); sound is off.");
        return std::make_unique<SilentAudioDevice>();
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No audio device (") + Mix_GetError() + "); sound is off.");
        // The subsystem has already started here and no SdlAudioDevice will exist to quit it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudioDevice>();
    }
    Format format;
    // The device may open with another rate or channel count than asked for, so clips are
    // converted to what is read back here.
    Mix_QuerySpec(&format.frequency, &format.format, &format.channels);
    return std::unique_ptr<AudioDevice>(new SdlAudioDevice(format));
}

SdlAudioDevice::SdlAudioDevice(Format format) : format_(format) {
    channels_ = Mix_AllocateChannels(FIRST_CHANNELS);
    generations_.assign(static_cast<std::size_t>(channels_), 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    // Playing channels read from the chunks, so they are halted before the chunks are freed. The
    // sample bytes belong to the cache entries, which outlive the mixer.
    Mix_HaltChannel(-1);
    for (auto& [key, cached] : chunks_) Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::Chunk(const std::shared_ptr<const AudioClip>& clip) {
    const auto found = chunks_.find(clip.get());
    if (found != chunks_.end()) return found->second.chunk;

    // Mono float samples at the clip's rate → the mixer's own format.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sampleRate, format_.format,
                          static_cast<Uint8>(format_.channels), format_.frequency) < 0) {
        Log::Error(std::string("Could not convert the sound \"") + clip->name + "\": " + SDL_GetError());
        return nullptr;
    }
    const std::size_t bytes = clip->samples.size() * sizeof(float);
    Cached cached;
    cached.clip = clip;
    // SDL converts in place and may need more room than the input: with a len_mult of 2, 1000
    // samples of 4 bytes get 8000 bytes.
    cached.data.resize(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    if (bytes > 0) std::memcpy(cached.data.data(), clip->samples.data(), bytes);
    cvt.buf = cached.data.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error(std::string("Could not convert the sound \"") + clip->name + "\": " + SDL_GetError());
        return nullptr;
    }
    // The cut to the final length comes before the chunk is made, because the chunk points into
    // this buffer and does not copy it.
    cached.data.resize(static_cast<std::size_t>(cvt.needed != 0 ? cvt.len_cvt : cvt.len));
    cached.chunk = Mix_QuickLoad_RAW(cached.data.data(), static_cast<Uint32>(cached.data.size()));
    if (cached.chunk == nullptr) {
        Log::Error(std::string("Could not load the sound \"") + clip->name + "\": " + Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = cached.chunk;
    // Moving the entry hands over the vector's storage without relocating it, so the chunk's
    // pointer stays good.
    chunks_.emplace(clip.get(), std::move(cached));
    return chunk;
}

AudioDevice::Voice SdlAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!clip || !clip->loaded || clip->samples.empty()) return NO_VOICE;
    Mix_Chunk* chunk = Chunk(clip);
    if (chunk == nullptr) return NO_VOICE;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Grows 32, 64, 128, 256. Existing counts are kept, so voices already playing stay valid.
    if (channel < 0 && channels_ < MAX_CHANNELS) {
        channels_ = Mix_AllocateChannels(std::min(channels_ * 2, MAX_CHANNELS));
        generations_.resize(static_cast<std::size_t>(channels_), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) return NO_VOICE;  // every channel busy: this one goes unheard
    // A channel keeps the volume of its last sound, so every play sets it.
    Mix_Volume(channel, MixVolume(volume));
    // Counts start at 1, and the third play on channel 5 returns 3 × 1024 + 5 = 3077. Channel
    // numbers must stay below CHANNEL_BITS for this to split again.
    const std::int64_t generation = ++generations_[static_cast<std::size_t>(channel)];
    return generation * CHANNEL_BITS + channel;
}

// Splits 3077 into channel 5 and count 3; once a fourth play has used channel 5 the counts differ
// and the result is −1. A sound that merely ended still yields its channel until reuse, which is
// why IsPlaying also asks the mixer.
int SdlAudioDevice::Channel(Voice voice) const {
    if (voice == NO_VOICE) return -1;
    const auto channel = static_cast<int>(voice % CHANNEL_BITS);
    if (channel < 0 || channel >= channels_) return -1;
    if (generations_[static_cast<std::size_t>(channel)] != voice / CHANNEL_BITS) return -1;
    return channel;
}

void SdlAudioDevice::Stop(Voice voice) {
    const int channel = Channel(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
}

bool SdlAudioDevice::IsPlaying(Voice voice) const {
    const int channel = Channel(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::SetVolume(Voice voice, float volume) {
    const int channel = Channel(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudioDevice::SetListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_MasterVolume(MixVolume(listenerVolume_));
}

}  // namespace quillmere::platform
