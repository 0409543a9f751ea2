#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/Level.h"

namespace quillmere {

class TextAssets;

// The campaign: the "Levels" text resource, {"levels": [level, ...]}, level 1
// first.
class LevelData final {
public:
    std::vector<Level> levels;

    // Reads the "Levels" resource of `assets`; an empty catalogue when it is
    // missing or refused (the reason is logged). Parsing all levels takes
    // milliseconds: whoever owns the assets reads it once and hands it on.
    static LevelData Load(const TextAssets& assets);
    // Reads a level file. A file that is not JSON, has no "levels" list or
    // holds a level that cannot be played safely is refused as a whole:
    // std::nullopt, with a one-line reason in `error`.
    static std::optional<LevelData> Parse(std::string_view text, std::string* error = nullptr);

    // The entry itself (not a copy), numbered and prepared with `seed` (-1
    // for a fresh one); null when there is no such level.
    Level* GetLevel(int level, int seed);
    int MaxLevel() const { return static_cast<int>(levels.size()); }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("levels", self.levels);
    }
};

}  // namespace quillmere
