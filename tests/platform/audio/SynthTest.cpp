// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"

namespace engine
{
namespace
{
// Follows sound recipes from JSON text to samples and on to named clips. Most tests share this
// recipe of two sounds and one tune: it is parsed into definitions, rendered by Synth, or loaded
// whole through AudioLibrary. Its times are chosen so that sample counts can be worked out by hand
// at 48000 frames a second. A table of broken recipes checks that each error names the file, the
// field and the reason, and the last test mixes good, bad and unrelated files in one folder.
const char* kRecipe = R"({
  "format": "repairshift-sound", "version": 1,
  "sounds": {
    "zap": {"volume": 0.8, "layers": [
      {"wave": "square", "frequencyHz": 880, "sweepRatio": 0.25, "attack": 0.001, "decay": 0.12,
       "lowPassHz": 6000},
      {"wave": "noise", "frequencyHz": 4000, "attack": 0.0, "decay": 0.05, "volume": 0.4, "delay": 0.02}
    ]},
    "hum": {"layers": [{"wave": "sine", "frequencyHz": 440, "attack": 0.0, "decay": 0.0, "sustain": 1,
                        "hold": 0.5, "release": 0.0}]}
  },
  "music": {
    "tune": {
      "title": "Little Tune", "tempoBpm": 120, "echoBeats": 0.5, "echoMix": 0.3,
      "instruments": {
        "lead": {"volume": 0.4, "pan": -0.5, "layers": [{"wave": "triangle", "decay": 0.2, "sustain": 0.5}]},
        "bass": {"volume": 0.5, "layers": [{"wave": "saw", "pitchRatio": 0.5, "lowPassHz": 800}]}
      },
      "patterns": {
        "A": {"lead": "C5:0.5 E5:0.5 G5 r:1 C5+E5+G5:1", "bass": "C3:1*4"},
        "B": {"lead": "A4:2:0.7 60:2"}
      },
      "sequence": ["A", "B", "A"]
    }
  }
})";

// Largest absolute sample, so a negative swing counts as much as a positive one; an empty buffer
// gives 0.
float Peak(const std::vector<float>& s)
{
    float p = 0.0f;
    for (float v : s)
    {
        p = std::max(p, std::fabs(v));
    }
    return p;
}
} // namespace

