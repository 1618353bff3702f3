// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
//
// WAV files (data/audio/*.wav): a file decodes or is an error naming the file, and a decoded clip
// encodes to a file that decodes to the very same samples.
#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzWorld.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"

namespace
{
bool SameSamples(const engine::AudioClip& a, const engine::AudioClip& b)
{
    if (a.GetFrames() != b.GetFrames() || a.GetChannels() != b.GetChannels() ||
        a.GetFormat() != b.GetFormat())
    {
        return false;
    }
    auto fa = a.GetFloatData();
    auto fb = b.GetFloatData();
    auto ia = a.GetInt16Data();
    auto ib = b.GetInt16Data();
    return std::equal(fa.begin(), fa.end(), fb.begin(), fb.end(),
                      [](float x, float y) { return x == y || (x != x && y != y); }) &&
           std::equal(ia.begin(), ia.end(), ib.begin(), ib.end());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::FuzzWorld::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = "audio/fuzz.wav";
    auto clip = engine::WavFile::Decode(fuzz::FuzzWorld::Text(data, size), "fuzz", file);
    if (!clip)
    {
        if (clip.GetError().file != file)
        {
            fuzz::FuzzWorld::Fail("an error that does not name the file: " + clip.GetError().Message());
        }
        return 0;
    }
    const std::string encoded = engine::WavFile::Encode(clip.Value());
    auto again = engine::WavFile::Decode(encoded, "fuzz", file);
    if (!again)
    {
        fuzz::FuzzWorld::Fail("an encoded clip did not decode: " + again.GetError().Message());
    }
    if (!SameSamples(clip.Value(), again.Value()))
    {
        fuzz::FuzzWorld::Fail("an encoded clip decoded to other samples");
    }
    return 0;
}
