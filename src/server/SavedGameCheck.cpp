#include "server/SavedGameCheck.h"

#include "progress/GameData.h"
#include "server/JsonLimits.h"

namespace quillmere::server {

std::optional<std::string> GameDataSavedGameCheck::Problem(std::string_view text) const {
    if (JsonLimits::Depth(text) > JsonLimits::MAX_DEPTH)
        return "nested deeper than " + std::to_string(JsonLimits::MAX_DEPTH) + " levels";
    return GameData::CheckSavedGame(text);
}

}  // namespace quillmere::server
