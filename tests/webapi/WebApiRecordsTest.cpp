/*
 * Holds the web API's record types against the OpenAPI document and against their own JSON text.
 * SchemaOf turns a record type into a small schema by letting Describer visit its Fields,
 * AnswerSchema finds the documented schema for a call and status, and Compare walks the two
 * together and collects one line per difference. The other tests send records through JSON and
 * back, and check which bodies and boards the game accepts. As Fields drives both the schema and
 * the JSON, a field left out of it is missing from both.
 */
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Json.h"
#include "webapi/DailyCupRecords.h"
#include "webapi/LeaderboardFromApi.h"
#include "webapi/TournamentFromApi.h"
#include "webapi/TournamentResultsFromApi.h"

namespace quillmere {
namespace {

// A record's form as an OpenAPI schema would give it: each field's JSON
// type, lists with their items, records with their properties; "optional"
// marks a field that may be left out.
template <class T>
Json SchemaOf();

// A visitor for T::Fields that ignores the values and records their types under the given keys. It
// calls SchemaOf, which in turn makes a Describer for a nested record, so the two recurse until
// they reach plain values; that is why SchemaOf is declared ahead of it.
struct Describer {
    Json* properties;
    template <class T>
    void operator()(const char* key, const T&) {
        (*properties)[key] = SchemaOf<T>();
    }
    // Chosen when Fields passes the tag for a field that is omitted while unset. The plain
    // overload must run first, since it assigns the whole entry and would wipe out the "optional"
    // mark.
    template <class T>
    void operator()(const char* key, const T& value, json::OmitUnsetTag) {
        (*this)(key, value);
        (*properties)[key]["optional"] = true;
    }
};

template <class T>
Json SchemaOf() {
    // bool has to be tested before the integers, because std::is_integral_v is true for it as
    // well.
    if constexpr (std::is_same_v<T, bool>) {
        return {{"type", "boolean"}};
    } else if constexpr (std::is_integral_v<T>) {
        // Four-byte integers become "int32" and the rest "int64", so std::int32_t matches a
        // documented int32.
        return {{"type", "integer"}, {"format", sizeof(T) == 4 ? "int32" : "int64"}};
    } else if constexpr (std::is_floating_point_v<T>) {
        return {{"type", "number"}};
    } else if constexpr (std::is_same_v<T, std::string>) {
        return {{"type", "string"}};
    } else if constexpr (json::detail::IsOptional<T>::value) {
        // An optional is described as the type it holds. The "optional" mark comes from the tag in
        // Fields, not from std::optional.
        return SchemaOf<typename T::value_type>();
    } else if constexpr (json::detail::IsVector<T>::value) {
        return {{"type", "array"}, {"items", SchemaOf<typename T::value_type>()}};
    } else {
        // Stops the build when a field has a type with no JSON form here, instead of describing it
        // wrongly.
        static_assert(json::detail::FieldRecord<T>, "a field of a web record is a value, a list or a record");
        Json properties = Json::object();
        Describer describer{&properties};
        // The sample exists just to give Fields something to visit; its values are not looked at.
        const T sample{};
        T::Fields(sample, describer);
        return {{"type", "object"}, {"properties", std::move(properties)}};
    }
}

const YAML::Node& OpenApi() {
    // Loaded on the first call and shared afterwards. Copies of a YAML::Node refer to the same
    // data, so writing through one would change the document for later tests.
    static const YAML::Node root = YAML::LoadFile(QUILLMERE_OPENAPI);
    return root;
}

// `node`, or what its "$ref" names in the same document.
YAML::Node Resolved(const YAML::Node& node) {
    // Nodes without a "$ref" come back as they are. A reference is followed by the name after the
    // prefix, and the result is resolved again in case it is a reference itself.
    if (!node.IsMap() || !node["$ref"]) return node;
    const std::string ref = node["$ref"].as<std::string>();
    const std::string prefix = "#/components/schemas/";
    // A reference to somewhere else gives a null node, which Compare then reports as a schema
    // without a type.
    if (ref.rfind(prefix, 0) != 0) return YAML::Node();
    return Resolved(OpenApi()["components"]["schemas"][ref.substr(prefix.size())]);
}

// Where the record's form and the schema differ, one line each, the path
// naming properties and list items ("results.items.score").
void Compare(const Json& record, const YAML::Node& given, const std::string& path, std::vector<std::string>& out) {
    const YAML::Node schema = Resolved(given);
    const std::string at = path.empty() ? "the answer" : path;
    if (!schema.IsMap() || !schema["type"]) {
        out.push_back(at + ": the schema gives no type");
        return;
    }
    const std::string type = schema["type"].as<std::string>();
    // With different types there is nothing below to compare sensibly, so one line is written and
    // the walk stops here.
    if (type != record["type"]) {
        out.push_back(at + ": the record has " + record["type"].get<std::string>() + ", the schema " + type);
        return;
    }
    // The format counts only where the schema gives one, so an integer documented without a format
    // matches either width.
    if (type == "integer" && schema["format"] && schema["format"].as<std::string>() != record["format"]) {
        out.push_back(at + ": the record has " + record["format"].get<std::string>() + ", the schema " +
                      schema["format"].as<std::string>());
    }
    // The prefix for names one level down: at "leaderboard" it is "leaderboard.", giving
    // "leaderboard.items"; at the top it is empty, so names start bare.
    const std::string below = path.empty() ? "" : path + ".";
    if (type == "array") Compare(record["items"], schema["items"], below + "items", out);
    if (type != "object") return;
    const Json& fields = record["properties"];
    const YAML::Node properties = schema["properties"];
    std::set<std::string> documented;
    if (properties.IsMap()) {
        // Goes through the documented fields in the document's order, recursing where the record
        // has the field. The names are kept for the opposite check below.
        for (const auto& property : properties) {
            const std::string name = property.first.as<std::string>();
            documented.insert(name);
            if (!fields.contains(name)) {
                out.push_back(below + name + ": in the schema, not in the record");
            } else {
                Compare(fields[name], property.second, below + name, out);
            }
        }
    }
    // Fields that the record alone has come last, in the order its Fields names them. The expected
    // lists in the tests rely on this order.
    for (const auto& [name, field] : fields.items()) {
        if (!documented.contains(name)) out.push_back(below + name + ": in the record, not in the schema");
    }
    if (schema["required"]) {
        for (const auto& required : schema["required"]) {
            const std::string name = required.as<std::string>();
            // A field the record may leave out cannot be one the schema requires, or an answer
            // without it would break the documents.
            if (fields.contains(name) && fields[name].value("optional", false))
                out.push_back(below + name + ": required by the schema, left out by the record while unset");
        }
    }
}

// The JSON schema of one answer of one call; an undefined node when the
// documents have none.
YAML::Node AnswerSchema(const std::string& path, const std::string& method, const std::string& status) {
    YAML::Node node = OpenApi();
    // The keys lead from the root down to the schema, and references are resolved at every step,
    // so a shared response body is found as well. The first missing key ends the walk with an
    // undefined node.
    for (const std::string& key : {std::string("paths"), path, method, std::string("responses"), status,
                                   std::string("content"), std::string("application/json"), std::string("schema")}) {
        if (!node.IsMap() || !node[key]) return YAML::Node(YAML::NodeType::Undefined);
        node.reset(Resolved(node[key]));  // rebinds; "=" would overwrite the document
    }
    return node;
}

std::vector<std::string> Differences(const Json& record, const std::string& path, const std::string& method,
                                     const std::string& status) {
    std::vector<std::string> out;
    Compare(record, AnswerSchema(path, method, status), "", out);
    return out;
}

// Each call's answer record has the fields, and the types, that
// docs/openapi.yaml documents for it.
TEST(WebApiRecordsTest, EachAnswerIsTheRecordTheApiDocumentsDescribe) {
    // A results post answers with the same record for 200, 409 and 422, so the documents must
    // describe the full record for all three. Comparing with an empty list makes a failure print
    // the differences themselves.
    const struct {
        const char* path;
        const char* method;
        const char* status;
        Json record;
    } answers[] = {
        {"/api/leaderboard", "get", "200", SchemaOf<LeaderboardFromApi>()},
        {"/api/tournament", "post", "200", SchemaOf<TournamentFromApi>()},
        {"/api/tournamentResults", "post", "200", SchemaOf<TournamentResultsFromApi>()},
        {"/api/tournamentResults", "post", "409", SchemaOf<TournamentResultsFromApi>()},
        {"/api/tournamentResults", "post", "422", SchemaOf<TournamentResultsFromApi>()},
        {"/api/dailyCup", "get", "200", SchemaOf<DailyCupFromApi>()},
        {"/api/tournamentRecording", "post", "200", SchemaOf<TournamentRecordingFromApi>()},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(std::string(answer.method) + " " + answer.path + " " + answer.status);
        EXPECT_EQ(Differences(answer.record, answer.path, answer.method, answer.status), std::vector<std::string>{});
    }
}

// A field the documents do not have, a type they do not give, a field they
// have and the record lacks: each is named.
struct LeaderboardRowWithMore {
    std::string id;
    // A string here where the documents have an integer, to provoke the type line.
    std::string level;
    std::int32_t avatar = -1;
    std::string badge;
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        // The keys named here are the whole record as far as SchemaOf is concerned. There is no
        // "name", which the documents do have, and "badge" is extra.
        v("id", self.id);
        v("level", self.level);
        v("avatar", self.avatar);
        v("badge", self.badge);
    }
};
struct LeaderboardWithMore {
    std::vector<LeaderboardRowWithMore> leaderboard;
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("leaderboard", self.leaderboard);
    }
};

