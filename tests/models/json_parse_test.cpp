/*
 * Tests core::parseJson: it keeps key order and the integer or float kind of each number, maps
 * malformed texts to FormatFailure with a fixed message and a 1-based character position, and
 * limits only structural nesting.
 */
#include "failure/failure.h"
#include "core/utils/json_parse.h"

#include <gtest/gtest.h>

#include <string>

TEST(JsonParseTest, KeepsKeyOrderAndTellsIntegersFromFloats)
{
    const auto json = core::parseJson(R"({"z": 1, "a": 1.0, "m": 18446744073709551615})");
    // The unsigned 64-bit maximum stays exact and 1.0 stays a float, so dumping gives back the
    // input without spaces.
    EXPECT_EQ(json.dump(), R"({"z":1,"a":1.0,"m":18446744073709551615})");
    EXPECT_TRUE(json["z"].is_number_integer());
    EXPECT_TRUE(json["a"].is_number_float());
}

TEST(JsonParseTest, MalformedTextsAreFormatFailures)
{
    // Positions count from 1 and point at the offending character, or one past the end: "{" fails
    // at character 2, and "[1] [2]" fails at character 5, the second '['.
    const struct {
        const char* text;
        const char* description;
    } cases[] = {
        {"", "FormatException: Unexpected end of input (at character 1)"},
        {"{", "FormatException: Unexpected end of input (at character 2)"},
        {R"({"a": [1, 2)", "FormatException: Unexpected end of input (at character 12)"},
        {"<html>", "FormatException: Unexpected character (at character 1)"},
        {R"({"a": 1,})", "FormatException: Unexpected character (at character 9)"},
        {"[1] [2]", "FormatException: Unexpected character (at character 5)"},
        {"\"\xff\"", "FormatException: Unexpected character (at character 2)"},
        {"[1e400]", "FormatException: Number out of range"},
    };
    for (const auto& c : cases) {
        try {
            core::parseJson(c.text);
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const core::FormatFailure& failure) {
            EXPECT_STREQ(failure.what(), c.description) << c.text;
        }
    }
}

TEST(JsonParseTest, RefusesAbsurdNestingButNotBracketsInStrings)
{
    // 100000 levels must fail while 200 levels parse, so the limit lies between. The string case
    // holds 2000 '{' and an escaped quote, 2001 characters, because brackets inside text do not
    // count.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_THROW(core::parseJson(deep), core::FormatFailure);
    const std::string nested = std::string(200, '[') + std::string(200, ']');
    EXPECT_NO_THROW(core::parseJson(nested));
    const std::string bracketsInText = "[\"" + std::string(2000, '{') + "\\\"\"]";
    EXPECT_EQ(core::parseJson(bracketsInText)[0].get<std::string>().size(), 2001u);
}
