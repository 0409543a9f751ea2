#include <gtest/gtest.h>

#include "server/JsonLimits.h"
#include "server/ReplayJudge.h"
#include "server/TournamentResultsForm.h"
#include "server/UrlForm.h"
#include "ServerFixtures.h"

namespace quillmere::server {
namespace {

TEST(UrlFormTest, DecodesFieldsInOrder) {
    auto form = UrlForm::Parse("uid=a%2Fb&name=Ann+Lee&empty=&flag");
    ASSERT_TRUE(form);
    ASSERT_EQ(form->fields().size(), 4u);
    EXPECT_EQ(*form->Find("uid"), "a/b");
    EXPECT_EQ(*form->Find("name"), "Ann Lee");
    EXPECT_EQ(*form->Find("empty"), "");
    EXPECT_EQ(*form->Find("flag"), "");
    EXPECT_EQ(form->Find("missing"), nullptr);
    const char* refused[] = {"a=%4", "a=%g0", "a=1&a=2", "=1", "a=%"};
    for (const char* body : refused) EXPECT_FALSE(UrlForm::Parse(body)) << body;
}

std::string ResultsBody(const std::string& playback, const std::string& score = "120") {
    return "uid=u1&name=Ann&avatar=2&level=14&tournamentAttemps=3&tournamentId=winter&score=" + score +
           "&playback=" + playback;
}

TEST(TournamentResultsFormTest, ReadsTheGamesForm) {
    std::string error;
    auto form = TournamentResultsForm::Parse(ResultsBody("7%2C1%2C3"), 1000, &error);
    ASSERT_TRUE(form) << error;
    EXPECT_EQ(form->uid, "u1");
    EXPECT_EQ(form->avatar, 2);
    EXPECT_EQ(form->level, 14);
    EXPECT_EQ(form->tournamentAttemps, 3);
    EXPECT_EQ(form->score, 120);
    EXPECT_EQ(form->playback, (std::vector<int>{7, 1, 3}));
    EXPECT_EQ(form->playbackText, "7,1,3");
}

TEST(TournamentResultsFormTest, RefusesMalformedFields) {
    const struct {
        std::string body;
        const char* reason;
    } cases[] = {
        {ResultsBody("7,,3"), "playback entry 2 is empty"},
        {ResultsBody(""), "the playback is empty"},
        {ResultsBody("1,2,3,4,5,6"), "the playback has more than 5 entries"},
        {ResultsBody("7", "1e3"), "the field \"score\" is not an integer"},
        {"uid=u1&name=A&score=1&playback=7", "the field \"avatar\" is missing"},
        {"name=Ann", "the field \"uid\" is missing"},
        {ResultsBody("7") + "&uid=u2", "the form field \"uid\" is given twice"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(TournamentResultsForm::Parse(c.body, 5, &error)) << c.body;
        EXPECT_EQ(error, c.reason) << c.body;
    }
}

TEST(JsonLimitsTest, CountsNestingOutsideStringsOnly) {
    EXPECT_EQ(JsonLimits::Depth(R"({"a": [1, {"b": []}]})"), 4);
    EXPECT_EQ(JsonLimits::Depth(R"({"a": "[[[[\"[[[["})"), 1);
    EXPECT_TRUE(JsonLimits::Parse(std::string(64, '[') + std::string(64, ']')));
    std::string error;
    EXPECT_FALSE(JsonLimits::Parse(std::string(65, '[') + std::string(65, ']'), &error));
    EXPECT_EQ(error, "nested deeper than 64 levels");
}

TEST(ReplayJudgeTest, AcceptsWhatTheBoardPlaysAndNamesWhyOtherwise) {
    const std::string board = test::TestBoard(0);
    ReplayJudge judge;
    const test::Attempt played = test::PlayAttempt(board, "t", "T", 77, 30);
    const Verdict good = judge.Judge(board, "t", "T", played.playback, played.score);
    EXPECT_TRUE(good.accepted) << good.reason;
    EXPECT_EQ(good.replayScore, played.score);

    const Verdict forged = judge.Judge(board, "t", "T", played.playback, played.score + 1);
    EXPECT_FALSE(forged.accepted);
    EXPECT_EQ(forged.reason, "the posted score " + std::to_string(played.score + 1) + " is not the replay's " +
                                 std::to_string(played.score));
    EXPECT_EQ(judge.Judge(board, "t", "T", {77, 0, 1}, 0).reason, "the recording ends inside a booster use");
    EXPECT_EQ(judge.Judge(board, "t", "T", {-1, 1}, 0).reason, "the recording's seed is out of range");
    EXPECT_EQ(judge.Judge("{\"width\": 1}", "t", "T", {1}, 0).accepted, false);
}

}  // namespace
}  // namespace quillmere::server
