// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/WavFile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/core/Json.h"

namespace engine
{
namespace
{
// Turns RIFF WAVE bytes into an AudioClip and back. Decode walks the chunks, remembering the
// format fields and a view of the sample data, and checks them only after the walk, so the two
// chunks may come in either order; it then builds a 16-bit or float clip, resampling when the rate
// differs from the clip rate. Encode writes a fixed 44-byte header and then the samples. Load and
// Save wrap these two with file access. Numbers are assembled and split byte by byte, lowest
// first, so the result does not depend on the machine's byte order.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// The caller must make sure four bytes exist at this offset, since indexing a string_view is
// unchecked. Going through unsigned char stops bytes from 0x80 up being sign-extended over the
// higher ones: 80 BB 00 00 gives 0xBB80, which is 48000.
std::uint32_t ReadU32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t ReadU16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

void PutU16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

std::int16_t ToInt16(float v)
{
    const float scaled = std::round(v * 32767.0f);
    return static_cast<std::int16_t>(scaled > 32767.0f ? 32767.0f
                                                       : (scaled < -32768.0f ? -32768.0f : scaled));
}
} // namespace

Result<AudioClip> WavFile::Decode(std::string_view bytes, std::string name, const std::string& file)
{
    auto fail = [&](const std::string& where, const std::string& reason) {
        return Error{file, where, reason};
    };
    // The length test has to come first: substr throws when its start lies past the end.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    {
        return fail("header", "not a RIFF WAVE file");
    }
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    bool haveFormat = false;
    std::string_view data;
    bool haveData = false;
    std::size_t at = 12;
    // Needs a whole 8-byte chunk header, so a shorter tail is ignored. Unknown chunks are stepped
    // over, and a repeated fmt or data chunk replaces the earlier one. A 5-byte body advances by 8
    // + 6 = 14; if the last pad byte is absent, the offset lands one past the end and the loop
    // simply stops.
    while (at + 8 <= bytes.size())
    {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = ReadU32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees body is within the bytes, so this subtraction cannot wrap,
        // whereas body + size could where size_t has 32 bits.
        if (size > bytes.size() - body)
        {
            return fail(std::string(id) + " chunk", "chunk runs past the end of the file");
        }
        if (id == "fmt ")
        {
            if (size < 16)
            {
                return fail("fmt chunk", "too short");
            }
            formatTag = ReadU16(bytes, body);
            channels = ReadU16(bytes, body + 2);
            rate = ReadU32(bytes, body + 4);
            bits = ReadU16(bytes, body + 14);
            if (formatTag == kFormatExtensible)
            {
                if (size < 40)
                {
                    return fail("fmt chunk", "extensible format without its sub-format");
                }
                // The sub-format GUID starts with the plain format tag.
                formatTag = ReadU16(bytes, body + 24);
            }
            haveFormat = true;
        }
        else if (id == "data")
        {
            data = bytes.substr(body, size);
            haveData = true;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1u);
    }
    if (!haveFormat)
    {
        return fail("fmt chunk", "missing");
    }
    if (!haveData)
    {
        return fail("data chunk", "missing");
    }
    // Also rejects zero channels, which the frame count below divides by.
    if (channels != 1 && channels != 2)
    {
        return fail("fmt chunk",
                    "only mono and stereo are supported, got " + std::to_string(channels) + " channels");
    }
    if (rate < 1000 || rate > 384000)
    {
        return fail("fmt chunk", "unsupported sample rate " + std::to_string(rate));
    }
    const bool isPcm16 = formatTag == kFormatPcm && bits == 16;
    const bool isFloat = formatTag == kFormatFloat && bits == 32;
    if (!isPcm16 && !isFloat)
    {
        return fail("fmt chunk", "only 16-bit PCM and 32-bit float are supported (format " +
                                     std::to_string(formatTag) + ", " + std::to_string(bits) + " bits)");
    }
    const std::size_t bytesPerSample = bits / 8u;
    // Drops a partial frame at the end, keeping the channels paired: 11 bytes of 16-bit stereo
    // give 5 samples, 2 frames, so 4 samples are kept.
    const std::size_t count = data.size() / bytesPerSample / channels * channels;
    if (isPcm16)
    {
        std::vector<std::int16_t> samples(count);
        for (std::size_t i = 0; i < count; ++i)
        {
            samples[i] = static_cast<std::int16_t>(ReadU16(data, i * 2));
        }
        // At the clip rate the integers pass through unchanged, with no trip through float.
        if (rate == AudioClip::kSampleRate)
        {
            return AudioClip::FromInt16(std::move(name), std::move(samples), channels);
        }
        std::vector<float> asFloat(count);
        for (std::size_t i = 0; i < count; ++i)
        {
            asFloat[i] = static_cast<float>(samples[i]) / 32768.0f;
        }
        std::vector<float> resampled = AudioClip::ResampleTo48k(asFloat, channels, static_cast<int>(rate));
        std::vector<std::int16_t> back(resampled.size());
        for (std::size_t i = 0; i < resampled.size(); ++i)
        {
            // The samples were divided by 32768 but ToInt16 multiplies by 32767; this factor evens
            // that out. Without it -32768 would come back as -32767.
            back[i] = ToInt16(resampled[i] * (32768.0f / 32767.0f));
        }
        return AudioClip::FromInt16(std::move(name), std::move(back), channels);
    }
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t raw = ReadU32(data, i * 4);
        // Copies the bit pattern, as a numeric cast would convert the integer's value instead.
        std::memcpy(&samples[i], &raw, sizeof(float));
    }
    if (rate != AudioClip::kSampleRate)
    {
        samples = AudioClip::ResampleTo48k(samples, channels, static_cast<int>(rate));
    }
    return AudioClip::FromFloat(std::move(name), std::move(samples), channels);
}

