#include <gtest/gtest.h>

#include "apps/levels/Simulate.h"
#include "board/LevelCheck.h"
#include "board/LevelData.h"
#include "platform/core/Files.h"

namespace quillmere {
namespace {

TEST(Catalogue, ShippedLevelsLoadAndHaveNoProblems) {
    std::string why;
    const auto text = ReadTextFile(QUILLMERE_CATALOGUE, &why);
    ASSERT_TRUE(text) << why;
    const auto data = LevelData::Parse(*text, &why);
    ASSERT_TRUE(data) << why;
    EXPECT_GE(data->MaxLevel(), 30);
    for (int i = 0; i < data->MaxLevel(); ++i) {
        const Level& level = data->levels[static_cast<std::size_t>(i)];
        EXPECT_FALSE(level.goals.empty()) << "level " << i + 1;
        for (const auto& problem : LevelCheck::Problems(level)) ADD_FAILURE() << "level " << i + 1 << ": " << problem.text;
    }
}

// Every level can be won: the hint bot wins each at least once in a few
// plays (the designer's check runs 200; the weakest level passes about 75 %).
TEST(Catalogue, TheBotWinsEveryShippedLevel) {
    const auto data = LevelData::Parse(ReadTextFile(QUILLMERE_CATALOGUE).value_or(""));
    ASSERT_TRUE(data);
    levels::SimulationOptions options;
    options.plays = 20;
    for (int i = 0; i < data->MaxLevel(); ++i) {
        const auto simulated = levels::Simulate(data->levels[static_cast<std::size_t>(i)], options);
        EXPECT_GT(simulated.simulatedPassPercentage, 0.0f) << "level " << i + 1;
        EXPECT_FALSE(simulated.winningPlayback.empty()) << "level " << i + 1;
    }
}

}  // namespace
}  // namespace quillmere
