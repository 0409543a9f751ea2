#pragma once

#include <string>
#include <vector>

#include "audio/AudioData.h"

namespace quillmere {

// The game's sound catalogue: an entry for every audio event the game plays,
// each with clips synthesised in code (pops, chimes, whooshes, a coin ring,
// soft explosions, a jingle), fed into three mixer groups.
class AudioCatalogue final {
public:
    static constexpr int GEM_COUNT = 15;  // "gem_match_0" … "gem_match_14"

    static AudioData Create();
    // Every event name the game plays, in alphabetical order with the gem
    // matches in gem order.
    static std::vector<std::string> EventNames();
};

}  // namespace quillmere
