#pragma once

#include <optional>
#include <string>

#include "board/Level.h"
#include "platform/core/Json.h"

namespace quillmere::levels {

// The level tool's input: a level file ({"levels": [...]}) or a single level
// object. Every failure is a one-line reason in `error`.
class LevelFile final {
public:
    // The file's JSON document.
    static std::optional<Json> ReadDocument(const std::string& path, std::string* error);
    // The "levels" list of a document; null when it has none.
    static const Json* LevelList(const Json& document);
    // Level `number` (1-based) of a level file, or the level itself when the
    // file holds a single level object (then only number 1 exists). Refused
    // when the level cannot be played safely (wrong tile count and the like).
    static std::optional<Level> ReadLevel(const std::string& path, int number, std::string* error);
    // Every level of a level file, each checked like ReadLevel.
    static std::optional<std::vector<Level>> ReadLevels(const std::string& path, std::string* error);
};


}  // namespace quillmere::levels
