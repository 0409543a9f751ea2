/*
 * Turns the tournament's board text into a playable level, or says which step failed: the parsing,
 * the object check or the playability check.
 */
#include "webapi/TournamentFromApi.h"

#include "board/LevelCheck.h"
#include "platform/core/Json.h"

namespace quillmere {

std::optional<Level> TournamentFromApi::Level(std::string* why) const {
    std::string error;
    const auto j = json::Parse(level, &error);
    if (!j || !j->is_object()) {
        if (why != nullptr) *why = j ? "the board is not a level object" : "the board is not JSON: " + error;
        return std::nullopt;
    }
    // Qualified because plain Level names this method here.
    quillmere::Level board = quillmere::Level::ReadJson(*j);
    if (!LevelCheck::IsPlayable(board, &error)) {
        if (why != nullptr) *why = "the board cannot be played: " + error;
        return std::nullopt;
    }
    return board;
}

}  // namespace quillmere
