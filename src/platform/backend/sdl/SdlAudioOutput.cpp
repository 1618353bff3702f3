// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/SdlAudioOutput.h"

#include <cstring>
#include <string>

#include <SDL.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace engine
{

// Plays the audio system's mix through an SDL device, whose callback pulls samples from the mixer
// on SDL's own audio thread. Open and Close keep the device id and the audio system's
// device-driven flag in step, with id 0 meaning closed, and HandleEvent reopens when the device in
// use is removed. The audio system is held by reference and must outlive this object, as closing
// still calls it.
SdlAudioOutput::SdlAudioOutput(AudioSystem& audioSystem) : audio(audioSystem) {}

SdlAudioOutput::~SdlAudioOutput()
{
    Close();
}

Status SdlAudioOutput::Open()
{
    Close();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        return Error{"", "", std::string("SDL audio did not start: ") + SDL_GetError()};
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBlockFrames;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card wants, so the mixer always sees 48 kHz stereo.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0)
    {
        return Error{"", "", std::string("cannot open the audio device: ") + SDL_GetError()};
    }
    device = id;
    // SDL opens devices paused, so the flag is already set when the next line lets the callback
    // start.
    audio.SetDeviceDriven(true);
    SDL_PauseAudioDevice(device, 0);
    return {};
}

void SdlAudioOutput::Close()
{
    // Makes repeated calls harmless, such as the destructor's after an explicit Close.
    if (device == 0)
    {
        return;
    }
    SDL_CloseAudioDevice(device); // waits for a running callback to finish
    device = 0;
    audio.SetDeviceDriven(false);
}

void SdlAudioOutput::HandleEvent(const SDL_Event& event)
{
    if (event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0 && event.adevice.which == device)
    {
        Log::Warn("audio", "the audio device went away; opening the default device again");
        Status st = Open();
        if (!st)
        {
            Log::Warn("audio", st.GetError().Message() + "; sound is off");
        }
    }
}

void SdlAudioOutput::Callback(void* self, std::uint8_t* stream, int bytes)
{
    auto* out = static_cast<SdlAudioOutput*>(self);
    // A frame is two floats, 8 bytes, so 4096 bytes ask for 512 frames.
    int frames = bytes / static_cast<int>(2 * sizeof(float));
    out->audio.GetMixer().Mix(reinterpret_cast<float*>(stream), frames);
}

} // namespace engine
