#pragma once

#include <optional>
#include <string>

#include "apps/levels/Recipe.h"
#include "server/DailyCup.h"

namespace quillmere {

// The daily cup's boards from a recipe of the level generator: day d's
// board is the recipe's first candidate of level number d (days since
// 1970) whose hint-bot pass rate lies in the recipe's band and above 0, so
// the bot has won it, and every process makes the same one.
class DailyBoards final {
public:
    // Nullopt and why when the file is not a recipe.
    static std::optional<levels::Recipe> ReadRecipe(const std::string& path, std::string* why);
    // `threads` plays at once while a board is simulated (0: every core).
    static server::DailyBoardMaker Maker(levels::Recipe recipe, int threads);
};

}  // namespace quillmere
