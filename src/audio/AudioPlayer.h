#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/AudioData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/sound/AudioListener.h"
#include "platform/sound/AudioSource.h"

namespace quillmere {

// Plays audio events: each entry either as a one-shot on the one shared
// source, or on a dedicated source that can loop, be stopped and be faded.
// Dedicated sources sit on the player's object, are reused when idle and are
// never destroyed. Fades advance once per frame as routines on the player.
class AudioPlayer final : public platform::Component {
public:
    // Adds the player to `object` with its shared source and the scene's one
    // listener (an earlier listener elsewhere is removed); the listener is
    // silent unless `soundsEnabled`.
    static AudioPlayer& Create(platform::SceneObject& object, AudioData& audio, bool soundsEnabled);

    AudioData* audio = nullptr;
    platform::AudioSource* mainAudioSource = nullptr;  // one-shots only
    platform::AudioListener* mainAudioListener = nullptr;
    // Entry → the dedicated source it last used, in the order of mapping.
    std::vector<std::pair<Sound*, platform::Handle<platform::AudioSource>>> audioSources;

    // Plays every entry of the event; unknown events are silent.
    void Play(std::string_view audioEvent, bool playAsAudioSource = false);
    void Play(Sound& sound, bool playAsAudioSource = false);
    void Stop(std::string_view audioEvent);
    void Stop(Sound& sound);
    bool IsPlaying(const Sound& sound) const;
    void FadeIn(std::string_view audioEvent, float fadeInTime);
    void FadeOut(std::string_view audioEvent, float fadeOutTime);
    // Listener volume 0 when muted, else 1; nothing is stopped.
    void Mute(bool mute);
    // The mixer groups' volumes have changed: what plays on a dedicated
    // source follows at once (one-shots keep the volume they started with).
    void RefreshVolumes();

    // The theme to play under the game (a looping entry; empty: none): the
    // one playing fades out as this one fades in, over `fadeSeconds`. Asking
    // for the theme already playing changes nothing.
    void PlayMusic(std::string_view audioEvent, float fadeSeconds = MUSIC_FADE);
    const std::string& CurrentMusic() const { return music_; }
    // How far the themes are turned down now (1: not at all).
    float MusicDuck() const { return duck_; }

    static constexpr float MUSIC_FADE = 1.5f;  // seconds between two themes
    static constexpr float MUSIC_DUCKED = 0.25f;  // the themes' gain under a jingle or the night (−12 dB)

    // 0 for a muted entry, or for a non-solo entry while any entry is solo.
    float GetVolume(const Sound& sound) const;
    platform::AudioSource& GetAudioSource(Sound& sound, std::shared_ptr<const platform::AudioClip> audioClip);
    // The first mapped source that is idle, taken out of the map; or null.
    platform::AudioSource* GetUnusedAudioSource();

protected:
    void Update() override;

private:
    // Plays the one-shot now or, to keep within the entry's voices, a little later.
    void PlayOneShot(Sound& sound);
    platform::AudioSource* MappedSource(const Sound& sound) const;
    void StopFade(Sound& sound);

    std::size_t freedSlot_ = 0;
    struct Voicing {
        std::vector<double> endsAt;  // of the one-shots sounding or due, in the scene's running time
        double lastStart = -1.0;
    };
    std::map<const Sound*, Voicing> voicings_;
    std::string music_;
    float duck_ = 1.0f;
    double duckedUntil_ =
        -1.0;  // a one-shot that ducks the themes sounds until then  // where the last GetUnusedAudioSource took its entry from
};

}  // namespace quillmere
