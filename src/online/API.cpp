/*
 * Turns form fields into a URL-encoded request body, and a tournament's board text into a level
 * that can be played or a reason why it cannot.
 */
#include "online/API.h"

#include "board/LevelCheck.h"
#include "online/WebApiRecords.h"

namespace quillmere {

std::string API::EncodeForm(const Form& parameters) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const auto& [name, value] : parameters) {
        if (!out.empty()) out += '&';
        for (const std::string* part : {&name, &value}) {
            for (const unsigned char c : *part) {
                const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                   c == '-' || c == '.' || c == '_' || c == '~';
                if (plain) {
                    out += static_cast<char>(c);
                } else {
                    out += '%';
                    // The high four bits pick the first digit and the low four the second, so a
                    // space (0x20) becomes "%20". The byte is unsigned, so values from 0x80 up
                    // cannot index in front of the table.
                    out += HEX[c >> 4];
                    out += HEX[c & 15];
                }
            }
            if (part == &name) out += '=';
        }
    }
    return out;
}

std::optional<Level> TournamentFromApi::Level(std::string* why) const {
    std::string error;
    const auto j = json::Parse(level, &error);
    if (!j || !j->is_object()) {
        if (why != nullptr) *why = j ? "the board is not a level object" : "the board is not JSON: " + error;
        return std::nullopt;
    }
    // The namespace is needed here: inside this member, plain Level names the function itself, not
    // the type.
    quillmere::Level board = quillmere::Level::ReadJson(*j);
    if (!LevelCheck::IsPlayable(board, &error)) {
        if (why != nullptr) *why = "the board cannot be played: " + error;
        return std::nullopt;
    }
    return board;
}

}  // namespace quillmere