TEST(SoundRecipe, NoteNames)
{
    struct Case
    {
        const char* name;
        int midi;
    };
    // A name maps to 12 * (octave + 1) plus the semitone above C: A4 is 60 + 9 = 69, C-1 is 0 and
    // G9 is 120 + 7 = 127. A plain number is taken as the MIDI note itself. An unknown letter, a
    // missing octave or trailing text gives -1.
    const Case cases[] = {{"A4", 69},  {"C4", 60}, {"C#4", 61}, {"Db4", 61}, {"Bb3", 58}, {"C-1", 0},
                          {"G9", 127}, {"60", 60}, {"H4", -1},  {"C", -1},   {"C4x", -1}, {"", -1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(SoundRecipe::ParseNoteName(c.name), c.midi) << c.name;
    }
    EXPECT_NEAR(Synth::MidiToHz(69), 440.0, 1e-9);
    // Note 57 is twelve semitones below 69, one octave, so the frequency halves from 440 to 220.
    EXPECT_NEAR(Synth::MidiToHz(57), 220.0, 1e-9);
}

TEST(SoundRecipe, ParsesSoundsAndMusic)
{
    Result<SoundRecipeFile> r = SoundRecipe::ParseText(kRecipe, "audio/test.json");
    ASSERT_TRUE(r.Ok()) << r.GetError().Message();
    // The sizes are asserted first because the lines below index into these lists.
    ASSERT_EQ(r->sounds.size(), 2u);
    ASSERT_EQ(r->music.size(), 1u);
    const MusicDef& m = r->music[0];
    EXPECT_EQ(m.title, "Little Tune");
    ASSERT_EQ(m.patterns.size(), 2u);
    // Pattern A: lead 0.5 + 0.5 + 1 + 1 rest + 1 chord = 4 beats; bass 4 x 1.
    EXPECT_DOUBLE_EQ(m.patterns[0].beats, 4.0);
    // Pattern B has one part with two notes of 2 beats; the 0.7 in its first note is a velocity
    // and adds no length.
    EXPECT_DOUBLE_EQ(m.patterns[1].beats, 4.0);
    // The sequence holds indices into the pattern list, not names: "A", "B", "A" becomes 0, 1, 0.
    ASSERT_EQ(m.sequence, (std::vector<int>{0, 1, 0}));
    // Instrument indices follow name order, so "bass" is 0 and "lead" is 1. The part is picked by
    // that index because the order of parts is not assumed.
    const PartDef& lead =
        m.patterns[0].parts[1].instrument == 1 ? m.patterns[0].parts[1] : m.patterns[0].parts[0];
    // The rest moves time on but is not stored as a note.
    ASSERT_EQ(lead.notes.size(), 6u) << "three notes and a three-note chord";
    // Note 3 is the first of the chord. It starts after 0.5 + 0.5 + 1 beats of notes and 1 beat of
    // rest; a note without a length, like G5, lasts one beat.
    EXPECT_DOUBLE_EQ(lead.notes[3].beat, 3.0);
    // The last chord note is G5: 12 * 6 + 7 = 79.
    EXPECT_EQ(lead.notes[5].midi, 79);
}

// Runs each broken text through ParseText and checks the file, the exact path to the field and
// part of the reason.
TEST(SoundRecipe, BadRecipesNameFileAndField)
{
    struct Case
    {
        std::string json;
        std::string pointer;
        std::string reason;
    };
    // Left open on purpose: each case that uses it adds its own section and the closing brace.
    const std::string head = R"({"format": "repairshift-sound", "version": 1, )";
    // Most cases break one rule in an otherwise valid recipe, so the reported path can only come
    // from that rule. When the fault is a sum, as with hold, release and delay of 9 each, the path
    // names the whole sound instead of one field.
    const Case cases[] = {
        {R"({"format": "other", "version": 1})", "/format", "expected"},
        {R"({"format": "repairshift-sound", "version": 2})", "/version", "not known"},
        {head + R"("sounds": {"a": {"layers": [{"wave": "sqare", "frequencyHz": 1}]}}})",
         "/sounds/a/layers/0/wave", "unknown waveform \"sqare\""},
        {head + R"("sounds": {"a": {"layers": [{"wave": "sine", "frequencyHz": 1, "decay": "x"}]}}})",
         "/sounds/a/layers/0/decay", "expected a number"},
        {head + R"("sounds": {"a": {"layers": [{"wave": "sine", "frequencyHz": 1, "sustain": 3}]}}})",
         "/sounds/a/layers/0/sustain", "outside"},
        {head + R"("sounds": {"a": {"layers": [{"wave": "sine"}]}}})", "/sounds/a/layers/0/frequencyHz",
         "missing"},
        {head + R"("sounds": {"a": {"layers": [{"wave": "sine", "frequencyHz": 1, "colour": 2}]}}})",
         "/sounds/a/layers/0/colour", "unknown key"},
        {head + R"("sounds": {"a": {"layers": []}}})", "/sounds/a/layers", "non-empty"},
        {head + R"("sounds": {"a": {"layers": [{"wave": "sine", "frequencyHz": 1, "hold": 9, "release": 9,
                                      "delay": 9}]}}})",
         "/sounds/a", "more than a sound effect"},
        {head + R"("music": {"m": {"instruments": {"i": {"layers": [{"wave": "sine"}]}},
                   "patterns": {"A": {"i": "C4 X9"}}, "sequence": ["A"]}}})",
         "/music/m/patterns/A/i", "note 2 \"X9\": unknown note"},
        {head + R"("music": {"m": {"instruments": {"i": {"layers": [{"wave": "sine"}]}},
                   "patterns": {"A": {"j": "C4"}}, "sequence": ["A"]}}})",
         "/music/m/patterns/A/j", "no instrument"},
        {head + R"("music": {"m": {"instruments": {"i": {"layers": [{"wave": "sine"}]}},
                   "patterns": {"A": {"i": "C4:0"}}, "sequence": ["A"]}}})",
         "/music/m/patterns/A/i", "length"},
        // A note's fields split at ':' and a chord's notes at '+', empty pieces kept but a trailing one
        // dropped.
        {head + R"("music": {"m": {"instruments": {"i": {"layers": [{"wave": "sine"}]}},
                   "patterns": {"A": {"i": "C4: E4::1"}}, "sequence": ["A"]}}})",
         "/music/m/patterns/A/i", "note 2 \"E4::1\": bad number"},
        {head + R"("music": {"m": {"instruments": {"i": {"layers": [{"wave": "sine"}]}},
                   "patterns": {"A": {"i": "C4:1:1:1"}}, "sequence": ["A"]}}})",
         "/music/m/patterns/A/i", "expected NOTE[:BEATS[:VELOCITY]]"},
        {head + R"("music": {"m": {"instruments": {"i": {"layers": [{"wave": "sine"}]}},
                   "patterns": {"A": {"i": "C4+E4+ :2 C4++E4"}}, "sequence": ["A"]}}})",
         "/music/m/patterns/A/i", "note 2 \":2\": expected NOTE"},
        {head + R"("music": {"m": {"instruments": {"i": {"layers": [{"wave": "sine"}]}},
                   "patterns": {"A": {"i": "C4++E4"}}, "sequence": ["A"]}}})",
         "/music/m/patterns/A/i", "unknown note \"\""},
        {head + R"("music": {"m": {"instruments": {"i": {"layers": [{"wave": "sine"}]}},
                   "patterns": {"A": {"i": "C4"}}, "sequence": ["B"]}}})",
         "/music/m/sequence/0", "no pattern named \"B\""},
        {head + R"("music": {"m": {"instruments": {"i": {"layers": [{"wave": "sine", "hold": 1}]}},
                   "patterns": {"A": {"i": "C4"}}, "sequence": ["A"]}}})",
         "/music/m/instruments/i/layers/0/hold", "note's length"},
        {"{not json", "", "bad JSON"},
        // From issue 12: a number beyond a double ended the game instead of failing the file.
        {head + R"("sounds": {"a": {"volume": 1e309, "layers": [{"wave": "sine", "frequencyHz": 1}]}}})", "",
         "number overflow"},
    };
    for (const Case& c : cases)
    {
        Result<SoundRecipeFile> r = SoundRecipe::ParseText(c.json, "audio/bad.json");
        // ASSERT, because a result that parsed has no error for the lines below to read.
        ASSERT_FALSE(r.Ok()) << c.pointer;
        EXPECT_EQ(r.GetError().file, "audio/bad.json");
        // The path must match exactly, while the reason only has to contain the given text, so its
        // wording can grow without breaking the table.
        EXPECT_EQ(r.GetError().where, c.pointer) << r.GetError().Message();
        EXPECT_NE(r.GetError().reason.find(c.reason), std::string::npos) << r.GetError().Message();
    }
}

