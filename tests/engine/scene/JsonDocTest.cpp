/*
 * Parses short texts with JsonDoc and checks either the values that come out or the error that
 * names the fault. parse returns false and fills the error string when it refuses a text;
 * otherwise root() leads to Json values that are walked with at and find and read with the as...
 * calls. Malformed texts must also leave a root that tests false. Further tests cover the limits:
 * numbers outside their range, repeated names in small and large objects, and nesting too deep to
 * follow.
 */
#include "engine/scene/JsonDoc.h"

#include <cstdint>
#include <iterator>
#include <limits>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::Json;
using engine::JsonDoc;
using engine::JsonKind;

TEST(JsonDocTest, ReadsEveryKindOfValue) {
    // A raw string, so the backslashes reach the parser as JSON escapes instead of being replaced
    // by the compiler.
    const std::string text = R"({
        "n": null, "t": true, "f": false, "i": -42, "big": 9007199254740993,
        "x": 2.5, "e": 1e3, "neg": -0.125, "s": "plain",
        "esc": "q\"b\\s\/n\nt\tu\u00e9\ud83d\ude00", "empty": "",
        "list": [1, [2, 3], {}], "obj": {"k": "v"}
    })";
    JsonDoc doc;
    std::string error;
    ASSERT_TRUE(doc.parse(text, error)) << error;
    const Json root = doc.root();
    ASSERT_TRUE(root.isObject());
    EXPECT_EQ(root.size(), 13u);
    EXPECT_EQ(root.at(0).key(), "n");  // members keep the file's order
    EXPECT_EQ(root.at(12).key(), "obj");

    EXPECT_TRUE(root.find("n").isNull());
    EXPECT_TRUE(root.find("t").asBool());
    EXPECT_FALSE(root.find("f").asBool());
    EXPECT_EQ(root.find("i").kind(), JsonKind::Integer);
    EXPECT_EQ(root.find("i").asInteger(), -42);
    // The value is 2^53 + 1, which a double would round to 9007199254740992.
    EXPECT_EQ(root.find("big").asInteger(), 9007199254740993);  // exact, not via double
    EXPECT_EQ(root.find("x").kind(), JsonKind::Number);
    EXPECT_DOUBLE_EQ(root.find("x").asNumber(), 2.5);
    // The spelling decides the kind: 1e3 is a whole number but is written with an exponent, so it
    // is a Number and not an Integer.
    EXPECT_EQ(root.find("e").kind(), JsonKind::Number);
    EXPECT_DOUBLE_EQ(root.find("e").asNumber(), 1000.0);
    EXPECT_DOUBLE_EQ(root.find("neg").asNumber(), -0.125);
    EXPECT_TRUE(root.find("x").isNumber());
    EXPECT_TRUE(root.find("i").isNumber());
    EXPECT_EQ(root.find("s").asString(), "plain");
    EXPECT_EQ(root.find("esc").asString(), "q\"b\\s/n\nt\tu\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(root.find("empty").asString(), "");
    // A missing member gives a Json that tests false, so looking one up needs no check beforehand.
    EXPECT_FALSE(root.find("missing"));

    const Json list = root.find("list");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(0).asInteger(), 1);
    EXPECT_EQ(list.at(1).at(1).asInteger(), 3);
    EXPECT_TRUE(list.at(2).isObject());
    EXPECT_EQ(list.at(2).size(), 0u);
    EXPECT_EQ(root.find("obj").find("k").asString(), "v");
    EXPECT_EQ(root.find("s").describe(), "\"plain\"");
    EXPECT_EQ(root.find("x").describe(), "2.5");
}

TEST(JsonDocTest, ManyEscapedStringsKeepTheirValues) {
    // Decoded strings share one buffer; later ones must not move the earlier ones.
    std::string text = "[";
    // The escaped tab forces each string to be decoded. All 200 are compared only after parsing
    // has finished, when the buffer has reached its full size.
    for (int i = 0; i < 200; ++i)
        text += std::string(i ? "," : "") + "\"a\\tb" + std::to_string(i) + "\"";
    text += "]";
    JsonDoc doc;
    std::string error;
    ASSERT_TRUE(doc.parse(text, error)) << error;
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(doc.root().at(static_cast<std::size_t>(i)).asString(),
                  "a\tb" + std::to_string(i));
    }
}

TEST(JsonDocTest, LargeIntegersAndNumbersOutOfRange) {
    JsonDoc doc;
    std::string error;
    // The first number has 20 digits and the largest int64 only 19, so it is kept as a double.
    // 1e400 is beyond the largest double, about 1.8e308, and becomes infinity instead of an error.
    ASSERT_TRUE(doc.parse("[99999999999999999999, 1e400, -1e400]", error)) << error;
    EXPECT_EQ(doc.root().at(0).kind(), JsonKind::Number);  // past 64 bits
    EXPECT_TRUE(std::isinf(doc.root().at(1).asNumber()));
    EXPECT_LT(doc.root().at(2).asNumber(), 0.0);
}

