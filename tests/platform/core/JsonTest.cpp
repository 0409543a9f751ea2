/*
 * Tests the json helpers on small structs whose static Fields template names their members to a
 * visitor, so that one list serves writing, reading and checking. ToJson and Dump turn a struct
 * into text; Parse and Read go the other way, and Read leaves a member as it was when its key is
 * missing or its value does not fit. FormProblems reports such misfits by path.
 */
#include "platform/core/Json.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

enum class Kind : std::int32_t { A = 0, B = 1 };

struct Inner {
    int value = 0;
    // Self is deduced, so the same list works on const and on mutable objects.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("value", self.value);
    }
};

// Number and ratio start at values other than zero, so a member left alone can be told from one
// read as zero.
struct Record {
    int number = 5;
    bool flag = false;
    float ratio = 0.5f;
    std::string text;
    Kind kind = Kind::A;
    std::vector<int> list;
    std::vector<Inner> inners;
    std::optional<std::vector<int>> counts;
    std::optional<std::vector<int>> route;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("number", self.number);
        v("flag", self.flag);
        v("ratio", self.ratio);
        v("text", self.text);
        v("kind", self.kind);
        v("list", self.list);
        v("inners", self.inners);
        // The two optionals have the same type and differ only in this mark: unset, counts is
        // written as [] and route as null.
        v("counts", self.counts, json::UnsetAsEmpty);
        v("route", self.route);
    }
};

TEST(JsonTest, WritesTheFieldsInDeclarationOrder) {
    Record r;
    r.text = "hi";
    r.kind = Kind::B;
    r.list = {1, 2};
    r.inners = {{3}};
    // The whole text is compared, so Json must keep keys in the order they were added; sorted keys
    // would put counts first.
    EXPECT_EQ(json::Dump(json::ToJson(r)),
              R"({"number":5,"flag":false,"ratio":0.5,"text":"hi","kind":1,"list":[1,2],"inners":[{"value":3}],)"
              R"("counts":[],"route":null})");
}

TEST(JsonTest, ReadsTolerantly) {
    const auto j = json::Parse(
        R"({"unknown":1,"flag":true,"number":"not a number","text":"x","inners":[{"value":9,"more":2}],"counts":[4],)"
        R"("route":[1,2]})");
    ASSERT_TRUE(j);
    Record r;
    json::Read(*j, r);
    EXPECT_EQ(r.number, 5);  // wrong type: left at its construction value
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.text, "x");
    ASSERT_EQ(r.inners.size(), 1u);
    EXPECT_EQ(r.inners[0].value, 9);
    EXPECT_EQ(r.counts, std::vector<int>{4});
    EXPECT_EQ(r.route, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.ratio, 0.5f);  // missing: left as it was
}

// An optional field marked OmitUnset is no key at all while unset.
struct Verdict {
    bool accepted = true;
    std::optional<std::string> error;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("accepted", self.accepted);
        v("error", self.error, json::OmitUnset);
    }
};

TEST(JsonTest, AnUnsetOptionalMarkedOmitUnsetIsLeftOut) {
    Verdict v;
    EXPECT_EQ(json::Dump(json::ToJson(v)), R"({"accepted":true})");
    v = {false, "closed"};
    EXPECT_EQ(json::Dump(json::ToJson(v)), R"({"accepted":false,"error":"closed"})");
    Verdict back;
    json::Read(json::ToJson(v), back);
    EXPECT_EQ(back.error, "closed");
    // back.error still holds "closed" here, so this shows that null clears a set optional instead
    // of being skipped.
    json::Read(*json::Parse(R"({"error":null})"), back);
    EXPECT_FALSE(back.error) << "null reads as unset";
    EXPECT_EQ(json::FormProblems<Verdict>(*json::Parse(R"({"error":3})")),
              std::vector<std::string>{"error: expected a string, got 3"});
}

TEST(JsonTest, IntegersOutOfRangeAreIgnored) {
    // 99999999999 is above 2147483647, the largest 32-bit int, so number keeps its 5. For an enum
    // the limits are those of its underlying type, not its named values, so -1 is taken.
    const auto j = json::Parse(R"({"number":99999999999,"kind":-1})");
    ASSERT_TRUE(j);
    Record r;
    json::Read(*j, r);
    EXPECT_EQ(r.number, 5);
    EXPECT_EQ(static_cast<int>(r.kind), -1);
}

// Each value that the tolerant reading would pass over is named by its path.
TEST(JsonTest, FormProblemsNameWhatReadingWouldPassOver) {
    // Array elements add their index to the path and struct members their key, as in
    // inners.1.value. 4294967296 is 2^32, which would turn into 0, a named Kind, if it were cut to
    // 32 bits.
    const struct {
        const char* json;
        std::vector<std::string> problems;
    } cases[] = {
        {R"({"number":"lots"})", {"number: expected a number, got a string"}},
        {R"({"number":2.5})", {"number: expected a whole number, got 2.5"}},
        {R"({"number":99999999999})", {"number: 99999999999 is out of range"}},
        {R"({"kind":4294967296})", {"kind: 4294967296 is out of range"}},
        {R"({"flag":1,"ratio":"half","text":null})",
         {"flag: expected true or false, got 1", "ratio: expected a number, got a string",
          "text: expected a string, got null"}},
        {R"({"list":{"0":1}})", {"list: expected an array, got an object"}},
        {R"({"list":[1,"2",3],"inners":[{"value":1},{"value":true}],"route":[[]]})",
         {"list.1: expected a number, got a string", "inners.1.value: expected a number, got a boolean",
          "route.0: expected a number, got an array"}},
        {R"({"inners":[3]})", {"inners.0: expected an object, got 3"}},
        // Unknown and missing keys, a null optional and negative numbers are sound.
        {R"({"unknown":"x","number":-7,"kind":-1,"counts":null})", {}},
    };
    for (const auto& c : cases) {
        const auto j = json::Parse(c.json);
        ASSERT_TRUE(j) << c.json;
        EXPECT_EQ(json::FormProblems<Record>(*j), c.problems) << c.json;
    }
    // What ToJson writes must itself pass the check, here with route unset and so written as null.
    Record full;
    full.list = {1};
    full.inners = {{2}};
    full.counts = std::vector<int>{3};
    EXPECT_EQ(json::FormProblems<Record>(json::ToJson(full)), std::vector<std::string>{});
}

TEST(JsonTest, FloatsAreWrittenInTheirShortestForm) {
    Record r;
    // Widened to double, 0.1f is about 0.100000001490116, so a plain conversion would print a long
    // tail of digits.
    r.ratio = 0.1f;
    EXPECT_EQ(json::ToJson(r)["ratio"].dump(), "0.1");
    Record back;
    json::Read(json::ToJson(r), back);
    EXPECT_EQ(back.ratio, 0.1f);
}

TEST(JsonTest, ParseReportsWhy) {
    std::string error;
    EXPECT_FALSE(json::Parse("{\"a\":", &error));
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
}

}  // namespace
}  // namespace quillmere
