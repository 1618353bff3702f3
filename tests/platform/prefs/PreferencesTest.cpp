// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/prefs/Preferences.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <climits>
#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace engine
{
namespace
{

namespace fs = std::filesystem;

// Exercises the preference store through real files in a temporary folder: values are set through
// one Preferences object and read back through another opened on the same folder, so they have
// passed through prefs.json. The fixture supplies the folder and a list of captured warnings, and
// the free helpers plant or read raw text for the cases about damaged and half-written files. A
// store writes at Flush or on destruction, so the inner scopes matter: the closing brace puts the
// file on disk before the next step looks at it. The last test needs no files and checks how the
// default folder follows the environment.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Lets floats be compared by bit pattern: 0.0f == -0.0f is true, but their bits are 0x00000000 and
// 0x80000000, so a lost sign shows up.
std::uint32_t Bits(float f)
{
    return std::bit_cast<std::uint32_t>(f);
}

// A fresh folder per test and a log sink that counts warnings.
class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string;
        // afterwards it holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "rs-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The lambda captures this, so the sink must not outlive the fixture; TearDown puts the
        // previous one back. Messages at levels other than Warn are dropped.
        previousSink = Log::SetSink(
            [this](LogLevel level, std::string_view, std::string_view message)
            {
                if (level == LogLevel::Warn)
                {
                    warnings.emplace_back(message);
                }
            });
    }

    void TearDown() override
    {
        Log::SetSink(previousSink);
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        fs::remove_all(folder, ec);
    }

    fs::path FilePath() const { return folder / std::string(Preferences::kFileName); }

    fs::path folder;
    // Texts of the captured warnings, oldest first. It grows for the whole test, so a test that
    // counts per round has to clear it.
    std::vector<std::string> warnings;
    Log::Sink previousSink;
};

TEST_F(PreferencesTest, ValuesRoundTripExactlyThroughTheFile)
{
    const std::vector<int> ints = {0, 1, -1, 13, INT_MAX, INT_MIN};
    // 1/3 and 0.1 have no exact binary form, and JSON has no number for the infinities. The last
    // value is 1 + 2^-23, about 1.00000012, which printing with six digits would turn into 1.
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       0.1f,
                                       7.0f,
                                       123456.789f,
                                       -2.5e-7f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::nextafter(1.0f, 2.0f)};
    // These need escaping or, like the bytes 0xff 0xfe, are not valid UTF-8. The NUL case passes
    // its length, 3 + 1 + 6 = 10, because a plain const char* would end at the NUL.
    const std::vector<std::string> strings = {
        "",
        "plain",
        "\"quoted\" and \\backslash\\",
        "line\nfeed\r\n",
        "tab\tand\x01control",
        std::string("nul\0inside", 10),
        "Ünïcödé 日本 🎮",
        "\xff\xfe not utf-8 \xc3",
        "{\"bindings\":[{\"action\":\"Dash\",\"path\":\"<Keyboard>/space\"}]}"};
    {
        Preferences prefs(folder.string());
        for (std::size_t i = 0; i < ints.size(); ++i)
        {
            prefs.SetInt("i" + std::to_string(i), ints[i]);
        }
        for (std::size_t i = 0; i < floats.size(); ++i)
        {
            prefs.SetFloat("f" + std::to_string(i), floats[i]);
        }
        for (std::size_t i = 0; i < strings.size(); ++i)
        {
            prefs.SetString("s" + std::to_string(i), strings[i]);
        }
        prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        // Keys go through the same file as values, so they need the same escaping; the empty
        // string is a valid key too.
        prefs.SetInt("key with \"quotes\"\nand 日本", 42);
        prefs.SetInt("", 5);
    }
    Preferences reopened(folder.string());
    for (std::size_t i = 0; i < ints.size(); ++i)
    {
        // The defaults used in these loops (99, 99.0f and "default") are not among the stored
        // values, so a lost key cannot pass as a hit.
        EXPECT_EQ(reopened.GetInt("i" + std::to_string(i), 99), ints[i]) << i;
    }
    for (std::size_t i = 0; i < floats.size(); ++i)
    {
        EXPECT_EQ(Bits(reopened.GetFloat("f" + std::to_string(i), 99.0f)), Bits(floats[i])) << floats[i];
    }
    for (std::size_t i = 0; i < strings.size(); ++i)
    {
        EXPECT_EQ(reopened.GetString("s" + std::to_string(i), "default"), strings[i]) << i;
    }
    // NaN compares unequal even to itself, so it stays out of the list above and is tested by
    // kind, not by bits.
    EXPECT_TRUE(std::isnan(reopened.GetFloat("nan", 1.0f)));
    EXPECT_EQ(reopened.GetInt("key with \"quotes\"\nand 日本", 0), 42);
    EXPECT_EQ(reopened.GetInt("", 0), 5);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PreferencesTest, KeyOfAnotherTypeReadsAsTheDefault)
{
    {
        Preferences prefs(folder.string());
        prefs.SetInt("lvl", 3);
        prefs.SetFloat("sfxVolume", 7.0f);
        prefs.SetString("rebinds", "x");

        // Types are not converted into each other: the int 3 read as a float gives the default
        // 2.5, not 3.0, and the float 7.0 read as an int gives -1, not 7.
        EXPECT_EQ(prefs.GetFloat("lvl", 2.5f), 2.5f);
        EXPECT_EQ(prefs.GetString("lvl", "d"), "d");
        EXPECT_EQ(prefs.GetInt("sfxVolume", -1), -1);
        EXPECT_EQ(prefs.GetInt("rebinds", -1), -1);
        EXPECT_EQ(prefs.GetInt("missing", 4), 4);
        // HasKey takes no type, so a key that GetFloat answered with its default still counts as
        // present.
        EXPECT_TRUE(prefs.HasKey("lvl"));
        EXPECT_FALSE(prefs.HasKey("missing"));

        // A Set of another type replaces the key's type.
        prefs.SetFloat("lvl", 1.5f);
        // A key has one type at a time. The file format keeps the same rule: a key listed under
        // two types makes the whole file bad, as a later test shows.
        EXPECT_EQ(prefs.GetInt("lvl", -1), -1);
        // Set and deleted before anything was written, so the key must not reach the file.
        prefs.SetInt("gone", 1);
        prefs.DeleteKey("gone");
    }
    Preferences reopened(folder.string());
    EXPECT_EQ(reopened.GetFloat("lvl", 0.0f), 1.5f);
    EXPECT_EQ(reopened.GetInt("lvl", -1), -1);
    EXPECT_EQ(reopened.GetFloat("sfxVolume", 0.0f), 7.0f);
    EXPECT_FALSE(reopened.HasKey("gone"));
}

