#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmere {

// Text that comes from outside the game (player names, tournament titles)
// made fit to show: invalid UTF-8 and control and format characters (line
// breaks, escapes, direction overrides, zero-width marks) are dropped, runs
// of blanks become one space, the ends are trimmed, and it is cut to at most
// `maxCharacters` characters. Draw it with inline tags off.
class OutsideText final {
public:
    // Combining marks kept on one character; more are dropped. Fillers that
    // draw as nothing (Hangul fillers, the braille blank) count as blanks.
    static constexpr std::size_t MAX_MARKS = 2;
    static std::string Clean(std::string_view text, std::size_t maxCharacters);
};

}  // namespace quillmere
