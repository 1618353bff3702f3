// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/AudioSource.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"

namespace engine
{
namespace
{
/// An engine with an audio system holding a one-second "tone" and a 0.1 s "blip", driven by its null output
/// at 60 frames a second.
struct AudioWorld
{
    // Carries the process id, so test processes running side by side do not share a folder.
    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    AudioSystem* audio = nullptr;

    AudioWorld()
    {
        folder = std::filesystem::temp_directory_path() / ("rs-audio-source-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "scenes");
        // The scene list must exist before the engine is built on this folder. It has one entry,
        // so index 0 is the file that WriteScene() writes.
        std::ofstream(folder / "scenes/scenes.json")
            << R"({"format": "repairshift-scenes", "version": 1, "scenes": ["s.json"]})";
        engine = std::make_unique<Engine>(folder.string());
        // Makes the type name "AudioSource" known to the scene loader; the scene test depends on
        // it.
        RegisterAudioComponents(engine->Registry());
        // The engine owns the system. This pointer is valid for as long as the engine is.
        audio = &engine->AddSystem(std::make_unique<AudioSystem>());
        EXPECT_TRUE(audio->GetLibrary().Add(Clip("tone", 48000), "test").Ok());
        EXPECT_TRUE(audio->GetLibrary().Add(Clip("blip", 4800), "test").Ok());
    }
    ~AudioWorld()
    {
        // Members are destroyed after the destructor's body, so without this reset the folder
        // would vanish while the engine is still alive.
        engine.reset();
        std::filesystem::remove_all(folder);
    }

    static AudioClip Clip(const char* name, std::size_t frames)
    {
        // The constant level of 0.25 makes the expected peak a simple product of 0.25 and the
        // gains.
        return std::move(AudioClip::FromFloat(name, std::vector<float>(frames, 0.25f), 1).Value());
    }

    void WriteScene(const std::string& objects) const
    {
        // Opening the file replaces the previous scene, and the temporary stream closes at the end
        // of the statement, so the text is complete before a load follows.
        std::ofstream(folder / "scenes/s.json")
            << R"({"format": "repairshift-scene", "version": 1, "objects": )" + objects + "}";
    }

    AudioSource& NewSource(const char* clipName)
    {
        GameObject& o = engine->CreateObject("Source");
        AudioSource& s = o.AddComponent<AudioSource>();
        s.SetClip(audio->GetLibrary().Find(clipName));
        return s;
    }
};
} // namespace

TEST(AudioSource, PlaysPausesResumesAndEndsByRealTime)
{
    AudioWorld w;
    AudioSource& s = w.NewSource("tone");
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    w.engine->RunFrames(30);
    EXPECT_NEAR(s.GetTime(), 0.5f, 0.01f);
    EXPECT_GT(w.audio->GetNullOutput().GetPeak(), 0.2f);

    // A frozen game does not hold audio back; a pause does.
    w.engine->time.timeScale = 0.0f;
    // Six frames are 0.1 s of real time, so the position moves from 0.5 to 0.6 although the time
    // scale is zero.
    w.engine->RunFrames(6);
    EXPECT_NEAR(s.GetTime(), 0.6f, 0.01f);
    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(s.IsPaused());
    // Longer than the 0.4 s left in the clip: a pause that did not hold would let the sound run
    // out.
    w.engine->RunFrames(60);
    EXPECT_NEAR(s.GetTime(), 0.6f, 0.01f);
    s.UnPause();
    // Half a second is more than the remaining 0.4 s, so the clip reaches its end.
    w.engine->RunFrames(30);
    EXPECT_FALSE(s.IsPlaying()) << "a one-second clip has ended";
    EXPECT_FLOAT_EQ(s.GetTime(), 0.0f);
}

TEST(AudioSource, PlayRestartsLoopsAndFollowsVolume)
{
    AudioWorld w;
    AudioSource& s = w.NewSource("blip");
    s.SetLoop(true);
    s.SetVolume(0.5f);
    s.Play();
    // One second is ten passes through the blip.
    w.engine->RunFrames(60);
    EXPECT_TRUE(s.IsPlaying()) << "a looping 0.1 s clip plays on";
    EXPECT_NEAR(w.audio->GetNullOutput().GetPeak(), 0.125f, 1e-4f);
    EXPECT_TRUE(w.audio->GetMixer().SetFloat("sfxVolume", -80.0f));
    // The peak covers the latest frame alone, so the second frame is free of the ramp down to
    // silence.
    w.engine->RunFrames(2);
    EXPECT_EQ(w.audio->GetNullOutput().GetPeak(), 0.0f);
    EXPECT_TRUE(s.IsPlaying()) << "a muted group still plays";

    s.SetLoop(false);
    s.SetTime(0.05f);
    s.Play();
    EXPECT_FLOAT_EQ(s.GetTime(), 0.0f) << "Play starts from the beginning";
    // 12 frames are 0.2 s, twice the clip's length, so the voice must have ended if the new Play
    // took up the cleared loop flag.
    w.engine->RunFrames(12);
    EXPECT_FALSE(s.IsPlaying());
}

TEST(AudioSource, DestroyingOrDeactivatingTheObjectStopsTheSound)
{
    AudioWorld w;
    AudioSource& a = w.NewSource("tone");
    AudioSource& b = w.NewSource("tone");
    a.Play();
    b.Play();
    w.engine->RunFrames(1);
    EXPECT_EQ(w.audio->GetMixer().GetMixedVoiceCount(), 2);
    // The two sources stop by different routes: one object is destroyed, the other just
    // deactivated. The reference a must not be used once frames have run, because its component is
    // gone by then.
    w.engine->Destroy(a.gameObject());
    b.gameObject().SetActive(false);
    // Deactivation takes effect at once, before another frame runs.
    EXPECT_FALSE(b.IsPlaying());
    // The destroy lands at the end of the first frame; the second mixes the stop's short fade.
    w.engine->RunFrames(3);
    EXPECT_EQ(w.audio->GetMixer().GetMixedVoiceCount(), 0);
}

TEST(AudioSource, LoadsFromSceneAndNamesMissingClips)
{
    AudioWorld w;
    w.WriteScene(R"([{"name": "Music", "components": [{"type": "AudioSource", "clip": "tone", "loop": true,
                       "volume": 0.8, "playOnAwake": true, "outputGroup": "Music"}]}])");
    Status loaded = w.engine->LoadSceneNow(0);
    ASSERT_TRUE(loaded.Ok()) << loaded.GetError().Message();
    AudioSource* s = w.engine->Find("Music")->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetClip().name, "tone");
    EXPECT_EQ(s->GetOutputGroup(), AudioGroup::Music);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_TRUE(w.audio->GetMixer().SetFloat("musicVolume", -6.0206f));
    // The change ramps in over the first frame's first 2 ms; the second frame is at the new level.
    w.engine->RunFrames(2);
    // The product is the clip's level, the source's volume from the scene and the group gain: 0.25
    // * 0.8 * 0.5 = 0.1.
    EXPECT_NEAR(w.audio->GetNullOutput().GetPeak(), 0.25f * 0.8f * 0.5f, 1e-3f);

    w.WriteScene(R"([{"name": "Bad", "components": [{"type": "AudioSource", "clip": "tnoe"}]}])");
    // A misspelt clip must fail the whole load and name the clip, rather than leave a silent
    // source behind.
    Status bad = w.engine->LoadSceneNow(0);
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.GetError().Message().find("no sound clip named \"tnoe\""), std::string::npos)
        << bad.GetError().Message();
    EXPECT_NE(bad.GetError().Message().find("clip"), std::string::npos);

    w.WriteScene(R"([{"name": "Bad", "components": [{"type": "AudioSource", "outputGroup": "Voices"}]}])");
    // An unknown output group is refused in the same way, with no fallback to a default group.
    EXPECT_FALSE(w.engine->LoadSceneNow(0).Ok());
}

} // namespace engine
