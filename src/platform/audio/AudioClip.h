// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Result.h"

namespace engine
{

/// How a clip stores its samples.
enum class SampleFormat
{
    Float32,
    Int16
};

/// A sound in memory: interleaved PCM at the engine's rate (48 kHz), mono or stereo, float or 16-bit.
/// A clip is immutable once made, so the mixing thread may read it while the game thread holds it.
/// @warning The mixer keeps a pointer to every clip it plays: a clip must outlive the voices that play it
/// (the engine keeps its AudioLibrary alive longer than its mixer). Never move a clip that is playing.
class AudioClip final
{
public:
    /// Frames per second of every clip and of the mixer's output.
    static constexpr int kSampleRate = 48000;

    AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    AudioClip(AudioClip&&) = default;
    AudioClip& operator=(AudioClip&&) = default;

    /// Makes a clip from interleaved float samples (nominally in [-1, 1]) at 48 kHz.
    /// channels must be 1 or 2 and samples.size() a multiple of it; otherwise the result is an error.
    [[nodiscard]] static Result<AudioClip> FromFloat(std::string name, std::vector<float> samples, int channels);
    /// Makes a clip from interleaved 16-bit samples at 48 kHz; same rules as FromFloat.
    [[nodiscard]] static Result<AudioClip> FromInt16(std::string name, std::vector<std::int16_t> samples,
                                                     int channels);
    /// Linear resampling of interleaved float samples from sourceRate (Hz, > 0) to 48 kHz.
    static std::vector<float> ResampleTo48k(const std::vector<float>& samples, int channels, int sourceRate);

    /// The name content uses to refer to the clip ("footstep", "menuTheme").
    const std::string& GetName() const { return name; }
    /// Display title (music credit line); the name when no title was given.
    const std::string& GetTitle() const { return title.empty() ? name : title; }
    void SetTitle(std::string newTitle) { title = std::move(newTitle); }
    /// Length in seconds (frames / 48000).
    float GetLength() const { return static_cast<float>(frames) / static_cast<float>(kSampleRate); }
    /// Length in frames (one frame holds one sample per channel).
    std::int64_t GetFrames() const { return frames; }
    int GetChannels() const { return channels; }
    SampleFormat GetFormat() const { return format; }
    /// Sample of one channel at one frame, as float in [-1, 1]. Both must be in range.
    float GetSample(std::int64_t frame, int channel) const;
    /// The interleaved samples; empty unless the clip has that format.
    const std::vector<float>& GetFloatData() const { return floatData; }
    const std::vector<std::int16_t>& GetInt16Data() const { return int16Data; }

private:
    std::string name;
    std::string title;
    std::vector<float> floatData;
    std::vector<std::int16_t> int16Data;
    std::int64_t frames = 0;
    int channels = 1;
    SampleFormat format = SampleFormat::Float32;
};

} // namespace engine
