/*
 * Checks the level generator at several depths: recipe parsing, candidates and the dial called
 * directly, the command run in-process, and the command-line tool run on recipes written to the
 * temp directory. A recipe becomes candidate boards, each fixed by the level number, the attempt
 * and the dial's count, and those whose simulated plays fit the recipe's limits are printed as a
 * catalogue. The tests parse that catalogue back and simulate its levels again, so they judge the
 * boards themselves and not just the exit code.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "ToolFixtures.h"
#include "apps/levels/Generate.h"
#include "apps/levels/Recipe.h"
#include "apps/levels/Simulate.h"
#include "board/LevelCheck.h"
#include "board/LevelData.h"

namespace quillmere::levels {
namespace {

using test::Fixture;

// Runs the command in-process on the Recipe.json fixture and returns only what it wrote to out.
// The exit code goes just to callers that pass a pointer, and err is dropped, so elsewhere a
// failure shows only as different text.
std::string GenerateText(int from, int count, int threads, int* code = nullptr) {
    GenerateCommand command;
    command.recipePath = Fixture("Recipe.json");
    command.from = from;
    command.count = count;
    command.threads = threads;
    std::ostringstream out, err;
    const int result = Generate(command, out, err);
    if (code != nullptr) *code = result;
    return out.str();
}

TEST(Generate, KeepsOnlyLevelsInsideTheBandAndIsDeterministic) {
    int code = -1;
    const std::string text = GenerateText(31, 2, 1, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(GenerateText(31, 2, 4), text);  // threads change nothing
    EXPECT_NE(GenerateText(33, 2, 1), text);  // other numbers, other levels
    // Level 32 made alone must equal the second entry of the run for 31 and 32, so the expected
    // text wraps levels[1] in the lines the command prints around its levels. Random state carried
    // over from one level to the next would break this.
    EXPECT_EQ(GenerateText(32, 1, 1), [&] {  // a level depends only on its own number
        const auto data = LevelData::Parse(text);
        return "{\"levels\":[\n" + json::Dump(data->levels[1].ToJson()) + "\n]}\n";
    }());

    std::string why;
    const auto data = LevelData::Parse(text, &why);
    ASSERT_TRUE(data) << why;
    ASSERT_EQ(data->MaxLevel(), 2);
    for (const Level& level : data->levels) {
        EXPECT_TRUE(LevelCheck::Problems(level).empty());
        // The bounds from here on mirror what Recipe.json asks for, so a change to that fixture
        // has to be made here too.
        EXPECT_EQ(level.width, 4);
        EXPECT_GE(level.height, 4);
        EXPECT_LE(level.height, 5);
        EXPECT_EQ(level.TileCount(TileSet{Tile::Bomb}), 1);
        ASSERT_EQ(level.goals.size(), 1u);
        EXPECT_GE(level.goals[0].goal, 2);
        EXPECT_LE(level.goals[0].goal, 4);
        SimulationOptions options;
        options.plays = 20;
        EXPECT_GE(Simulate(level, options).simulatedPassPercentage, 50.0f);
    }
}

TEST(Generate, CandidateIsAPureFunctionOfRecipeNumberAndAttempt) {
    const auto recipe = Recipe::Parse(Json::parse(test::ReadFixture("Recipe.json")), nullptr);
    ASSERT_TRUE(recipe);
    EXPECT_EQ(Candidate(*recipe, 7, 2).ToString(), Candidate(*recipe, 7, 2).ToString());
    EXPECT_NE(Candidate(*recipe, 7, 2).ToString(), Candidate(*recipe, 7, 3).ToString());
}

TEST(Generate, AShapeFixesTheOutlineAndItsHoles) {
    const auto recipe = Recipe::Parse(Json::parse(R"({"shape": ["X..X", "....", ".XX.", "....", "X..X"], "holes": 3,
        "tiles": [{"tile": "Stone", "count": 3}], "goals": [{"tile": "Tri", "goal": 2}]})"),
                                      nullptr);
    ASSERT_TRUE(recipe);
    const char* const ROWS[] = {"X..X", "....", ".XX.", "....", "X..X"};
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Level level = Candidate(*recipe, 40, attempt);
        ASSERT_EQ(level.width, 4);
        ASSERT_EQ(level.height, 5);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 4; ++x) {
                const bool hole = ROWS[y][x] == 'X';
                // ROWS is indexed by row, so y comes first there, while GetTile takes x first. The
                // six X cells must be Disabled and the other 14 of the 20 must not, whatever the
                // attempt.
                EXPECT_EQ(level.GetTile(x, y) == Tile::Disabled, hole) << x << "," << y;  // "holes" is ignored
            }
        }
        EXPECT_EQ(level.TileCount(TileSet{Tile::Stone}), 3);
        EXPECT_TRUE(LevelCheck::Problems(level).empty());
    }
}

TEST(Generate, TheDialBisectsItsSpanAndStartsAgainWhenItRunsDry) {
    Dial dial(Span{0, 10});
    // The count is the middle of the range still open, rounded down. From 0..10 that is 5; too
    // easy leaves 6..10 and gives 8; too hard then leaves 6..7 and gives 6.
    EXPECT_EQ(dial.Count(), 5);
    dial.Tried(true);  // too easy: more of the kind
    EXPECT_EQ(dial.Count(), 8);
    dial.Tried(false);
    EXPECT_EQ(dial.Count(), 6);
    dial.Tried(false);  // nothing left between 6 and 5
    // The range is empty now, so the dial opens the whole 0..10 again and returns to its middle.
    EXPECT_EQ(dial.Count(), 5);
}

TEST(Generate, TheDialSetsTheCountOfItsKindAndFindsANarrowBand) {
    // The span 0..16 holds 17 counts, which halving exhausts in at most five tries (17, 8, 4, 2, 1
    // left). Eight attempts therefore cover a full pass and part of a second one on fresh boards.
    const std::string text = R"({"seed": 3, "width": 5, "height": 5, "dial": "Stone",
        "tiles": [{"tile": "Stone", "count": [0, 16]}, {"tile": "Ice", "count": 1}],
        "goals": [{"tile": "Penta", "goal": 3}], "passBand": [25, 75], "plays": 100, "attempts": 8})";
    const auto recipe = Recipe::Parse(Json::parse(text), nullptr);
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->dial, 0);
    // The last argument is the dial's count. 13 lies inside the span but is not its middle, 8, so
    // the stones can only match if the argument is used; the Ice entry keeps its own count.
    const Level level = Candidate(*recipe, 50, 0, 13);
    EXPECT_EQ(level.TileCount(TileSet{Tile::Stone}), 13);
    EXPECT_EQ(level.TileCount(TileSet{Tile::Ice}), 1);
    // Without the dial, most counts of the span give 100 % or nearly 0 %.
    const std::string path = testing::TempDir() + "/dial-recipe.json";
    ASSERT_TRUE(WriteTextFileAtomically(path, text));
    const auto run = test::RunTool("generate --from 50 --count 2 --recipe '" + path + "'");
    EXPECT_EQ(run.code, 0);
    const auto data = LevelData::Parse(run.out);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->MaxLevel(), 2);
    for (const Level& made : data->levels) {
        SimulationOptions options;
        // The same number of plays as in the recipe, so that the rate measured here is comparable
        // with the one the level was accepted on.
        options.plays = 100;
        const float pass = Simulate(made, options).simulatedPassPercentage;
        EXPECT_GE(pass, 25.0f);
        EXPECT_LE(pass, 75.0f);
    }
}

// Without "maxSteps" the first candidate (7 stones, the middle of the dial)
// takes the bot about 54 swipes; the cap turns the dial to fuller boards,
// whose plays end sooner.
TEST(Generate, MaxStepsRefusesLongLevels) {
    const std::string text = R"({"seed": 4, "width": 5, "height": 5, "dial": "Stone",
        "tiles": [{"tile": "Stone", "count": [0, 14]}], "goals": [{"tile": "Gem", "goal": 1}],
        "plays": 40, "attempts": 12, "maxSteps": 45})";
    const auto recipe = Recipe::Parse(Json::parse(text), nullptr);
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->maxSteps, 45.0);
    SimulationOptions options;
    options.plays = 40;
    // Shows that the cap has work to do: 7 is the dial's first count for 0..14, and its board must
    // run over 45 swipes, or the test would pass without a refusal.
    EXPECT_GT(Simulate(Candidate(*recipe, 60, 0, 7), options).simulatedAverageTotalSteps, 45.0f);
    const std::string path = testing::TempDir() + "/max-steps-recipe.json";
    ASSERT_TRUE(WriteTextFileAtomically(path, text));
    const auto run = test::RunTool("generate --from 60 --count 2 --recipe '" + path + "'");
    EXPECT_EQ(run.code, 0);
    const auto data = LevelData::Parse(run.out);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->MaxLevel(), 2);
    for (const Level& made : data->levels) {
        // Turning the dial up from 7 leaves 8..14, so the next count is 11.
        EXPECT_GT(made.TileCount(TileSet{Tile::Stone}), 0);
        EXPECT_LE(Simulate(made, options).simulatedAverageTotalSteps, 45.0f);
    }
}

TEST(Generate, BadRecipesAreRefused) {
    // Each text is valid JSON, so the refusal has to come from Recipe::Parse and not from the JSON
    // parser. Apart from the entries about goals, each carries a usable goal, which leaves its one
    // odd field as the reason.
    const char* const bad[] = {
        R"([])",
        R"({"goals": []})",
        R"({"goals": [{"tile": "Coin", "goal": 2}]})",
        R"({"goals": [{"tile": "Tri", "goal": 0}]})",
        R"({"width": [6, 5], "goals": [{"tile": "Tri", "goal": 2}]})",
        R"({"width": 40, "goals": [{"tile": "Tri", "goal": 2}]})",
        R"({"tiles": [{"tile": "Dragon", "count": 1}], "goals": [{"tile": "Tri", "goal": 2}]})",
        R"({"passBand": [80, 20], "goals": [{"tile": "Tri", "goal": 2}]})",
        R"({"plays": 0, "goals": [{"tile": "Tri", "goal": 2}]})",
        R"({"shape": [], "goals": [{"tile": "Tri", "goal": 2}]})",
        R"({"shape": ["...", ".."], "goals": [{"tile": "Tri", "goal": 2}]})",
        R"({"shape": [".................", "................."], "goals": [{"tile": "Tri", "goal": 2}]})",
        R"({"shape": "....", "goals": [{"tile": "Tri", "goal": 2}]})",
        R"({"dial": "Stone", "tiles": [{"tile": "Ice", "count": 2}], "goals": [{"tile": "Tri", "goal": 2}]})",
        R"({"maxSteps": -1, "goals": [{"tile": "Tri", "goal": 2}]})",
        R"({"maxSteps": "300", "goals": [{"tile": "Tri", "goal": 2}]})",
    };
    for (const char* text : bad) {
        // Declared inside the loop so that a reason left by an earlier recipe cannot satisfy the
        // check.
        std::string why;
        EXPECT_FALSE(Recipe::Parse(Json::parse(text), &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
    // Exit code 2 stands for a recipe that cannot be used, as against 1 for a usable recipe that
    // yields no fitting level.
    EXPECT_EQ(test::RunTool("generate --from 1 --count 1 --recipe '" + Fixture("Missing.json") + "'").code, 2);
    EXPECT_EQ(test::RunTool("generate --from 1 --count 1 --recipe '" + Fixture("Clean.json") + "'").code, 2);
}

TEST(Generate, AnImpossibleBandExitsOne) {
    // A pass rate above 100 % is never reached.
    const std::string recipe =
        R"({"width": 4, "height": 4, "goals": [{"tile": "Tri", "goal": 2}], "passBand": [101, 200], "plays": 5, "attempts": 2})";
    const std::string path = testing::TempDir() + "/impossible-recipe.json";
    ASSERT_TRUE(WriteTextFileAtomically(path, recipe));
    const auto run = test::RunTool("generate --from 1 --count 1 --recipe '" + path + "'");
    EXPECT_EQ(run.code, 1);
    // Even with nothing kept, the output is a complete catalogue with an empty list, so a reader
    // of it still gets valid JSON.
    EXPECT_EQ(run.out, "{\"levels\":[\n]}\n");
}

}  // namespace
}  // namespace quillmere::levels
