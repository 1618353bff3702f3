// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/core/Json.h"

#include <string>

#include <gtest/gtest.h>

namespace engine
{
namespace
{

// From issue 12: a number too large for a double escaped ParseJson as an out_of_range exception and ended
// the game from every loader. Every bad text must come back as an error naming the file.
TEST(ParseJson, BadTextIsAnErrorNamingTheFileNeverAnException)
{
    const char* bad[] = {
        "1e309",
        "-1e999",
        R"({"moveSpeed": 1e309})",
        R"([1, 2, -1.5e400])",
        R"({"a": {"b": [0, 1e99999999999]}})",
        "",
        "{",
        R"({"a": 1,})",
        "nul",
        "\"unterminated",
        "[1] trailing",
        "\xff\xfe",
        R"("\ud800")",
    };
    for (const char* text : bad)
    {
        Result<Json> parsed = Json();
        EXPECT_NO_THROW(parsed = ParseJson(text, "scenes/x.json")) << text;
        ASSERT_FALSE(parsed.Ok()) << text;
        EXPECT_EQ(parsed.GetError().file, "scenes/x.json") << text;
        EXPECT_NE(parsed.GetError().reason.find("bad JSON"), std::string::npos) << text;
    }
}

TEST(ParseJson, LargeButFiniteNumbersStillParse)
{
    struct Case
    {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"1e308", 1e308},
        {"-1.7976931348623157e308", -1.7976931348623157e308},
        {"4.9e-324", 4.9e-324},
        {"1e-400", 0.0}, // underflow rounds to zero, which is still a number
        {"18446744073709551616", 18446744073709551616.0},
    };
    for (const Case& c : cases)
    {
        Result<Json> parsed = ParseJson(c.text, "x.json");
        ASSERT_TRUE(parsed.Ok()) << c.text << ": " << parsed.GetError().Message();
        EXPECT_DOUBLE_EQ(parsed->get<double>(), c.value) << c.text;
    }
}

} // namespace
} // namespace engine