TEST(WebApiRecordsTest, ADepartureFromTheDocumentsIsNamed) {
    // The first two lines follow the schema's order, level before name; "badge" comes after them
    // because the record's extra fields are checked last. The matching id and avatar produce no
    // line.
    EXPECT_EQ(Differences(SchemaOf<LeaderboardWithMore>(), "/api/leaderboard", "get", "200"),
              (std::vector<std::string>{"leaderboard.items.level: the record has string, the schema integer",
                                        "leaderboard.items.name: in the schema, not in the record",
                                        "leaderboard.items.badge: in the record, not in the schema"}));
    EXPECT_EQ(Differences(SchemaOf<TournamentFromApi>(), "/api/leaderboard", "get", "200"),
              (std::vector<std::string>{
                  "leaderboard: in the schema, not in the record", "id: in the record, not in the schema",
                  "name: in the record, not in the schema", "isRunning: in the record, not in the schema",
                  "level: in the record, not in the schema"}));
    // An unknown path stops AnswerSchema at its second key, and the undefined node gives this
    // single line.
    EXPECT_EQ(Differences(SchemaOf<LeaderboardFromApi>(), "/api/no-such-call", "get", "200"),
              std::vector<std::string>{"the answer: the schema gives no type"});
}

// What the back end writes (json::ToJson of the record, sent as text), the
// game reads back to the same values, with the steps its client takes: the
// text parsed, a results answer checked to be a ranking, the record read,
// the HTTP status kept.
template <class T>
T AsTheGameReadsIt(const T& sent, int httpStatus, std::string* text) {
    *text = json::Dump(json::ToJson(sent));
    const auto j = json::Parse(*text);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(j && j->is_object()) << *text;
    // The check is compiled in just for records that have IsAnswer; the others go straight to
    // reading.
    if constexpr (requires { T::IsAnswer(httpStatus, *j); }) {
        EXPECT_TRUE(T::IsAnswer(httpStatus, *j)) << *text;
    }
    T read;
    json::Read(*j, read);
    // The status is not part of the JSON text, so it is set from the HTTP answer for records that
    // have such a member. Without this a results record would not compare equal to the one sent.
    if constexpr (requires { read.status = httpStatus; }) read.status = httpStatus;
    return read;
}

