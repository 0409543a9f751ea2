/*
 * Applies the JSON limits first, so text that breaks them is refused before
 * GameData::CheckSavedGame reads it.
 */
#include "server/SavedGameCheck.h"

#include "progress/GameData.h"
#include "server/JsonLimits.h"

namespace quillmere::server {

std::optional<std::string> GameDataSavedGameCheck::Problem(std::string_view text) const {
    if (auto problem = JsonLimits::Problem(text)) return problem;
    return GameData::CheckSavedGame(text);
}

}  // namespace quillmere::server