TEST_F(PreferencesTest, SetsAreWrittenOnceAtFlushAndOnDestruction)
{
    // The optional lets the test destroy the store at a chosen point with reset() and then look at
    // the file.
    auto prefs = std::make_optional<Preferences>(folder.string());
    prefs->SetInt("a", 1);
    prefs->SetInt("b", 2);
    EXPECT_FALSE(fs::exists(FilePath())) << "a Set must not write by itself";
    EXPECT_TRUE(prefs->IsDirty());
    ASSERT_TRUE(prefs->Flush().Ok());
    EXPECT_FALSE(prefs->IsDirty());
    // A second store opened while the first is still alive sees what is on disk, not what the
    // first holds in memory.
    EXPECT_EQ(Preferences(folder.string()).GetInt("b", 0), 2);

    // Nothing changed: no write, even when the file has gone.
    fs::remove(FilePath());
    // The key already holds 1, so this Set leaves nothing to write. With the file removed, even a
    // rewrite of the same content would show.
    prefs->SetInt("a", 1);
    ASSERT_TRUE(prefs->Flush().Ok());
    EXPECT_FALSE(fs::exists(FilePath()));

    prefs->SetInt("c", 3);
    prefs.reset();
    Preferences reopened(folder.string());
    // The file was deleted after this value was first written, yet it is back: a write puts out
    // the whole store, not just the changed key.
    EXPECT_EQ(reopened.GetInt("a", 0), 1);
    EXPECT_EQ(reopened.GetInt("c", 0), 3);
    EXPECT_FALSE(fs::exists(FilePath().string() + ".tmp"));
}

TEST_F(PreferencesTest, AStoreWithoutSyncsWritesAndReplacesTheFileAsADurableOneDoes)
{
    Preferences prefs(folder.string());
    EXPECT_TRUE(prefs.IsDurable()) << "syncing is the default";
    prefs.SetDurable(false);
    // Two rounds for two cases: with 4 the file does not exist yet and is created, with 5 it is
    // there and has to be replaced.
    for (int value : {4, 5})
    {
        prefs.SetInt("mode", value);
        ASSERT_TRUE(prefs.Flush().Ok());
        EXPECT_FALSE(prefs.IsDirty());
        EXPECT_EQ(Preferences(folder.string()).GetInt("mode", 0), value);
        EXPECT_FALSE(fs::exists(FilePath().string() + ".tmp"));
    }
}

