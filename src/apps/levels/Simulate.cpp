/*
 * Lets a bot play levels many times with consecutive seeds and turns the outcomes into figures.
 * PlayWithBot plays one game, Simulate spreads many of them over threads and averages them, and
 * RunSimulate applies that to one level or a whole file and writes the results. The casual bot's
 * figures travel separately as CasualFigures and join the others only in the JSON. Play i uses the
 * base seed plus i and stores its result in slot i, so which thread picks it up does not affect
 * its place in the totals.
 */
#include "apps/levels/Simulate.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

#include "apps/levels/LevelFile.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"

namespace quillmere::levels {

namespace {

// A play that has not ended after this many swipes counts as lost; the rules
// cannot stall for ever, but a damaged level must not hang the tool.
constexpr int MAX_SWIPES_PER_PLAY = 5000;

}  // namespace

// Plays on a copy, leaving `level` untouched for the next game. The seeding comes first because
// the casual bot's choices below draw on the shared generator. A play ends as won when all goals
// are met, and as lost on a limit, a stuck board or no direction.
BotPlay PlayWithBot(const Level& level, int seed, Bot bot) {
    Random::Shared().InitState(seed);
    Level play(level);
    play.Initialize(seed);
    BotPlay result;
    // Counts turns of the loop, not swipes: stepCount alone would not end a play whose swipes move
    // nothing. The limit is 4 * 5000 = 20000 turns.
    int attempts = 0;
    while (true) {
        // Tested before the limits, so a last permitted swipe that completes the goals still wins.
        if (play.AllGoalsCompleted()) {
            play.FinishLevel();
            result.won = true;
            break;
        }
        // A board without any move cannot go on, even with free cells.
        if (play.stepCount >= MAX_SWIPES_PER_PLAY || ++attempts > 4 * MAX_SWIPES_PER_PLAY || play.NoMoreMoves()) break;
        Direction direction = Direction::None;
        // The draw sits behind the test for the casual bot, so the hint bot takes no number from
        // the generator here. A draw below CASUAL_BEST_MOVES_IN_10 plays the best direction, any
        // other a random available one.
        if (bot == Bot::Casual && Random::Shared().Range(0, 10) >= CASUAL_BEST_MOVES_IN_10) {
            direction = play.RandomAvailableDirection();
        } else {
            direction = play.GetBestDirection();
        }
        if (direction == Direction::None) break;
        play.Step(direction, true);  // a hint on a board without gems may point at a wall; the bot asks again
    }
    result.data.steps = play.stepCount;
    result.data.score = play.score;
    result.data.gemsCollected = play.gemsCollected.value_or(std::vector<int>{});
    // Kept in the order of the level's goals, as Simulate adds these counts up by position.
    for (const auto& goal : play.goals) result.goalCollected.push_back(goal.collected);
    result.playback = play.playback;
    return result;
}

// Runs the plays in parallel, then sums them up on the calling thread once all workers have
// joined. A negative play count is treated as zero, which leaves the averages at their defaults.
LevelOnEditor Simulate(const Level& level, const SimulationOptions& options) {
    const int plays = std::max(options.plays, 0);
    // One slot per play, sized up front: each worker writes only the slots it has claimed, so no
    // lock is needed and the vector never moves.
    std::vector<BotPlay> results(static_cast<std::size_t>(plays));
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex copying;  // cells are reference counted without atomics: one copy at a time

    auto work = [&] {
        // PlayWithBot copies the level again for every play. Those copies happen outside the lock,
        // so each worker needs a Level of its own to copy from.
        std::unique_ptr<Level> own;
        {
            const std::lock_guard<std::mutex> lock(copying);
            own = std::make_unique<Level>(level);
        }
        // next++ hands each index to exactly one worker, and quick threads simply take more. With
        // seed 7 and three plays the seeds are 7, 8 and 9, whatever the thread count.
        for (int i = next++; i < plays; i = next++) {
            results[static_cast<std::size_t>(i)] = PlayWithBot(*own, options.seed + i, options.bot);
            ++done;
        }
    };
    // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into 1.
    // It also avoids idle threads: 3 plays on 8 cores start 3.
    int threads = options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, std::max(plays, 1));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) workers.emplace_back(work);
    // Without a bar nobody watches: join at once instead of polling, which
    // would cost every short simulation (a generator runs thousands) 50 ms.
    while (options.progress && done.load() < plays) {
        // Called from this thread only, so a progress function needs no locking against the
        // workers.
        options.progress(done.load(), plays);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (auto& worker : workers) worker.join();
    // The loop can end without having reported the last plays; this call guarantees a final full
    // count.
    if (options.progress) options.progress(plays, plays);

    LevelOnEditor simulated(level);
    const std::size_t goals = simulated.level.goals.size();
    simulated.simulatedAvgCollectedCounts.assign(goals, 0.0f);
    simulated.simulatedMaxCollectedCounts.assign(goals, 0);
    double totalSteps = 0, completedSteps = 0, totalScore = 0;
    std::vector<double> collected(goals, 0.0);
    int wins = 0;
    for (const auto& play : results) {
        totalSteps += play.data.steps;
        totalScore += play.data.score;
        if (play.won) {
            completedSteps += play.data.steps;
            // Results are walked in order of their index, so this keeps the win with the lowest
            // seed, not the one that finished first.
            if (wins == 0) simulated.winningPlayback = play.playback;
            ++wins;
        }
        for (std::size_t g = 0; g < goals && g < play.goalCollected.size(); ++g) {
            collected[g] += play.goalCollected[g];
            simulated.simulatedMaxCollectedCounts[g] =
                std::max(simulated.simulatedMaxCollectedCounts[g], play.goalCollected[g]);
        }
        simulated.simulationData.push_back(play.data);
    }
    if (plays > 0) {
        simulated.simulatedPassPercentage = static_cast<float>(100.0 * wins / plays);
        simulated.simulatedAverageTotalSteps = static_cast<float>(totalSteps / plays);
        simulated.simulatedAverageScore = static_cast<float>(totalScore / plays);
        for (std::size_t g = 0; g < goals; ++g) {
            simulated.simulatedAvgCollectedCounts[g] = static_cast<float>(collected[g] / plays);
        }
    }
    // Divides by wins rather than plays, and stays at its default without a win. Three wins of 20,
    // 30 and 40 steps average 30, however many plays were lost.
    if (wins > 0) simulated.simulatedAverageCompletedSteps = static_cast<float>(completedSteps / wins);
    simulated.runGameplayTest = true;
    return simulated;
}

