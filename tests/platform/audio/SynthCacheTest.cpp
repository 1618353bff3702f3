// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/SynthCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioLibrary.h"
#include "platform/core/Log.h"

namespace engine
{
namespace
{
// Checks that rendered sound clips are kept on disk and reused only while they still match their
// recipe. Recipe builds a three-clip text in which only the volume of "zap" varies, and the
// fixture gives each test its own cache folder. The tests load that text, or a folder of recipe
// files, into successive AudioLibrary objects over the same cache. They then compare the rendered
// counts and the samples, after leaving the cache alone, changing a recipe, damaging files or
// blocking the folder.
std::string Recipe(const std::string& zapVolume)
{
    return R"({"format": "repairshift-sound", "version": 1,
      "sounds": {"zap": {"volume": )" +
           zapVolume + R"(, "layers": [{"wave": "square", "frequencyHz": 880, "decay": 0.1}]},
                 "hum": {"layers": [{"wave": "sine", "frequencyHz": 220, "decay": 0.05}]}},
      "music": {"tune": {"title": "Little Tune", "tempoBpm": 240,
        "instruments": {"lead": {"layers": [{"wave": "triangle", "decay": 0.1}]}},
        "patterns": {"A": {"lead": "C5 E5 G5 C6"}}, "sequence": ["A"]}}})";
}

/// A fresh cache folder per test, removed afterwards.
class SynthCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test name and process id keep tests running side by side out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() /
                 ("rs-synth-cache-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(::getpid()));
        // Clears what an earlier run with the same id may have left. The folder is not created
        // here, so a test can start with nothing there or put a plain file at that path.
        std::filesystem::remove_all(folder);
    }
    // Removing a path that no longer exists is not an error, so a test may delete the folder
    // itself.
    void TearDown() override { std::filesystem::remove_all(folder); }

    /// A library over the cache folder with the recipe loaded.
    std::unique_ptr<AudioLibrary> Load(const std::string& text, const std::string& cacheFolder)
    {
        auto lib = std::make_unique<AudioLibrary>();
        // The cache folder has to be set before LoadText, because the load is what renders clips
        // or takes them from the cache.
        lib->SetCacheFolder(cacheFolder);
        Status s = lib->LoadText(text, "test.json");
        // EXPECT, not ASSERT: a failed ASSERT returns without a value, which does not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(s.Ok()) << s.GetError().Message();
        return lib;
    }

    // Lists the direct entries of the cache folder. With the error code, a folder that does not
    // exist gives an empty list instead of an exception.
    std::vector<std::filesystem::path> CacheFiles() const
    {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        {
            files.push_back(e.path());
        }
        // Directory order is unspecified, so the paths are sorted to give every run the same
        // order.
        std::sort(files.begin(), files.end());
        return files;
    }

    /// The clip files alone, without the index of the recipe files that made them.
    std::vector<std::filesystem::path> ClipFiles() const
    {
        std::vector<std::filesystem::path> files = CacheFiles();
        std::erase_if(files, [](const std::filesystem::path& p) { return p.extension() != ".pcm"; });
        return files;
    }
    // Counts everything that is not a .pcm file, so a leftover temporary file would show up here
    // too: three clips and one index give 4 - 3 = 1.
    std::size_t IndexFiles() const { return CacheFiles().size() - ClipFiles().size(); }

    std::filesystem::path folder;
};

// Copies a clip out as interleaved floats, frame by frame and channel by channel. Reading through
// GetSample lets clips be compared without regard to how they store their samples, and the copy
// outlives the clip.
std::vector<float> SamplesOf(const AudioClip& clip)
{
    std::vector<float> out;
    for (std::int64_t f = 0; f < clip.GetFrames(); ++f)
    {
        for (int c = 0; c < clip.GetChannels(); ++c)
        {
            out.push_back(clip.GetSample(f, c));
        }
    }
    return out;
}
} // namespace

