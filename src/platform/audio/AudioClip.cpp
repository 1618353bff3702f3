// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <utility>

#include "platform/core/Log.h"

namespace engine
{
namespace
{
// Builds sound clips from samples that are either owned by the clip or kept alive by a shared
// owner, and reads them back as floats. The three factories pass their input through one layout
// check and then fill a default clip, so a bad layout gives an error and no clip. Reading goes
// through one of two raw pointers, chosen by the format, whoever owns the memory. Moves must
// therefore carry the pointers along with their owners.
Status CheckLayout(const std::string& name, std::size_t samples, int channels)
{
    if (channels != 1 && channels != 2)
    {
        return Error{name, "channels",
                     "a clip is mono or stereo, got " + std::to_string(channels) + " channels"};
    }
    // The channel check above rules out a zero divisor. Three samples in stereo are refused, as 3
    // % 2 is 1; no samples at all pass and make an empty clip.
    if (samples % static_cast<std::size_t>(channels) != 0)
    {
        return Error{name, "samples", "sample count is not a whole number of frames"};
    }
    return {};
}
} // namespace

// Starts from the member defaults and lets the move assignment take over the contents, so both
// moves follow the same rules.
AudioClip::AudioClip(AudioClip&& other) noexcept
{
    *this = std::move(other);
}

AudioClip& AudioClip::operator=(AudioClip&& other) noexcept
{
    // Moving a vector onto itself may empty it, which would leave the sample pointer without its
    // buffer.
    if (this != &other)
    {
        name = std::move(other.name);
        title = std::move(other.title);
        floatData = std::move(other.floatData);
        int16Data = std::move(other.int16Data);
        sharedOwner = std::move(other.sharedOwner);
        // A plain move of a pointer or number only copies it, so these are reset by hand;
        // otherwise the moved-from clip would still point at samples it no longer owns.
        floatSamples = std::exchange(other.floatSamples, nullptr);
        int16Samples = std::exchange(other.int16Samples, nullptr);
        frames = std::exchange(other.frames, 0);
        channels = std::exchange(other.channels, 1);
        format = std::exchange(other.format, SampleFormat::Float32);
    }
    return *this;
}

Result<AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> samples, int channels)
{
    if (Status s = CheckLayout(name, samples.size(), channels); !s)
    {
        return s.GetError();
    }
    AudioClip clip;
    clip.name = std::move(name);
    clip.channels = channels;
    clip.format = SampleFormat::Float32;
    // Counted before samples is moved away below: six stereo samples make 3 frames.
    clip.frames = static_cast<std::int64_t>(samples.size()) / channels;
    clip.floatData = std::move(samples);
    // Taken from the clip's own vector, since samples has been moved from by now.
    clip.floatSamples = clip.floatData.data();
    return clip;
}

Result<AudioClip> AudioClip::FromInt16(std::string name, std::vector<std::int16_t> samples, int channels)
{
    if (Status s = CheckLayout(name, samples.size(), channels); !s)
    {
        return s.GetError();
    }
    AudioClip clip;
    clip.name = std::move(name);
    clip.channels = channels;
    clip.format = SampleFormat::Int16;
    clip.frames = static_cast<std::int64_t>(samples.size()) / channels;
    clip.int16Data = std::move(samples);
    clip.int16Samples = clip.int16Data.data();
    return clip;
}

Result<AudioClip> AudioClip::FromShared(std::string name, std::shared_ptr<const void> owner,
                                        const void* samples, SampleFormat format, std::int64_t frames,
                                        int channels)
{
    // Must come before the layout check, where a negative count would become a huge one in the
    // cast to size_t.
    if (frames < 0)
    {
        return Error{name, "frames", "a clip cannot have a negative length"};
    }
    // With 1 or 2 channels the product always divides evenly, so what this really tests is the
    // channel count.
    if (Status s = CheckLayout(name, static_cast<std::size_t>(frames * channels), channels); !s)
    {
        return s.GetError();
    }
    // A null pointer is accepted for a clip of zero frames, which has nothing to read.
    if (samples == nullptr && frames > 0)
    {
        return Error{name, "samples", "no samples"};
    }
    AudioClip clip;
    clip.name = std::move(name);
    clip.channels = channels;
    clip.format = format;
    clip.frames = frames;
    clip.sharedOwner = std::move(owner);
    // The pointer carries no type, so the caller's format alone decides how the memory is read.
    if (format == SampleFormat::Float32)
    {
        clip.floatSamples = static_cast<const float*>(samples);
    }
    else
    {
        clip.int16Samples = static_cast<const std::int16_t*>(samples);
    }
    return clip;
}

std::vector<float> AudioClip::ResampleTo48k(const std::vector<float>& samples, int channels, int sourceRate)
{
    ENGINE_ASSERT(channels > 0 && sourceRate > 0, "resampling needs channels and a positive rate");
    if (sourceRate == kSampleRate)
    {
        return samples;
    }
    const std::int64_t inFrames = static_cast<std::int64_t>(samples.size()) / channels;
    if (inFrames == 0)
    {
        return {};
    }
    // The output covers the same duration; the last input frame is held for the final fraction.
    const std::int64_t outFrames = (inFrames * kSampleRate + sourceRate - 1) / sourceRate;
    // The division above rounds up: one frame at 44100 Hz gives 92099 / 44100, so 2 frames.
    std::vector<float> out(static_cast<std::size_t>(outFrames * channels));
    const double step = static_cast<double>(sourceRate) / kSampleRate;
    for (std::int64_t i = 0; i < outFrames; ++i)
    {
        const double at = static_cast<double>(i) * step;
        const std::int64_t a = static_cast<std::int64_t>(at);
        // Clamped so the blend never reads past the input. Three frames at 24000 Hz become 6 with
        // a step of 0.5; the last one falls at 2.5, where a and b are both 2.
        const std::int64_t b = a + 1 < inFrames ? a + 1 : inFrames - 1;
        const float t = static_cast<float>(at - static_cast<double>(a));
        for (int c = 0; c < channels; ++c)
        {
            const float va = samples[static_cast<std::size_t>(a * channels + c)];
            const float vb = samples[static_cast<std::size_t>(b * channels + c)];
            out[static_cast<std::size_t>(i * channels + c)] = va + (vb - va) * t;
        }
    }
    return out;
}

float AudioClip::GetSample(std::int64_t frame, int channel) const
{
    ENGINE_ASSERT(frame >= 0 && frame < frames && channel >= 0 && channel < channels, "sample out of range");
    const std::size_t i = static_cast<std::size_t>(frame * channels + channel);
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 stays just below 1. Float samples
    // are returned as stored, without clamping.
    return format == SampleFormat::Float32 ? floatSamples[i] : static_cast<float>(int16Samples[i]) / 32768.0f;
}

} // namespace engine
