/*
 * Turns named text fields into the body of a form request, one byte at a time.
 */
#include "online/API.h"

namespace quillmere {

std::string API::EncodeForm(const Form& parameters) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const auto& [name, value] : parameters) {
        if (!out.empty()) out += '&';
        for (const std::string* part : {&name, &value}) {
            // Unsigned, so a byte above 127 still gives table indexes from 0 to 15 below. The
            // UTF-8 letter é, bytes C3 A9, becomes %C3%A9.
            for (const unsigned char c : *part) {
                const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                   c == '-' || c == '.' || c == '_' || c == '~';
                if (plain) {
                    out += static_cast<char>(c);
                } else {
                    out += '%';
                    out += HEX[c >> 4];
                    out += HEX[c & 15];
                }
            }
            if (part == &name) out += '=';
        }
    }
    return out;
}

}  // namespace quillmere