TEST(WebApiRecordsTest, WhatTheServerWritesTheGameReadsToTheSameValues) {
    std::string text;
    const LeaderboardFromApi top{{{"u-1", 42, "Ann", 3}, {"u-2", 7, "B\u00f6 \"the\" \u2603", -1}}};
    EXPECT_EQ(AsTheGameReadsIt(top, 200, &text), top);
    EXPECT_EQ(text, R"({"leaderboard":[{"id":"u-1","level":42,"name":"Ann","avatar":3},)"
                    R"({"id":"u-2","level":7,"name":"Bö \"the\" ☃","avatar":-1}]})");

    // The level travels as a string that itself holds JSON, so its quotes are escaped in the text
    // and it is not nested as an object.
    const TournamentFromApi cup{"cup-1", "Winter Cup", true, R"({"width":6,"height":8})"};
    EXPECT_EQ(AsTheGameReadsIt(cup, 200, &text), cup);
    EXPECT_EQ(text, R"({"id":"cup-1","name":"Winter Cup","isRunning":true,"level":"{\"width\":6,\"height\":8}"})");

    const std::vector<TournamentResultFromApi> ranking{{"u-2", 7, 900, "Bo"}, {"u-1", 42, -1, "Ann"}};
    const TournamentResultsFromApi accepted{ranking, true, std::nullopt, 200};
    EXPECT_EQ(AsTheGameReadsIt(accepted, 200, &text), accepted);
    EXPECT_EQ(text, R"({"results":[{"id":"u-2","level":7,"score":900,"name":"Bo"},)"
                    R"({"id":"u-1","level":42,"score":-1,"name":"Ann"}],"accepted":true})")
        << "no \"error\" where there is none";
    const TournamentResultsFromApi judged{ranking, false,
                                          "attempt rejected: the posted score does not match the recording", 422};
    EXPECT_EQ(AsTheGameReadsIt(judged, 422, &text), judged);
    // An empty ranking is still written, as "results":[], so the answer stays recognisable as a
    // ranking.
    const TournamentResultsFromApi closed{{}, false, "the tournament is closed", 409};
    const TournamentResultsFromApi readClosed = AsTheGameReadsIt(closed, 409, &text);
    EXPECT_EQ(readClosed, closed);
    // Asked of the copy that was read back, whose 409 came from the HTTP status and not from the
    // text.
    EXPECT_TRUE(readClosed.TournamentClosed());
    EXPECT_EQ(text, R"({"results":[],"accepted":false,"error":"the tournament is closed"})");
}