TEST(Synth, OutputIsDeterministicAndNotSilent)
{
    Result<SoundRecipeFile> r = SoundRecipe::ParseText(kRecipe, "test.json");
    ASSERT_TRUE(r.Ok()) << r.GetError().Message();
    // Picked by name, so the test does not depend on the order in which the sounds were parsed.
    const SoundDef& zap = r->sounds[1].name == "zap" ? r->sounds[1] : r->sounds[0];
    // The square layer lasts 0.001 + 0.12 + 0.05 = 0.171 s, which is 8208 samples at 48000 a
    // second. The noise layer starts 0.02 s late but has a shorter decay, so it ends sooner and
    // does not set the length.
    std::vector<float> a = Synth::RenderSound(zap, 7);
    std::vector<float> b = Synth::RenderSound(zap, 7);
    // Exact equality, not a tolerance: the same definition and seed must give the same samples
    // each time.
    EXPECT_EQ(a, b);
    // Longest layer: the square's 0.001 s attack, 0.12 s decay and the default 0.05 s release.
    EXPECT_EQ(a.size(), 8208u);
    EXPECT_GT(Peak(a), 0.2f);
    // The limit lies above 1.0, so RenderSound is not required to keep its result within full
    // scale.
    EXPECT_LE(Peak(a), 1.2f);
    EXPECT_NE(Synth::RenderSound(zap, 8), a) << "the seed drives the noise";

    // RenderMusic takes no seed. Three patterns of 4 beats at half a second a beat make 6 s, or
    // 576000 samples over both channels.
    std::vector<float> m1 = Synth::RenderMusic(r->music[0]);
    std::vector<float> m2 = Synth::RenderMusic(r->music[0]);
    EXPECT_EQ(m1, m2);
    // 12 beats at 120 bpm, stereo.
    EXPECT_EQ(m1.size(), static_cast<std::size_t>(2 * 6 * 48000));
    EXPECT_GT(Peak(m1), 0.1f);
    // The loop seam carries the tail of the last notes: the very first frames are not silent, although the
    // first note starts with a zero-level attack.
    EXPECT_NE(m1[0], 0.0f);
    // The lead is panned left, so the channels differ.
    float diff = 0.0f;
    // Steps one stereo frame at a time, left at i and right at i + 1, and keeps the largest
    // difference between the two.
    for (std::size_t i = 0; i + 1 < m1.size(); i += 2)
    {
        diff = std::max(diff, std::fabs(m1[i] - m1[i + 1]));
    }
    EXPECT_GT(diff, 0.01f);
}