TEST_F(PreferencesTest, CreatesAMissingFolder)
{
    // Both levels below the test folder are missing, so creating just the last one would not be
    // enough.
    const fs::path nested = folder / "deep" / "RepairShift";
    {
        Preferences prefs(nested.string());
        prefs.SetString("rebinds", "{}");
    }
    EXPECT_EQ(Preferences(nested.string()).GetString("rebinds"), "{}");
}

// Every byte at which a write can stop: with the temporary file cut there (the rename never happened) the
// store must show the old state; with the real file cut there (a file system that lost the rename's
// ordering) it must show either the new state or defaults. Never a crash, never a mix.
TEST_F(PreferencesTest, WriteInterruptedAtAnyByteLeavesAReadableStore)
{
    const fs::path base = folder / "base";
    {
        Preferences prefs(base.string());
        prefs.SetInt("lvl", 4);
        prefs.SetString("rebinds", "old");
    }
    // Taken between the two scopes, because the second store loads this file and replaces it on
    // destruction.
    const std::string oldText = ReadAll(base / "prefs.json");
    {
        Preferences prefs(base.string());
        prefs.SetInt("lvl", 9);
        prefs.SetFloat("musicVolume", 3.0f);
        prefs.SetString("rebinds", "new \"text\"\n日本");
    }
    const std::string newText = ReadAll(base / "prefs.json");
    // Guards the loop below: with a nearly empty text it would pass without having tested much.
    ASSERT_GT(newText.size(), 40u);

    const fs::path work = folder / "work";
    // The bound is inclusive, so the last round uses the whole text: a finished temporary file
    // that was not renamed, then an intact real file.
    for (std::size_t cut = 0; cut <= newText.size(); ++cut)
    {
        fs::remove_all(work);
        fs::create_directories(work);
        WriteAll(work / "prefs.json", oldText);
        WriteAll(work / "prefs.json.tmp", newText.substr(0, cut));
        {
            Preferences prefs(work.string());
            // Holds for the uncut temporary file as well: it is not taken up in place of the real
            // one, however complete it is.
            ASSERT_EQ(prefs.GetInt("lvl", 0), 4) << "temporary file cut at " << cut;
            ASSERT_EQ(prefs.GetString("rebinds"), "old");
            ASSERT_FALSE(prefs.HasKey("musicVolume"));
        }
        // Opening and closing a store clears the leftover away, though no value was set.
        ASSERT_FALSE(fs::exists(work / "prefs.json.tmp"));

        fs::remove_all(work);
        fs::create_directories(work);
        WriteAll(work / "prefs.json", newText.substr(0, cut));
        Preferences prefs(work.string());
        // The three values are judged together, so that lvl at 9 with rebinds missing counts as
        // neither state and fails.
        const bool complete = prefs.GetInt("lvl", 0) == 9 && prefs.GetFloat("musicVolume", 0.0f) == 3.0f &&
                              prefs.GetString("rebinds") == "new \"text\"\n日本";
        const bool defaults =
            !prefs.HasKey("lvl") && !prefs.HasKey("musicVolume") && !prefs.HasKey("rebinds");
        ASSERT_TRUE(complete || defaults) << "real file cut at " << cut;
        // The uncut file has to give the new state; falling back to defaults is allowed just for a
        // shortened one.
        ASSERT_TRUE(complete || cut < newText.size());
    }
}

