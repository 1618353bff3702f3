// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioMixer.h"

namespace
{
using namespace engine;

// Builds one second of a quiet sine. The index i runs over interleaved samples, so with two
// channels the neighbouring values of the wave alternate between them.
AudioClip MakeClip(int channels, SampleFormat format)
{
    const int frames = AudioClip::kSampleRate;
    std::vector<float> f(static_cast<std::size_t>(frames * channels));
    for (std::size_t i = 0; i < f.size(); ++i)
    {
        f[i] = 0.1f * std::sin(static_cast<float>(i) * 0.01f);
    }
    if (format == SampleFormat::Float32)
    {
        return std::move(AudioClip::FromFloat("f", std::move(f), channels).Value());
    }
    std::vector<std::int16_t> s(f.size());
    for (std::size_t i = 0; i < f.size(); ++i)
    {
        // The 0.1 amplitude peaks near 3276 after scaling, well inside the int16 range; the cast
        // drops the fraction.
        s[i] = static_cast<std::int16_t>(f[i] * 32767.0f);
    }
    return std::move(AudioClip::FromInt16("s", std::move(s), channels).Value());
}

/// One device callback's worth of work: 32 looping voices (a mix of the four clip layouts, two groups)
/// into 1024 frames. The callback has ~21 ms for this at 48 kHz.
void BM_Mix32Voices1024Frames(benchmark::State& state)
{
    AudioMixer mixer;
    std::vector<AudioClip> clips;
    clips.push_back(MakeClip(1, SampleFormat::Float32));
    clips.push_back(MakeClip(2, SampleFormat::Float32));
    clips.push_back(MakeClip(1, SampleFormat::Int16));
    clips.push_back(MakeClip(2, SampleFormat::Int16));
    // All four clips are in the vector before the first Play, so no growth of the vector moves a
    // clip once a voice has been started from it. i % 4 gives each layout eight voices. i % 8 == 0
    // picks voices 0, 8, 16 and 24 for Music, all on the mono float clip, and leaves 28 for Sfx.
    for (int i = 0; i < 32; ++i)
    {
        (void)mixer.Play(
            clips[static_cast<std::size_t>(i % 4)],
            PlayParams{0.5f, true, false, i % 8 == 0 ? AudioGroup::Music : AudioGroup::Sfx, i * 997});
    }
    (void)mixer.SetFloat("sfxVolume", -3.0f);
    // Two floats per frame, 2048 in all, while Mix is given the frame count of 1024.
    std::vector<float> out(2 * 1024);
    for (auto _ : state)
    {
        mixer.Mix(out.data(), 1024);
        // The samples are not read afterwards, so these two calls make the writes count as used
        // and stop the optimiser from dropping them.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // An item is one frame of one voice, so an iteration counts 32768.
    state.SetItemsProcessed(state.iterations() * 32 * 1024);
}
BENCHMARK(BM_Mix32Voices1024Frames);

/// Rendering every recipe of the game, as the engine does once at start-up.
void BM_RenderGameAudio(benchmark::State& state)
{
    // The environment variable wins over the RS_DATA_DIR macro built into the program. A variable
    // that is set but empty still counts as set.
    const char* env = std::getenv("RS_DATA_DIR");
    const std::string folder = std::string(env != nullptr ? env : RS_DATA_DIR) + "/audio";
    for (auto _ : state)
    {
        // A fresh library per iteration makes each pass load the folder from nothing; its
        // construction and destruction are timed too.
        AudioLibrary library;
        if (Status s = library.LoadFolder(folder); !s)
        {
            state.SkipWithError(s.GetError().Message().c_str());
            break;
        }
        benchmark::DoNotOptimize(library.Count());
    }
}
BENCHMARK(BM_RenderGameAudio)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
