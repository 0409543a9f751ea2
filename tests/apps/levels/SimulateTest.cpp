/*
 * Checks that bot simulations are repeatable and that their summary figures follow from the single
 * plays. The tests compare a batch run with plays made one at a time, and replay the recorded
 * moves on the same level to see that they lead to the same result. Both bots are covered, and
 * then the command is run in process and as the built binary. A seed fixes each play, which is
 * what makes exact comparison possible.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "ToolFixtures.h"
#include "apps/levels/LevelFile.h"
#include "apps/levels/Simulate.h"
#include "board/Playback.h"

namespace quillmere::levels {
namespace {

using test::Fixture;

// If the fixture cannot be read, the reason is recorded as a failure and a default Level is
// returned. EXPECT is used because ASSERT cannot return from a function that has a result.
Level CleanLevel() {
    std::string why;
    auto level = LevelFile::ReadLevel(Fixture("Clean.json"), 1, &why);
    EXPECT_TRUE(level) << why;
    return level.value_or(Level());
}

TEST(Simulate, SameSeedGivesSameFiguresOnAnyNumberOfThreads) {
    const Level level = CleanLevel();
    SimulationOptions options;
    options.plays = 24;
    options.seed = 11;
    options.threads = 1;
    const LevelOnEditor one = Simulate(level, options);
    options.threads = 4;
    const LevelOnEditor four = Simulate(level, options);
    // Comparing the dumped JSON covers each field that is written, including the order of the
    // plays, which must not depend on which thread finishes first.
    EXPECT_EQ(json::Dump(json::ToJson(one)), json::Dump(json::ToJson(four)));
    ASSERT_EQ(one.simulationData.size(), 24u);

    options.seed = 12;  // another seed plays other games
    const LevelOnEditor other = Simulate(level, options);
    EXPECT_NE(json::Dump(json::ToJson(one.simulationData)), json::Dump(json::ToJson(other.simulationData)));
}

TEST(Simulate, FiguresAgreeWithThePlays) {
    const Level level = CleanLevel();
    SimulationOptions options;
    options.plays = 30;
    options.seed = 0;
    const LevelOnEditor simulated = Simulate(level, options);
    int wins = 0;
    double steps = 0;
    int maxCollected = 0;
    for (int i = 0; i < 30; ++i) {
        // With a base seed of 0, play i of the batch has to equal a lone play with seed i; the
        // step counts are compared at the same index.
        const BotPlay play = PlayWithBot(level, i);
        wins += play.won ? 1 : 0;
        steps += play.data.steps;
        maxCollected = std::max(maxCollected, play.goalCollected.at(0));
        EXPECT_EQ(play.data.steps, simulated.simulationData[static_cast<std::size_t>(i)].steps);
    }
    // At least one win is needed, or there would be no winning recording to replay below.
    EXPECT_GT(wins, 0);
    // For example, 15 wins in 30 plays must give 50. The sums are kept in double and narrowed to
    // float only for the comparison.
    EXPECT_FLOAT_EQ(simulated.simulatedPassPercentage, static_cast<float>(100.0 * wins / 30));
    EXPECT_FLOAT_EQ(simulated.simulatedAverageTotalSteps, static_cast<float>(steps / 30));
    ASSERT_EQ(simulated.simulatedMaxCollectedCounts.size(), 1u);
    EXPECT_EQ(simulated.simulatedMaxCollectedCounts[0], maxCollected);

    // The kept winning recording replays to a completed level.
    ASSERT_FALSE(simulated.winningPlayback.empty());
    const auto replay = Playback::RunPlayback(level, simulated.winningPlayback);
    ASSERT_TRUE(replay);
    EXPECT_TRUE(replay->AllGoalsCompleted());
}

// The casual bot plays worse than the hint bot, but just as repeatably: its
// random swipes come from the play's seed too.
TEST(Simulate, TheCasualBotIsRepeatableAndPlaysOtherMoves) {
    const Level level = CleanLevel();
    int differ = 0;
    for (int seed = 0; seed < 10; ++seed) {
        const BotPlay casual = PlayWithBot(level, seed, Bot::Casual);
        EXPECT_EQ(casual.playback, PlayWithBot(level, seed, Bot::Casual).playback);
        // Counts the seeds on which the two bots part. Two of the ten may coincide, since a short
        // game can leave both with the same moves.
        differ += casual.playback != PlayWithBot(level, seed, Bot::Best).playback ? 1 : 0;
        // Every recorded move is one that moved something: the recording replays.
        const auto replay = Playback::RunPlayback(level, casual.playback);
        ASSERT_TRUE(replay);
        EXPECT_EQ(replay->stepCount, casual.data.steps);
    }
    EXPECT_GE(differ, 8);

    SimulationOptions options;
    options.plays = 40;
    options.bot = Bot::Casual;
    const LevelOnEditor casual = Simulate(level, options);
    // Only the bot changes between the two runs, so the plays start from the same seeds and the
    // pass rates can be compared. Equal rates are accepted.
    options.bot = Bot::Best;
    const LevelOnEditor best = Simulate(level, options);
    EXPECT_NE(json::Dump(json::ToJson(casual.simulationData)), json::Dump(json::ToJson(best.simulationData)));
    EXPECT_LE(casual.simulatedPassPercentage, best.simulatedPassPercentage);
}

TEST(Simulate, CommandPrintsOneLineOfFigures) {
    SimulateCommand command;
    command.path = Fixture("Clean.json");
    command.number = 1;
    command.plays = 10;
    command.seed = 3;
    std::ostringstream out, err;
    ASSERT_EQ(RunSimulate(command, out, err, false), 0) << err.str();
    const Json figures = Json::parse(out.str());
    EXPECT_EQ(figures["level"], 1);
    EXPECT_EQ(figures["plays"], 10);
    for (const char* key :
         {"simulatedPassPercentage", "simulatedAverageTotalSteps", "simulatedAverageCompletedSteps",
          "simulatedAverageScore", "simulatedAvgCollectedCounts", "simulatedMaxCollectedCounts", "winningPlayback"}) {
        EXPECT_TRUE(figures.contains(key)) << key;
    }
    // The binary gives the same figures.
    const auto run = test::RunTool("simulate '" + Fixture("Clean.json") + "' --number 1 --plays 10 --seed 3");
    EXPECT_EQ(run.code, 0);
    // The whole standard output must match byte for byte, so the flags have to reach the same
    // settings as the fields set above.
    EXPECT_EQ(run.out, out.str());
}

TEST(Simulate, BadInputExitsTwo) {
    SimulateCommand command;
    command.path = Fixture("Problems.json");
    command.number = 2;  // wrong tile count
    std::ostringstream out, err;
    EXPECT_EQ(RunSimulate(command, out, err, false), 2);
    // Back to a level that reads well, so that zero plays is the only reason left for the refusal.
    command.path = Fixture("Clean.json");
    command.number = 1;
    command.plays = 0;
    EXPECT_EQ(RunSimulate(command, out, err, false), 2);
    // Both calls wrote to the same stream, so this one check covers the two refusals.
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace quillmere::levels
