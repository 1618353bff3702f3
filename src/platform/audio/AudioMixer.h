// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>

#include "platform/audio/SpscQueue.h"

namespace engine
{

class AudioClip;

/// Output groups. Every group but Master has a parent; a voice's gain is its own volume times the gains of
/// its group and of every group above it.
enum class AudioGroup : std::uint8_t
{
    Master,
    Sfx,
    Music
};

/// Names a voice across frames. A handle whose voice has ended, or whose slot was reused, is inert:
/// operations on it do nothing and it reports not playing.
struct VoiceHandle
{
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
    std::uint32_t slot = kNoSlot;
    std::uint32_t generation = 0;

    bool IsValid() const { return slot != kNoSlot; }
    bool operator==(const VoiceHandle&) const = default;
};

/// How a voice starts.
struct PlayParams
{
    /// Linear volume of the voice, 0 to 1 (values above 1 amplify).
    float volume = 1.0f;
    bool loop = false;
    /// Starts paused at startFrame (Resume starts it).
    bool paused = false;
    AudioGroup group = AudioGroup::Sfx;
    /// First frame played; clamped to the clip.
    std::int64_t startFrame = 0;
};

/// What the game thread sees of a voice.
struct VoiceState
{
    bool playing = false;
    bool paused = false;
    /// Frame the voice will play next; 0 once it has ended.
    std::int64_t positionFrames = 0;
};

/// Mixes voices (playing clips) into a stereo float stream at 48 kHz, for one game thread and one audio
/// thread. The game thread calls everything except Mix; its requests travel to the mixing side through a
/// lock-free queue and take effect at the start of the next Mix, in the order they were made. The mixing
/// side publishes each voice's state through atomics, which the game thread reads back. Both sides may be
/// the same thread (headless runs and tests drive Mix through NullAudioOutput).
class AudioMixer final
{
public:
    /// Voices that can exist at once; Play refuses (and logs) when all are taken.
    static constexpr int kMaxVoices = 128;
    /// Requests that can wait for the mixing side. At 60 frames a second and ~20 ms audio blocks a frame
    /// sends a handful; this room covers a stalled audio device for many seconds.
    static constexpr std::size_t kQueueCapacity = 4096;
    /// Decibels at or below which a gain is silence.
    static constexpr float kSilenceDb = -80.0f;
    /// Highest gain an exposed parameter takes, in decibels.
    static constexpr float kMaxDb = 20.0f;

    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// 10^(db/20); 0 at or below -80 dB.
    static float DbToLinear(float db);
    /// 20 log10(gain); -80 dB for gains at or below 0.0001.
    static float LinearToDb(float gain);
    /// The group a group feeds into; Master feeds the output and returns itself.
    static AudioGroup GetParent(AudioGroup group);
    /// "Master", "SFX" or "Music".
    static std::string_view GetGroupName(AudioGroup group);
    /// Looks a group up by name (case-sensitive); false when there is none.
    static bool FindGroup(std::string_view name, AudioGroup& group);

    /// Game thread. Starts a voice on clip. Returns an invalid handle (and logs a warning) when every voice
    /// is taken or the request queue is full. @warning clip must outlive the voice.
    VoiceHandle Play(const AudioClip& clip, const PlayParams& params = {});
    /// Game thread. Ends the voice (a 2 ms fade keeps the cut from clicking); it reports not playing at once.
    void Stop(VoiceHandle voice);
    /// Game thread. Holds the voice at its current position.
    void Pause(VoiceHandle voice);
    /// Game thread. Goes on from where Pause held it.
    void Resume(VoiceHandle voice);
    /// Game thread. Linear volume of the voice; changes ramp over 2 ms.
    void SetVolume(VoiceHandle voice, float volume);
    void SetLoop(VoiceHandle voice, bool loop);
    void SetGroup(VoiceHandle voice, AudioGroup group);
    /// Game thread. Moves the voice to a frame of its clip (clamped).
    void Seek(VoiceHandle voice, std::int64_t frame);
    /// Game thread. Stops every voice.
    void StopAll();
    /// Game thread. Sets an exposed parameter in decibels ("masterVolume", "sfxVolume", "musicVolume"),
    /// clamped to [-80, 20]. Returns false for an unknown name.
    bool SetFloat(std::string_view name, float db);
    /// Game thread. Reads an exposed parameter as last set; false for an unknown name.
    bool GetFloat(std::string_view name, float& db) const;
    /// Game thread. Linear gain of a group including its parents, as last set.
    float GetGroupGain(AudioGroup group) const;

