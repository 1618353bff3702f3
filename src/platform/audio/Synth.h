// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio/SoundRecipe.h"

namespace engine
{

/// Renders recipes to PCM at 48 kHz. Rendering is deterministic: the same recipe and seed give the same
/// samples on every run (noise comes from the seed, never from the engine's random source).
class Synth final
{
public:
    /// A sound effect as mono float samples; its length is that of its longest layer.
    static std::vector<float> RenderSound(const SoundDef& sound, std::uint32_t seed);
    /// A music track as interleaved stereo float samples. A looping track is exactly its sequence long, with
    /// the release and echo tails that run past the end folded into its start, so the loop is seamless.
    static std::vector<float> RenderMusic(const MusicDef& music);
    /// A stable seed for a name (FNV-1a).
    static std::uint32_t SeedFromName(std::string_view name);
    /// Equal-tempered pitch of a MIDI note, A4 (69) = 440 Hz.
    static double MidiToHz(int midi);
};

} // namespace engine
