/*
 * Runs the level report against simulated files, hand-made pass rates and a single built level.
 * The first test takes the whole path: a simulation writes a repository to the temp directory, the
 * test reads it back, and the report turns it into an SVG curve. The others build their input in
 * memory or expect a refusal. The steps of the first test depend on their order, because the
 * report can only draw figures that the simulation has already stored.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "ToolFixtures.h"
#include "apps/levels/Report.h"
#include "apps/levels/Simulate.h"
#include "platform/core/Json.h"

namespace quillmere::levels {
namespace {

using test::Fixture;
using ::testing::HasSubstr;

// Simulating a whole file writes a repository; the report draws it.
TEST(Report, WholeFileSimulationThenCurve) {
    const std::string repository = testing::TempDir() + "/ProblemsFreeRepository.json";
    SimulateCommand command;
    command.path = Fixture("Twins.json");
    command.plays = 12;
    command.repositoryPath = repository;
    std::ostringstream out, err;
    ASSERT_EQ(RunSimulate(command, out, err, false), 0) << err.str();

    // One figures line per level, equal to a single-level run.
    std::istringstream lines(out.str());
    std::string first;
    std::getline(lines, first);
    // The copy carries the repository path too, so the count of two levels below also requires
    // that this run leaves no one-level file in its place.
    SimulateCommand single = command;
    single.number = 1;
    std::ostringstream singleOut, singleErr;
    ASSERT_EQ(RunSimulate(single, singleOut, singleErr, false), 0);
    // getline drops the line end, so it is put back before the two outputs are compared.
    EXPECT_EQ(first + "\n", singleOut.str());

    const auto stored = json::Parse(ReadTextFile(repository).value_or(""));
    ASSERT_TRUE(stored);
    LevelRepository back;
    json::Read(*stored, back);
    ASSERT_EQ(back.levels.size(), 2u);
    EXPECT_TRUE(back.levels[1].runGameplayTest);
    EXPECT_EQ(back.levels[1].simulationData.size(), 12u);
    // Both bots' pass rates stand beside each level.
    for (const auto& level : (*stored)["levels"]) {
        // The casual figures are read from the stored JSON itself, not from the LevelRepository
        // filled above.
        const auto casual = ReadCasualFigures(level);
        ASSERT_TRUE(casual);
        EXPECT_GE(casual->passPercentage, 0.0f);
        EXPECT_GT(casual->averageTotalSteps, 0.0f);
    }

    const std::string svgPath = testing::TempDir() + "/curve.svg";
    std::ostringstream reportOut, reportErr;
    ASSERT_EQ(Report(repository, svgPath, reportOut, reportErr), 0) << reportErr.str();
    EXPECT_THAT(reportOut.str(), HasSubstr("2 levels\n"));
    const std::string svg = ReadTextFile(svgPath).value_or("");
    EXPECT_THAT(svg, HasSubstr("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_THAT(svg, HasSubstr("<polyline"));
    EXPECT_THAT(svg, HasSubstr("pass rate % (casual bot)"));
    std::size_t polylines = 0;
    // Searching on from at + 1 steps past the match just counted; from at the same one would be
    // found for ever.
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1))
        ++polylines;
    EXPECT_EQ(polylines, 3u);  // both bots' pass rates and the moves
    EXPECT_THAT(svg, HasSubstr("level 2 introduces stones, kept layout"));
    EXPECT_THAT(svg, ::testing::Not(HasSubstr("level 1 introduces")));
}

// Completed steps are one below total steps, so the two medians cannot be mixed up unnoticed: 30
// against 29 in the curve below.
LevelOnEditor Figured(float pass, float steps) {
    LevelOnEditor level(Level(3, 3));
    level.simulatedPassPercentage = pass;
    level.simulatedAverageTotalSteps = steps;
    level.simulatedAverageCompletedSteps = steps - 1;
    return level;
}

// Jumps over 35 points count except onto a breather (levels 11, 21, ...);
// breathers are measured after level 30 only.
TEST(Report, FiguresOfACurve) {
    std::vector<LevelOnEditor> levels;
    const float passes[] = {100, 90, 54, 50, 50, 50, 50, 50, 50, 20, 90, 60, 60, 60, 60, 60, 60, 60, 60, 30, 95,
                            95,  95, 95, 95, 95, 95, 95, 95, 30, 88, 80, 80, 80, 80, 80, 80, 80, 80, 40, 93};
    for (std::size_t i = 0; i < std::size(passes); ++i)
        levels.push_back(Figured(passes[i], 10.0f + static_cast<float>(i)));
    const CurveFigures f = FiguresOfCurve(levels);
    // 90 -> 54 onto level 3, 95 -> 30 onto 30, 80 -> 40 onto 40; not 50 -> 20
    // (30 points), nor the breathers' 20 -> 90, 30 -> 95 and 30 -> 88.
    EXPECT_EQ(f.jumps, (std::vector<int>{3, 30, 40}));
    EXPECT_DOUBLE_EQ(f.lowestBreather, 88);
    // Levels 31 and 41 are the breathers after level 30, at 88 and 93. If level 21 counted, its 95
    // would be the highest.
    EXPECT_DOUBLE_EQ(f.highestBreather, 93);
    EXPECT_DOUBLE_EQ(f.lowestPass, 20);
    EXPECT_EQ(f.lowestLevel, 10);
    EXPECT_DOUBLE_EQ(f.medianSwipes, 30);  // 10 .. 50
    EXPECT_DOUBLE_EQ(f.medianWinningSwipes, 29);
    // Level 41 has the most steps, 50, while the lowest pass rate is level 10's, so this field and
    // lowestLevel name different levels.
    EXPECT_EQ(f.worstLevel, 41);
}

TEST(Report, FeaturesOfALevel) {
    Level level(3, 3);
    level.SetTile(0, Tile::Stone)
        .SetTile(1, Tile::PortalOrange)
        .SetTile(2, Tile::DynamiteVertical)
        .SetTile(3, Tile::Disabled);
    level.splits.push_back({0, Split::Direction::Horizontal});
    level.nexts = {Tile::Tri};
    // Comparing whole vectors fixes the order of the names as well, and fails on any extra
    // feature.
    EXPECT_EQ(Features(level),
              (std::vector<std::string>{"stones", "portals", "dynamite", "holes", "splits", "preset next tiles"}));
}

TEST(Report, RefusesFilesWithoutFigures) {
    std::ostringstream out, err;
    EXPECT_EQ(Report(Fixture("Clean.json"), testing::TempDir() + "/x.svg", out, err), 2);
    // Checked before the next call, which writes to the same err stream, so the words must come
    // from the first refusal.
    EXPECT_THAT(err.str(), HasSubstr("no simulation figures"));
    EXPECT_EQ(Report(Fixture("Missing.json"), testing::TempDir() + "/x.svg", out, err), 2);
}

}  // namespace
}  // namespace quillmere::levels