    /// Game thread. State of a voice: requests already made count at once, the rest is what the mixing
    /// side last published.
    VoiceState GetVoiceState(VoiceHandle voice) const;
    bool IsPlaying(VoiceHandle voice) const { return GetVoiceState(voice).playing; }
    /// Linear gain (voice volume times group gains) the voice was mixed with in the latest Mix.
    float GetVoiceGain(VoiceHandle voice) const;
    /// Voices the latest Mix mixed (playing, or fading out).
    int GetMixedVoiceCount() const { return mixedVoices.load(std::memory_order_relaxed); }

    /// Audio thread. Applies the waiting requests, then writes frames of interleaved stereo float to out
    /// (overwriting it), advancing every playing voice; a voice that is not looping ends at its clip's end.
    /// Never allocates, blocks or does I/O. A null out advances the voices exactly as mixing would, without
    /// making the sound: for a run that nobody hears.
    void Mix(float* out, int frames);

private:
    enum class CommandKind : std::uint8_t
    {
        Play,
        Stop,
        Pause,
        Resume,
        SetVolume,
        SetLoop,
        SetGroup,
        Seek,
        SetGroupDb
    };

    struct Command
    {
        CommandKind kind = CommandKind::Stop;
        bool flag = false;
        AudioGroup group = AudioGroup::Sfx;
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
        float value = 0.0f;
        std::int64_t frame = 0;
        const AudioClip* clip = nullptr;
    };

    /// The mixing side's view of a voice.
    struct MixVoice
    {
        const AudioClip* clip = nullptr;
        std::uint32_t generation = 0;
        std::int64_t position = 0;
        /// Where a fading Pause resumes from.
        std::int64_t resumePosition = 0;
        float volume = 1.0f;
        float gain = 0.0f;
        float rampTarget = 0.0f;
        float rampStep = 0.0f;
        int rampLeft = 0;
        AudioGroup group = AudioGroup::Sfx;
        bool active = false;
        bool loop = false;
        bool paused = false;
        bool fadingToStop = false;
        bool fadingToPause = false;
    };

    /// The game side's view of a voice.
    struct GameVoice
    {
        std::uint32_t generation = 0;
        std::int64_t startFrame = 0;
        bool owned = false;
        bool paused = false;
    };

    static constexpr int kGroupCount = 3;

    /// Gain of a group times the gains of the groups above it.
    static float ChainGain(const std::array<float, kGroupCount>& gains, AudioGroup group);
    bool Send(const Command& command);
    bool IsCurrent(VoiceHandle voice) const;
    void SendVoiceCommand(VoiceHandle voice, CommandKind kind, float value, bool flag, std::int64_t frame,
                          AudioGroup group);
    void Apply(const Command& command);
    void Publish(int slot);
    void StartRamp(MixVoice& voice, float target);
    void MixVoiceInto(int slot, float* out, int frames, const float* groupGains);

    // Game side.
    std::array<GameVoice, kMaxVoices> gameVoices{};
    std::array<float, kGroupCount> groupDb{};
    int nextSlot = 0;
    bool queueFullWarned = false;
    bool voicesFullWarned = false;

    // Shared: requests one way, published state the other.
    SpscQueue<Command, kQueueCapacity> commands;
    /// Per slot: generation (high 30 bits), ended and paused flags, position (low 32 bits).
    std::array<std::atomic<std::uint64_t>, kMaxVoices> published{};
    std::array<std::atomic<float>, kMaxVoices> publishedGain{};
    std::atomic<int> mixedVoices{0};

    // Mixing side.
    std::array<MixVoice, kMaxVoices> mixVoices{};
    std::array<float, kGroupCount> mixGroupGain{};
};

} // namespace engine
