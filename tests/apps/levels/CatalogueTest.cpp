#include <gtest/gtest.h>

#include "board/LevelCheck.h"
#include "board/LevelData.h"
#include "board/LevelOnEditor.h"
#include "board/Playback.h"
#include "platform/core/Files.h"
#include "platform/core/Json.h"

namespace quillmere {
namespace {

constexpr int CAMPAIGN_LEVELS = 300;

std::optional<LevelData> Catalogue() {
    std::string why;
    const auto text = ReadTextFile(QUILLMERE_CATALOGUE, &why);
    if (!text) {
        ADD_FAILURE() << why;
        return std::nullopt;
    }
    auto data = LevelData::Parse(*text, &why);
    if (!data) ADD_FAILURE() << why;
    return data;
}

TEST(Catalogue, ShippedLevelsLoadAndHaveNoProblems) {
    const auto data = Catalogue();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->MaxLevel(), CAMPAIGN_LEVELS);
    for (int i = 0; i < data->MaxLevel(); ++i) {
        const Level& level = data->levels[static_cast<std::size_t>(i)];
        EXPECT_FALSE(level.goals.empty()) << "level " << i + 1;
        for (const auto& problem : LevelCheck::Problems(level)) ADD_FAILURE() << "level " << i + 1 << ": " << problem.text;
    }
}

// The figures beside the catalogue belong to it: one record per level with the
// same board, a pass rate of at least 5 % over the designer's 200 plays, at
// most 300 swipes on average, and a winning recording that really wins the
// shipped level (so every level can be won without simulating 300 levels here).
TEST(Catalogue, EveryLevelHasItsFiguresAndAWinningRecording) {
    const auto data = Catalogue();
    ASSERT_TRUE(data);
    std::string why;
    const auto text = ReadTextFile(QUILLMERE_REPOSITORY, &why);
    ASSERT_TRUE(text) << why;
    const auto parsed = json::Parse(*text, &why);
    ASSERT_TRUE(parsed) << why;
    LevelRepository repository;
    json::Read(*parsed, repository);
    ASSERT_EQ(repository.levels.size(), data->levels.size());
    for (std::size_t i = 0; i < data->levels.size(); ++i) {
        const Level& level = data->levels[i];
        const LevelOnEditor& figures = repository.levels[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_EQ(figures.level.width, level.width);
        EXPECT_EQ(figures.level.height, level.height);
        EXPECT_EQ(figures.level.ToString(), level.ToString());
        EXPECT_GE(figures.simulatedPassPercentage, 5.0f);
        EXPECT_LE(figures.simulatedPassPercentage, 100.0f);
        // Longer than this and a level turns into a chore.
        EXPECT_LE(figures.simulatedAverageTotalSteps, 300.0f);
        EXPECT_GE(figures.simulationData.size(), 200u);
        const auto replay = Playback::RunPlayback(level, figures.winningPlayback);
        ASSERT_TRUE(replay);
        EXPECT_TRUE(replay->AllGoalsCompleted());
    }
}

}  // namespace
}  // namespace quillmere
