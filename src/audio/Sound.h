#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/RoutineHandle.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioMixerGroup.h"

namespace quillmere {

// One catalogue entry: an audio event name with its clips and how they play.
class Sound final {
public:
    enum class PlayOrder { Random = 0, InOrder = 1, InSequence = 2 };

    std::string audioEvent;
    float volume = 1.0f;  // 0 … 1
    bool loop = false;  // a looping entry always plays on a dedicated source
    bool mute = false;
    bool solo = false;  // when any entry is solo, the others play silently
    bool resetsOtherSequences = false;
    bool openInEditor = false;  // an editing aid; no effect on playback
    PlayOrder playOrder = PlayOrder::Random;
    std::vector<std::shared_ptr<const platform::AudioClip>> audioClips;
    std::shared_ptr<platform::AudioMixerGroup> outputAudioMixerGroup;
    // At most this many of the entry's one-shots sound at once (0: no
    // limit); one asked for while they all sound is not heard. Copies asked
    // for at one moment start `rollSpacing` seconds apart: a burst of one
    // event is heard as a short roll, not as one blast.
    int maxVoices = 0;
    float rollSpacing = 0.0f;
    // While it sounds, the themes under the game are turned down (the jingle, the night).
    bool ducksMusic = false;
    platform::RoutineHandle fadeCoroutine;  // the running fade of its dedicated source

    bool hasAudio() const { return !audioClips.empty(); }

    // The clip to play next (advancing the choice), or null when there are none.
    std::shared_ptr<const platform::AudioClip> GetAudioClip();
    // The next clip of an InSequence entry is its first again; other orders keep theirs.
    void ResetSequence();

    int PreviouslyPlayedIndex() const { return previouslyPlayedIndex; }

private:
    int previouslyPlayedIndex = -1;
};

}  // namespace quillmere
