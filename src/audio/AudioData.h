#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "audio/Sound.h"
#include "platform/sound/AudioMixerGroup.h"

namespace quillmere {

// The sound catalogue: entries addressed by audio event name. Several entries
// may share a name; playing the event plays them all. The player keeps
// pointers to the entries, so the list is not changed once it is in use.
class AudioData final {
public:
    std::vector<Sound> sounds;
    std::vector<std::shared_ptr<platform::AudioMixerGroup>> mixerGroups;

    // The entries with this name, in catalogue order.
    std::vector<Sound*> FindSounds(std::string_view audioEvent);
    bool SoundExists(std::string_view audioEvent) const;
    bool HasSoloSounds() const;
};

}  // namespace quillmere