TEST_F(SynthCacheTest, SecondLoadMapsTheRenderedClipsInsteadOfRenderingThem)
{
    auto first = Load(Recipe("0.8"), folder.string());
    EXPECT_EQ(first->GetRenderedCount(), 3u);
    EXPECT_EQ(ClipFiles().size(), 3u) << "one file per clip";
    EXPECT_EQ(IndexFiles(), 1u) << "and an index of them, no temporary left behind";

    auto second = Load(Recipe("0.8"), folder.string());
    // Zero rendered means that all three clips came from the files the first library wrote.
    EXPECT_EQ(second->GetRenderedCount(), 0u);
    for (const char* name : {"zap", "hum", "tune"})
    {
        const AudioClip* a = first->Find(name);
        const AudioClip* b = second->Find(name);
        // ASSERT stops the test here, since the lines below dereference the pointer.
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->GetFormat(), a->GetFormat()) << name;
        EXPECT_EQ(b->GetChannels(), a->GetChannels()) << name;
        // Compared exactly: going through the cache may not alter a single sample.
        EXPECT_EQ(SamplesOf(*b), SamplesOf(*a)) << name;
    }
    EXPECT_EQ(second->Find("tune")->GetTitle(), "Little Tune");

    // The same clips without a cache are rendered every time and come out the same.
    auto uncached = Load(Recipe("0.8"), "");
    EXPECT_EQ(uncached->GetRenderedCount(), 3u);
    EXPECT_EQ(SamplesOf(*uncached->Find("tune")), SamplesOf(*second->Find("tune")));
    // Still three clips and one index: the load without a cache added no file.
    EXPECT_EQ(CacheFiles().size(), 4u);
}

// Loads the same three names twice with only the volume of "zap" changed, so a cache that went by
// name alone would wrongly return the old "zap".
TEST_F(SynthCacheTest, AChangedRecipeIsRenderedAfreshAndTheOthersStayCached)
{
    auto before = Load(Recipe("0.8"), folder.string());
    auto after = Load(Recipe("0.4"), folder.string());
    EXPECT_EQ(after->GetRenderedCount(), 1u) << "only the changed sound";
    const std::vector<float> loud = SamplesOf(*before->Find("zap"));
    const std::vector<float> quiet = SamplesOf(*after->Find("zap"));
    // Volume scales the samples but not the duration, so both versions have the same length.
    ASSERT_EQ(loud.size(), quiet.size());
    ASSERT_FALSE(loud.empty());
    auto peak = [](const std::vector<float>& s)
    {
        float p = 0.0f;
        for (float v : s)
        {
            p = std::max(p, std::fabs(v));
        }
        return p;
    };
    // Volume is linear: 0.4 / 0.8 = 0.5, so the peak halves, within a small rounding tolerance.
    EXPECT_NEAR(peak(quiet), peak(loud) * 0.5f, 1e-4f);
    // Formatting the file differently does not change a recipe.
    std::string spaced = Recipe("0.4");
    // Turns each comma and space into a comma, newline, tab and space. The two characters become
    // four, and the search resumes at the last of them, so a replacement is not matched again. No
    // string value in the recipe contains a comma, so only the layout changes.
    for (std::size_t at = spaced.find(", "); at != std::string::npos; at = spaced.find(", ", at + 3))
    {
        spaced.replace(at, 2, ",\n\t ");
    }
    EXPECT_EQ(Load(spaced, folder.string())->GetRenderedCount(), 0u);
}

TEST_F(SynthCacheTest, DamagedOrForeignFilesAreRenderedAgain)
{
    auto good = Load(Recipe("0.8"), folder.string());
    const std::vector<float> expected = SamplesOf(*good->Find("zap"));
    const SynthCache cache(folder.string());
    std::vector<std::filesystem::path> files = ClipFiles();
    // Without this check an empty list would let the damage loops below pass without touching a
    // file.
    ASSERT_EQ(files.size(), 3u);
    // The expected samples were copied out above, so the library can be dropped before the files
    // behind its clips are changed.
    good.reset();

    // Every file cut short, then every file holding the right length of garbage in its header's key.
    for (const auto& file : files)
    {
        // Half the length leaves the start of the file intact, so only a check of the size or
        // content can reveal the damage.
        std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    }
    auto afterCut = Load(Recipe("0.8"), folder.string());
    EXPECT_EQ(afterCut->GetRenderedCount(), 3u);
    EXPECT_EQ(SamplesOf(*afterCut->Find("zap")), expected);
    afterCut.reset();
    for (const auto& file : ClipFiles())
    {
        // Opening for both input and output keeps the existing content; output alone would empty
        // the file.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites bytes 40 to 47 in place, so the length stays right and cannot give the damage
        // away.
        f.seekp(40);
        f.write("garbage!", 8);
    }
    auto afterScribble = Load(Recipe("0.8"), folder.string());
    EXPECT_EQ(afterScribble->GetRenderedCount(), 3u);
    EXPECT_EQ(SamplesOf(*afterScribble->Find("zap")), expected);
}

