// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "services/ManagerScript.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include <climits>
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TemplateStore.h"
#include "support/TestWorld.h"

namespace game::test
{
namespace
{
/// A run with the manager's services: data folder with short text tables, preferences in a temporary
/// folder, the audio mixer, a headless display, and a sound template.
class ManagerFixture : public ::testing::Test
{
protected:
    // The folder name joins the test's name and the process id, so tests running side by side do
    // not share files. Leftovers under the same name are deleted first, since old preferences
    // would change the results.
    void SetUp() override
    {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("rs-manager-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data/local");
        // Each stream is a temporary that closes at the end of its statement, so the tables are
        // complete on disk before Make builds the world. The empty third line is there on purpose
        // for the table test.
        std::ofstream(root / "data/local/m.txt") << "zero\none\n\nthree";
        std::ofstream(root / "data/local/ch.txt") << "Chapter One\nChapter Two";
        Make();
    }
    // The world goes before its folder, because it was built on the data and preferences inside.
    void TearDown() override
    {
        world.reset();
        std::filesystem::remove_all(root);
    }

    // Builds the world, or replaces it when a test needs other display modes. The folders stay the
    // same, but the raw pointers are set anew, and a manager or label taken from the former world
    // must not be used afterwards.
    void Make(std::vector<engine::DisplayMode> modes = {}, engine::DisplayMode current = {1920, 1080, 60})
    {
        // The old world is destroyed first, so it neither shares the preferences folder with the
        // new one nor outlives the clips replaced at the end.
        world.reset();
        WorldOptions options;
        options.dataFolder = (root / "data").string();
        options.prefsFolder = (root / "prefs").string();
        options.displayModes = std::move(modes);
        options.displayMode = current;
        world = std::make_unique<TestWorld>(std::move(options));
        engine = &world->GetEngine();
        prefs = &world->Prefs();
        audio = &world->Audio();
        // The least a sound copy needs here: a source to play and a component that removes the
        // copy when its time is up. AddManager hands this template to the manager.
        auto made = engine->Templates().Add(
            "sound",
            R"({"format": "repairshift-template", "version": 1, "root": {"name": "Sound", "components": [
                {"type": "AudioSource"}, {"type": "AudioSourceRemover"}]}})");
        ASSERT_TRUE(made.Ok()) << made.GetError().Message();
        // These 4800 samples last 0.1 s, which the tests on copies that remove themselves count
        // on. The other clip is ten times as long.
        clip = std::make_unique<engine::AudioClip>(
            std::move(engine::AudioClip::FromFloat("beep", std::vector<float>(4800, 0.25f), 1).Value()));
        tune = std::make_unique<engine::AudioClip>(
            std::move(engine::AudioClip::FromFloat("Night Hum", std::vector<float>(48000, 0.1f), 1).Value()));
    }

    // Builds a manager with the given number of sources in both the long and the short pool. The
    // object stays inactive until its template, pools and music channel are in place, so the
    // manager starts with them complete. Preferences meant to act at start must be written before
    // this call.
    ManagerScript& AddManager(int pools = 3)
    {
        engine::GameObject& o = engine->CreateObject("GameManager");
        o.SetActive(false);
        auto& m = o.AddComponent<ManagerScript>();
        m.soundPrefab.prototype = engine->Templates().Get("sound").Value();
        for (int i = 0; i < pools; ++i)
        {
            m.audioLongArray.emplace_back(
                &engine->CreateObject("long", &o).AddComponent<engine::AudioSource>());
            m.audioShortArray.emplace_back(
                &engine->CreateObject("short", &o).AddComponent<engine::AudioSource>());
        }
        auto& music = engine->CreateObject("music", &o).AddComponent<engine::AudioSource>();
        music.SetOutputGroup(engine::AudioGroup::Music);
        m.musicSource = engine::Ref<engine::AudioSource>(&music);
        o.SetActive(true);
        engine->RunFrames(1);
        return m;
    }

    // The reference carries a plain pointer; the clip itself belongs to the fixture.
    engine::AudioClipRef Clip() const { return {"beep", clip.get()}; }
    float Db(const char* name) const
    {
        float db = 0.0f;
        audio->GetMixer().GetFloat(name, db);
        return db;
    }

    std::filesystem::path root;
    // Owns what the three pointers below refer to.
    std::unique_ptr<TestWorld> world;
    engine::Engine* engine = nullptr;
    engine::Preferences* prefs = nullptr;
    engine::AudioSystem* audio = nullptr;
    // Members are destroyed in reverse order, which would take the clips before the world.
    // TearDown and Make therefore reset the world themselves, so no source outlasts the clip it
    // plays.
    std::unique_ptr<engine::AudioClip> clip;
    std::unique_ptr<engine::AudioClip> tune;
};
} // namespace

