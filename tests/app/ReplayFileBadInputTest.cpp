// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <string>

#include <gtest/gtest.h>

#include "app/ReplayFile.h"

namespace app
{
namespace
{

const std::string kHeader =
    R"({"build":"t","desktopMode":[1920,1080,60],"displayModes":[[1280,720,60]],"format":"repairshift-replay",)"
    R"("fullScreen":false,"prefs":"","scene":0,"seed":7,"version":1,"window":[1280,720]})";

// From issue 12 (found by fuzzing): a header field of the wrong type threw out of the parser and ended the
// run, and numbers beyond an int or a float were converted all the same.
TEST(ReplayFile, BadHeadersAndFramesAreErrorsNamingTheLine)
{
    struct Case
    {
        const char* from; // replaced in kHeader + frame
        const char* to;
        const char* where;
    };
    const Case cases[] = {
        {R"("format":"repairshift-replay")", R"("format":7)", "line 1"},
        {R"("version":1)", R"("version":"1")", "line 1"},
        {R"("version":1)", R"("version":1e300)", "line 1"},
        {R"("scene":0)", R"("scene":1e300)", "line 1"},
        {R"("scene":0)", R"("scene":3000000000)", "line 1"},
        {R"("scene":0)", R"("scene":1.5)", "line 1"},
        {R"("seed":7)", R"("seed":-1)", "line 1"},
        {R"("seed":7)", R"("seed":1e300)", "line 1"},
        {R"("window":[1280,720])", R"("window":[1e300,720])", "line 1"},
        {R"("displayModes":[[1280,720,60]])", R"("displayModes":[[1280,720,-1e19]])", "line 1"},
        {R"("prefs":"")", R"("prefs":5)", "line 1"},
        {"640,360", "1e300,360", "line 2"},
        {"640,360", "640,-1e39", "line 2"},
    };
    const std::string good = kHeader + "\n" + R"([0.016,["<Mouse>/position",640,360]])" + "\n";
    for (const Case& c : cases)
    {
        std::string text = good;
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        engine::Result<ReplayFile> parsed = ReplayFile();
        EXPECT_NO_THROW(parsed = ReplayFile::Parse(text, "x.replay")) << c.to;
        ASSERT_FALSE(parsed.Ok()) << c.to;
        EXPECT_EQ(parsed.GetError().file, "x.replay") << c.to;
        EXPECT_EQ(parsed.GetError().where, c.where) << c.to << ": " << parsed.GetError().Message();
    }
    engine::Result<ReplayFile> parsed = ReplayFile::Parse(good, "x.replay");
    ASSERT_TRUE(parsed.Ok()) << parsed.GetError().Message();
    ASSERT_EQ(parsed->frames.size(), 1u);
    EXPECT_EQ(parsed->frames[0].changes.size(), 1u);
    EXPECT_EQ(parsed->seed, 7u);
}

} // namespace
} // namespace app
