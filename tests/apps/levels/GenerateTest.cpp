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
    EXPECT_EQ(GenerateText(31, 2, 4), text);          // threads change nothing
    EXPECT_NE(GenerateText(33, 2, 1), text);          // other numbers, other levels
    EXPECT_EQ(GenerateText(32, 1, 1), [&] {           // a level depends only on its own number
        const auto data = LevelData::Parse(text);
        return "{\"levels\":[\n" + json::Dump(data->levels[1].ToJson()) + "\n]}\n";
    }());

    std::string why;
    const auto data = LevelData::Parse(text, &why);
    ASSERT_TRUE(data) << why;
    ASSERT_EQ(data->MaxLevel(), 2);
    for (const Level& level : data->levels) {
        EXPECT_TRUE(LevelCheck::Problems(level).empty());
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

TEST(Generate, BadRecipesAreRefused) {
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
    };
    for (const char* text : bad) {
        std::string why;
        EXPECT_FALSE(Recipe::Parse(Json::parse(text), &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
    EXPECT_EQ(test::RunTool("generate --from 1 --count 1 --recipe '" + Fixture("Missing.json") + "'").code, 2);
    EXPECT_EQ(test::RunTool("generate --from 1 --count 1 --recipe '" + Fixture("Clean.json") + "'").code, 2);
}

TEST(Generate, AnImpossibleBandExitsOne) {
    // A pass rate above 100 % is never reached.
    const std::string recipe = R"({"width": 4, "height": 4, "goals": [{"tile": "Tri", "goal": 2}], "passBand": [101, 200], "plays": 5, "attempts": 2})";
    const std::string path = testing::TempDir() + "/impossible-recipe.json";
    ASSERT_TRUE(WriteTextFileAtomically(path, recipe));
    const auto run = test::RunTool("generate --from 1 --count 1 --recipe '" + path + "'");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "{\"levels\":[\n]}\n");
}

}  // namespace
}  // namespace quillmere::levels
