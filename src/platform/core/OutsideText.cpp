#include "platform/core/OutsideText.h"

namespace quillmere {
namespace {

// The code point starting at `text[at]` and its length; length 0 for invalid UTF-8.
std::pair<char32_t, std::size_t> Decode(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80) return {first, 1};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if ((first & 0xE0) == 0xC0) {
        length = 2, code = first & 0x1F, least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, code = first & 0x0F, least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, code = first & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    if (at + length > text.size()) return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {0, 0};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and beyond Unicode are not characters.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {0, 0};
    return {code, length};
}

bool Invisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) ||  // controls
           c == 0xAD ||                             // soft hyphen
           (c >= 0x200B && c <= 0x200F) ||          // zero-width marks, direction marks
           (c >= 0x202A && c <= 0x202E) ||          // direction embeddings and overrides
           (c >= 0x2060 && c <= 0x206F) ||          // word joiner, invisible operators, isolates
           c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) || c == 0xFFFE || c == 0xFFFF;
}

bool Blank(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A); }

}  // namespace

std::string OutsideText::Clean(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t characters = 0;
    bool pendingSpace = false;
    for (std::size_t at = 0; at < text.size() && characters < maxCharacters;) {
        const auto [code, length] = Decode(text, at);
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
