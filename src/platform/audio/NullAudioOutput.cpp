// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/NullAudioOutput.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace engine
{

// Pulls sound out of a mixer without a device and measures its loudness. Advance turns seconds
// into whole frames, and MixFrames mixes them in blocks, measuring each block just before the next
// one overwrites it. The last block stays in the buffer until GetRms adds it to the settled sums,
// then caches both peak and RMS until the next mix. The buffer holds two floats per frame.
NullAudioOutput::NullAudioOutput(AudioMixer& targetMixer)
    : mixer(targetMixer), block(static_cast<std::size_t>(2 * kBlockFrames), 0.0f)
{
}

void NullAudioOutput::SetSilent(bool value)
{
    silent = value;
    // Clearing the samples and the settled values together makes both getters report 0 until the
    // next mix, whichever mode is chosen.
    std::fill(block.begin(), block.end(), 0.0f);
    settledPeak = 0.0f;
    settledSumSquares = 0.0;
    lastBlockFrames = 0;
    measured = false;
}

void NullAudioOutput::MixFrames(std::int64_t frames)
{
    if (silent)
    {
        std::int64_t total = 0;
        for (; frames > 0; frames -= kBlockFrames)
        {
            const int n = static_cast<int>(std::min<std::int64_t>(frames, kBlockFrames));
            mixer.Mix(nullptr, n);
            total += n;
        }
        framesMixed += total;
        settledPeak = 0.0f;
        settledSumSquares = 0.0;
        measuredFrames = total;
        lastBlockFrames = 0;
        measured = false;
        return;
    }
    float maxAbs = 0.0f;
    double sumSquares = 0.0;
    std::int64_t total = 0;
    int last = 0;
    while (frames > 0)
    {
        const int n = static_cast<int>(std::min<std::int64_t>(frames, kBlockFrames));
        if (last > 0)
        {
            // The block about to be overwritten is measured now, in the order it was mixed.
            for (int i = 0; i < 2 * last; ++i)
            {
                const float v = block[static_cast<std::size_t>(i)];
                maxAbs = std::max(maxAbs, std::fabs(v));
                sumSquares += static_cast<double>(v) * v;
            }
        }
        mixer.Mix(block.data(), n);
        // 2500 frames mix as 1024, 1024 and 452; zeroing from sample 904 on keeps the second
        // block's tail out of the third.
        std::fill(block.begin() + 2 * n, block.end(), 0.0f);
        frames -= n;
        total += n;
        last = n;
    }
    framesMixed += total;
    settledPeak = maxAbs;
    settledSumSquares = sumSquares;
    measuredFrames = total;
    lastBlockFrames = last;
    measured = false;
}

float NullAudioOutput::GetPeak() const
{
    // Called for its side effect: it brings peak up to date.
    GetRms();
    return peak;
}

float NullAudioOutput::GetRms() const
{
    if (!measured)
    {
        float maxAbs = settledPeak;
        double sumSquares = settledSumSquares;
        for (int i = 0; i < 2 * lastBlockFrames; ++i)
        {
            const float v = block[static_cast<std::size_t>(i)];
            maxAbs = std::max(maxAbs, std::fabs(v));
            sumSquares += static_cast<double>(v) * v;
        }
        peak = maxAbs;
        rms = measuredFrames > 0
                  ? static_cast<float>(std::sqrt(sumSquares / static_cast<double>(2 * measuredFrames)))
                  : 0.0f;
        measured = true;
    }
    return rms;
}

void NullAudioOutput::Advance(double seconds)
{
    // At 48 kHz, 0.0101 s is 484.8 frames: 484 are mixed and 0.8 carries, so the same step again
    // gives 485.
    pendingFrames += std::max(seconds, 0.0) * AudioClip::kSampleRate;
    const double whole = std::floor(pendingFrames);
    pendingFrames -= whole;
    MixFrames(static_cast<std::int64_t>(whole));
}

} // namespace engine