Json FiguresJson(const LevelOnEditor& simulated) {
    Json j = Json::object();
    j["simulatedPassPercentage"] = json::ToJson(simulated.simulatedPassPercentage);
    j["simulatedAverageTotalSteps"] = json::ToJson(simulated.simulatedAverageTotalSteps);
    j["simulatedAverageCompletedSteps"] = json::ToJson(simulated.simulatedAverageCompletedSteps);
    j["simulatedAverageScore"] = json::ToJson(simulated.simulatedAverageScore);
    j["simulatedAvgCollectedCounts"] = json::ToJson(simulated.simulatedAvgCollectedCounts);
    j["simulatedMaxCollectedCounts"] = simulated.simulatedMaxCollectedCounts;
    j["winningPlayback"] = simulated.winningPlayback;
    return j;
}

CasualFigures CasualFiguresOf(const LevelOnEditor& simulated) {
    return {simulated.simulatedPassPercentage, simulated.simulatedAverageTotalSteps,
            simulated.simulatedAverageCompletedSteps};
}

// Adds its keys to an object that already holds the level's other data, which stays as it is.
// ReadCasualFigures looks for the same three names, so they must change together.
void PutCasualFigures(Json& level, const CasualFigures& figures) {
    level["casualPassPercentage"] = json::ToJson(figures.passPercentage);
    level["casualAverageTotalSteps"] = json::ToJson(figures.averageTotalSteps);
    level["casualAverageCompletedSteps"] = json::ToJson(figures.averageCompletedSteps);
}

// The pass rate decides whether casual figures exist at all; the two step averages may be absent
// and then read as 0.
std::optional<CasualFigures> ReadCasualFigures(const Json& level) {
    if (!level.is_object() || !level.contains("casualPassPercentage") || !level["casualPassPercentage"].is_number()) {
        return std::nullopt;
    }
    CasualFigures figures;
    figures.passPercentage = level["casualPassPercentage"].get<float>();
    figures.averageTotalSteps = level.value("casualAverageTotalSteps", 0.0f);
    figures.averageCompletedSteps = level.value("casualAverageCompletedSteps", 0.0f);
    return figures;
}

// The returned function keeps `err` by reference, so the stream must outlive it. Its state is held
// by a shared pointer so that copies of the function share one start time and one shown flag. The
// clock starts here, not at the first call.
std::function<void(int, int)> ProgressBar(std::ostream& err) {
    struct State {
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        bool shown = false;
    };
    auto state = std::make_shared<State>();
    return [state, &err](int done, int total) {
        if (!state->shown && std::chrono::steady_clock::now() - state->start < std::chrono::seconds(1)) return;
        if (!state->shown && done >= total) return;  // finished within the second: no bar at all
        state->shown = true;
        constexpr int WIDTH = 40;
        // 50 of 200 fills 10 of the 40 places. `done` must not exceed `total`, or the count of
        // spaces below would turn negative and become huge in the cast.
        const int filled = total > 0 ? done * WIDTH / total : WIDTH;
        err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
            << std::string(static_cast<std::size_t>(WIDTH - filled), ' ') << "] " << done << '/' << total;
        if (done >= total) err << '\n';
        err.flush();
    };
}

