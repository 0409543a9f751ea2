/*
 * Builds the function that makes a cup board for a given day from a generator recipe. It draws
 * candidates in a fixed order, drops those that fail the level check, has the hint bot play the
 * rest and returns the first one within the step limit and pass band. Day and attempt number are
 * the only inputs that vary between calls, and the dial starts afresh each time.
 */
#include "apps/server/DailyBoards.h"

#include <limits>

#include "apps/levels/LevelFile.h"
#include "apps/levels/Simulate.h"
#include "board/LevelCheck.h"
#include "platform/core/Log.h"

namespace quillmere {

std::optional<levels::Recipe> DailyBoards::ReadRecipe(const std::string& path, std::string* why) {
    const auto document = levels::LevelFile::ReadDocument(path, why);
    if (!document) return std::nullopt;
    auto recipe = levels::Recipe::Parse(*document, why);
    // The path is added only to recipe errors; a read failure returns earlier with its own reason.
    if (!recipe && why) *why = path + ": " + *why;
    return recipe;
}

server::DailyBoardMaker DailyBoards::Maker(levels::Recipe recipe, int threads) {
    return
        [recipe = std::move(recipe), threads](std::int64_t day, std::string* why) -> std::optional<server::DailyBoard> {
            // Checked before the cast, so the day fits an int unchanged.
            if (day < 1 || day > std::numeric_limits<int>::max()) {
                if (why) *why = "the day is out of range";
                return std::nullopt;
            }
            const int number = static_cast<int>(day);
            levels::SimulationOptions options;
            options.plays = recipe.plays;
            options.threads = threads;
            options.seed = number;
            std::optional<levels::Dial> dial;
            // A negative index means the recipe has no dial, and candidates then get no count.
            if (recipe.dial >= 0) dial.emplace(recipe.tiles[static_cast<std::size_t>(recipe.dial)].count);
            for (int attempt = 0; attempt < recipe.attempts; ++attempt) {
                const Level candidate =
                    levels::Candidate(recipe, number, attempt, dial ? std::optional<int>(dial->Count()) : std::nullopt);
                // An invalid candidate was never played, so the dial learns nothing from it.
                if (!LevelCheck::Problems(candidate).empty()) continue;
                const LevelOnEditor simulated = levels::Simulate(candidate, options);
                const double pass = simulated.simulatedPassPercentage;
                const double steps = simulated.simulatedAverageTotalSteps;
                if (recipe.maxSteps > 0 && steps > recipe.maxSteps) {
                    if (dial) dial->Tried(true);
                    continue;
                }
                if (pass <= 0 || pass < recipe.passLow || pass > recipe.passHigh) {
                    // With a band of 30 to 60, a pass rate of 80 reports true and 10 reports
                    // false.
                    if (dial) dial->Tried(pass > recipe.passHigh);
                    continue;
                }
                Log::Info("daily board of day " + std::to_string(day) + ": candidate " + std::to_string(attempt + 1) +
                          ", hint bot pass rate " + std::to_string(pass) + " %, " + std::to_string(steps) + " swipes");
                return server::DailyBoard{json::Dump(candidate.ToJson()), pass, steps};
            }
            if (why)
                *why = "no candidate in " + std::to_string(recipe.attempts) + " attempts fell in the pass band " +
                       std::to_string(recipe.passLow) + " to " + std::to_string(recipe.passHigh) + " %";
            return std::nullopt;
        };
}

}  // namespace quillmere