TEST_F(SynthCacheTest, TheIndexStandsForAnErrorFreeLoadOfTheSameFilesOnly)
{
    // Two recipe files, one of them bad: the load reports it every time, the index never hides it.
    const std::filesystem::path recipes = folder / "recipes";
    std::filesystem::create_directories(recipes);
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadFolder reads it.
    std::ofstream(recipes / "a.json") << Recipe("0.8");
    std::ofstream(recipes / "b.json")
        << R"({"format": "repairshift-sound", "version": 1, "sounds": {"x": 5}})";
    const std::string cache = (folder / "cache").string();
    // The bad file is expected to be reported, so the log is silenced for these loads and the old
    // sink put back afterwards.
    Log::Sink previous = Log::SetSink([](LogLevel, std::string_view, std::string_view) {});
    // The second run is the one that matters: by then the clips of a.json may already be cached,
    // yet the error must appear again.
    for (int run = 0; run < 2; ++run)
    {
        AudioLibrary lib;
        lib.SetCacheFolder(cache);
        EXPECT_FALSE(lib.LoadFolder(recipes.string()).Ok()) << "run " << run;
        // A bad file fails the load as a whole but does not discard the clips of the good one.
        EXPECT_NE(lib.Find("zap"), nullptr) << "run " << run;
    }
    Log::SetSink(previous);
    std::filesystem::remove(recipes / "b.json");

    // Good files: the second and later loads find the clips through the index, with their titles and
    // origins; a damaged index is only a slower load.
    std::vector<float> tune;
    // The label also steers the loop. The first pass loads the changed folder, the second ends by
    // cutting the index in half, and the third loads with that damaged index.
    for (const char* what : {"loads", "finds through the index", "after the index is cut short"})
    {
        AudioLibrary lib;
        lib.SetCacheFolder(cache);
        Status s = lib.LoadFolder(recipes.string());
        ASSERT_TRUE(s.Ok()) << what << ": " << s.GetError().Message();
        ASSERT_NE(lib.Find("tune"), nullptr) << what;
        EXPECT_EQ(lib.Find("tune")->GetTitle(), "Little Tune") << what;
        // "hum" has no title in the recipe, so its name serves as the title.
        EXPECT_EQ(lib.Find("hum")->GetTitle(), "hum") << what;
        // The first pass sets the samples that the later passes must reproduce.
        if (tune.empty())
        {
            tune = SamplesOf(*lib.Find("tune"));
        }
        EXPECT_EQ(SamplesOf(*lib.Find("tune")), tune) << what;
        // A clip of the same name from elsewhere still clashes, naming the recipe file.
        Result<AudioClip> other = AudioClip::FromFloat("zap", {0.0f}, 1);
        Status clash = lib.Add(std::move(other.Value()), "elsewhere");
        ASSERT_FALSE(clash.Ok());
        // The message names the file the existing clip came from, so that origin must survive a
        // load through the index.
        EXPECT_NE(clash.GetError().Message().find("a.json"), std::string::npos) << what;
        for (const auto& file : std::filesystem::directory_iterator(cache))
        {
            if (std::string_view(what) == "finds through the index" && file.path().extension() == ".index")
            {
                std::filesystem::resize_file(file.path(), std::filesystem::file_size(file.path()) / 2);
            }
        }
    }
}

TEST_F(SynthCacheTest, AnUnwritableFolderKeepsTheClipsInMemory)
{
    // A plain file where the folder should be: nothing can be written under it.
    std::ofstream(folder) << "in the way";
    Log::Sink previous = Log::SetSink([](LogLevel, std::string_view, std::string_view) {});
    // The cache path lies below a plain file, so the folder cannot be created. The load must still
    // succeed, which Load checks.
    auto lib = Load(Recipe("0.8"), (folder / "sounds").string());
    Log::SetSink(previous);
    EXPECT_EQ(lib->GetRenderedCount(), 3u);
    ASSERT_NE(lib->Find("tune"), nullptr);
    EXPECT_GT(lib->Find("tune")->GetFrames(), 0);
    std::filesystem::remove(folder);
}

} // namespace engine
