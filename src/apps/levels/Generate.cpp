/*
 * Builds levels by trial and measurement. Candidate makes a board from the recipe, the level
 * number and the attempt, LevelCheck filters it, Simulate measures it, and the result steers the
 * next attempt through the Dial. A Dial lives for one level number, so no level inherits another's
 * search. The JSON is gathered in memory and written after the last level, while progress and
 * reasons go to the error stream and stay out of the output.
 */
#include "apps/levels/Generate.h"

#include <optional>
#include <ostream>

#include "apps/levels/LevelFile.h"
#include "apps/levels/Recipe.h"
#include "apps/levels/Simulate.h"
#include "board/LevelCheck.h"
#include "platform/core/Files.h"

namespace quillmere::levels {

int Generate(const GenerateCommand& command, std::ostream& out, std::ostream& err) {
    std::string why;
    const auto document = LevelFile::ReadDocument(command.recipePath, &why);
    if (!document) {
        err << why << '\n';
        return 2;
    }
    const auto recipe = Recipe::Parse(*document, &why);
    if (!recipe) {
        err << "bad recipe " << command.recipePath << ": " << why << '\n';
        return 2;
    }
    if (command.count < 1 || command.from < 1) {
        err << "--from and --count must be at least 1\n";
        return 2;
    }
    SimulationOptions options;
    options.plays = recipe->plays;
    options.threads = command.threads;
    std::string text = "{\"levels\":[";
    int missing = 0;
    bool first = true;
    for (int number = command.from; number < command.from + command.count; ++number) {
        bool found = false;
        std::optional<Dial> dial;
        // A negative dial index means that no kind is steered; Candidate then gets no count and
        // uses the ones it draws itself.
        if (recipe->dial >= 0) dial.emplace(recipe->tiles[static_cast<std::size_t>(recipe->dial)].count);
        for (int attempt = 0; attempt < recipe->attempts && !found; ++attempt) {
            const Level candidate =
                Candidate(*recipe, number, attempt, dial ? std::optional<int>(dial->Count()) : std::nullopt);
            // A refused candidate uses up an attempt but tells the dial nothing, as it was never
            // simulated. The next attempt still differs, because the attempt number feeds the
            // random seed.
            if (!LevelCheck::Problems(candidate).empty()) continue;
            const LevelOnEditor simulated = Simulate(candidate, options);
            const double pass = simulated.simulatedPassPercentage;
            if (recipe->maxSteps > 0 && simulated.simulatedAverageTotalSteps > recipe->maxSteps) {
                // Too long counts as too easy: plays on a fuller board end sooner.
                if (dial) dial->Tried(true);
                continue;
            }
            if (pass < recipe->passLow || pass > recipe->passHigh) {
                // Both ends of the band count as inside. With a band of 40 to 60, a rate of 70
                // reports true (too easy) and 30 reports false (too hard).
                if (dial) dial->Tried(pass > recipe->passHigh);
                continue;
            }
            err << "level " << number << ": attempt " << attempt + 1 << ", pass rate " << pass << " %, "
                << simulated.simulatedAverageTotalSteps << " moves on average\n";
            // The separator goes before each level but the first, so the list has no trailing
            // comma even when a later level is not found.
            text += std::string(first ? "\n" : ",\n") + json::Dump(candidate.ToJson());
            first = false;
            found = true;
        }
        if (!found) {
            err << "level " << number << ": no candidate in " << recipe->attempts << " attempts fell in the band "
                << recipe->passLow << " to " << recipe->passHigh << " %\n";
            ++missing;
        }
    }
    text += "\n]}\n";
    if (command.outPath.empty()) {
        out << text;
    } else if (!WriteTextFileAtomically(command.outPath, text, &why)) {
        err << "cannot write " << command.outPath << ": " << why << '\n';
        return 2;
    }
    return missing == 0 ? 0 : 1;
}

}  // namespace quillmere::levels