// With a number it prints one JSON line for that level and writes no file. Without one it prints a
// line per level and then writes the whole repository. Bad arguments, unreadable input and a
// failed write return 2.
int RunSimulate(const SimulateCommand& command, std::ostream& out, std::ostream& err, bool showProgress) {
    if (command.plays < 1) {
        err << "--plays must be at least 1\n";
        return 2;
    }
    SimulationOptions options;
    options.plays = command.plays;
    options.seed = command.seed;
    options.threads = command.threads;
    std::string why;

    if (command.number) {
        const auto level = LevelFile::ReadLevel(command.path, *command.number, &why);
        if (!level) {
            err << why << '\n';
            return 2;
        }
        if (showProgress) options.progress = ProgressBar(err);
        Json figures = Json::object();
        figures["level"] = *command.number;
        figures["plays"] = command.plays;
        figures["seed"] = command.seed;
        figures.update(FiguresJson(Simulate(*level, options)));
        if (command.casualPlays > 0) {
            SimulationOptions casual = options;
            casual.bot = Bot::Casual;
            casual.plays = command.casualPlays;
            // The copied options still carry the hint bot's bar, which has already run to its end.
            casual.progress = nullptr;
            PutCasualFigures(figures, CasualFiguresOf(Simulate(*level, casual)));
        }
        out << json::Dump(figures) << '\n';
        return 0;
    }

    const auto levels = LevelFile::ReadLevels(command.path, &why);
    if (!levels) {
        err << why << '\n';
        return 2;
    }
    // Whole file: one bar over every play of every level, both bots.
    const int perLevel = command.plays + std::max(command.casualPlays, 0);
    // Example with 200 plays, 100 casual plays and 4 levels: each level takes 300 and the total is
    // 1200. The third level starts at 600 and its casual plays at 800.
    const int total = static_cast<int>(levels->size()) * perLevel;
    auto bar = showProgress ? ProgressBar(err) : std::function<void(int, int)>{};
    LevelRepository repository;
    std::vector<std::optional<CasualFigures>> casualFigures;
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const int before = static_cast<int>(i) * perLevel;
        // Simulate counts from zero for each run, so the wrapper shifts its count by the plays
        // already finished and replaces its total with the file's.
        if (bar) options.progress = [&bar, before, total](int done, int) { bar(before + done, total); };
        LevelOnEditor simulated = Simulate((*levels)[i], options);
        Json figures = Json::object();
        figures["level"] = static_cast<int>(i + 1);
        figures["plays"] = command.plays;
        figures["seed"] = command.seed;
        figures.update(FiguresJson(simulated));
        std::optional<CasualFigures> casual;
        if (command.casualPlays > 0) {
            SimulationOptions casualOptions = options;
            casualOptions.bot = Bot::Casual;
            casualOptions.plays = command.casualPlays;
            const int after = before + command.plays;
            if (bar) casualOptions.progress = [&bar, after, total](int done, int) { bar(after + done, total); };
            casual = CasualFiguresOf(Simulate((*levels)[i], casualOptions));
            PutCasualFigures(figures, *casual);
        }
        // Pushed even when empty, so that index i still means level i when the document is filled
        // in below.
        casualFigures.push_back(casual);
        out << json::Dump(figures) << '\n';
        out.flush();
        repository.levels.push_back(std::move(simulated));
    }
    Json document = json::ToJson(repository);
    for (std::size_t i = 0; i < casualFigures.size(); ++i) {
        // The repository's levels have no place for these figures, so they are added after the
        // conversion to JSON, in the entries where Report reads them.
        if (casualFigures[i]) PutCasualFigures(document["levels"][i], *casualFigures[i]);
    }
    std::string target = command.repositoryPath;
    if (target.empty()) {
        std::filesystem::path p(command.path);
        // Without a given path the result lands beside the input: "data/Levels.json" leads to
        // "data/LevelsRepository.json".
        target = (p.parent_path() / (p.stem().string() + "Repository.json")).string();
    }
    if (!WriteTextFileAtomically(target, json::Dump(document) + "\n", &why)) {
        err << "cannot write " << target << ": " << why << '\n';
        return 2;
    }
    // Goes to `err` so that `out` carries nothing but JSON lines.
    err << "wrote " << target << '\n';
    return 0;
}

}  // namespace quillmere::levels
