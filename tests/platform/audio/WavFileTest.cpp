// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine
{
namespace
{
/// A WAV file written by hand, field by field, so the reader is checked against the format and not
/// only against our own writer.
std::string HandMadeWav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                        const std::string& data, bool extraChunk = false)
{
    // WAV numbers are stored low byte first. Shifting the bytes out gives that order on any
    // machine: 48000, or 0xBB80, becomes 80 BB 00 00.
    auto u32 = [](std::uint32_t v)
    {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    };
    auto u16 = [](std::uint16_t v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    };
    // The fields add up to the 16 bytes announced for this chunk. Bytes per second and bytes per
    // frame are derived from the others: 24000 Hz mono at 16 bits gives 48000 and 2.
    std::string fmt = u16(format) + u16(channels) + u32(rate) + u32(rate * channels * bits / 8) +
                      u16(static_cast<std::uint16_t>(channels * bits / 8)) + u16(bits);
    std::string body = "WAVE";
    body += "fmt " + u32(16) + fmt;
    if (extraChunk)
    {
        // An odd-sized chunk before the data: the reader must skip its pad byte.
        body += "LIST" + u32(3) + std::string("abc") + std::string(1, '\0');
    }
    // The size is that of the data alone. No pad byte is added, so data should have an even
    // length, as Pcm16 always produces.
    body += "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
    // The RIFF size counts from "WAVE" onwards and leaves out the 8 bytes of the tag and the size
    // itself.
    return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

// Packs samples as 16-bit little-endian bytes: -16384, or 0xC000, becomes 00 C0.
std::string Pcm16(const std::vector<std::int16_t>& v)
{
    std::string s;
    for (std::int16_t x : v)
    {
        s.push_back(static_cast<char>(x & 0xFF));
        s.push_back(static_cast<char>((x >> 8) & 0xFF));
    }
    return s;
}
} // namespace

TEST(WavFile, RoundTripKeepsFormatAndSamples)
{
    std::vector<float> stereo;
    for (int i = 0; i < 4800; ++i)
    {
        // Two values per turn make one stereo frame, so the loop gives 4800 frames with a
        // different signal in each channel; swapped channels would be noticed.
        stereo.push_back(std::sin(static_cast<float>(i) * 0.05f) * 0.8f);
        stereo.push_back(-0.25f);
    }
    AudioClip floatClip = std::move(AudioClip::FromFloat("tone", stereo, 2).Value());
    // Includes both ends of the 16-bit range, where a conversion through another format could clip
    // or wrap.
    AudioClip intClip = std::move(AudioClip::FromInt16("blip", {0, 1000, -32768, 32767, 5, -5}, 1).Value());
    const std::string path = (std::filesystem::temp_directory_path() / "rs_audio_roundtrip.wav").string();
    // Both clips use the same path, so the second Save also has to replace a longer file
    // completely.
    for (const AudioClip* clip : {&floatClip, &intClip})
    {
        ASSERT_TRUE(WavFile::Save(*clip, path).Ok());
        Result<AudioClip> back = WavFile::Load(path, clip->GetName());
        ASSERT_TRUE(back.Ok()) << back.GetError().Message();
        EXPECT_EQ(back->GetFormat(), clip->GetFormat());
        EXPECT_EQ(back->GetChannels(), clip->GetChannels());
        ASSERT_EQ(back->GetFrames(), clip->GetFrames());
        // Samples must come back exactly, so no tolerance is given for either format.
        EXPECT_TRUE(std::ranges::equal(back->GetFloatData(), clip->GetFloatData()));
        EXPECT_TRUE(std::ranges::equal(back->GetInt16Data(), clip->GetInt16Data()));
    }
    // 4800 frames at 48000 a second last 0.1 s.
    EXPECT_NEAR(floatClip.GetLength(), 0.1f, 1e-6f);
    std::filesystem::remove(path);
}

TEST(WavFile, ReadsHandMadePcm16AndResamples)
{
    // 24 kHz mono with a pad-byte chunk in front of the data: resampled to twice the frames.
    const std::string bytes = HandMadeWav(1, 1, 24000, 16, Pcm16({0, 16384, -16384, 8192}), true);
    Result<AudioClip> clip = WavFile::Decode(bytes, "x", "x.wav");
    ASSERT_TRUE(clip.Ok()) << clip.GetError().Message();
    EXPECT_EQ(clip->GetFormat(), SampleFormat::Int16);
    // Clips run at 48000 frames a second, so 4 source frames at 24000 become 8.
    ASSERT_EQ(clip->GetFrames(), 8);
    // Every second frame lies halfway between two source frames.
    EXPECT_NEAR(clip->GetSample(0, 0), 0.0f, 1e-4f);
    // 16384 / 32768 = 0.5, and halfway from 0 to 0.5 is 0.25.
    EXPECT_NEAR(clip->GetSample(1, 0), 0.25f, 1e-4f);
    EXPECT_NEAR(clip->GetSample(2, 0), 0.5f, 1e-4f);
    EXPECT_NEAR(clip->GetSample(3, 0), 0.0f, 1e-4f);
    // Halfway between 0.5 and -0.5.
    EXPECT_NEAR(clip->GetSample(4, 0), -0.5f, 1e-4f);
    // Frame 7 lies after the last source frame, which landed on frame 6, so it repeats that value:
    // 8192 / 32768 = 0.25.
    EXPECT_NEAR(clip->GetSample(7, 0), 0.25f, 1e-4f);
}

TEST(WavFile, RefusesWhatItCannotPlay)
{
    struct Case
    {
        std::string bytes;
        std::string expected;
    };
    const std::string data = Pcm16({1, 2, 3, 4});
    std::string truncated = HandMadeWav(1, 1, 48000, 16, data);
    // The header still announces 8 data bytes, but only 5 are left.
    truncated.resize(truncated.size() - 3);
    // Apart from the first text, each case starts from a playable file and changes one thing, so
    // the expected message can only come from that change.
    const Case cases[] = {
        {"not a wav at all", "not a RIFF WAVE file"},
        {HandMadeWav(1, 1, 48000, 8, data), "only 16-bit PCM and 32-bit float"},
        {HandMadeWav(1, 6, 48000, 16, data), "only mono and stereo"},
        {HandMadeWav(2, 1, 48000, 16, data), "only 16-bit PCM and 32-bit float"},
        {truncated, "runs past the end"},
        {HandMadeWav(1, 1, 0, 16, data), "sample rate"},
    };
    for (const Case& c : cases)
    {
        Result<AudioClip> clip = WavFile::Decode(c.bytes, "bad", "bad.wav");
        ASSERT_FALSE(clip.Ok()) << c.expected;
        EXPECT_NE(clip.GetError().Message().find("bad.wav"), std::string::npos);
        EXPECT_NE(clip.GetError().Message().find(c.expected), std::string::npos) << clip.GetError().Message();
    }
    // A file that cannot be opened must come back as an error too.
    EXPECT_FALSE(WavFile::Load("/nonexistent/dir/x.wav", "x").Ok());
}

} // namespace engine
