// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <span>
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

/// A sound: interleaved PCM at the engine's rate (48 kHz), mono or stereo, float or 16-bit, held in memory
/// or in a read-only mapping of a file (the synthesis cache), which the system pages in as it is played.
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
    /// A moved-from clip is empty.
    AudioClip(AudioClip&& other) noexcept;
    AudioClip& operator=(AudioClip&& other) noexcept;

    /// Makes a clip from interleaved float samples (nominally in [-1, 1]) at 48 kHz.
    /// channels must be 1 or 2 and samples.size() a multiple of it; otherwise the result is an error.
    [[nodiscard]] static Result<AudioClip> FromFloat(std::string name, std::vector<float> samples,
                                                     int channels);
    /// Makes a clip from interleaved 16-bit samples at 48 kHz; same rules as FromFloat.
    [[nodiscard]] static Result<AudioClip> FromInt16(std::string name, std::vector<std::int16_t> samples,
                                                     int channels);
    /// Makes a clip over samples that something else keeps in memory (a mapped file): owner keeps them alive
    /// for as long as the clip lives. samples must hold frames * channels values of the given format.
    [[nodiscard]] static Result<AudioClip> FromShared(std::string name, std::shared_ptr<const void> owner,
                                                      const void* samples, SampleFormat format,
                                                      std::int64_t frames, int channels);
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
    std::span<const float> GetFloatData() const
    {
        return {floatSamples, format == SampleFormat::Float32 ? SampleCount() : 0};
    }
    std::span<const std::int16_t> GetInt16Data() const
    {
        return {int16Samples, format == SampleFormat::Int16 ? SampleCount() : 0};
    }

private:
    std::size_t SampleCount() const { return static_cast<std::size_t>(frames * channels); }

    std::string name;
    std::string title;
    // Owned samples, or a shared owner of samples elsewhere. A vector's buffer stays put when the clip is
    // moved, so the pointers below stay valid.
    std::vector<float> floatData;
    std::vector<std::int16_t> int16Data;
    std::shared_ptr<const void> sharedOwner;
    const float* floatSamples = nullptr;
    const std::int16_t* int16Samples = nullptr;
    std::int64_t frames = 0;
    int channels = 1;
    SampleFormat format = SampleFormat::Float32;
};

} // namespace engine
