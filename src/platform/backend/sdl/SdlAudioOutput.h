// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/core/Result.h"

union SDL_Event;

namespace engine
{

class AudioSystem;

/// The sound card: an SDL audio device (48 kHz, stereo float, 1024-frame blocks) whose callback mixes the
/// audio system's mixer. While it runs the audio system is device driven; when the device goes away
/// (unplugged headphones) the default device is opened again. Close() before the audio system dies.
class SdlAudioOutput final
{
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kBlockFrames = 1024;

    explicit SdlAudioOutput(AudioSystem& audio);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    /// Opens the default output device and starts mixing. On failure the game runs silent (the audio
    /// system keeps mixing into nothing, so positions still advance).
    [[nodiscard]] Status Open();
    void Close();
    bool IsOpen() const { return device != 0; }
    /// Reopens the default device when ours was removed.
    void HandleEvent(const SDL_Event& event);

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    AudioSystem& audio;
    std::uint32_t device = 0;
};

} // namespace engine
