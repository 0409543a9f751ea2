#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "ToolFixtures.h"
#include "apps/levels/Replay.h"
#include "platform/core/Json.h"

namespace quillmere::levels {
namespace {

using test::Fixture;

// Pinned.json: one row of four cells kept as laid out, Crystal Crystal Tri
// Stone, a goal of 2 Tri, next tiles Crystal x3. Recording 5,4,4: seed 5 and
// two swipes left.
//  - Preparation draws nothing (the layout is kept, a gem is there, no turtle):
//    seed stays 5.
//  - Swipe 1: the two Crystals squash into a Tri at cell 0 (routes [0] and
//    [1,0], score 2 on the first, delays 0 and 0.1), the Tri slides [2,1] and
//    the Stone [3,2]. The turtle order takes 4 draws, the one free cell one
//    more (seed 10), and a Crystal from the preset queue enters cell 3.
//  - Swipe 2: the two Tris squash into a Quad (score 4, goal counts 1 and 2),
//    Stone [2,1], Crystal [3,2]; turtle order 4 draws (seed 14); the goal is
//    met, so no tile enters.
//  - Finish: the Quad (score 4, delay 2 x 0.15) and the Crystal (score 1) are
//    cleared; gemsCollected stays [2,2]. Final score 2 + 4 + 4 + 1 = 11.
// The golden files were checked against this line by line.
TEST(Replay, PinnedRecordingGivesTheGoldenLevel) {
    ReplayOptions options;
    options.levelPath = Fixture("Pinned.json");
    options.playback = "5,4,4";
    std::ostringstream out, err;
    ASSERT_EQ(Replay(options, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), test::ReadFixture("Pinned.replay.json"));
    const auto level = json::Parse(out.str());
    ASSERT_TRUE(level);
    EXPECT_EQ((*level)["score"], 11);
    EXPECT_EQ((*level)["seed"], 14);
    EXPECT_EQ((*level)["playback"], Json::parse("[5,4,4]"));
    EXPECT_EQ((*level)["gemsCollected"], Json::parse("[2,2]"));
    EXPECT_EQ((*level)["tiles"],
              Json::parse(R"([{"tile":0,"data":[]},{"tile":18,"data":[]},{"tile":0,"data":[]},{"tile":0,"data":[]}])"));
}

TEST(Replay, PinnedTraceGivesTheGoldenLines) {
    ReplayOptions options;
    options.levelPath = Fixture("Pinned.json");
    options.playback = "5, 4, 4\n";
    options.trace = true;
    std::ostringstream out, err;
    ASSERT_EQ(Replay(options, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), test::ReadFixture("Pinned.trace.jsonl"));

    std::istringstream lines(out.str());
    std::vector<Json> trace;
    for (std::string line; std::getline(lines, line);) trace.push_back(Json::parse(line));
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[0].begin().key(), "level");
    EXPECT_EQ(trace[0]["level"]["playback"], Json::parse("[5]"));
    EXPECT_EQ(trace[1]["move"], Json::parse("[4]"));
    const Json& first = trace[1]["steps"];
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[1]["route"], Json::parse("[1,0]"));
    EXPECT_EQ(first[1]["delay"].dump(), "0.1");
    EXPECT_EQ(first[5]["action"], 1);  // the next tile
    EXPECT_EQ(first[5]["route"], Json::parse("[3]"));
    EXPECT_TRUE(first[5]["animationRoute"].is_null());
    EXPECT_EQ(trace[1]["level"]["seed"], 10);
    EXPECT_EQ(trace[2]["steps"][1]["goalCollectedCount"], 2);
    EXPECT_EQ(trace[3]["finish"], true);
    EXPECT_EQ(trace[3]["steps"][0]["delay"].dump(), "0.3");
    EXPECT_EQ(trace[3]["steps"][0]["removedOnLevelFinish"], true);
    // Keys in the order of the step record.
    std::vector<std::string> keys;
    for (auto it = first[0].begin(); it != first[0].end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"route", "score", "action", "tile", "delay", "squashed", "squashCount",
                                        "squashIndex", "goalCollectedCount", "zapped", "rotated", "removedByExplosion",
                                        "removedOnLevelFinish", "animationRoute", "goesThroughPortal"}));
}

