// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

namespace engine
{

class AudioMixer;

/// The audio back end of headless runs and tests: it drives the mixer like a device would, by the frames
/// it is asked for, and throws the sound away after measuring how loud it was. Game thread only.
class NullAudioOutput final
{
public:
    /// Frames mixed per Mix call, the size of a typical device buffer.
    static constexpr int kBlockFrames = 1024;

    explicit NullAudioOutput(AudioMixer& mixer);
    NullAudioOutput(const NullAudioOutput&) = delete;
    NullAudioOutput& operator=(const NullAudioOutput&) = delete;

    /// Mixes frames (at 48 kHz) in device-sized blocks.
    void MixFrames(std::int64_t frames);
    /// Mixes the frames that seconds of real time cover; fractions of a frame carry over to the next call.
    void Advance(double seconds);

    /// A silent output advances the mixer's voices exactly as mixing does, without making the sound: for runs
    /// that nobody hears (the headless runner). Its peak and RMS read 0 and its last block is silence.
    void SetSilent(bool value);
    bool IsSilent() const { return silent; }

    /// Largest absolute sample of the latest MixFrames or Advance call (0 when it mixed nothing).
    float GetPeak() const;
    /// Root mean square over both channels of the latest call.
    float GetRms() const;
    /// Frames mixed since construction.
    std::int64_t GetFramesMixed() const { return framesMixed; }
    /// The most recent block as interleaved stereo (the tail of the latest call).
    const std::vector<float>& GetLastBlock() const { return block; }

private:
    AudioMixer& mixer;
    std::vector<float> block;
    double pendingFrames = 0.0;
    std::int64_t framesMixed = 0;
    // Loudness of the latest call. The blocks before its last are measured as they are mixed; the last
    // block stays in `block` and is measured only when asked, since most runs never ask.
    float settledPeak = 0.0f;
    double settledSumSquares = 0.0;
    std::int64_t measuredFrames = 0;
    int lastBlockFrames = 0;
    bool silent = false;
    mutable bool measured = true;
    mutable float peak = 0.0f;
    mutable float rms = 0.0f;
};

} // namespace engine