// An error body is never read as a ranking, whatever its status.
TEST(WebApiRecordsTest, OnlyARankingWithAVerdictsStatusAnswersAPost) {
    // A default record has no rows, yet its JSON still counts as a ranking: an empty list is a
    // valid answer.
    const Json ranking = json::ToJson(TournamentResultsFromApi{});
    const Json error{{"error", "no such tournament"}};
    for (const int status : {200, 409, 422}) {
        EXPECT_TRUE(TournamentResultsFromApi::IsAnswer(status, ranking)) << status;
        EXPECT_FALSE(TournamentResultsFromApi::IsAnswer(status, error)) << status;
    }
    for (const int status : {400, 401, 403, 404, 500}) {
        // The body is a proper ranking here, so the refusal rests on the status alone.
        EXPECT_FALSE(TournamentResultsFromApi::IsAnswer(status, ranking)) << status;
    }
    // Having a "results" key is not enough; with a string in place of the list the body is refused
    // even at 200.
    EXPECT_FALSE(TournamentResultsFromApi::IsAnswer(200, Json{{"results", "none"}}));
}

// A board that is no level the game can play is no board.
TEST(WebApiRecordsTest, ATournamentBoardThatIsNoPlayableLevelIsNone) {
    // The boards fail at different stages: text that does not parse, JSON that is not an object,
    // and an object with a width of 0.
    for (const char* board : {"", "not json", "[1,2]", R"({"width":0})"}) {
        // Declared inside the loop, so a reason left by one board cannot satisfy the check for the
        // next.
        std::string why;
        const TournamentFromApi cup{"cup-1", "Cup", true, board};
        EXPECT_FALSE(cup.Level(&why)) << board;
        EXPECT_FALSE(why.empty()) << board;
    }
}

}  // namespace
}  // namespace quillmere