TEST(Synth, SineHasItsPitch)
{
    Result<SoundRecipeFile> r = SoundRecipe::ParseText(kRecipe, "test.json");
    ASSERT_TRUE(r.Ok());
    const SoundDef& hum = r->sounds[0].name == "hum" ? r->sounds[0] : r->sounds[1];
    std::vector<float> s = Synth::RenderSound(hum, 1);
    // With attack, decay and release at 0, only the 0.5 s hold is left: 24000 samples.
    ASSERT_EQ(s.size(), 24000u);
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
    {
        // Counts a crossing whenever two neighbouring samples differ in sign, with zero counted as
        // positive. Each of the 220 cycles has two crossings; the tolerance of 2 covers the first
        // and last samples, where one may fall just outside.
        crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
    }
    // 440 Hz for 0.5 s crosses zero 440 times.
    EXPECT_NEAR(crossings, 440, 2);
}

TEST(AudioLibrary, LoadsRecipesIntoNamedClips)
{
    AudioLibrary lib;
    ASSERT_TRUE(lib.LoadText(kRecipe, "test.json").Ok());
    // Sounds and music share one set of names, returned in sorted order although the recipe lists
    // "zap" first.
    EXPECT_EQ(lib.GetNames(), (std::vector<std::string>{"hum", "tune", "zap"}));
    const AudioClip* tune = lib.Find("tune");
    ASSERT_NE(tune, nullptr);
    EXPECT_EQ(tune->GetTitle(), "Little Tune");
    EXPECT_EQ(tune->GetChannels(), 2);
    EXPECT_FLOAT_EQ(tune->GetLength(), 6.0f);
    // Without a title in the recipe, the clip's name is its title.
    EXPECT_EQ(lib.Find("zap")->GetTitle(), "zap");
    EXPECT_EQ(lib.Find("missing"), nullptr);

    // Loads the same names again under another file name. The load must fail, and the error must
    // name the file that took the name first.
    Status again = lib.LoadText(kRecipe, "other.json");
    ASSERT_FALSE(again.Ok());
    EXPECT_NE(again.GetError().Message().find("already used by a clip from test.json"), std::string::npos)
        << again.GetError().Message();
    // The refused load neither adds a clip nor removes one.
    EXPECT_EQ(lib.Count(), 3u);
}

TEST(AudioLibrary, LoadFolderTakesWavAndRecipesAndReportsTheBadFile)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rs-audio-library-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "a.json") << kRecipe;
    // The key "atack" is misspelled. It must be reported as an unknown key, because ignoring it
    // would quietly leave the default attack in place.
    std::ofstream(folder / "b.json") << R"({"format": "repairshift-sound", "version": 1,
        "sounds": {"x": {"layers": [{"wave": "sine", "frequencyHz": 1, "atack": 0.1}]}}})";
    // A file with another extension is passed over and is not an error.
    std::ofstream(folder / "notes.txt") << "not audio";
    // The clip's own name does not survive the trip: the library names a WAV clip after its file,
    // so this one becomes "door".
    AudioClip recorded = std::move(AudioClip::FromInt16("ignored", {0, 100, -100, 0}, 1).Value());
    ASSERT_TRUE(WavFile::Save(recorded, (folder / "door.wav").string()).Ok());

    AudioLibrary lib;
    Log::Sink previous = Log::SetSink([](LogLevel, std::string_view, std::string_view) {});
    Status s = lib.LoadFolder(folder.string());
    // Put back before the ASSERT below, which returns on failure and would otherwise leave the log
    // silent for later tests.
    Log::SetSink(previous);
    ASSERT_FALSE(s.Ok());
    EXPECT_NE(s.GetError().Message().find("b.json: /sounds/x/layers/0/atack: unknown key"), std::string::npos)
        << s.GetError().Message();
    // The bad b.json contributes no "x", yet the clips of the other files are all there.
    EXPECT_EQ(lib.GetNames(), (std::vector<std::string>{"door", "hum", "tune", "zap"}));
    EXPECT_EQ(lib.Find("door")->GetFrames(), 4);
    std::filesystem::remove_all(folder);
    // The folder has just been removed, so this covers a missing folder, which is an error and not
    // an empty library.
    EXPECT_FALSE(AudioLibrary().LoadFolder(folder.string()).Ok());
}

} // namespace engine