TEST(Replay, ShuffleHasNoStepsAndAFileRecordingWorks) {
    ReplayOptions options;
    options.levelPath = Fixture("Pinned.json");
    options.playback = "5,0,2,0";
    options.trace = true;
    std::ostringstream out, err;
    ASSERT_EQ(Replay(options, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    const Json move = Json::parse(line);
    EXPECT_EQ(move["move"], Json::parse("[0,2,0]"));
    EXPECT_EQ(move["steps"], Json::array());
    EXPECT_EQ(move["level"]["shufflesUsed"], 1);

    ReplayOptions fromFile;
    fromFile.levelPath = Fixture("Pinned.json");
    fromFile.playback = Fixture("Pinned.playback.csv");
    std::ostringstream fileOut, fileErr;
    ASSERT_EQ(Replay(fromFile, fileOut, fileErr), 0) << fileErr.str();
    EXPECT_EQ(fileOut.str(), test::ReadFixture("Pinned.replay.json"));
}

TEST(Replay, BadInputExitsTwoWithOneLine) {
    struct Case {
        std::string level;
        int number;
        std::string playback;
    };
    const Case cases[] = {
        {"Missing.json", 1, "5,4"},   {"NotJson.json", 1, "5,4"}, {"Pinned.json", 2, "5,4"},  // no such level
        {"Problems.json", 2, "5,4"},  // wrong tile count
        {"Problems.json", 3, "5,4"},  // unknown kind
        {"Pinned.json", 1, "5,left"}, {"Pinned.json", 1, ""},     {"Pinned.json", 1, "-3,4"},  // negative seed
    };
    for (const auto& c : cases) {
        ReplayOptions options;
        options.levelPath = Fixture(c.level);
        options.number = c.number;
        options.playback = c.playback;
        std::ostringstream out, err;
        EXPECT_EQ(Replay(options, out, err), 2) << c.level << " " << c.playback;
        EXPECT_EQ(out.str(), "") << c.level << " " << c.playback;
        const std::string line = err.str();
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    }
}

TEST(Replay, BinaryPrintsTheGoldenLineAndRefusesBadInput) {
    const auto run = test::RunTool("replay --level '" + Fixture("Pinned.json") + "' --playback 5,4,4");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, test::ReadFixture("Pinned.replay.json"));
    EXPECT_EQ(test::RunTool("replay --level '" + Fixture("Pinned.json") + "' --playback 5,a").code, 2);
    EXPECT_EQ(test::RunTool("replay --level '" + Fixture("Pinned.json") + "'").code, 2);  // no recording
    EXPECT_EQ(test::RunTool("replay --playback 5,4").code, 2);  // no level
}

// A 0 that is a booster entry's booster or cell (the hammer on cell 0 of the
// sound recording) starts no booster entry of its own.
TEST(Replay, AnIncompleteBoosterEntryIsNamed) {
    const struct {
        const char* playback;
        const char* reason;  // empty: the recording is sound
    } cases[] = {
        {"5,4,0",
         "bad playback: the booster entry at playback entry 3 is incomplete: no booster and no cell index follow\n"},
        {"5,0,1", "bad playback: the booster entry at playback entry 2 is incomplete: booster 1 has no cell index\n"},
        {"5,0,2,0,4,0,0",
         "bad playback: the booster entry at playback entry 6 is incomplete: booster 0 has no cell index\n"},
        {"5,0,0,0", ""},
    };
    for (const auto& c : cases) {
        ReplayOptions options;
        options.levelPath = Fixture("Pinned.json");
        options.playback = c.playback;
        std::ostringstream out, err;
        const bool sound = *c.reason == '\0';
        EXPECT_EQ(Replay(options, out, err), sound ? 0 : 2) << c.playback;
        EXPECT_EQ(err.str(), c.reason);
        EXPECT_EQ(out.str().empty(), !sound) << c.playback;
    }
    EXPECT_EQ(test::RunTool("replay --level '" + Fixture("Pinned.json") + "' --playback 5,4,0").code, 2);
}

}  // namespace
}  // namespace quillmere::levels
