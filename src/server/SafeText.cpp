/*
 * Makes untrusted UTF-8 text fit to show or log. Both methods decode one character at a time and
 * share IsUnsafe, but Escape keeps everything in a visible form while CleanName drops what is
 * unsafe.
 */
#include "server/SafeText.h"

#include <cstdint>
#include <cstdio>

#include "platform/core/Utf8.h"

namespace quillmere::server {
namespace {

bool IsUnsafe(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;  // C0, DEL, C1
    if (c == 0x2028 || c == 0x2029) return true;  // line and paragraph separators
    // Unicode's format characters (general category Cf).
    return c == 0x00AD || (c >= 0x0600 && c <= 0x0605) || c == 0x061C || c == 0x06DD || c == 0x070F ||
           (c >= 0x0890 && c <= 0x0891) || c == 0x08E2 || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x206F) ||
           c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) || c == 0x110BD || c == 0x110CD ||
           (c >= 0x13430 && c <= 0x1343F) || (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
           c == 0xE0001 || (c >= 0xE0020 && c <= 0xE007F);
}

}  // namespace

std::string SafeText::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char escaped[16];
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char d = DecodeUtf8(text, at);
        if (d.length == 0) {
            // A byte that does not decode is written as hex and skipped alone, so decoding resumes
            // at the next byte. The cast stops a negative char from printing as ffffff80 instead
            // of 80.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[at]));
            out += escaped;
            ++at;
            continue;
        }
        // Doubled so that a typed "\x0a" cannot be confused with an escaped newline.
        if (d.code == '\\') {
            out += "\\\\";
        } else if (!IsUnsafe(d.code)) {
            out.append(text.substr(at, d.length));
        } else if (d.code <= 0xFF) {
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(d.code));
            out += escaped;
        } else {
            std::snprintf(escaped, sizeof escaped, "\\u{%04x}", static_cast<unsigned>(d.code));
            out += escaped;
        }
        at += d.length;
    }
    return out;
}

// The limit counts the code points kept, not bytes or dropped characters: with a limit of 2, "a",
// a newline, "bc" gives "ab". The result may be empty.
std::string SafeText::CleanName(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size() && characters < maxCharacters;) {
        const Utf8Char d = DecodeUtf8(text, at);
        if (d.length == 0) {
            ++at;
            continue;
        }
        if (!IsUnsafe(d.code)) {
            out.append(text.substr(at, d.length));
            ++characters;
        }
        at += d.length;
    }
    return out;
}

}  // namespace quillmere::server
