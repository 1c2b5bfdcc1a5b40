/*
 * Checks the Json value type: parsing, typed reads, building, dumping and the wording of its
 * errors. Syntax errors are expected to name source, line and column, while read errors name
 * source and the path of the value inside the document. The two parameterized suites hold one bad
 * text or one failing read per case, and the plain tests after them cover values that work,
 * copying, and building on the wrong kind.
 */
#include "engine/Json.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using Engine::DataError;
using Engine::Json;

// Returns the message of a DataError, or a marker that matches none of the expected texts, so a
// call that wrongly succeeds fails the comparison.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DataError& e) {
        return e.what();
    }
    return "(no error)";
}

struct SyntaxCase {
    const char* name;
    const char* text;
    const char* location;  // what the message starts with
    const char* expected;  // a part of what follows
};
void PrintTo(const SyntaxCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonSyntax : public testing::TestWithParam<SyntaxCase> {};

TEST_P(JsonSyntax, NamesSourceLineAndColumn) {
    const SyntaxCase& c = GetParam();
    std::string message = ErrorOf([&] { Json::Parse(c.text, "levels/one.json"); });
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(message.rfind(c.location, 0), 0u) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
}

// Columns count from 1. In the second line of the first case two spaces and "b" with its quotes
// fill columns 1 to 5, a space is column 6, and the 2 found instead of a colon is column 7. Input
// that ends too soon is reported one past the last character: 8 characters give column 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonSyntax,
    testing::Values(SyntaxCase{"MissingColonOnSecondLine", "{\"a\": 1,\n  \"b\" 2}",
                               "levels/one.json: line 2, column 7: ", "expected ':'"},
                    SyntaxCase{"TrailingCommaOnThirdLine", "\n\n  [1,]",
                               "levels/one.json: line 3, column 6: ", "unexpected ']'"},
                    SyntaxCase{"EndOfInput", "{\"a\": 1,",
                               "levels/one.json: line 1, column 9: ", "unexpected end of input"},
                    SyntaxCase{"Empty", "",
                               "levels/one.json: line 1, column 1: ", "unexpected end of input"},
                    SyntaxCase{"TrailingGarbage", "[1, 2] x",
                               "levels/one.json: line 1, column 8: ", "expected end of input"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each part serves a failing read: the second unit has no radius, "huge" is above the int maximum
// of 2147483647, and the keys "a/b" and "c~d" contain the two characters that must be escaped in a
// path.
const char* kLevel = R"({
  "units": [{"radius": "big"}, {"name": 3, "speed": 2.5}],
  "ok": true,
  "a/b": {"c~d": "x"},
  "huge": 3000000000
})";

// The function makes one chain of reads that must throw, and the message is compared as a whole,
// not in part.
struct ReadCase {
    const char* name;
    std::function<void(const Json&)> read;
    const char* message;
};
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonRead : public testing::TestWithParam<ReadCase> {};

TEST_P(JsonRead, NamesSourcePathAndExpectation) {
    Json doc = Json::Parse(kLevel, "level.json");
    EXPECT_EQ(ErrorOf([&] { GetParam().read(doc); }), GetParam().message);
}

// Indexing a missing member does not throw by itself; the conversion after it does, with the same
// message as Get, and both name the parent that lacks the member. In paths "~" is written as "~0"
// and "/" as "~1", so "a/b" appears as "a~1b".
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonRead,
    testing::Values(
        ReadCase{"WrongKind", [](const Json& d) { d["units"].At(0)["radius"].AsFloat(); },
                 "level.json: at /units/0/radius: expected a number, found a string"},
        ReadCase{"GetMissing", [](const Json& d) { d["units"].At(1).Get("radius"); },
                 "level.json: at /units/1: missing member \"radius\""},
        ReadCase{"ConvertMissing", [](const Json& d) { d["units"].At(1)["radius"].AsFloat(); },
                 "level.json: at /units/1: missing member \"radius\""},
        ReadCase{"MissingAtTop", [](const Json& d) { d.Get("levels"); },
                 "level.json: at /: missing member \"levels\""},
        ReadCase{"Fraction", [](const Json& d) { d["units"].At(1)["speed"].AsInt(); },
                 "level.json: at /units/1/speed: expected a whole number, found 2.5"},
        ReadCase{"OutOfIntRange", [](const Json& d) { d["huge"].AsInt(); },
                 "level.json: at /huge: expected a whole number from -2147483648 to 2147483647, "
                 "found 3000000000"},
        ReadCase{"IndexOutOfRange", [](const Json& d) { d["units"].At(2); },
                 "level.json: at /units: index 2 is out of range: the array has 2 elements"},
        ReadCase{"MemberOfNonObject", [](const Json& d) { d["ok"]["x"]; },
                 "level.json: at /ok: expected an object, found a boolean"},
        ReadCase{"SizeOfScalar", [](const Json& d) { d["ok"].Size(); },
                 "level.json: at /ok: expected an array or an object, found a boolean"},
        ReadCase{"EscapedPath", [](const Json& d) { d["a/b"]["c~d"].AsBool(); },
                 "level.json: at /a~1b/c~0d: expected a boolean, found a string"},
        ReadCase{"OwnCheck",
                 [](const Json& d) { d["units"].At(1)["name"].Fail("expected 0 or more"); },
                 "level.json: at /units/1/name: expected 0 or more"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Json, ReadsValuesAndKeepsMemberOrder) {
    Json doc = Json::Parse(R"({"z": 1, "a": [2.5, "s", false, null], "m": 3.0})", "x.json");
    // Keys come back in the order written, not sorted.
    EXPECT_EQ(doc.Keys(), (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_EQ(doc["z"].AsInt(), 1);
    EXPECT_TRUE(doc["z"].IsInteger());
    EXPECT_EQ(doc["m"].AsInt(), 3);  // a whole value written with a point
    // The two checks differ for 3.0: AsInt accepts it because the value is whole, but IsInteger is
    // false because it was written with a point. Dump below keeps that point.
    EXPECT_FALSE(doc["m"].IsInteger());
    Json a = doc["a"];
    ASSERT_EQ(a.Size(), 4u);
    EXPECT_FLOAT_EQ(a.At(0).AsFloat(), 2.5f);
    EXPECT_EQ(a.At(1).AsString(), "s");
    EXPECT_FALSE(a.At(2).AsBool());
    EXPECT_TRUE(a.At(3).IsNull());
    EXPECT_FALSE(a.At(3).IsMissing());
    EXPECT_EQ(a.Elements().at(1).Path(), "/a/1");
    EXPECT_TRUE(doc.Has("m"));
    EXPECT_FALSE(doc.Has("q"));
    EXPECT_FALSE(doc.TryGet("q").has_value());
    ASSERT_TRUE(doc.TryGet("z").has_value());
    EXPECT_EQ(doc.TryGet("z")->Path(), "/z");
    EXPECT_TRUE(doc["q"].IsMissing());
    // A missing value also counts as null, while the written null above is not missing, so
    // IsMissing is the call that tells them apart.
    EXPECT_TRUE(doc["q"].IsNull());
    EXPECT_EQ(doc.Dump(), R"({"z":1,"a":[2.5,"s",false,null],"m":3.0})");
}

TEST(Json, BuildsCompactAndIndentedText) {
    EXPECT_EQ(Json::Object().Set("Level", 3).Dump(), R"({"Level":3})");

    Json record = Json::Object();
    // Set returns the object, which allows chaining. The float 0.1f must come out as 0.1, not as
    // the longer digits it gets when widened to double.
    record.Set("name", "Room \"A\"").Set("ratio", 0.1f).Set("on", true);
    record.Set("list", Json::Array().Push(1).Push(Json()).Push(std::string("x")));
    record.Set("name", "B");  // an existing key keeps its place
    EXPECT_EQ(record.Dump(), R"({"name":"B","ratio":0.1,"on":true,"list":[1,null,"x"]})");
    EXPECT_EQ(Json::Object().Set("a", 1).Dump(2), "{\n  \"a\": 1\n}");
    // Equality looks at the content only: one side was built in memory, the other parsed under a
    // source name.
    EXPECT_EQ(Json::Parse(record.Dump(), "again"), record);
}

TEST(Json, CopiesAndChildrenAreValues) {
    Json doc = Json::Parse(R"({"inner": {"n": 1}})", "d.json");
    Json copy = doc;
    copy.Set("extra", 2);
    Json inner = doc["inner"];
    // The child is a copy, so this leaves doc at 1; a change meant for the document has to be
    // stored back with Set.
    inner.Set("n", 5);
    EXPECT_EQ(doc.Dump(), R"({"inner":{"n":1}})");
    EXPECT_EQ(copy.Dump(), R"({"inner":{"n":1},"extra":2})");
    EXPECT_EQ(inner.Dump(), R"({"n":5})");
    // A changed child still reports where it came from.
    EXPECT_EQ(ErrorOf([&] { inner["n"].AsString(); }),
              "d.json: at /inner/n: expected a string, found a number");

    // The argument comes from the very object being changed. It goes in as a separate value, and
    // the original member stays where it was.
    doc.Set("moved", doc["inner"]);
    EXPECT_EQ(doc.Dump(), R"({"inner":{"n":1},"moved":{"n":1}})");
}

TEST(Json, BuildingOnTheWrongKindFails) {
    Json number = 4;
    EXPECT_THROW(number.Set("a", 1), DataError);
    EXPECT_THROW(Json::Object().Push(1), DataError);
    // Reading an absent member gives a missing value without an error. Pushing it throws, so it
    // cannot slip into the array as a null.
    Json missing = Json::Object()["gone"];
    EXPECT_THROW(Json::Array().Push(missing), DataError);
}

}  // namespace