// Read as an integer, a number past int64 stops at the range's end instead of converting with
// an undefined result (UBSan aborts on that).
TEST(JsonDocTest, NumbersReadAsIntegersStopAtTheEndsOfTheRange) {
    JsonDoc doc;
    std::string error;
    ASSERT_TRUE(doc.parse("[1e19, -1e19, 1e400, -1e400, 2.9, -2.9]", error)) << error;
    // Fractions are cut towards zero: -2.9 gives -2, where rounding down would give -3.
    const std::int64_t expected[] = {std::numeric_limits<std::int64_t>::max(),
                                     std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max(),
                                     std::numeric_limits<std::int64_t>::min(),
                                     2,
                                     -2};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(doc.root().at(i).asInteger(), expected[i]) << doc.root().at(i).describe();
}

TEST(JsonDocTest, RejectsMalformedTextWithItsPlace) {
    // `expected` is a part of the error. Lines and columns count from 1: in "[1 2]" the stray 2 is
    // the fourth character, and in "[01]" the number ends after the 0, so the fault is at column
    // 3.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", "line 1, column 1"},
        {"{", "line 1, column 2"},
        {"{\"a\": 1,}", "member name"},
        {"[1, 2", "end of input"},
        {"[1 2]", "line 1, column 4"},
        {"{\"a\" 1}", "':'"},
        {"{\n  \"a\": tru\n}", "line 2, column 8"},
        {"[01]", "line 1, column 3"},
        {"[1.]", "decimal point"},
        {"[1e]", "exponent"},
        {"[-]", "unexpected character"},
        {"[\"abc]", "unterminated"},
        {"[\"a\nb\"]", "control character"},
        {"[\"\\x\"]", "bad escape"},
        {"[\"\\u12g4\"]", "\\u"},
        {"[\"\\ud800\"]", "surrogate"},
        {"[\"\\udc00\"]", "surrogate"},
        {"{\"a\": 1, \"a\": 2}", "duplicate key \"a\""},
        {"{} {}", "after the document"},
        {"[1] x", "after the document"},
        {"nul", "unexpected character"},
    };
    for (const auto& c : cases) {
        JsonDoc doc;
        std::string error;
        EXPECT_FALSE(doc.parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
        // A refused text leaves no half-read document behind.
        EXPECT_FALSE(doc.root());
    }
}

// {"k0": 0, "k1": 1, ...} with `count` distinct names, then `extra` appended as written.
std::string objectOf(int count, const std::string& extra = {}) {
    std::string text = "{";
    for (int i = 0; i < count; ++i)
        text += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    return text + extra + "}";
}

TEST(JsonDocTest, DuplicateKeysAreFoundInSmallAndLargeObjects) {
    const struct {
        std::string text;
        const char* duplicate;  // null: none
    } cases[] = {
        {objectOf(3, R"(, "k0": 9)"), "k0"},
        {objectOf(15, R"(, "k14": 9)"), "k14"},  // on the last name a scan keeps
        {objectOf(16, R"(, "k0": 9)"), "k0"},
        {objectOf(17, R"(, "k16": 9)"), "k16"},
        {objectOf(5000, R"(, "k0": 9)"), "k0"},
        {objectOf(5000, R"(, "k4999": 9)"), "k4999"},
        {objectOf(5000, R"(, "\u006b12": 9)"), "k12"},  // the same name spelt with an escape
        {objectOf(5000), nullptr},
        // Each object has its own names.
        {"{\"k0\": " + objectOf(40) + ", \"k1\": " + objectOf(40) + "}", nullptr},
        {"[" + objectOf(40) + ", " + objectOf(40, R"(, "k39": 0)") + "]", "k39"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        JsonDoc doc;
        std::string error;
        if (c.duplicate == nullptr) {
            EXPECT_TRUE(doc.parse(c.text, error)) << error;
            continue;
        }
        EXPECT_FALSE(doc.parse(c.text, error));
        EXPECT_NE(error.find("duplicate key \"" + std::string(c.duplicate) + "\""),
                  std::string::npos)
            << error;
    }
}

TEST(JsonDocTest, DeepNestingIsRefusedNotACrash) {
    // A parser that recursed once per bracket without a limit could run out of stack here.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    JsonDoc doc;
    std::string error;
    EXPECT_FALSE(doc.parse(deep, error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;

    // Depth 200 must still be read, so the limit may not be lowered past it. The same document is
    // used again after its failed parse.
    const std::string fine = std::string(200, '[') + std::string(200, ']');
    EXPECT_TRUE(doc.parse(fine, error)) << error;
}

}  // namespace
