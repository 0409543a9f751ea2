#include <gtest/gtest.h>

#include <map>
#include <set>

#include "apps/levels/Report.h"
#include "apps/levels/Simulate.h"
#include "board/LevelCheck.h"
#include "board/LevelData.h"
#include "board/LevelOnEditor.h"
#include "board/Playback.h"
#include "platform/core/Files.h"
#include "platform/core/Json.h"

namespace quillmere {
namespace {

// Every avatar and achievement tier up to this level can be reached.
constexpr int CAMPAIGN_LEVELS = 1000;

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
    EXPECT_GE(data->MaxLevel(), CAMPAIGN_LEVELS);
    for (int i = 0; i < data->MaxLevel(); ++i) {
        const Level& level = data->levels[static_cast<std::size_t>(i)];
        EXPECT_FALSE(level.goals.empty()) << "level " << i + 1;
        for (const auto& problem : LevelCheck::Problems(level))
            ADD_FAILURE() << "level " << i + 1 << ": " << problem.text;
    }
}

struct Figures {
    LevelRepository repository;
    std::vector<std::optional<levels::CasualFigures>> casual;
};

std::optional<Figures> ReadFiguresFile() {
    std::string why;
    const auto text = ReadTextFile(QUILLMERE_REPOSITORY, &why);
    if (!text) {
        ADD_FAILURE() << why;
        return std::nullopt;
    }
    const auto parsed = json::Parse(*text, &why);
    if (!parsed || !parsed->contains("levels")) {
        ADD_FAILURE() << why;
        return std::nullopt;
    }
    Figures figures;
    json::Read(*parsed, figures.repository);
    for (const auto& level : (*parsed)["levels"]) figures.casual.push_back(levels::ReadCasualFigures(level));
    return figures;
}

// Read once: the figures of a long campaign are a large file.
const std::optional<Figures>& ReadFigures() {
    static const std::optional<Figures> figures = ReadFiguresFile();
    return figures;
}

// The figures beside the catalogue belong to it: one record per level with the
// same board, a pass rate of at least 5 % over the designer's 200 plays of the
// hint bot, the casual bot's pass rate, and a winning recording that really
// wins the shipped level (so every level can be won without simulating the
// campaign here).
TEST(Catalogue, EveryLevelHasItsFiguresAndAWinningRecording) {
    const auto data = Catalogue();
    ASSERT_TRUE(data);
    const auto& figured = ReadFigures();
    ASSERT_TRUE(figured);
    const LevelRepository& repository = figured->repository;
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
        EXPECT_GE(figures.simulationData.size(), 200u);
        ASSERT_TRUE(figured->casual[i]);
        // Playing worse never makes a level easier by much.
        EXPECT_LE(figured->casual[i]->passPercentage, figures.simulatedPassPercentage + 15.0f);
        const auto replay = Playback::RunPlayback(level, figures.winningPlayback);
        ASSERT_TRUE(replay);
        EXPECT_TRUE(replay->AllGoalsCompleted());
    }
}

// The campaign's shape: short levels, a saw-tooth in blocks of ten (the
// tenth the hardest, a breather after it), no cliffs between neighbours.
TEST(Catalogue, TheCurveIsShortAndShaped) {
    const auto& figured = ReadFigures();
    ASSERT_TRUE(figured);
    const auto& levels = figured->repository.levels;
    ASSERT_GE(levels.size(), 40u);
    const auto curve = levels::FiguresOfCurve(levels);
    EXPECT_LE(curve.medianWinningSwipes, 60.0);
    EXPECT_LE(curve.worstSwipes, 150.0) << "level " << curve.worstLevel;
    EXPECT_GE(curve.lowestPass, 5.0) << "level " << curve.lowestLevel;
    for (const int n : curve.jumps) ADD_FAILURE() << "levels " << n - 1 << " and " << n << " lie over 35 points apart";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const float pass = levels[i].simulatedPassPercentage;
        if (number <= 30) {
            EXPECT_LT(levels[i].simulatedAverageTotalSteps, 30.0f) << "level " << number;
        }
        if (number > 30 && number % 10 == 1) {
            EXPECT_GE(pass, 85.0f) << "breather " << number;
            EXPECT_LE(pass, 95.0f) << "breather " << number;
        }
        if (number > 30 && number % 10 == 0) {
            for (std::size_t k = i - 9; k < i; ++k) {
                EXPECT_LE(pass, levels[k].simulatedPassPercentage)
                    << "level " << number << " is not its block's hardest";
            }
        }
    }
}

// Every gem kind is a goal somewhere, and every special tile comes back
// after the level that teaches it.
TEST(Catalogue, EveryGemIsAGoalAndEverySpecialComesBack) {
    const auto data = Catalogue();
    ASSERT_TRUE(data);
    std::set<Tile> goals;
    std::map<std::string, int> levelsWith;
    std::set<std::pair<int, int>> sizes;
    for (const Level& level : data->levels) {
        for (const auto& goal : level.goals) goals.insert(goal.tile);
        for (const auto& feature : levels::Features(level)) ++levelsWith[feature];
        sizes.insert({level.width, level.height});
    }
    for (int g = static_cast<int>(Tile::Crystal); g <= static_cast<int>(Tile::Eggem); ++g) {
        EXPECT_TRUE(goals.count(static_cast<Tile>(g))) << TileName(static_cast<Tile>(g)) << " is never a goal";
    }
    for (const char* feature : {"stones", "bombs", "dynamite", "locks", "ice", "hard ice", "portals", "turtles",
                                "splits", "fences", "black stones", "holes"}) {
        EXPECT_GE(levelsWith[feature], 20) << feature;
    }
    EXPECT_GE(sizes.size(), 10u);
}

}  // namespace
}  // namespace quillmere
