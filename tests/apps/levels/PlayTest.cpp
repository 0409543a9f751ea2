/*
 * Plays one small pinned level in three ways: as piped lines through Play, as direct calls on a
 * PlaySession, and through the built tool. Since the layout and the seed are fixed, the tests can
 * name exact texts, scores and recordings. The session's state shows in its playback: the seed
 * first, then one entry for a swipe or three for a booster, which Undo takes off again as a unit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "ToolFixtures.h"
#include "apps/levels/LevelFile.h"
#include "apps/levels/Play.h"
#include "apps/levels/PlaySession.h"
#include "board/Playback.h"

namespace quillmere::levels {
namespace {

using test::Fixture;
using ::testing::HasSubstr;

// A gtest ASSERT cannot be used in a function that returns a value, so a failed read is reported
// with its reason and an empty Level is returned.
Level PinnedLevel() {
    std::string why;
    auto level = LevelFile::ReadLevel(Fixture("Pinned.json"), 1, &why);
    EXPECT_TRUE(level) << why;
    return level.value_or(Level());
}

// Expects exit code 0 for every script, also for one with unknown commands: those are answered in
// the output and do not end the run.
std::string PlayLines(const std::string& input, int seed = 5) {
    PlayOptions options;
    options.path = Fixture("Pinned.json");
    options.seed = seed;
    std::istringstream in(input);
    std::ostringstream out, err;
    EXPECT_EQ(Play(options, in, out, err, false, false), 0) << err.str();
    return out.str();
}

// The pinned level (see ReplayTest) is won by two swipes left with score 11.
TEST(Play, PipedCommandsPlayTheLevelToTheEnd) {
    // "a" and "left" are two spellings of the same swipe.
    const std::string out = PlayLines("a\nleft\n");
    EXPECT_THAT(out, HasSubstr("squash Crystal b1>a1 (2 of 2)"));
    EXPECT_THAT(out, HasSubstr("Goals:  Tri 2 / 2 (done)"));
    EXPECT_THAT(out, HasSubstr("Level completed! Score 11 in 2 moves."));
    // The leftover Quad is cleared only after the goal is met, so this line shows that the finish
    // is printed too.
    EXPECT_THAT(out, HasSubstr("clear Quad at a1  +4"));
}

TEST(Play, UndoReplaysAllButTheLastMove) {
    PlaySession session(PinnedLevel(), 5);
    const std::string start = session.DrawBoard(false);
    ASSERT_FALSE(session.Swipe(Direction::Left).empty());
    ASSERT_FALSE(session.UseBooster(Booster::Hammer, 3).empty());  // the entered Crystal
    // Seed 5, then 4 for the swipe left, then the booster entry: 0 opens it, 0 is the hammer and 3
    // the cell.
    EXPECT_EQ(session.level().playback, (std::vector<int>{5, 4, 0, 0, 3}));

    ASSERT_TRUE(session.Undo());  // the whole booster use goes
    EXPECT_EQ(session.level().playback, (std::vector<int>{5, 4}));
    // undosTaken goes up while hammersUsed falls back to 0, so it counts undos in a row and is not
    // restored with the rest of the level.
    EXPECT_EQ(session.level().undosTaken, 1);
    EXPECT_EQ(session.level().hammersUsed, 0);
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(session.level().undosTaken, 2);
    EXPECT_EQ(session.DrawBoard(false), start);
    EXPECT_FALSE(session.Undo());  // only the seed is left

    ASSERT_FALSE(session.Swipe(Direction::Left).empty());
    EXPECT_EQ(session.level().undosTaken, 0);  // a new move resets the count
    ASSERT_FALSE(session.Swipe(Direction::Left).empty());
    EXPECT_TRUE(session.completed());
    EXPECT_EQ(session.level().score, 11);
    EXPECT_FALSE(session.Undo());  // no undo after the goals are met
}

TEST(Play, BoostersAndCommandErrorsOverLines) {
    const std::string out = PlayLines("h a1\nz\nfly\nright\nx\nu\nq\na\n");
    EXPECT_THAT(out, HasSubstr("remove Crystal at a1"));
    EXPECT_THAT(out, HasSubstr("Which cell?"));
    EXPECT_THAT(out, HasSubstr("Unknown command \"fly\"."));
    EXPECT_THAT(out, HasSubstr("Shuffled."));
    EXPECT_THAT(out, HasSubstr("Move taken back."));
    EXPECT_THAT(out, ::testing::Not(HasSubstr("Level completed!")));  // q came before the last swipe
}

// The letter is the column and the number the row, counted from 1. The level is one row of four,
// so e1 is past the right edge, a2 below the board, a0 above it, and "a" lacks its row.
TEST(Play, CellNames) {
    PlaySession session(PinnedLevel(), 5);
    EXPECT_EQ(session.ParseCell("a1"), 0);
    EXPECT_EQ(session.ParseCell("d1"), 3);
    EXPECT_FALSE(session.ParseCell("e1"));
    EXPECT_FALSE(session.ParseCell("a2"));
    EXPECT_FALSE(session.ParseCell("a0"));
    EXPECT_FALSE(session.ParseCell("a"));
    EXPECT_EQ(session.CellName(3), "d1");
}

TEST(Play, BinaryReadsPipedInput) {
    // The doubled backslash puts a backslash and an n into the string, not a line break; the two
    // moves expected below show that they reach the tool as line ends.
    const auto run = test::RunTool("play '" + Fixture("Pinned.json") + "' --number 1 --seed 5", "a\\na\\n");
    EXPECT_EQ(run.code, 0);
    EXPECT_THAT(run.out, HasSubstr("Level completed! Score 11 in 2 moves."));
    EXPECT_THAT(run.out, ::testing::Not(HasSubstr("\x1b[")));  // no colours into a pipe
    EXPECT_EQ(test::RunTool("play '" + Fixture("Pinned.json") + "' --number 4").code, 2);
}

}  // namespace
}  // namespace quillmere::levels
