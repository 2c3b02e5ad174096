/*
 * Feeds small and very deep JSON texts to JsonParser and checks both ways of calling it. Parse
 * returns a bool and fills either the document or a Failure, while ParseOrThrow returns the
 * document or throws a ContentError. Accepted texts are compared with what nlohmann's own parser
 * makes of them. Refused ones must name the kind of failure and the JSON path where reading
 * stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/JsonParser.h"

using engine::ContentError;
using engine::JsonParser;
using nlohmann::json;
using Kind = JsonParser::Failure::Kind;

namespace {

std::string Nested(std::size_t levels, const std::string& inner = "") {
    // The brackets balance, so depth is the sole ground for refusal: Nested(2, "{}") gives
    // "[[{}]]", three levels with the inner object.
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

std::string Repeat(const std::string& part, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += part;
    return s;
}

/// "/0/0/.../0", `n` times.
std::string Zeros(std::size_t n) {
    return Repeat("/0", n);
}

} // namespace

TEST(JsonParser, ReadsWhatTheLibraryReadsAndRefusesWithTheJsonPath) {
    const std::size_t max = JsonParser::kMaxDepth;
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        // For an accepted text the kind, path and message are not looked at; Kind::Syntax merely
        // fills the slot.
        Kind kind;
        std::string path;
        std::string message; // a part of it
    };
    // A path has one part for each level open at the failure. In the "inside a field" case the
    // outer array and object use two levels and give "/1/Time", so max - 2 arrays still fit, each
    // adding "/0", before the next bracket is refused.
    const std::vector<Case> cases = {
        {"every kind of value",
         R"({"a": [1, -2, 18446744073709551615, 2.5, 1e-999, true, null, "caf\u00e9"], "b": {}})", true,
         Kind::Syntax, "", ""},
        {"a key given twice", R"({"a": 1, "b": {"c": 2, "d": [{"c": 3}], "c": 4}})", false,
         Kind::DuplicateKey, "/b/c", "duplicate key"},
        {"a key twice at the top", R"({"a": {}, "a": {}})", false, Kind::DuplicateKey, "/a", "duplicate key"},
        {"a bare number", "  7 ", true, Kind::Syntax, "", ""},
        {"nesting at the limit", Nested(max), true, Kind::Syntax, "", ""},
        {"objects at the limit", R"({"k": )" + Nested(max - 2, "{}") + "}", true, Kind::Syntax, "", ""},
        {"one level too deep", Nested(max + 1), false, Kind::TooDeep, Zeros(max),
         "nested deeper than " + std::to_string(max) + " levels"},
        {"far too deep, inside a field", R"([0, {"Time": )" + Nested(100000) + "}]", false, Kind::TooDeep,
         "/1/Time" + Zeros(max - 2), "nested deeper"},
        {"far too deep, unclosed", std::string(100000, '['), false, Kind::TooDeep, Zeros(max),
         "nested deeper"},
        {"far too deep, objects", Repeat("{\"a\": ", 100000), false, Kind::TooDeep, Repeat("/a", max),
         "nested deeper"},
        {"a key where a value belongs", "{{", false, Kind::Syntax, "/", "parse error at line 1, column 2"},
        {"overflow in an array", R"({"Foo": [0, 0, 0, 1e999]})", false, Kind::NumberOutOfRange, "/Foo/3",
         "number out of range"},
        {"negative overflow at the top", "-1e999", false, Kind::NumberOutOfRange, "/", "number out of range"},
        {"overflow in an object", R"({"a": {"b": [1, {"c": -1e999}]}})", false, Kind::NumberOutOfRange,
         "/a/b/1/c", "number out of range"},
        {"truncated", R"({"PayTime": 0.5, "CleanTime": )", false, Kind::Syntax, "/CleanTime",
         "parse error at line 1, column 31"},
        {"bad literal on line 3", "{\n  \"a\": [1,\n    2 x]\n}", false, Kind::Syntax, "/a/2",
         "parse error at line 3, column 7"},
        {"empty", "", false, Kind::Syntax, "/", "unexpected end of input"},
        {"trailing text", "[1] [2]", false, Kind::Syntax, "/", "expected end of input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a string so that the null check after a refusal shows Parse cleared it.
        json doc = "unchanged";
        JsonParser::Failure f;
        const bool ok = JsonParser::Parse(c.text, "x.json", doc, f);
        // Cut to 300 characters because the path of a deep case grows with kMaxDepth.
        ASSERT_EQ(ok, c.ok) << f.Line().substr(0, 300);
        if (ok) {
            EXPECT_EQ(doc, json::parse(c.text));
            continue;
        }
        EXPECT_TRUE(doc.is_null());
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.source, "x.json");
        EXPECT_EQ(f.path, c.path);
        EXPECT_NE(f.message.find(c.message), std::string::npos) << f.message;
        // The library's own exception prefix must not leak into the message.
        EXPECT_EQ(f.message.find("json.exception"), std::string::npos) << f.message;
        EXPECT_EQ(f.Line(), "x.json: " + c.path + ": " + f.message);
    }
}

TEST(JsonParser, SyntaxErrorsKeepTheirOffsetAndTheThrowingFormNamesFileAndField) {
    JsonParser::Failure f;
    json doc;
    ASSERT_FALSE(JsonParser::Parse("[1, 2 x]", "x.json", doc, f));
    // Counted from 1: the x is the seventh character of the text.
    EXPECT_EQ(f.byte, 7u);

    struct Case {
        // A syntax error is reported under fileField, with the path moved into the message: "(in
        // /2)", as two elements were already read. The other kinds put the path itself in the
        // field and ignore fileField.
        std::string text, fileField, field, message;
    };
    const std::vector<Case> cases = {
        {"[1, 2 x]", "/", "/", "not valid JSON: parse error at line 1, column 7"},
        {"[1, 2 x]", "the file", "the file", "(in /2)"},
        {"{\"a\": [1e999]}", "the file", "/a/0", "number out of range"},
        {Nested(JsonParser::kMaxDepth + 1), "/", Zeros(JsonParser::kMaxDepth), "nested deeper than"},
    };
    for (const Case& c : cases) {
        try {
            JsonParser::ParseOrThrow(c.text, "dir/t.json", c.fileField);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "dir/t.json");
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The braces build an object holding an array, {"a": [1]}; the call also shows that fileField
    // may be omitted.
    EXPECT_EQ(JsonParser::ParseOrThrow(R"({"a": [1]})", "t.json"), json({{"a", {1}}}));
}