TEST_F(ManagerFixture, CreationReadsTablesAndSecondManagerRemovesItself)
{
    ManagerScript& m = AddManager();
    EXPECT_EQ(ManagerScript::instance, &m);
    EXPECT_EQ(m.menuTxt, (std::vector<std::string>{"zero", "one", "", "three"})) << "empty lines kept";
    EXPECT_EQ(m.chapTxt.size(), 2u);
    // An index past the end gives an empty string, so callers need no range check of their own.
    EXPECT_EQ(ManagerScript::Line(m.menuTxt, 99), "");
    // Values unlike a fresh manager's, to show below that a second manager neither replaces the
    // first nor resets its progress.
    m.nextLevel = 5;
    m.introReady = true;
    engine::GameObject& other = engine->CreateObject("Copy");
    other.AddComponent<ManagerScript>();
    // The removal takes effect within this frame, and it takes the whole object, not just the
    // component.
    engine->RunFrames(1);
    EXPECT_EQ(ManagerScript::instance, &m);
    EXPECT_EQ(engine->Find("Copy"), nullptr);
    EXPECT_EQ(m.nextLevel, 5);
    EXPECT_TRUE(m.introReady);
}

TEST_F(ManagerFixture, LevelCompleteMovesProgression)
{
    // One row is a chapter won with a given stored level. In the first, winning chapter 5 with 9
    // stored leaves 9 and moves on to 6; in the second, winning 9 with 9 stored raises it to 10.
    // Chapter 13 keeps the level at its top of 13 but opens the gallery and submenu 6. Chapter 14
    // changes nothing.
    struct Case
    {
        int chapter;
        int storedLvl;
        int expectLvl;
        int expectNext;
        int expectSubMenu;
        int expectGallery;
    };
    const std::vector<Case> cases = {
        {5, 9, 9, 6, 4, 0}, {9, 9, 10, 10, 4, 0},   {12, 12, 13, 13, 4, 0},
        {1, 1, 2, 2, 4, 0}, {13, 13, 13, 14, 6, 1}, {14, 5, 5, 14, 1, 0},
    };
    ManagerScript& m = AddManager();
    // One manager serves every row, so each value is set again first. Submenu 1 and a closed main
    // menu are the marks that must survive a win of chapter 14.
    for (const Case& c : cases)
    {
        prefs->SetInt("lvl", c.storedLvl);
        prefs->SetInt("gallery", 0);
        m.nextLevel = c.chapter;
        m.mainMenu = false;
        m.subMenu = 1;
        m.LevelComplete();
        EXPECT_EQ(prefs->GetInt("lvl", 1), c.expectLvl) << "chapter " << c.chapter;
        EXPECT_EQ(m.nextLevel, c.expectNext) << "chapter " << c.chapter;
        EXPECT_EQ(m.subMenu, c.expectSubMenu) << "chapter " << c.chapter;
        EXPECT_EQ(prefs->GetInt("gallery", 0), c.expectGallery) << "chapter " << c.chapter;
        EXPECT_EQ(m.mainMenu, c.chapter <= 13) << "chapter " << c.chapter;
    }
}

