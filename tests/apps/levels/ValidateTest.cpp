/*
 * Checks the level validator's report text and its result code: 0 for a file without problems, 1
 * for one with problems, 2 for one it cannot read. The in-process cases pass string streams, so
 * findings on out and read failures on err are checked apart. The last case goes through RunTool,
 * to show that the same codes leave the built program as exit codes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "ToolFixtures.h"
#include "apps/levels/Validate.h"

namespace quillmere::levels {
namespace {

using test::Fixture;
using ::testing::HasSubstr;

// Problems.json holds one level per kind of fault; level 1 is clean, and so is
// level 10, a tournament level, which has no goals.
TEST(Validate, ReportsEveryProblemByLevelNumber) {
    std::ostringstream out, err;
    EXPECT_EQ(Validate(Fixture("Problems.json"), out, err), 1);
    const std::string text = out.str();
    const char* const expected[] = {
        "level 2: tile count 3 does not match width * height = 4",
        "level 3: unknown tile kind 99 at cell 2 (1, 0)",
        "level 4: goal Coin is not a gem",
        "level 4: PortalOrange at cell 3 (1, 0) has no partner",
        "level 5: portal loop: a swipe right from cell 1 (1, 0) comes back to cell 1 (1, 0)",
        "level 6: horizontal split after 2 is outside the board",
        "level 6: vertical fence at cell 9 is outside the board",
        "level 7: no possible first move (20 of 20 prepared boards)",
        "level 8: not a level object",
        "level 7: no goals: a campaign level without them can never be won",
        "level 9: goal of Crystal asks for 0: it is met before the first move",
        "level 9: goal of Tri asks for -2: it is met before the first move",
    };
    // The added newline pins the end of each message, so extra words after it fail the test; the
    // order of the messages is left free.
    for (const char* line : expected) EXPECT_THAT(text, HasSubstr(std::string(line) + "\n")) << line;
    // The colon matters: a bare "level 1" would also match a line about level 10.
    EXPECT_THAT(text, ::testing::Not(HasSubstr("level 1:")));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("level 10:")));
    EXPECT_THAT(text, HasSubstr("in 8 of 10 levels"));
    EXPECT_EQ(err.str(), "");
}

TEST(Validate, CleanFileExitsZero) {
    std::ostringstream out, err;
    EXPECT_EQ(Validate(Fixture("Clean.json"), out, err), 0);
    EXPECT_THAT(out.str(), HasSubstr("1 level, no problems"));
}

TEST(Validate, UnreadableFileExitsTwoWithOneLine) {
    for (const char* name : {"Missing.json", "NotJson.json", "Pinned.replay.json"}) {
        std::ostringstream out, err;
        EXPECT_EQ(Validate(Fixture(name), out, err), 2) << name;
        const std::string line = err.str();
        ASSERT_FALSE(line.empty()) << name;
        // The first newline must be the last character, so there is exactly one line. The
        // emptiness check has to come first: for an empty string both sides would be npos and this
        // would pass.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << name << ": " << line;
        EXPECT_EQ(out.str(), "") << name;
    }
}

TEST(Validate, BinaryExitCodes) {
    EXPECT_EQ(test::RunTool("validate '" + Fixture("Clean.json") + "'").code, 0);
    EXPECT_EQ(test::RunTool("validate '" + Fixture("Problems.json") + "'").code, 1);
    EXPECT_EQ(test::RunTool("validate '" + Fixture("Missing.json") + "'").code, 2);
}

}  // namespace
}  // namespace quillmere::levels
