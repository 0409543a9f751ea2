/*
 * Turns audio event names into sound, either as one-shots on a shared source or on dedicated
 * sources mapped to catalogue entries and reused. Play picks the route: one-shots are counted per
 * entry and may start late, while dedicated playback and fade-ins both get their source from
 * GetAudioSource. Fades are routines whose handle sits on the entry, so a new fade can stop the
 * old one. Update separately moves the current theme's gain, using the playing sources and the end
 * time that ducking one-shots leave behind.
 */
#include "audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Scene.h"

namespace quillmere {

using platform::AudioListener;
using platform::AudioSource;
using platform::Handle;
using platform::NextFrame;
using platform::Routine;

namespace {

// Cubic ease-out from silence to the entry's volume over `seconds`.
Routine FadeInRoutine(Handle<AudioSource> source, float volume, float seconds) {
    const platform::Time& time = co_await platform::CurrentTime();
    if (!source) co_return;
    // GetAudioSource has already set a playing volume, so silence must come before Play or the
    // start would be heard at that level.
    source->SetVolume(0.0f);
    source->Play();
    float t = 0.0f;
    for (;;) {
        if (!source) co_return;
        if (t > 1.0f) {
            source->SetVolume(volume);
            co_return;
        }
        t += seconds > 0.0f ? time.frameTime / seconds : 2.0f;
        // Halfway, t is 0.5 and u is -0.5, giving -0.125 + 1 = 0.875 of the volume: the rise comes
        // mostly early.
        const float u = t - 1.0f;
        source->SetVolume((u * u * u + 1.0f) * volume);
        co_await NextFrame();
    }
}

// Cubic ease-in towards silence over `seconds`; then the source stops and
// gets back the volume it had when the fade began.
Routine FadeOutRoutine(Handle<AudioSource> source, float seconds) {
    const platform::Time& time = co_await platform::CurrentTime();
    if (!source) co_return;
    // The fade begins at the source's present level, so cutting off a half-finished fade-in goes
    // down without a jump.
    const float volume = source->Volume();
    float t = 1.0f;
    for (;;) {
        if (!source) co_return;
        if (t < 0.0f) {
            // Stop comes before the volume is restored, or the sound could return at its old
            // level.
            source->Stop();
            source->SetVolume(volume);
            co_return;
        }
        // With no fade time, t drops from 1 to -1 at once; the clamp below turns that into silence
        // and the next pass stops the source.
        t -= seconds > 0.0f ? time.frameTime / seconds : 2.0f;
        source->SetVolume(std::max(t * t * t, 0.0f) * volume);
        co_await NextFrame();
    }
}

// A one-shot that waits its turn in a roll.
Routine DelayedOneShot(Handle<AudioSource> source, std::shared_ptr<const platform::AudioClip> clip, float volume,
                       float delay) {
    co_await platform::WaitSeconds(delay);
    if (source) source->PlayOneShot(clip, volume);
}

}  // namespace

AudioPlayer& AudioPlayer::Create(platform::SceneObject& object, AudioData& audio, bool soundsEnabled) {
    platform::Scene& scene = object.GetScene();
    // One listener per scene: the one the camera may carry goes.
    while (AudioListener* old = scene.FindComponent<AudioListener>()) scene.Destroy(*old);

    AudioPlayer& player = object.AddComponent<AudioPlayer>();
    // The player does not own the catalogue. It also keys its sources and voicings by the entries'
    // addresses, so the catalogue must outlive it and its entries must not move.
    player.audio = &audio;
    player.mainAudioSource = &object.AddComponent<AudioSource>();
    player.mainAudioSource->playOnAwake = false;
    player.mainAudioListener = &object.AddComponent<AudioListener>();
    player.mainAudioListener->SetVolume(soundsEnabled ? 1.0f : 0.0f);
    return player;
}

void AudioPlayer::Mute(bool mute) {
    if (mainAudioListener != nullptr) mainAudioListener->SetVolume(mute ? 0.0f : 1.0f);
}

void AudioPlayer::RefreshVolumes() {
    for (const auto& [sound, source] : audioSources) {
        if (source) source->RefreshVolume();
    }
}

float AudioPlayer::GetVolume(const Sound& sound) const {
    if (sound.mute) return 0.0f;
    if (audio != nullptr && !sound.solo && audio->HasSoloSounds()) return 0.0f;
    return sound.volume;
}

void AudioPlayer::Play(std::string_view audioEvent, bool playAsAudioSource) {
    if (audio == nullptr) return;
    for (Sound* sound : audio->FindSounds(audioEvent)) Play(*sound, playAsAudioSource);
}

void AudioPlayer::Play(Sound& sound, bool playAsAudioSource) {
    if (!sound.hasAudio()) return;
    if (playAsAudioSource || sound.loop) {
        const std::shared_ptr<const platform::AudioClip> clip = sound.GetAudioClip();
        if (!clip || !clip->loaded) return;  // the choice has still advanced
        StopFade(sound);
        GetAudioSource(sound, clip).Play();
    } else {
        PlayOneShot(sound);
    }
    if (sound.resetsOtherSequences && audio != nullptr) {
        for (Sound& other : audio->sounds) {
            if (other.audioEvent != sound.audioEvent) other.ResetSequence();
        }
    }
}

void AudioPlayer::PlayOneShot(Sound& sound) {
    // The clip is chosen first, heard or not: the voices a mix can spare
    // never change the choices (nor the draws of the shared generator).
    const std::shared_ptr<const platform::AudioClip> clip = sound.GetAudioClip();
    if (!clip || !clip->loaded) return;
    const double now = GetScene().GetTime().runningTime;
    double start = now;
    if (sound.maxVoices > 0) {
        // With maxVoices 3, rollSpacing 0.05 and a clip of 1 s, three requests at time 10 start at
        // 10, 10.05 and 10.10, and a fourth is dropped. At time 11 the first voice has ended, so a
        // new request is accepted and starts at once, as 10.10 + 0.05 is already past.
        Voicing& voicing = voicings_[&sound];
        std::erase_if(voicing.endsAt, [now](double end) { return end <= now; });
        if (voicing.endsAt.size() >= static_cast<std::size_t>(sound.maxVoices)) return;  // all its voices sound
        if (!voicing.endsAt.empty()) start = std::max(now, voicing.lastStart + static_cast<double>(sound.rollSpacing));
        voicing.lastStart = start;
        voicing.endsAt.push_back(start + static_cast<double>(clip->Length()));
    }
    // Taking the later end keeps a short one-shot from cutting off the ducking that a longer one
    // still needs.
    if (sound.ducksMusic) duckedUntil_ = std::max(duckedUntil_, start + static_cast<double>(clip->Length()));
    if (mainAudioSource == nullptr) return;
    // The shared source feeds no group of its own: the entry's group sets the level.
    const float group =
        sound.outputAudioMixerGroup ? std::clamp(sound.outputAudioMixerGroup->volume, 0.0f, 1.0f) : 1.0f;
    const float volume = GetVolume(sound) * group;
    if (start <= now) {
        mainAudioSource->PlayOneShot(clip, volume);
    } else {
        StartRoutine(
            DelayedOneShot(mainAudioSource->GetHandle<AudioSource>(), clip, volume, static_cast<float>(start - now)));
    }
}

AudioSource* AudioPlayer::MappedSource(const Sound& sound) const {
    for (const auto& [mapped, source] : audioSources) {
        if (mapped == &sound) return source.Get();
    }
    return nullptr;
}

void AudioPlayer::StopFade(Sound& sound) {
    if (sound.fadeCoroutine.IsRunning()) StopRoutine(sound.fadeCoroutine);
    sound.fadeCoroutine = {};
}

// Erasing the pair unmaps the former entry, so Stop and IsPlaying no longer reach this source
// through it. The caller must map the source again or it is lost for reuse.
AudioSource* AudioPlayer::GetUnusedAudioSource() {
    for (std::size_t i = 0; i < audioSources.size(); ++i) {
        AudioSource* source = audioSources[i].second.Get();
        if (source == nullptr || source->IsPlaying()) continue;
        audioSources.erase(audioSources.begin() + static_cast<std::ptrdiff_t>(i));
        freedSlot_ = i;
        return source;
    }
    return nullptr;
}

AudioSource& AudioPlayer::GetAudioSource(Sound& sound, std::shared_ptr<const platform::AudioClip> audioClip) {
    AudioSource* source = MappedSource(sound);
    std::size_t insertAt = audioSources.size();
    if (source == nullptr) {
        source = GetUnusedAudioSource();
        // A map refills the place it just freed, so the reused source keeps
        // its position in the order idle sources are looked for.
        if (source != nullptr) insertAt = freedSlot_;
    }
    if (source == nullptr) source = &Object().AddComponent<AudioSource>();

    source->Stop();
    source->clip = std::move(audioClip);
    source->SetVolume(GetVolume(sound));
    // Update writes the gain just when duck_ changes, so a theme that starts while the duck level
    // is steady has to receive that level here.
    source->SetGain(sound.audioEvent == music_ ? duck_ : 1.0f);
    source->loop = sound.loop;
    source->SetMute(sound.mute);
    source->SetOutputAudioMixerGroup(sound.outputAudioMixerGroup);
    source->playOnAwake = false;

    // An entry can still be listed although its handle no longer yields a source. Its pair is then
    // given the new handle, which keeps each entry in the list once.
    const auto existing = std::find_if(audioSources.begin(), audioSources.end(),
                                       [&](const auto& entry) { return entry.first == &sound; });
    if (existing != audioSources.end()) {
        existing->second = source->GetHandle<AudioSource>();
    } else {
        // With A, B and C mapped and B idle, D takes over B's source at index 1, giving A, D, C. A
        // newly added source goes last.
        audioSources.insert(audioSources.begin() + static_cast<std::ptrdiff_t>(std::min(insertAt, audioSources.size())),
                            {&sound, source->GetHandle<AudioSource>()});
    }
    return *source;
}

void AudioPlayer::Stop(std::string_view audioEvent) {
    // A copy: stopping does not change the map, but keep the loop obviously safe.
    const auto mapped = audioSources;
    for (const auto& [sound, source] : mapped) {
        if (sound->audioEvent == audioEvent) Stop(*sound);
    }
}

void AudioPlayer::Stop(Sound& sound) {
    if (AudioSource* source = MappedSource(sound)) source->Stop();
}

bool AudioPlayer::IsPlaying(const Sound& sound) const {
    const AudioSource* source = MappedSource(sound);
    return source != nullptr && source->IsPlaying();
}

void AudioPlayer::PlayMusic(std::string_view audioEvent, float fadeSeconds) {
    if (audioEvent == music_) return;
    if (!music_.empty()) FadeOut(music_, fadeSeconds);
    // The name must change before FadeIn, because GetAudioSource compares the entry with music_ to
    // decide whether it starts at the ducked gain.
    music_ = std::string(audioEvent);
    if (!music_.empty()) FadeIn(music_, fadeSeconds);
}

void AudioPlayer::Update() {
    if (audio == nullptr) return;
    const platform::Time& time = GetScene().GetTime();
    bool ducked = time.runningTime < duckedUntil_;
    for (const auto& [sound, source] : audioSources) {
        if (sound->ducksMusic && source && source->IsPlaying()) ducked = true;
    }
    // Down in a fifth of a second, back up over a second and a half.
    const float target = ducked ? MUSIC_DUCKED : 1.0f;
    // A frame of 0.1 s gives a step of 0.4 on the way down: the gain goes from 1 to 0.6, then to
    // 0.25, where max stops it from passing the target. The way up moves 0.05 in such a frame.
    const float step = time.frameTime * (ducked ? 4.0f : 0.5f);
    const float before = duck_;
    duck_ = target < duck_ ? std::max(target, duck_ - step) : std::min(target, duck_ + step);
    // Once the target is reached the clamp returns it exactly, so this comparison holds and no
    // more gains are written.
    if (duck_ == before) return;
    for (const auto& [sound, source] : audioSources) {
        if (source && sound->audioEvent == music_) source->SetGain(duck_);
    }
}

void AudioPlayer::FadeIn(std::string_view audioEvent, float fadeInTime) {
    if (audio == nullptr) return;
    for (Sound* sound : audio->FindSounds(audioEvent)) {
        AudioSource& source = GetAudioSource(*sound, sound->GetAudioClip());
        StopFade(*sound);  // two fades on one source would fight
        sound->fadeCoroutine = StartRoutine(FadeInRoutine(source.GetHandle<AudioSource>(), sound->volume, fadeInTime));
    }
}

void AudioPlayer::FadeOut(std::string_view audioEvent, float fadeOutTime) {
    if (audio == nullptr) return;
    for (Sound* sound : audio->FindSounds(audioEvent)) {
        AudioSource* source = MappedSource(*sound);
        if (source == nullptr) continue;
        StopFade(*sound);
        sound->fadeCoroutine = StartRoutine(FadeOutRoutine(source->GetHandle<AudioSource>(), fadeOutTime));
    }
}

}  // namespace quillmere
