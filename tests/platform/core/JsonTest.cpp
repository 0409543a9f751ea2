#include "platform/core/Json.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

enum class Kind : std::int32_t { A = 0, B = 1 };

struct Inner {
    int value = 0;
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("value", self.value);
    }
};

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

TEST(JsonTest, IntegersOutOfRangeAreIgnored) {
    const auto j = json::Parse(R"({"number":99999999999,"kind":-1})");
    ASSERT_TRUE(j);
    Record r;
    json::Read(*j, r);
    EXPECT_EQ(r.number, 5);
    EXPECT_EQ(static_cast<int>(r.kind), -1);
}

TEST(JsonTest, FloatsAreWrittenInTheirShortestForm) {
    Record r;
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
