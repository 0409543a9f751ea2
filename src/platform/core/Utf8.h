#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmere {

// One character of UTF-8 text: its code point and its length in bytes.
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 0;  // 0: the byte at that place starts no valid character
};

// The character starting at `text[at]` (at < text.size()). Only the shortest
// form of a code point up to U+10FFFF and outside the surrogates is a
// character; anything else gives length 0.
Utf8Char DecodeUtf8(std::string_view text, std::size_t at);

// `text` fit for a log or a terminal: control characters (C0, DEL, C1) and
// bytes that are no valid UTF-8 become "\xNN" (a C1 control "\u{NN}"), so no
// escape sequence from outside reaches it. With `keepLines`, line breaks and
// tabs stay (the log's own multi-line messages).
std::string EscapeControls(std::string_view text, bool keepLines = false);

}  // namespace quillmere
