// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/AudioLibrary.h"
#include "platform/core/Log.h"

namespace engine
{
namespace
{
// The environment variable wins over the path compiled in, so the same binary can be pointed at
// another data folder.
std::string DataDir()
{
    const char* env = std::getenv("RS_DATA_DIR");
    return env != nullptr ? env : RS_DATA_DIR;
}

/// The game's sounds are loaded once for the whole suite: rendering them is the slow part.
const AudioLibrary& GameSounds()
{
    // The lambda runs on the first call and its result is kept. The library is never deleted, so
    // clip pointers from Find() stay valid across tests.
    static AudioLibrary* library = []
    {
        auto* lib = new AudioLibrary();
        int problems = 0;
        // Any message at a level other than Info becomes a test failure. The sink captures a local
        // counter by reference, so the old sink must be back in place before this lambda returns.
        Log::Sink previous = Log::SetSink(
            [&](LogLevel level, std::string_view, std::string_view message)
            {
                if (level != LogLevel::Info)
                {
                    ++problems;
                    ADD_FAILURE() << message;
                }
            });
        Status s = lib->LoadFolder(DataDir() + "/audio");
        Log::SetSink(previous);
        // Load problems are reported in whichever test asks for sounds first; later tests reuse
        // the library without loading again.
        EXPECT_TRUE(s.Ok()) << (s.Ok() ? "" : s.GetError().Message());
        EXPECT_EQ(problems, 0);
        return lib;
    }();
    return *library;
}

// Both values are linear amplitudes, where 1.0 is full scale.
struct Levels
{
    float peak = 0.0f;
    float rms = 0.0f;
};

// Takes the peak as the largest absolute sample and the RMS over the samples of all channels
// together. A stereo clip held at 0.5 therefore gives 0.5 for both, not a sum of the channels.
Levels Measure(const AudioClip& clip)
{
    Levels m;
    // Summed in double, because a track of a minute or more adds up millions of small squares and
    // a float would lose them.
    double sum = 0.0;
    for (std::int64_t f = 0; f < clip.GetFrames(); ++f)
    {
        for (int c = 0; c < clip.GetChannels(); ++c)
        {
            const float v = clip.GetSample(f, c);
            m.peak = std::max(m.peak, std::fabs(v));
            sum += static_cast<double>(v) * v;
        }
    }
    const double n = static_cast<double>(clip.GetFrames() * clip.GetChannels());
    // An empty clip measures as silence instead of dividing by zero.
    m.rms = n > 0 ? static_cast<float>(std::sqrt(sum / n)) : 0.0f;
    return m;
}
} // namespace

TEST(AudioContent, EverySoundTheGameAsksForIsThereAndAudible)
{
    const char* kSounds[] = {
        "footstep", "dash", "superDash", "pickup", "drop", "forgeStart", "forgeTick", "forgeDone", "genBreak",
        "genSpark", "genFixed", "genReveal", "genDeath", "hit", "droneHit", "droneBack", "eat", "menuMove",
        "menuConfirm", "menuBack", "doorClose", "doorOpen", "victory", "gameover", "ghostSpawn", "fireball",
        "iceSpike", "shockwave", "bullet", "explosion", "trapSnap", "cutter", "slam", "teleport",
        // the final boss
        "bossAwake", "bossCycleEnd", "bossCycleStart", "bossCallHaunt", "bossBringHaunt", "bossCallMinions",
        "bossBringMinions", "bossMarchCall", "bossSkullCall", "skullRise0", "skullRise1", "skeliSummon0",
        "skeliSummon1", "skeliCharge0", "skeliCharge1", "bossPairSummon", "bossSmashRoar", "bossFirstSmash",
        "bossLastScream", "bossSlam0", "bossSlam1", "bossCannon0", "bossCannon1", "targetMark"};
    for (const char* name : kSounds)
    {
        const AudioClip* clip = GameSounds().Find(name);
        // The clip is dereferenced right below, so a missing sound ends the test here and the
        // names after it go unchecked.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->GetLength(), 0.01f) << name;
        EXPECT_LT(clip->GetLength(), 3.0f) << name << ": a sound effect, not a track";
        const Levels m = Measure(*clip);
        EXPECT_GT(m.peak, 0.05f) << name << " is nearly silent";
        // Effects stack in play: each keeps headroom below full scale.
        EXPECT_LT(m.peak, 0.9f) << name << " is too hot";
    }
}

TEST(AudioContent, MusicTracksLoopForAboutAMinuteWithTitles)
{
    for (const char* name : {"menuTheme", "shiftTheme", "bossTheme", "underTheme"})
    {
        const AudioClip* clip = GameSounds().Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->GetChannels(), 2) << name;
        EXPECT_GT(clip->GetLength(), 45.0f) << name;
        EXPECT_LT(clip->GetLength(), 120.0f) << name;
        // A title equal to the name counts as no title.
        EXPECT_NE(clip->GetTitle(), clip->GetName()) << name << " has no display title";
        const Levels m = Measure(*clip);
        EXPECT_LT(m.peak, 0.97f) << name << " clips";
        // RMS is used because one loud moment could satisfy a peak check in an otherwise faint
        // track.
        EXPECT_GT(m.rms, 0.04f) << name << " is too quiet";
        // A seamless loop: the last frame and the first frame are close, as neighbours in the track are.
        const float jump = std::fabs(clip->GetSample(0, 0) - clip->GetSample(clip->GetFrames() - 1, 0));
        // Just the first channel is compared. A large step between the last and first sample would
        // be heard as a click on each pass.
        EXPECT_LT(jump, 0.2f) << name;
    }
}

} // namespace engine
