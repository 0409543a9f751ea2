#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmere::server {

// Text from players on its way to places that act on invisible characters:
// a terminal (escape sequences), a log (line breaks), a client's text view
// (right-to-left overrides, zero-width characters). "Unsafe" here means a
// byte that is not part of valid UTF-8, a control character (C0, DEL, C1),
// a format character (Unicode's Cf: bidirectional controls, zero-width
// characters, the BOM, tags) or a line or paragraph separator.
class SafeText final {
public:
    // The printable form for a terminal or a log: every unsafe character as
    // \xNN (a byte or a C0 or C1 control) or \u{NNNN}; backslashes doubled,
    // so the escaped text reads back unambiguously.
    static std::string Escape(std::string_view text);
    // The game's profile screen allows fewer; the server keeps no more.
    static constexpr std::size_t MAX_NAME_CHARACTERS = 32;

    // A player's name as the server keeps and serves it: unsafe characters
    // left out, then at most `maxCharacters` characters (code points).
    // Markup such as "<color=red>" stays as it is: it is text to show.
    static std::string CleanName(std::string_view text, std::size_t maxCharacters = MAX_NAME_CHARACTERS);
};

}  // namespace quillmere::server