TEST_F(ManagerFixture, VolumesInDecibels)
{
    // Stored volumes run from 0 to 10 and become a factor of a tenth of that: 5 gives 0.5, and 20
    // * log10(0.5) is about -6.02 dB.
    prefs->SetFloat("musicVolume", 5.0f);
    ManagerScript& m = AddManager();
    EXPECT_NEAR(Db("musicVolume"), -6.02f, 0.01f);
    EXPECT_NEAR(Db("sfxVolume"), 20.0f * std::log10(0.7f), 0.01f) << "sfx defaults to 7";
    // This call takes the factor itself, from 0 to 1. The logarithm of 0 has no finite value, so
    // silence is pinned at -80 dB.
    m.VolumeChange("sfxVolume", 0.0f);
    EXPECT_NEAR(Db("sfxVolume"), -80.0f, 0.01f);
    m.VolumeChange("sfxVolume", 1.0f);
    EXPECT_NEAR(Db("sfxVolume"), 0.0f, 0.01f);
    // The argument divides the stored level: 5 / 20 is 0.25, or -12.04 dB, and 5 / 10 below brings
    // back the normal -6.02 dB.
    m.MusicMuffle(20);
    EXPECT_NEAR(Db("musicVolume"), -12.04f, 0.01f);
    m.MusicMuffle(10);
    EXPECT_NEAR(Db("musicVolume"), -6.02f, 0.01f);
}

// From issue 12: stored values were used as given, so an edited or damaged file could hold a mode that
// ended chapter 1 in game over, or a hard-mode count whose next win overflowed.
TEST_F(ManagerFixture, StoredValuesOutsideTheirMeaningReadAsTheNearestOne)
{
    struct IntCase
    {
        const char* key;
        int stored;
        int expect;
    };
    // The ranges are 0 to 2 for the mode, 1 to 13 for the level and 0 to 13 for the hard-mode
    // count. Each key has rows below and above its range, and one inside that must come back
    // unchanged.
    const IntCase ints[] = {
        {"mode", 7, 2},       {"mode", INT_MAX, 2}, {"mode", -1, 0},      {"mode", INT_MIN, 0},
        {"mode", 1, 1},       {"lvl", 0, 1},        {"lvl", -40, 1},      {"lvl", 14, 13},
        {"lvl", INT_MAX, 13}, {"lvl", 6, 6},        {"hardCount", -3, 0}, {"hardCount", INT_MAX, 13},
        {"hardCount", 4, 4},
    };
    for (const IntCase& c : ints)
    {
        prefs->SetInt(c.key, c.stored);
        const std::string key = c.key;
        // The key picks the reader. The default of 1 given for the mode plays no part here,
        // because a value is stored.
        const int read = key == "mode"  ? ManagerScript::StoredMode(prefs, 1)
                         : key == "lvl" ? ManagerScript::StoredLevel(prefs)
                                        : ManagerScript::StoredHardCount(prefs);
        EXPECT_EQ(read, c.expect) << c.key << " " << c.stored;
    }
    // With nothing stored the readers fall back. The mode's default comes from the caller, which
    // is why two values are tried, and a null store gives that default too.
    prefs->DeleteAll();
    EXPECT_EQ(ManagerScript::StoredMode(prefs, 0), 0) << "the director's default";
    EXPECT_EQ(ManagerScript::StoredMode(prefs, 1), 1) << "the difficulty page's default";
    EXPECT_EQ(ManagerScript::StoredMode(nullptr, 1), 1);
    EXPECT_EQ(ManagerScript::StoredLevel(prefs), 1);
    EXPECT_EQ(ManagerScript::StoredHardCount(prefs), 0);
    prefs->SetFloat("lvl", 9.0f);
    EXPECT_EQ(ManagerScript::StoredLevel(prefs), 1) << "a key of another type reads as the default";

    struct VolumeCase
    {
        float stored;
        float expect;
    };
    // Values are brought to whole steps from 0 to 10, so 3.4 reads as 3, and the infinities land
    // on the two ends. NaN has no nearest step; its -1 is only a mark telling the loop to expect
    // the key's own default.
    const VolumeCase volumes[] = {
        {4.0f, 4.0f},
        {11.0f, 10.0f},
        {-2.0f, 0.0f},
        {3.4f, 3.0f},
        {std::numeric_limits<float>::infinity(), 10.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), -1.0f},
    };
    for (const VolumeCase& c : volumes)
    {
        for (const char* key : {"sfxVolume", "musicVolume"})
        {
            prefs->SetFloat(key, c.stored);
            const float fallback = std::string(key) == "musicVolume" ? 5.0f : 7.0f;
            EXPECT_EQ(ManagerScript::StoredVolume(prefs, key), c.expect < 0.0f ? fallback : c.expect)
                << key << " " << c.stored;
        }
    }

    // The volumes applied at start and the progression follow the same reading.
    prefs->SetFloat("musicVolume", 1e30f);
    prefs->SetFloat("sfxVolume", std::numeric_limits<float>::quiet_NaN());
    prefs->SetInt("lvl", INT_MAX);
    // The manager applies the stored volumes as it starts: 1e30 counts as 10, which is 0 dB, and
    // NaN as the default of 7.
    ManagerScript& m = AddManager();
    EXPECT_NEAR(Db("musicVolume"), 0.0f, 0.01f);
    EXPECT_NEAR(Db("sfxVolume"), 20.0f * std::log10(0.7f), 0.01f);
    m.nextLevel = 12;
    m.LevelComplete();
    EXPECT_EQ(prefs->GetInt("lvl", 1), INT_MAX) << "12 is below the highest chapter, so nothing is stored";
    // Read as level 1, so winning chapter 3 is progress and 4 is stored in place of the bad value.
    prefs->SetInt("lvl", -5);
    m.nextLevel = 3;
    m.LevelComplete();
    EXPECT_EQ(prefs->GetInt("lvl", 1), 4);
}

