// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"

namespace engine
{

// Ties a component's content fields to one voice in the engine's mixer. Play starts a voice and
// keeps its handle; pausing, stopping, seeking and the setters act through that handle, while the
// mixer holds the position and paused state. Mixer() is looked up afresh on each use and may
// return null, so its callers test it first.
void AudioSource::Describe(Fields& f)
{
    f("clip", clip)("volume", volume)("loop", loop)("playOnAwake", playOnAwake)("outputGroup", outputGroup);
}

AudioMixer* AudioSource::Mixer() const
{
    // GetEngine is reached only once the object is known to have an engine.
    if (!gameObject().HasEngine())
    {
        return nullptr;
    }
    AudioSystem* system = GetEngine().GetSystem<AudioSystem>();
    return system != nullptr ? &system->GetMixer() : nullptr;
}

void AudioSource::OnEnable()
{
    if (playOnAwake)
    {
        Play();
    }
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    Stop();
}

void AudioSource::Play()
{
    AudioMixer* mixer = Mixer();
    if (mixer == nullptr)
    {
        return;
    }
    // The old voice ends before the clip is checked, so Play without a clip still silences the
    // source.
    mixer->Stop(voice);
    voice = {};
    if (clip.clip == nullptr)
    {
        return;
    }
    voice = mixer->Play(*clip.clip, PlayParams{volume, loop, false, outputGroup, 0});
}

void AudioSource::Pause()
{
    if (AudioMixer* mixer = Mixer())
    {
        mixer->Pause(voice);
    }
}

void AudioSource::UnPause()
{
    if (AudioMixer* mixer = Mixer())
    {
        mixer->Resume(voice);
    }
}

void AudioSource::Stop()
{
    if (AudioMixer* mixer = Mixer())
    {
        mixer->Stop(voice);
    }
    voice = {};
}

bool AudioSource::IsPlaying() const
{
    const AudioMixer* mixer = Mixer();
    return mixer != nullptr && mixer->IsPlaying(voice);
}

bool AudioSource::IsPaused() const
{
    const AudioMixer* mixer = Mixer();
    return mixer != nullptr && mixer->GetVoiceState(voice).paused;
}

void AudioSource::SetClip(const AudioClip* newClip)
{
    clip = AudioClipRef{newClip != nullptr ? newClip->GetName() : std::string(), newClip};
}

void AudioSource::SetVolume(float newVolume)
{
    // Stored before the mixer is looked up, so the next Play uses it even when there is no mixer
    // now. Negative values become 0, but 1.5 stays 1.5.
    volume = std::max(newVolume, 0.0f);
    if (AudioMixer* mixer = Mixer())
    {
        mixer->SetVolume(voice, volume);
    }
}

void AudioSource::SetLoop(bool newLoop)
{
    loop = newLoop;
    if (AudioMixer* mixer = Mixer())
    {
        mixer->SetLoop(voice, loop);
    }
}

void AudioSource::SetOutputGroup(AudioGroup group)
{
    outputGroup = group;
    if (AudioMixer* mixer = Mixer())
    {
        mixer->SetGroup(voice, group);
    }
}

float AudioSource::GetTime() const
{
    const AudioMixer* mixer = Mixer();
    if (mixer == nullptr)
    {
        return 0.0f;
    }
    return static_cast<float>(mixer->GetVoiceState(voice).positionFrames) / AudioClip::kSampleRate;
}

void AudioSource::SetTime(float seconds)
{
    // A NaN or infinite time is ignored, because converting it to an integer frame would be
    // undefined.
    if (AudioMixer* mixer = Mixer(); mixer != nullptr && std::isfinite(seconds))
    {
        mixer->Seek(voice, static_cast<std::int64_t>(std::max(seconds, 0.0f) * AudioClip::kSampleRate));
    }
}

} // namespace engine
