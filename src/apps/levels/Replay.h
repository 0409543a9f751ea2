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

// The integers of a recording written as "7,2,2,0,1,12,3" (blanks around the
// entries and a final line break are allowed); std::nullopt and a reason when
// the text is anything else.
std::optional<std::vector<int>> ParsePlayback(std::string_view text, std::string* error);

// `replay`: replays the recording on the level as read and prints the result
// (one line), or with `trace` one JSON line per stage. Bad input: one line on
// `err`, exit code 2.
int Replay(const ReplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace quillmere::levels