TEST_F(ManagerFixture, RefusalRulesOfTheSoundService)
{
    ManagerScript& m = AddManager(3);
    EXPECT_NE(m.PlayShortSound(Clip(), false), nullptr);
    // Pausing and then removing the sounds is what a level end does, and it leaves background
    // sounds disabled. From here ordinary and common short sounds are refused, while priority,
    // long and paused-screen sounds still play.
    m.AudioPause(true);
    m.AudioRemoveAll();
    EXPECT_EQ(m.PlayShortSound(Clip(), false), nullptr) << "after a level end";
    EXPECT_EQ(m.PlayShortCommonSound(Clip()), nullptr);
    engine::AudioSource* priority = m.PlayShortSound(Clip(), true);
    ASSERT_NE(priority, nullptr);
    EXPECT_TRUE(priority->IsPlaying());
    m.PlayLongSound(Clip());
    EXPECT_TRUE(m.audioLongArray[0]->IsPlaying());
    m.PlayPausedSound(Clip());
    EXPECT_TRUE(m.audioShortArray[0]->IsPlaying());

    // Lifts the refusal by hand, so the checks below meet only the time gate of the common sounds.
    m.backgroundSoundDisabled = false;
    EXPECT_NE(m.PlayShortCommonSound(Clip()), nullptr);
    EXPECT_EQ(m.PlayShortCommonSound(Clip()), nullptr) << "same frame: the gate is closed";
    engine->RunFrames(1);
    EXPECT_NE(m.PlayShortCommonSound(Clip()), nullptr) << "0.01 s of game time later";
    // The gate was closed again by the sound just played. Five frames pass, but with a time scale
    // of 0 no game time does, so it cannot reopen.
    engine->time.timeScale = 0.0f;
    engine->RunFrames(5);
    EXPECT_EQ(m.PlayShortCommonSound(Clip()), nullptr) << "frozen game time keeps the gate closed";
}

