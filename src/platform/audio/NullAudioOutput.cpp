// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/NullAudioOutput.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace engine
{

NullAudioOutput::NullAudioOutput(AudioMixer& targetMixer)
    : mixer(targetMixer), block(static_cast<std::size_t>(2 * kBlockFrames), 0.0f)
{
}

void NullAudioOutput::MixFrames(std::int64_t frames)
{
    float maxAbs = 0.0f;
    double sumSquares = 0.0;
    std::int64_t total = 0;
    while (frames > 0)
    {
        const int n = static_cast<int>(std::min<std::int64_t>(frames, kBlockFrames));
        mixer.Mix(block.data(), n);
        std::fill(block.begin() + 2 * n, block.end(), 0.0f);
        for (int i = 0; i < 2 * n; ++i)
        {
            maxAbs = std::max(maxAbs, std::fabs(block[static_cast<std::size_t>(i)]));
            sumSquares += static_cast<double>(block[static_cast<std::size_t>(i)]) * block[static_cast<std::size_t>(i)];
        }
        frames -= n;
        total += n;
    }
    framesMixed += total;
    peak = maxAbs;
    rms = total > 0 ? static_cast<float>(std::sqrt(sumSquares / static_cast<double>(2 * total))) : 0.0f;
}

void NullAudioOutput::Advance(double seconds)
{
    pendingFrames += std::max(seconds, 0.0) * AudioClip::kSampleRate;
    const double whole = std::floor(pendingFrames);
    pendingFrames -= whole;
    MixFrames(static_cast<std::int64_t>(whole));
}

} // namespace engine
