#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioData.h"
#include "audio/AudioEvents.h"

namespace quillmere {

// The game's sound catalogue: an entry for every audio event the game plays,
// each with clips synthesised in code and made at the loudness of its place
// in the mix, fed into three mixer groups ("Effects", "Interface", "Music").
class AudioCatalogue final {
public:
    static constexpr int GEM_COUNT = AudioEvents::GEM_COUNT;  // "gem_match_0" … "gem_match_14"

    // An event's place in the mix, which sets how loud it is heard.
    enum class Role {
        Squash,  // "gem_match_N": the lead
        Board,  // what happens on the board and around it
        Explosion,  // bombs and dynamite
        Move,  // "gem_move": the softest, heard most often
        PopUp,  // a pop-up appearing or going
        Click,  // a button pressed
        Chime,  // a long interface chime
        Reward,  // something won
        Coin,  // one coin: soft, for they come in dozens
        Negative,  // a level lost, a flower asleep
        Buzzer,  // "no"
        Jingle,  // the level-complete tune
        NightLoop,  // the night's pad
        Music,  // the themes under the game
    };

    static AudioData Create();
    // Every event name the game plays, in alphabetical order with the gem
    // matches in gem order.
    static std::vector<std::string> EventNames();
    // The role of a catalogue event, or none for an unknown one.
    static std::optional<Role> RoleOf(std::string_view audioEvent);
    // How loud the squash of gem `rank` is heard (its loudest 400 ms, LUFS):
    // −14 for the smallest, rising evenly to −11 for the largest.
    static float SquashLoudness(int rank);
};

}  // namespace quillmere
