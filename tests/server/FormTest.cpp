/*
 * Feeds hand-written text to the checks that input passes on its way into the server, and compares
 * both the results and the exact wording of refusals. For a posted tournament result these are the
 * splitting of the form, the typed and limited fields, and the judge that replays the recording on
 * the board. Limits on JSON and the cleaning and escaping of text are tested on their own. Most
 * tests are tables of cases, built from input that is right except in one place, so that a refusal
 * has one cause. No server or database is needed.
 */
#include <gtest/gtest.h>

#include <map>

#include "server/JsonLimits.h"
#include "server/ReplayJudge.h"
#include "server/SafeText.h"
#include "server/TournamentResultsForm.h"
#include "server/UrlForm.h"
#include "ServerFixtures.h"

namespace quillmere::server {
namespace {

TEST(UrlFormTest, DecodesFieldsInOrder) {
    // %2F becomes a slash and + a space. A name without an equals sign is a field with an empty
    // value, while a field that is absent gives nullptr, so the two can be told apart.
    auto form = UrlForm::Parse("uid=a%2Fb&name=Ann+Lee&empty=&flag");
    ASSERT_TRUE(form);
    ASSERT_EQ(form->fields().size(), 4u);
    EXPECT_EQ(*form->Find("uid"), "a/b");
    EXPECT_EQ(*form->Find("name"), "Ann Lee");
    EXPECT_EQ(*form->Find("empty"), "");
    EXPECT_EQ(*form->Find("flag"), "");
    EXPECT_EQ(form->Find("missing"), nullptr);
    // A cut-off escape, a digit that is not hex, a name given twice, an empty name and a lone
    // percent sign. A repeated name is refused instead of one value quietly winning.
    const char* refused[] = {"a=%4", "a=%g0", "a=1&a=2", "=1", "a=%"};
    for (const char* body : refused) EXPECT_FALSE(UrlForm::Parse(body)) << body;
}

// The game's form with some fields given other values (already encoded).
std::string ResultsForm(const std::map<std::string, std::string>& values) {
    std::map<std::string, std::string> fields = {{"uid", "u1"},
                                                 {"name", "Ann"},
                                                 {"avatar", "2"},
                                                 {"level", "14"},
                                                 {"tournamentAttemps", "3"},
                                                 {"tournamentId", "winter"},
                                                 {"score", "120"},
                                                 {"playback", "7"}};
    // A key outside the eight written below would be stored here but never reach the body. That is
    // why the cases with a missing or repeated field write their text by hand.
    for (const auto& [key, value] : values) fields[key] = value;
    std::string body;
    // The order is spelled out because the map would give the keys alphabetically. Values go in as
    // they are, so a caller has to encode them.
    for (const char* key : {"uid", "name", "avatar", "level", "tournamentAttemps", "tournamentId", "score", "playback"})
        body += std::string(body.empty() ? "" : "&") + key + "=" + fields[key];
    return body;
}

std::string ResultsBody(const std::string& playback, const std::string& score = "120") {
    return ResultsForm({{"playback", playback}, {"score", score}});
}

TEST(TournamentResultsFormTest, ReadsTheGamesForm) {
    std::string error;
    // The commas arrive as %2C. The form keeps both the numbers and the decoded text they were
    // read from. The second argument is the highest number of playback entries.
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

TEST(TournamentResultsFormTest, TakesTheWidestRangesAndCleansTheName) {
    std::string error;
    // The escape byte, the direction override U+202E and the zero byte are dropped. What is left
    // starts with the six characters "[2JAnn", so 26 of the 40 x fit into a name of 32.
    auto form = TournamentResultsForm::Parse(
        ResultsForm({{"avatar", "9"}, {"level", "100000"}, {"name", "%1B%5B2J%E2%80%AEAnn%00" + std::string(40, 'x')}}),
        5, &error);
    ASSERT_TRUE(form) << error;
    EXPECT_EQ(form->avatar, 9);
    EXPECT_EQ(form->level, 100000);
    EXPECT_EQ(form->name, "[2JAnn" + std::string(26, 'x'));
}

TEST(TournamentResultsFormTest, RefusesMalformedFields) {
    // Each case names the first problem found: "name=Ann" lacks many fields, but uid is the one
    // reported. 1e3 is a number yet not written as an integer. 2147483647 does fit an int, so it
    // is the range check that stops it. A raw name of 257 characters is refused, while the shorter
    // one in the test above was only cut.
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
        // Only what the game can send: avatars 0 to 9, levels 1 to 100000.
        {ResultsForm({{"avatar", "-1"}}), "the field \"avatar\" must be from 0 to 9"},
        {ResultsForm({{"avatar", "10"}}), "the field \"avatar\" must be from 0 to 9"},
        {ResultsForm({{"level", "0"}}), "the field \"level\" must be from 1 to 100000"},
        {ResultsForm({{"level", "2147483647"}}), "the field \"level\" must be from 1 to 100000"},
        {ResultsForm({{"name", std::string(257, 'a')}}), "the field \"name\" is too long"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The limit is 5 entries here, so the recording with six is just one over.
        EXPECT_FALSE(TournamentResultsForm::Parse(c.body, 5, &error)) << c.body;
        EXPECT_EQ(error, c.reason) << c.body;
    }
}

TEST(JsonLimitsTest, RefusesDeepNestingAndManyKeysCountedOutsideStrings) {
    // Builds an object with the given number of keys, named k0, k1 and so on; from shifts the
    // numbering, so that several objects can have different names.
    const auto object = [](std::size_t keys, std::size_t from = 0) {
        std::string text = "{";
        for (std::size_t i = from; i < from + keys; ++i)
            text += (i > from ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
        return text + "}";
    };
    std::string elevenObjects = "[";
    // Eleven objects of 1000 keys make 11000. Each is just within the limit for one object, so
    // only the limit on the total can refuse the text.
    for (int i = 0; i < 11; ++i) elevenObjects += (i > 0 ? "," : "") + object(1000, static_cast<std::size_t>(i) * 1000);
    elevenObjects += "]";
    // Pairs at the edges: 64 levels pass and 65 don't, 1000 keys pass and 1001 don't. The brackets
    // inside a string don't count, not even after an escaped quote. Keys are counted for each
    // object: two of 600 side by side pass, and so do 999 inside an object with two keys of its
    // own.
    const struct {
        std::string text;
        const char* problem;  // nullptr: within the limits
    } cases[] = {
        {std::string(64, '[') + std::string(64, ']'), nullptr},
        {std::string(65, '[') + std::string(65, ']'), "nested deeper than 64 levels"},
        {R"({"a": "[[[[\"[[[[::::{{"})", nullptr},
        {object(1000), nullptr},
        {object(1001), "an object has more than 1000 keys"},
        {"[" + object(600) + "," + object(600) + "]", nullptr},
        {"{\"a\":" + object(999) + ",\"b\":1}", nullptr},
        {elevenObjects, "more than 10000 keys in all"},
    };
    for (const auto& c : cases) {
        const auto problem = JsonLimits::Problem(c.text);
        EXPECT_EQ(problem.value_or("none"), c.problem ? c.problem : "none") << c.text.substr(0, 60);
        std::string error;
        // Parse must refuse exactly the texts Problem objects to. The ones within the limits are
        // valid JSON, so nothing else can make it fail.
        EXPECT_EQ(JsonLimits::Parse(c.text, &error).has_value(), c.problem == nullptr) << error;
    }
}

TEST(SafeTextTest, NamesLoseControlAndFormatCharactersAndKeepTheirMarkup) {
    // Markup stays, since only control and format characters and broken UTF-8 are taken out. The
    // second case passes its length of 10 because the zero byte would otherwise end the text. The
    // literal with \x9B is split because the digits after it would be read as part of the escape.
    const struct {
        std::string raw;
        std::string clean;
    } cases[] = {
        {"<sprite=3><color=red>AD</color>", "<sprite=3><color=red>AD</color>"},
        {std::string("\x1b[2J\0Ann\r\n", 10), "[2JAnn"},
        {"\u202E\u2066nnA\u200B\uFEFF\u00AD", "nnA"},  // bidirectional overrides, zero-width, BOM
        {"\xC2\x9B"
         "31m\xE2\x80\xA8x",
         "31mx"},  // C1 CSI, line separator
        {"Ann\xFF\xC0\xAF\xED\xA0\x80", "Ann"},  // not UTF-8: stray byte, overlong, surrogate
        {"Zoë 漢字 🐉", "Zoë 漢字 🐉"},
        {std::string(5000, 'a'), std::string(32, 'a')},
        {[] {
             // The limit counts characters, not bytes: 40 of these two-byte letters are cut to 32,
             // which is 64 bytes.
             std::string s;
             for (int i = 0; i < 40; ++i) s += "ä";
             return s;
         }(),
         [] {
             std::string s;
             for (int i = 0; i < 32; ++i) s += "ä";
             return s;
         }()},
    };
    for (const auto& c : cases) EXPECT_EQ(SafeText::CleanName(c.raw, 32), c.clean) << SafeText::Escape(c.raw);
}

TEST(SafeTextTest, EscapesWhatATerminalOrALogWouldActOn) {
    EXPECT_EQ(SafeText::Escape("\x1b[2JAnn"), "\\x1b[2JAnn");
    // A line break in a request could otherwise make one log entry look like two.
    EXPECT_EQ(SafeText::Escape("GET /a\n200 GET /admin"), "GET /a\\x0a200 GET /admin");
    EXPECT_EQ(SafeText::Escape(std::string("a\0b", 3)), "a\\x00b");
    // A whole character is written with its code point in braces, a byte that is not valid UTF-8
    // as two hex digits.
    EXPECT_EQ(SafeText::Escape("\u202Eabc \xFF"), "\\u{202e}abc \\xff");
    // Without the doubling, a player who types these four characters would look the same as one
    // who sent a real escape byte.
    EXPECT_EQ(SafeText::Escape("C:\\x1b"), "C:\\\\x1b");  // a backslash in the text is doubled
    EXPECT_EQ(SafeText::Escape("Zoë <b>"), "Zoë <b>");
}

TEST(ReplayJudgeTest, AcceptsWhatTheBoardPlaysAndNamesWhyOtherwise) {
    const std::string board = test::TestBoard(0);
    ReplayJudge judge;
    // 77 is the seed, which is the first entry of the recording; the moves come after it.
    const test::Attempt played = test::PlayAttempt(board, "t", "T", 77, 30);
    const Verdict good = judge.Judge(board, "t", "T", played.playback, played.score);
    EXPECT_TRUE(good.accepted) << good.reason;
    EXPECT_EQ(good.replayScore, played.score);

    // Off by a single point, the smallest forgery there is.
    const Verdict forged = judge.Judge(board, "t", "T", played.playback, played.score + 1);
    EXPECT_FALSE(forged.accepted);
    // Never the replay's score: a client would post it next.
    EXPECT_EQ(forged.reason, "the posted score does not match the recording");
    // A tournament board has no boosters: a shuffle, a zap or a hammer was
    // not played on it.
    for (const std::vector<int>& boosted : {std::vector<int>{77, 0, 2, 0}, {77, 1, 0, 0, 3}, {77, 0, 1, 12}}) {
        // Only the end of the reason is compared, because the entry number in front of it depends
        // on the recording.
        EXPECT_TRUE(
            judge.Judge(board, "t", "T", boosted, 0).reason.ends_with("is not a swipe (a tournament has no boosters)"))
            << boosted.size();
    }
    // Entries are counted from 1 with the seed as the first, so the 5 is entry 3.
    EXPECT_EQ(judge.Judge(board, "t", "T", {77, 1, 5}, 0).reason,
              "entry 3 is not a swipe (a tournament has no boosters)");
    // Past its time budget a replay stops and the attempt is refused.
    const ReplayJudge hurried(std::chrono::milliseconds(-1));
    // A budget of -1 ms is used up before the replay starts, so the outcome does not depend on how
    // fast the machine is. The same recording was accepted above.
    EXPECT_EQ(hurried.Judge(board, "t", "T", played.playback, played.score).reason,
              "the recording took too long to judge");
    EXPECT_EQ(judge.Judge(board, "t", "T", {-1, 1}, 0).reason, "the recording's seed is out of range");
    // A board that lacks most of a level gives a refusal like any other, not an exception.
    EXPECT_EQ(judge.Judge("{\"width\": 1}", "t", "T", {1}, 0).accepted, false);
}

}  // namespace
}  // namespace quillmere::server
