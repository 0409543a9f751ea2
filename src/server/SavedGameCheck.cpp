#include "server/SavedGameCheck.h"

#include "platform/core/Json.h"

namespace quillmere::server {

std::optional<std::string> JsonSavedGameCheck::Problem(std::string_view text) const {
    std::string error;
    const auto j = json::Parse(text, &error);
    if (!j) return "not JSON: " + error;
    if (!j->is_object()) return std::string("not a JSON object");
    const auto level = j->find("level");
    if (level == j->end() || !level->is_number_integer() || level->get<std::int64_t>() < 1)
        return std::string("no integer \"level\" of at least 1");
    return std::nullopt;
}

}  // namespace quillmere::server
