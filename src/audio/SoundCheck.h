#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "audio/AudioData.h"
#include "platform/sound/Loudness.h"

namespace quillmere {

// Every clip of the catalogue as a player hears it (the clip at its entry's
// volume through its mixer group), measured: the sound check behind
// `quillmere --sound-check` and the catalogue's tests.
class SoundCheck final {
public:
    struct Row {
        std::string event;
        std::string group;  // the mixer group's name
        std::string clip;  // the clip's name
        platform::Loudness loudness;
    };

    // A looping clip is heard for at least this long (its loop repeated).
    static constexpr double LOOP_SECONDS = 12.0;

    // One row per clip, in catalogue order.
    static std::vector<Row> Measure(const AudioData& audio);
    // The samples of one clip as heard (a looping one repeated for LOOP_SECONDS).
    static std::vector<float> AsHeard(const Sound& sound, const platform::AudioClip& clip);
    // Writes each clip as heard to `folder`/CLIP.wav and the table to `out`;
    // false (with the reason on `err`) when a file cannot be written.
    static bool Run(const AudioData& audio, const std::string& folder, std::ostream& out, std::ostream& err);
};

}  // namespace quillmere
