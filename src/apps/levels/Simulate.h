#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "board/Level.h"
#include "board/LevelOnEditor.h"

namespace quillmere::levels {

// The bots that play a level, neither using boosters:
// - `Best`: the hint bot, GetBestDirection every move;
// - `Casual`: a person who has not much time for the board: the hint's move
//   on CASUAL_BEST_MOVES_IN_10 swipes out of 10, otherwise any swipe that moves
//   something (an unseeded draw, so a play is still told apart by its seed).
enum class Bot { Best, Casual };
inline constexpr int CASUAL_BEST_MOVES_IN_10 = 6;

struct BotPlay {
    bool won = false;
    LevelSimulationData data;
    std::vector<int> goalCollected;  // each goal's count at the end, in goal order
    std::vector<int> playback;
};

// A play can be told apart from any other only by its seed: the level is
// prepared with it and the thread's generator (the bot's unseeded draws) is
// seeded with it first.
BotPlay PlayWithBot(const Level& level, int seed, Bot bot = Bot::Best);

struct SimulationOptions {
    int plays = 200;
    int seed = 0;
    int threads = 0;  // 0: every core
    Bot bot = Bot::Best;
    // Called from the calling thread now and then with the plays done so far.
    std::function<void(int done, int total)> progress;
};

// Plays the level `plays` times from seeds seed, seed + 1, ... and fills the
// simulation figures of the returned record (a copy of the level). The
// figures do not depend on the number of threads.
LevelOnEditor Simulate(const Level& level, const SimulationOptions& options);

// The figures of a simulated level as printed by the tool.
Json FiguresJson(const LevelOnEditor& simulated);

// The casual bot's figures of a level, kept beside the hint bot's in each
// level of a repository file (a level reader ignores the extra keys).
struct CasualFigures {
    float passPercentage = 0;
    float averageTotalSteps = 0;
    float averageCompletedSteps = 0;
};
CasualFigures CasualFiguresOf(const LevelOnEditor& simulated);
void PutCasualFigures(Json& level, const CasualFigures& figures);
// std::nullopt when the level object has no casual figures.
std::optional<CasualFigures> ReadCasualFigures(const Json& level);

struct SimulateCommand {
    std::string path;
    std::optional<int> number;  // none: every level of the file
    int plays = 200;
    int seed = 0;
    int threads = 0;
    std::string repositoryPath;  // where a whole-file run stores its LevelRepository
    int casualPlays = 200;  // the casual bot's plays per level beside the hint bot's; 0: none
};

// A progress bar on `err` that shows up only once a run has taken a second.
std::function<void(int, int)> ProgressBar(std::ostream& err);

// `simulate`: one level's figures as one JSON line, or with no number every
// level's figures (one line each) and the LevelRepository file. Both bots
// play: the hint bot's figures are the record's own, the casual bot's are
// the extra keys of PutCasualFigures. Bad input:
// one line on `err`, exit code 2.
int RunSimulate(const SimulateCommand& command, std::ostream& out, std::ostream& err, bool showProgress);

}  // namespace quillmere::levels
