/*
 * Picks clips from the index of the last one played: random order redraws on a repeat, while both
 * ordered modes step forward and wrap.
 */
#include "audio/Sound.h"

#include "platform/core/Random.h"

namespace quillmere {

std::shared_ptr<const platform::AudioClip> Sound::GetAudioClip() {
    const int count = static_cast<int>(audioClips.size());
    if (count == 0) return nullptr;
    int index = 0;
    if (playOrder == PlayOrder::Random) {
        index = Random::Shared().Range(0, count);
        // No immediate repeat, which needs a second clip to choose from.
        while (count > 1 && index == previouslyPlayedIndex) index = Random::Shared().Range(0, count);
    } else {
        // Starting from -1, three clips give 0, 1, 2, then 3 wraps to 0; ResetSequence restores
        // that -1.
        index = previouslyPlayedIndex + 1;
    }
    if (index >= count) index = 0;
    previouslyPlayedIndex = index;
    return audioClips[static_cast<std::size_t>(index)];
}

void Sound::ResetSequence() {
    if (playOrder == PlayOrder::InSequence) previouslyPlayedIndex = -1;
}

}  // namespace quillmere