Result<AudioClip> WavFile::Load(const std::string& path, std::string name)
{
    Result<std::string> bytes = ReadTextFile(path);
    if (!bytes)
    {
        return bytes.GetError();
    }
    return Decode(bytes.Value(), std::move(name), path);
}

std::string WavFile::Encode(const AudioClip& clip)
{
    const bool isFloat = clip.GetFormat() == SampleFormat::Float32;
    const std::uint16_t bits = isFloat ? 32 : 16;
    const std::uint16_t channels = static_cast<std::uint16_t>(clip.GetChannels());
    const std::uint32_t dataSize = static_cast<std::uint32_t>(clip.GetFrames() * channels * (bits / 8));
    std::string out;
    out.reserve(44 + dataSize);
    out += "RIFF";
    // Counts everything after this field: 4 bytes of "WAVE", 24 of fmt chunk and 8 of data header
    // make 36, plus the samples. No pad byte is needed because samples take 2 or 4 bytes, so the
    // data size is even.
    PutU32(out, 36 + dataSize);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, isFloat ? kFormatFloat : kFormatPcm);
    PutU16(out, channels);
    PutU32(out, AudioClip::kSampleRate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 48 kHz gives 192000 and 4.
    PutU32(out, AudioClip::kSampleRate * channels * (bits / 8u));
    PutU16(out, static_cast<std::uint16_t>(channels * (bits / 8)));
    PutU16(out, bits);
    out += "data";
    PutU32(out, dataSize);
    if (isFloat)
    {
        for (float v : clip.GetFloatData())
        {
            std::uint32_t raw = 0;
            std::memcpy(&raw, &v, sizeof(float));
            PutU32(out, raw);
        }
    }
    else
    {
        for (std::int16_t v : clip.GetInt16Data())
        {
            PutU16(out, static_cast<std::uint16_t>(v));
        }
    }
    return out;
}

Status WavFile::Save(const AudioClip& clip, const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
    {
        return Error{path, "", "cannot open file for writing"};
    }
    const std::string bytes = Encode(clip);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out before the check below; a failure while the destructor closes the
    // stream would go unnoticed.
    out.flush();
    if (!out)
    {
        return Error{path, "", "write failed"};
    }
    return {};
}

} // namespace engine
