#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::levels {

struct ReplayOptions {
    std::string levelPath;
    int number = 1;
    std::string playback;  // "seed,move,..." or a file holding that text
    bool trace = false;
};

// `replay`: replays the recording on the level as read and prints the result
// (one line), or with `trace` one JSON line per stage. Bad input, a recording
// the game could not have made among it: one line on `err`, exit code 2.
int Replay(const ReplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace quillmere::levels
