// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/resources/TextResources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/resources/DataPath.h"

namespace engine
{
namespace
{

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Checks how text files are found under a data folder, split into lines and cached, and which
// resource names are refused. WriteFile lays down real files, creating parent folders and writing
// in binary so that line endings reach the loader unchanged. The fixture gives each test its own
// scratch folder, with the data folder inside it and a readable file just outside. The last tests
// resolve paths without touching files and switch an environment variable, which they put back
// afterwards.
void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A data folder inside a scratch folder, so a name that escaped it would find a real file next door.
class TextResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so it needs a writable string, and afterwards pattern
        // holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "rs-res-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        data = root / "data";
        fs::create_directories(data);
        WriteFile(root / "secret.txt", "outside\n");
    }

    void TearDown() override
    {
        std::error_code ec;
        // The error_code form doesn't throw when the file system refuses, so a failed clean-up
        // can't fail the test.
        fs::remove_all(root, ec);
    }

    fs::path root;
    fs::path data;
};

TEST(TextResourcesSplit, SplitsAtEveryLineFeedAndTrimsNothing)
{
    struct Case
    {
        std::string text;
        Lines lines;
    };
    // A text with n line feeds gives n + 1 lines, so "one\n" ends in an empty one. The byte order
    // mark stands in a literal of its own because the b of "bom" would otherwise be read as part
    // of the hex escape. The last case passes its length, 12, since a plain literal would end at
    // the NUL.
    const Case cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"one\n", {"one", ""}},
        {"\n\n", {"", "", ""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\nb\r\n", {"a\r", "b\r", ""}},
        {"  padded \t\n\tx", {"  padded \t", "\tx"}},
        {"\xef\xbb\xbf"
         "bom",
         {"\xef\xbb\xbf"
          "bom"}},
        {std::string("nul\0byte\nend", 12), {std::string("nul\0byte", 8), "end"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TextResources::SplitLines(c.text), c.lines) << c.text;
    }
}

TEST_F(TextResourcesTest, LoadsLinesAndTextByName)
{
    const std::string menu = "Play\nOptions\n\nQuit 日本\r\n";
    WriteFile(data / "local" / "m.txt", menu);
    TextResources texts(data.string());

    auto lines = texts.LoadLines("local/m");
    ASSERT_TRUE(lines.Ok()) << lines.GetError().Message();
    // The carriage return stays on its line, and the final line feed adds an empty one.
    EXPECT_EQ(*lines, (Lines{"Play", "Options", "", "Quit 日本\r", ""}));
    auto text = texts.LoadText("local/m");
    ASSERT_TRUE(text.Ok());
    EXPECT_EQ(*text, menu);

    auto missing = texts.LoadLines("local/none");
    ASSERT_FALSE(missing.Ok());
    // The message names the file with its extension, not just the name that was asked for.
    EXPECT_NE(missing.GetError().Message().find("local/none.txt"), std::string::npos);
    // A folder with the name is not a text.
    fs::create_directories(data / "local" / "dir.txt");
    EXPECT_FALSE(texts.LoadLines("local/dir").Ok());
}

TEST_F(TextResourcesTest, CachesByNameButNotFailures)
{
    WriteFile(data / "local" / "ch.txt", "first");
    TextResources texts(data.string());
    ASSERT_EQ(*texts.LoadLines("local/ch"), Lines{"first"});

    WriteFile(data / "local" / "ch.txt", "second");
    EXPECT_EQ(*texts.LoadLines("local/ch"), Lines{"first"});
    // Only the lines were loaded before, yet the text is the old one too: both calls share one
    // cached copy.
    EXPECT_EQ(*texts.LoadText("local/ch"), "first");
    texts.ClearCache();
    EXPECT_EQ(*texts.LoadLines("local/ch"), Lines{"second"});

    EXPECT_FALSE(texts.LoadLines("local/g").Ok());
    WriteFile(data / "local" / "g.txt", "page");
    // The earlier failure wasn't remembered, so the file is found without clearing the cache.
    EXPECT_EQ(*texts.LoadLines("local/g"), Lines{"page"});
}

TEST_F(TextResourcesTest, RefusesNamesThatLeaveTheDataFolder)
{
    // The entry with the NUL passes its length of 20 to keep what follows it; a C file call would
    // see just "local/m".
    const std::string refused[] = {
        "",
        "/etc/passwd",
        (root / "secret").string(),
        "..",
        "../secret",
        "local/../../secret",
        "local/..",
        "..\\secret",
        "local\\m",
        std::string("local/m\0../../secret", 20),
        "local//m",
        "local/",
        "./local/m",
        "local/./m",
    };
    TextResources texts(data.string());
    // Each name must be refused by the check itself, by the path resolver and by the loader, so
    // none of them relies on a caller having checked.
    for (const std::string& name : refused)
    {
        EXPECT_FALSE(CheckResourceName(name).Ok()) << name;
        EXPECT_FALSE(ResolveDataPath(name, "txt", data.string()).Ok()) << name;
        auto lines = texts.LoadLines(name);
        ASSERT_FALSE(lines.Ok()) << name;
        // The reason must be the name. A file that merely wasn't found would also fail, and would
        // hide a missing check.
        EXPECT_NE(lines.GetError().reason.find("resource name"), std::string::npos) << name;
    }

    // Dots inside a part are ordinary characters.
    for (const char* name : {"...", "..a", "a..", "local/m.v2", ".hidden"})
    {
        EXPECT_TRUE(CheckResourceName(name).Ok()) << name;
    }
}

TEST(DataPath, ResolvesUnderTheDataFolder)
{
    EXPECT_EQ(*ResolveDataPath("local/m", "txt", "/d"), "/d/local/m.txt");
    // A slash at the end of the folder isn't doubled.
    EXPECT_EQ(*ResolveDataPath("local/m", "txt", "/d/"), "/d/local/m.txt");
    EXPECT_EQ(*ResolveDataPath("scenes/3", "json", "rel/data"), "rel/data/scenes/3.json");
    EXPECT_EQ(*ResolveDataPath("art/atlas.png", "", "/d"), "/d/art/atlas.png");
}

TEST(DataPath, FolderComesFromTheEnvironmentElseTheBuild)
{
    const char* saved = std::getenv("RS_DATA_DIR");
    // Copied into a string, because the pointer from getenv may become invalid once setenv changes
    // the variable.
    const std::optional<std::string> previous =
        saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;

    ::setenv("RS_DATA_DIR", "/elsewhere/data", 1);
    EXPECT_EQ(DataFolder(), "/elsewhere/data");
    // With no folder given, the resolver falls back to DataFolder.
    EXPECT_EQ(*ResolveDataPath("local/m", "txt"), "/elsewhere/data/local/m.txt");
    ::setenv("RS_DATA_DIR", "", 1);
    EXPECT_EQ(DataFolder(), RS_DATA_DIR);
    ::unsetenv("RS_DATA_DIR");
    // Here RS_DATA_DIR is the macro set by the build, not the environment variable of the same
    // name.
    EXPECT_EQ(DataFolder(), RS_DATA_DIR);

    // If there was no value before, the variable is already unset and needs nothing more.
    if (previous)
    {
        ::setenv("RS_DATA_DIR", previous->c_str(), 1);
    }
}

} // namespace
} // namespace engine
