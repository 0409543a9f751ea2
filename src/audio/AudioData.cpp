/*
 * Answers queries by scanning the whole list and comparing names; the pointers FindSounds returns
 * point into the sounds vector, so growing or reordering it would leave them dangling or naming
 * another entry.
 */
#include "audio/AudioData.h"

#include <algorithm>

namespace quillmere {

std::vector<Sound*> AudioData::FindSounds(std::string_view audioEvent) {
    std::vector<Sound*> found;
    for (Sound& sound : sounds) {
        if (sound.audioEvent == audioEvent) found.push_back(&sound);
    }
    return found;
}

bool AudioData::SoundExists(std::string_view audioEvent) const {
    return std::any_of(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.audioEvent == audioEvent; });
}

bool AudioData::HasSoloSounds() const {
    return std::any_of(sounds.begin(), sounds.end(), [](const Sound& s) { return s.solo; });
}

}  // namespace quillmere
