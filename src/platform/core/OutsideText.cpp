#include "platform/core/OutsideText.h"

#include "platform/core/Utf8.h"

namespace quillmere {
namespace {

bool Invisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) ||  // controls
           c == 0xAD ||  // soft hyphen
           (c >= 0x200B && c <= 0x200F) ||  // zero-width marks, direction marks
           (c >= 0x202A && c <= 0x202E) ||  // direction embeddings and overrides
           (c >= 0x2060 && c <= 0x206F) ||  // word joiner, invisible operators, isolates
           c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) || c == 0xFFFE || c == 0xFFFF;
}

// Blanks, and the fillers that draw as nothing (Hangul fillers, the braille
// blank, Khmer's inherent vowels): a name of them alone is no name.
bool Blank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A) || c == 0x115F ||
           c == 0x1160 || c == 0x3164 || c == 0xFFA0 || c == 0x2800 || c == 0x17B4 || c == 0x17B5 || c == 0x180E;
}

// Combining marks, which stack on the character before them.
bool Combining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

}  // namespace

std::string OutsideText::Clean(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t characters = 0;
    std::size_t marks = 0;  // on the last character kept
    bool pendingSpace = false;
    for (std::size_t at = 0; at < text.size() && characters < maxCharacters;) {
        const auto [code, length] = DecodeUtf8(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        const std::string_view bytes = text.substr(at, length);
        at += length;
        if (Blank(code) || code == '\n' || code == '\r') {
            pendingSpace = !out.empty();
            continue;
        }
        if (Invisible(code)) continue;
        if (Combining(code)) {
            // At most MAX_MARKS on a character, so marks cannot tower over
            // the line above; none on a space or at the start.
            if (out.empty() || pendingSpace || marks >= MAX_MARKS) continue;
            ++marks;
            out += bytes;
            ++characters;
            continue;
        }
        marks = 0;
        if (pendingSpace) {
            if (characters + 1 >= maxCharacters) break;
            out += ' ';
            ++characters;
            pendingSpace = false;
        }
        out += bytes;
        ++characters;
    }
    return out;
}

}  // namespace quillmere
