// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <utility>

#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"

namespace engine
{

class AudioSystem;

/// Plays one clip at a time through the engine's mixer. Content sets clip, volume, loop, outputGroup and
/// playOnAwake; game code calls Play, Pause, UnPause and Stop. Audio follows real time: a time scale of 0
/// does not stop a source (pause it for that). Disabling the source or destroying its object stops it.
/// Without an AudioSystem in the engine every operation does nothing and the source reports not playing.
class AudioSource final : public Component
{
public:
    AudioSource() = default;

    void Describe(Fields& f) override;
    /// Starts the clip from its beginning when playOnAwake is set.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Plays the clip from the start; a sound already playing on this source stops. No clip: nothing.
    void Play();
    /// Holds the sound where it is; UnPause goes on from there.
    void Pause();
    void UnPause();
    /// Another name for UnPause.
    void Resume() { UnPause(); }
    void Stop();
    /// True while the clip sounds: false once stopped, paused or ended.
    bool IsPlaying() const;
    /// True while paused (and not stopped or ended).
    bool IsPaused() const;

    const AudioClipRef& GetClip() const { return clip; }
    /// Takes effect at the next Play; the sound now playing goes on.
    void SetClip(AudioClipRef newClip) { clip = std::move(newClip); }
    void SetClip(const AudioClip* newClip);
    /// Linear volume 0 to 1; applies to the sound now playing too.
    float GetVolume() const { return volume; }
    void SetVolume(float newVolume);
    bool GetLoop() const { return loop; }
    void SetLoop(bool newLoop);
    AudioGroup GetOutputGroup() const { return outputGroup; }
    void SetOutputGroup(AudioGroup group);
    /// Playback position in seconds of the clip (0 when nothing plays).
    float GetTime() const;
    /// Moves the sound now playing to a time in seconds (clamped to the clip).
    void SetTime(float seconds);

private:
    AudioMixer* Mixer() const;

    AudioClipRef clip;
    float volume = 1.0f;
    bool loop = false;
    /// Content default: a source placed in a scene stays quiet until asked, as most of the game's are.
    bool playOnAwake = false;
    AudioGroup outputGroup = AudioGroup::Sfx;
    VoiceHandle voice;
};

} // namespace engine