TEST_F(ManagerFixture, LongPoolTakesTurnsAndCutsTheOldest)
{
    ManagerScript& m = AddManager(3);
    for (int i = 0; i < 3; ++i)
    {
        m.PlayLongSound(Clip());
    }
    // Three requests used sources 0, 1 and 2, and the index has wrapped to 0.
    EXPECT_EQ(m.audioLongIndex, 0);
    // Paused first, so the fourth request must both replace the clip and set a paused source
    // playing. The other clip makes the replacement visible.
    m.audioLongArray[0]->Pause();
    m.PlayLongSound({"tune", tune.get()});
    EXPECT_EQ(m.audioLongArray[0]->GetClip().clip, tune.get());
    EXPECT_TRUE(m.audioLongArray[0]->IsPlaying()) << "the fourth request restarts the first source";
    EXPECT_EQ(m.audioLongIndex, 1);
}

TEST_F(ManagerFixture, PauseResumeAndCopiesThatLeave)
{
    ManagerScript& m = AddManager();
    engine::AudioSource* a = m.PlayShortSound(Clip(), false);
    engine::AudioSource* b = m.PlayShortSound(Clip(), false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Destroyed behind the manager's back: its list still holds an entry for this copy until the
    // next walk, which pausing triggers.
    engine->Destroy(b->gameObject());
    engine->RunFrames(1);
    m.AudioPause(true);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(m.currentClips.size(), 1u) << "destroyed copies are dropped on the walk";
    m.AudioPause(false);
    EXPECT_TRUE(a->IsPlaying());
    // The copy removes itself once 0.1 s plus its clip's 0.1 s of game time have passed.
    engine->RunFrames(13);
    EXPECT_TRUE(m.currentClips.empty());
    EXPECT_EQ(engine->Find("Sound"), nullptr);
}

TEST_F(ManagerFixture, ASoundAfterOneThatEndedReusesItsCopyAsIfNew)
{
    ManagerScript& m = AddManager();
    engine::AudioSource* first = m.PlayShortSound(Clip(), false);
    ASSERT_NE(first, nullptr);
    // A mark left by the first user, which must not carry over to the next sound.
    first->SetVolume(0.2f);
    // Although the object is kept for reuse, a reference held to the ended sound must read as
    // empty, or its holder could alter a later, unrelated sound.
    engine::Ref<engine::AudioSource> held(first);
    engine->RunFrames(13);
    EXPECT_FALSE(held) << "the ended sound is gone for whoever held it";
    EXPECT_TRUE(m.currentClips.empty());
    // Both numbers are taken after the first sound has ended, so creating an object for the second
    // would change them.
    const std::size_t objects = engine->ObjectCount();
    const std::uint64_t version = engine->StructureVersion();
    engine::AudioSource* second = m.PlayShortSound(Clip(), false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(engine->ObjectCount(), objects) << "the copy is reused";
    EXPECT_EQ(engine->StructureVersion(), version);
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_FLOAT_EQ(second->GetVolume(), 1.0f) << "the template's volume, not the last user's";
    // While idle the copy cannot be found by name; in use again, it can.
    EXPECT_EQ(engine->Find("Sound"), &second->gameObject());
    ASSERT_EQ(m.currentClips.size(), 1u);
    EXPECT_EQ(m.currentClips[0].Get(), second);
    engine->RunFrames(13);
    EXPECT_TRUE(m.currentClips.empty()) << "the reused copy removes itself again";
    EXPECT_EQ(engine->Find("Sound"), nullptr);
}

TEST_F(ManagerFixture, MusicChangeFadesThenStartsAndNamesTheTrack)
{
    ManagerScript& m = AddManager();
    engine::AudioClipRef first{"Night Hum", tune.get()};
    // Frames until the channel plays `wanted` at full volume again.
    auto framesUntil = [&](const engine::AudioClip* wanted)
    {
        int frames = 0;
        // The limit of 100 makes a fade that never finishes fail on the count instead of hanging
        // the test.
        while ((m.musicSource->GetClip().clip != wanted || m.musicSource->GetVolume() < 1.0f) && frames < 100)
        {
            engine->RunFrames(1);
            ++frames;
        }
        return frames;
    };
    m.MusicCheck(first);
    // The credit changes with the request, before the fade is over.
    EXPECT_EQ(m.musicCredit, "Music: Vardolen - Night Hum");
    EXPECT_EQ(framesUntil(tune.get()), 25) << "the channel starts at volume 1, so even the first track waits";
    EXPECT_TRUE(m.musicSource->IsPlaying());
    m.MusicCheck(first);
    // Three frames would be enough for a fade to lower the volume, had one been started.
    engine->RunFrames(3);
    EXPECT_FLOAT_EQ(m.musicSource->GetVolume(), 1.0f) << "same track: nothing changes";
    m.MusicCheck(Clip());
    engine->RunFrames(9);
    // The channel still holds this track, fading towards the other one. Asking for it again does
    // not undo the fade: the volume of 0.6 left after ten steps runs out in 15 steps of 0.04, and
    // the track then starts at full volume.
    m.MusicCheck(first);
    EXPECT_EQ(framesUntil(tune.get()), 15) << "a change during a fade goes on from the volume reached";
    m.MusicCheck(Clip());
    EXPECT_EQ(framesUntil(clip.get()), 25) << "25 steps of 0.04, each at least a frame";
    EXPECT_FLOAT_EQ(m.musicSource->GetVolume(), 1.0f);
    EXPECT_EQ(m.musicCredit, "Music: Vardolen - beep");
}

TEST_F(ManagerFixture, DisplayModesAtTheCurrentRefreshRate)
{
    // Two entries share a size and differ only in rate, so the filter on the current 60 Hz has
    // something to drop.
    Make({{1280, 720, 60}, {1280, 720, 144}, {1920, 1080, 60}, {2560, 1440, 60}}, {1920, 1080, 60});
    ManagerScript& m = AddManager();
    // The window is 1280x720 (the headless default), which the list has at 60 Hz.
    ASSERT_EQ(m.filteredRes.size(), 3u) << "144 Hz is never offered";
    EXPECT_EQ(m.filteredRes[0].width, 2560) << "the platform's list, reversed";
    EXPECT_EQ(m.SelectedResolutionText(), "1280x720");
    EXPECT_EQ(m.currentResIndex, 2);
    engine::TextLabel& label = engine->CreateObject("label").AddComponent<engine::TextLabel>();
    m.ResolutionSwitch(&label, true);
    EXPECT_EQ(label.text, "2560x1440") << "right from the last wraps to the first";
    // Two steps left from index 0: the first wraps to the last entry, 1280x720, and the second
    // reaches 1920x1080 at index 1.
    m.ResolutionSwitch(&label, false);
    m.ResolutionSwitch(&label, false);
    EXPECT_EQ(label.text, "1920x1080");
    m.ResolutionPrinter(&label, true);
    EXPECT_EQ(label.text, "1280x720") << "an unapplied choice is dropped";
    // The choice is back at index 2, so one step left selects index 1. Only ResolutionSet makes it
    // the default that a dropped choice returns to.
    m.ResolutionSwitch(&label, false);
    m.ResolutionSet();
    EXPECT_EQ(m.defaultResIndex, 1);

    // Replaces the world, so the manager and label above are gone. The window's 1280x720 is not in
    // this list, which makes two entries out of one.
    Make({{800, 600, 60}}, {1920, 1080, 60});
    ManagerScript& other = AddManager();
    ASSERT_EQ(other.filteredRes.size(), 2u);
    EXPECT_EQ(other.SelectedResolutionText(), "1280x720") << "the current size is put first when missing";
    EXPECT_EQ(other.currentResIndex, 0);
}

} // namespace game::test
