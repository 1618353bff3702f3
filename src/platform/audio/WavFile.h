// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/core/Result.h"

namespace engine
{

/// RIFF WAVE reading and writing: 16-bit integer PCM and 32-bit float, mono or stereo, any rate (other
/// rates are resampled linearly to 48 kHz on reading). Everything else is refused with a clear error.
class WavFile final
{
public:
    /// Decodes WAV bytes into a clip named name; file only labels errors.
    [[nodiscard]] static Result<AudioClip> Decode(std::string_view bytes, std::string name,
                                                  const std::string& file);
    /// Reads and decodes a WAV file.
    [[nodiscard]] static Result<AudioClip> Load(const std::string& path, std::string name);
    /// Encodes a clip as WAV at 48 kHz, keeping its sample format.
    static std::string Encode(const AudioClip& clip);
    /// Writes Encode(clip) to path.
    [[nodiscard]] static Status Save(const AudioClip& clip, const std::string& path);
};

} // namespace engine
