// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
//
// Sound and music recipes (data/audio/): a file parses or is an error naming the file, and a short sound
// or track renders to finite samples. Long ones are only parsed: rendering minutes of music per input
// would leave no time for the parser.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzWorld.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"

namespace
{
// Seconds of audio one input may render.
constexpr double kRenderBudgetSeconds = 1.0;

double SoundSeconds(const engine::SoundDef& sound)
{
    double longest = 0.0;
    for (const engine::SynthLayerDef& l : sound.layers)
    {
        const double t = static_cast<double>(l.delay) + l.attack + l.decay + l.hold + l.release;
        if (!std::isfinite(t))
        {
            return 1e30;
        }
        longest = std::max(longest, t);
    }
    return longest;
}

double MusicSeconds(const engine::MusicDef& music)
{
    double beats = 0.0;
    for (int index : music.sequence)
    {
        if (index >= 0 && static_cast<std::size_t>(index) < music.patterns.size())
        {
            beats += music.patterns[static_cast<std::size_t>(index)].beats;
        }
    }
    double release = 0.0;
    for (const engine::InstrumentDef& i : music.instruments)
    {
        release = std::max(release, SoundSeconds(i.voice));
    }
    return music.tempoBpm > 0.0f ? beats * 60.0 / music.tempoBpm + release + 2.0 * music.echoBeats : 1e30;
}

void CheckFinite(const std::vector<float>& samples, const std::string& name)
{
    for (float s : samples)
    {
        if (!std::isfinite(s))
        {
            fuzz::FuzzWorld::Fail("'" + name + "' rendered a sample that is not a number");
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::FuzzWorld::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = "audio/fuzz.json";
    auto recipes = engine::SoundRecipe::ParseText(std::string(fuzz::FuzzWorld::Text(data, size)), file);
    if (!recipes)
    {
        if (recipes.GetError().file != file)
        {
            fuzz::FuzzWorld::Fail("an error that does not name the file: " + recipes.GetError().Message());
        }
        return 0;
    }
    double budget = kRenderBudgetSeconds;
    for (const engine::SoundDef& sound : recipes->sounds)
    {
        const double seconds = SoundSeconds(sound);
        if (seconds <= budget)
        {
            budget -= seconds;
            CheckFinite(engine::Synth::RenderSound(sound, engine::Synth::SeedFromName(sound.name)),
                        sound.name);
        }
    }
    for (const engine::MusicDef& music : recipes->music)
    {
        const double seconds = MusicSeconds(music);
        if (seconds <= budget)
        {
            budget -= seconds;
            CheckFinite(engine::Synth::RenderMusic(music), music.name);
        }
    }
    return 0;
}