TEST_F(PreferencesTest, UnreadableFileIsSetAsideAndDefaultsAreUsed)
{
    // One fault condemns the whole file. The texts cover broken JSON, a wrong root, format or
    // version, an unknown section, a value of the wrong type and a key under two types. Ranges
    // count too: 3000000000 is above INT_MAX (2147483647), and 1e300 fits a double but not a
    // float, which ends near 3.4e38.
    const char* bad[] = {
        "",
        "{",
        "not json at all",
        "[]",
        R"({"format": "preferences", "version": 1, "ints": {"lvl": 3})",
        R"({"format": "other", "version": 1})",
        R"({"format": "preferences", "version": 2})",
        R"({"format": "preferences", "version": 1, "extra": {}})",
        R"({"format": "preferences", "version": 1, "ints": {"lvl": 3000000000}})",
        R"({"format": "preferences", "version": 1, "ints": {"lvl": 1.5}})",
        R"({"format": "preferences", "version": 1, "floats": {"v": true}})",
        R"({"format": "preferences", "version": 1, "floats": {"v": 1e300}})",
        R"({"format": "preferences", "version": 1, "strings": {"s": 4}})",
        R"({"format": "preferences", "version": 1, "ints": {"k": 1}, "strings": {"k": "x"}})",
        R"({"format": "preferences", "version": 1, "byteStrings": {"b": "abc"}})",
        R"({"format": "preferences", "version": 1, "ints": []})",
        // From issue 12: numbers beyond a double ended the game at every start instead of being set aside.
        "1e309",
        R"({"format": "preferences", "version": 1, "ints": {"lvl": 1e309}})",
        R"({"format": "preferences", "version": 1, "floats": {"sfxVolume": -1e999}})",
        R"({"format": "preferences", "version": 1e309})",
    };
    for (const char* text : bad)
    {
        // Emptying the folder also restarts the numbering, so the file set aside in this round is
        // again bad-1.
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteAll(FilePath(), text);
        warnings.clear();
        {
            Preferences prefs(folder.string());
            EXPECT_FALSE(prefs.HasKey("lvl")) << text;
            // Some of the texts hold a well-formed entry beside the fault; it must not be loaded
            // either.
            EXPECT_FALSE(prefs.HasKey("k")) << text;
            EXPECT_EQ(warnings.size(), 1u) << text;
            EXPECT_FALSE(fs::exists(FilePath())) << text;
            EXPECT_EQ(ReadAll(folder / "prefs.json.bad-1"), text);
            // The store stays usable after a bad file: this value is written at the closing brace
            // and read back by a new store.
            prefs.SetInt("lvl", 2);
        }
        EXPECT_EQ(Preferences(folder.string()).GetInt("lvl", 0), 2) << text;
    }

    // A second bad file does not replace the first one set aside.
    WriteAll(FilePath(), "{{");
    // The folder still holds bad-1 from the loop's last round, so this file gets the next number.
    Preferences prefs(folder.string());
    EXPECT_EQ(ReadAll(folder / "prefs.json.bad-2"), "{{");
    EXPECT_TRUE(fs::exists(folder / "prefs.json.bad-1"));
}

TEST_F(PreferencesTest, FailedWriteStaysPendingAndWarnsOnce)
{
    WriteAll(folder / "file", "x");
    // A regular file stands where a folder is needed, so creating the path fails for root too,
    // which a folder without write permission would not ensure.
    const fs::path impossible = folder / "file" / "sub";
    Preferences prefs(impossible.string());
    prefs.SetInt("lvl", 3);
    EXPECT_FALSE(prefs.Flush().Ok());
    // The second try reports its failure to the caller again, but the log gets one warning for
    // both.
    EXPECT_FALSE(prefs.Flush().Ok());
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_EQ(prefs.GetInt("lvl", 0), 3);
    EXPECT_EQ(warnings.size(), 1u);
    prefs.DeleteAll();
}

TEST(PreferencesFolder, FollowsXdgDataHomeElseHome)
{
    // Copies the text, because the pointer from getenv may not survive a later setenv. nullopt
    // keeps an unset variable apart from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string>
    {
        const char* v = std::getenv(name);
        return v != nullptr ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdg = saved("XDG_DATA_HOME");
    const auto home = saved("HOME");

    ::setenv("XDG_DATA_HOME", "/data/user", 1);
    ::setenv("HOME", "/home/player", 1);
    auto a = Preferences::DefaultFolder();
    ASSERT_TRUE(a.Ok());
    EXPECT_EQ(*a, "/data/user/RepairShift/");

    ::setenv("XDG_DATA_HOME", "/data/user/", 1);
    // A trailing slash in the variable is not doubled: the result is the same as without it.
    EXPECT_EQ(*Preferences::DefaultFolder(), "/data/user/RepairShift/");

    // A relative XDG_DATA_HOME is invalid by the XDG rules and ignored.
    ::setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(*Preferences::DefaultFolder(), "/home/player/.local/share/RepairShift/");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(*Preferences::DefaultFolder(), "/home/player/.local/share/RepairShift/");

    // A variable that was unset has to be unset again, not left as an empty string, since the
    // environment is shared by the whole process.
    auto restore = [](const char* name, const std::optional<std::string>& v)
    {
        if (v)
        {
            ::setenv(name, v->c_str(), 1);
        }
        else
        {
            ::unsetenv(name);
        }
    };
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

} // namespace
} // namespace engine
