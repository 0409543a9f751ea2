/*
 * Decodes UTF-8 one character at a time and uses that to make text printable. EscapeControls walks
 * its input through DecodeUtf8, copies ordinary characters whole and spells out the rest in hex. A
 * byte that starts no valid character moves the walk on by one, so decoding resumes at the very
 * next byte.
 */
#include "platform/core/Utf8.h"

namespace quillmere {

Utf8Char DecodeUtf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80) return {first, 1};
    std::size_t length = 0;
    char32_t code = 0;
    // The smallest code point that needs this length: C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t least = 0;
    if ((first & 0xE0) == 0xC0) {
        length = 2, code = first & 0x1F, least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, code = first & 0x0F, least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, code = first & 0x07, least = 0x10000;
    } else {
        return {};
    }
    // Checked before the loop, which would otherwise read past the end of a cut-off sequence.
    if (at + length > text.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {};
        // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and beyond Unicode are not characters.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {};
    return {code, length};
}

std::string EscapeControls(std::string_view text, bool keepLines) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = DecodeUtf8(text, at);
        if (keepLines && (c.code == '\n' || c.code == '\t')) {
            out += static_cast<char>(c.code);
            at += 1;
            continue;
        }
        if (c.length == 0 || c.code < 0x20 || c.code == 0x7F) {
            const auto byte = static_cast<unsigned char>(text[at]);
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 15];
            at += 1;
            continue;
        }
        if (c.code >= 0x80 && c.code <= 0x9F) {
            out += "\\u{";
            out += HEX[c.code >> 4];
            out += HEX[c.code & 15];
            out += '}';
        } else {
            out.append(text.substr(at, c.length));
        }
        at += c.length;
    }
    return out;
}

}  // namespace quillmere
