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
        folder = std::filesystem::temp_directory_path() /
                 ("rs-synth-cache-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    /// A library over the cache folder with the recipe loaded.
    std::unique_ptr<AudioLibrary> Load(const std::string& text, const std::string& cacheFolder)
    {
        auto lib = std::make_unique<AudioLibrary>();
        lib->SetCacheFolder(cacheFolder);
        Status s = lib->LoadText(text, "test.json");
        EXPECT_TRUE(s.Ok()) << s.GetError().Message();
        return lib;
    }

    std::vector<std::filesystem::path> CacheFiles() const
    {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        {
            files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    std::filesystem::path folder;
};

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
    EXPECT_EQ(CacheFiles().size(), 3u) << "one file per clip, no temporary left behind";

    auto second = Load(Recipe("0.8"), folder.string());
    EXPECT_EQ(second->GetRenderedCount(), 0u);
    for (const char* name : {"zap", "hum", "tune"})
    {
        const AudioClip* a = first->Find(name);
        const AudioClip* b = second->Find(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->GetFormat(), a->GetFormat()) << name;
        EXPECT_EQ(b->GetChannels(), a->GetChannels()) << name;
        EXPECT_EQ(SamplesOf(*b), SamplesOf(*a)) << name;
    }
    EXPECT_EQ(second->Find("tune")->GetTitle(), "Little Tune");

    // The same clips without a cache are rendered every time and come out the same.
    auto uncached = Load(Recipe("0.8"), "");
    EXPECT_EQ(uncached->GetRenderedCount(), 3u);
    EXPECT_EQ(SamplesOf(*uncached->Find("tune")), SamplesOf(*second->Find("tune")));
    EXPECT_EQ(CacheFiles().size(), 3u);
}

TEST_F(SynthCacheTest, AChangedRecipeIsRenderedAfreshAndTheOthersStayCached)
{
    auto before = Load(Recipe("0.8"), folder.string());
    auto after = Load(Recipe("0.4"), folder.string());
    EXPECT_EQ(after->GetRenderedCount(), 1u) << "only the changed sound";
    const std::vector<float> loud = SamplesOf(*before->Find("zap"));
    const std::vector<float> quiet = SamplesOf(*after->Find("zap"));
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
    EXPECT_NEAR(peak(quiet), peak(loud) * 0.5f, 1e-4f);
    // Formatting the file differently does not change a recipe.
    std::string spaced = Recipe("0.4");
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
    std::vector<std::filesystem::path> files = CacheFiles();
    ASSERT_EQ(files.size(), 3u);
    good.reset();

    // Every file cut short, then every file holding the right length of garbage in its header's key.
    for (const auto& file : files)
    {
        std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    }
    auto afterCut = Load(Recipe("0.8"), folder.string());
    EXPECT_EQ(afterCut->GetRenderedCount(), 3u);
    EXPECT_EQ(SamplesOf(*afterCut->Find("zap")), expected);
    afterCut.reset();
    for (const auto& file : CacheFiles())
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(40);
        f.write("garbage!", 8);
    }
    auto afterScribble = Load(Recipe("0.8"), folder.string());
    EXPECT_EQ(afterScribble->GetRenderedCount(), 3u);
    EXPECT_EQ(SamplesOf(*afterScribble->Find("zap")), expected);
}

TEST_F(SynthCacheTest, AnUnwritableFolderKeepsTheClipsInMemory)
{
    // A plain file where the folder should be: nothing can be written under it.
    std::ofstream(folder) << "in the way";
    Log::Sink previous = Log::SetSink([](LogLevel, std::string_view, std::string_view) {});
    auto lib = Load(Recipe("0.8"), (folder / "sounds").string());
    Log::SetSink(previous);
    EXPECT_EQ(lib->GetRenderedCount(), 3u);
    ASSERT_NE(lib->Find("tune"), nullptr);
    EXPECT_GT(lib->Find("tune")->GetFrames(), 0);
    std::filesystem::remove(folder);
}

} // namespace engine
