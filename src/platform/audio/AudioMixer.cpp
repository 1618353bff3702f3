// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

// Mixer notes
// - Two threads, no lock: the game thread owns gameVoices and groupDb, the audio thread owns mixVoices and
//   mixGroupGain. Requests cross in a single-producer/single-consumer ring; state comes back as one 64-bit
//   atomic per slot (generation, ended and paused flags, position), so a reader never sees a position of
//   one voice with the flags of the next voice in that slot.
// - The game thread allocates slots itself (a slot is free when it stopped the voice or the published state
//   says the voice ended), so Play can hand out a handle at once without waiting for the audio thread.
//   Requests for a reused slot carry the new generation; stale ones are ignored on the mixing side.
// - The game side answers at once for what it asked (Stop, Pause, Resume): a source that was paused reports
//   paused in the same frame, as game code expects, while positions are what the mixer last published.
// - Every gain change ramps linearly over kRampFrames. Stop and Pause fade out over the same ramp before
//   taking effect: a hard cut of a loud sample clicks. A fading Pause resumes from where it was asked.
// - The sum is clamped to [-1, 1]: the device format is float and overshoot would otherwise wrap or distort
//   on the device side. Content is mixed with headroom, so the clamp is a safety net, not a limiter.

namespace engine
{
namespace
{
/// 2 ms at 48 kHz: long enough to hide a step, short enough to feel immediate.
constexpr int kRampFrames = 96;
constexpr std::uint64_t kEndedBit = 1ull << 33;
constexpr std::uint64_t kPausedBit = 1ull << 32;
constexpr std::uint32_t kGenerationMask = 0x3FFFFFFFu;

struct Parameter
{
    std::string_view name;
    AudioGroup group;
};

constexpr Parameter kParameters[] = {
    {"masterVolume", AudioGroup::Master},
    {"sfxVolume", AudioGroup::Sfx},
    {"musicVolume", AudioGroup::Music},
};

std::uint32_t PublishedGeneration(std::uint64_t word)
{
    return static_cast<std::uint32_t>(word >> 34);
}

/// Adds n frames of a clip, starting at frame `from`, into interleaved stereo out, with a gain that starts at
/// gain + step and moves by step each frame.
template <class Sample, int Channels>
void Accumulate(const Sample* data, std::int64_t from, float* out, int n, float gain, float step)
{
    constexpr float kScale = std::is_same_v<Sample, float> ? 1.0f : 1.0f / 32768.0f;
    const Sample* in = data + from * Channels;
    for (int i = 0; i < n; ++i)
    {
        gain += step;
        const float g = gain * kScale;
        if constexpr (Channels == 1)
        {
            const float v = static_cast<float>(in[i]) * g;
            out[2 * i] += v;
            out[2 * i + 1] += v;
        }
        else
        {
            out[2 * i] += static_cast<float>(in[2 * i]) * g;
            out[2 * i + 1] += static_cast<float>(in[2 * i + 1]) * g;
        }
    }
}

void AccumulateClip(const AudioClip& clip, std::int64_t from, float* out, int n, float gain, float step)
{
    if (clip.GetFormat() == SampleFormat::Float32)
    {
        const float* d = clip.GetFloatData().data();
        clip.GetChannels() == 1 ? Accumulate<float, 1>(d, from, out, n, gain, step)
                                : Accumulate<float, 2>(d, from, out, n, gain, step);
    }
    else
    {
        const std::int16_t* d = clip.GetInt16Data().data();
        clip.GetChannels() == 1 ? Accumulate<std::int16_t, 1>(d, from, out, n, gain, step)
                                : Accumulate<std::int16_t, 2>(d, from, out, n, gain, step);
    }
}
} // namespace

AudioMixer::AudioMixer()
{
    groupDb.fill(0.0f);
    mixGroupGain.fill(1.0f);
    for (auto& g : publishedGain)
    {
        g.store(0.0f, std::memory_order_relaxed);
    }
}

float AudioMixer::DbToLinear(float db)
{
    if (db <= kSilenceDb)
    {
        return 0.0f;
    }
    return std::pow(10.0f, db / 20.0f);
}

float AudioMixer::LinearToDb(float gain)
{
    if (gain <= 0.0001f)
    {
        return kSilenceDb;
    }
    return 20.0f * std::log10(gain);
}

AudioGroup AudioMixer::GetParent(AudioGroup group)
{
    // Two levels today; the walk in ChainGain does not assume it.
    (void)group;
    return AudioGroup::Master;
}

std::string_view AudioMixer::GetGroupName(AudioGroup group)
{
    switch (group)
    {
    case AudioGroup::Master:
        return "Master";
    case AudioGroup::Sfx:
        return "SFX";
    case AudioGroup::Music:
        return "Music";
    }
    return "Master";
}

bool AudioMixer::FindGroup(std::string_view name, AudioGroup& group)
{
    for (AudioGroup g : {AudioGroup::Master, AudioGroup::Sfx, AudioGroup::Music})
    {
        if (GetGroupName(g) == name)
        {
            group = g;
            return true;
        }
    }
    return false;
}

bool AudioMixer::Send(const Command& command)
{
    if (commands.TryPush(command))
    {
        queueFullWarned = false;
        return true;
    }
    // Once per episode: a stalled device would otherwise log every request of every frame.
    if (!queueFullWarned)
    {
        Log::Warn("audio", "mixer request queue is full (is the audio device running?); requests dropped");
        queueFullWarned = true;
    }
    return false;
}

bool AudioMixer::IsCurrent(VoiceHandle voice) const
{
    if (voice.slot >= static_cast<std::uint32_t>(kMaxVoices))
    {
        return false;
    }
    const GameVoice& g = gameVoices[voice.slot];
    return g.owned && g.generation == voice.generation;
}

VoiceHandle AudioMixer::Play(const AudioClip& clip, const PlayParams& params)
{
    // Round-robin from the last slot handed out, so a slot whose voice is still fading out after Stop is
    // the last to be taken again.
    for (int n = 0; n < kMaxVoices; ++n)
    {
        const int slot = (nextSlot + n) % kMaxVoices;
        GameVoice& g = gameVoices[static_cast<std::size_t>(slot)];
        if (g.owned)
        {
            const std::uint64_t word =
                published[static_cast<std::size_t>(slot)].load(std::memory_order_acquire);
            const bool ended = PublishedGeneration(word) == g.generation && (word & kEndedBit) != 0;
            if (!ended)
            {
                continue;
            }
        }
        std::uint32_t generation = (g.generation + 1) & kGenerationMask;
        if (generation == 0)
        {
            generation = 1;
        }
        const std::int64_t start = std::clamp<std::int64_t>(params.startFrame, 0, clip.GetFrames());
        Command c;
        c.kind = CommandKind::Play;
        c.slot = static_cast<std::uint32_t>(slot);
        c.generation = generation;
        c.clip = &clip;
        c.value = params.volume;
        c.flag = params.loop;
        c.group = params.group;
        c.frame = params.paused ? -1 - start : start;
        if (!Send(c))
        {
            return {};
        }
        g.generation = generation;
        g.owned = true;
        g.paused = params.paused;
        g.startFrame = start;
        nextSlot = (slot + 1) % kMaxVoices;
        voicesFullWarned = false;
        return VoiceHandle{static_cast<std::uint32_t>(slot), generation};
    }
    if (!voicesFullWarned)
    {
        Log::Warn("audio", "all " + std::to_string(kMaxVoices) + " voices are taken; \"" + clip.GetName() +
                               "\" and later sounds do not play until one ends");
        voicesFullWarned = true;
    }
    return {};
}

void AudioMixer::SendVoiceCommand(VoiceHandle voice, CommandKind kind, float value, bool flag,
                                  std::int64_t frame, AudioGroup group)
{
    Command c;
    c.kind = kind;
    c.slot = voice.slot;
    c.generation = voice.generation;
    c.value = value;
    c.flag = flag;
    c.frame = frame;
    c.group = group;
    (void)Send(c);
}

void AudioMixer::Stop(VoiceHandle voice)
{
    if (!IsCurrent(voice))
    {
        return;
    }
    gameVoices[voice.slot].owned = false;
    SendVoiceCommand(voice, CommandKind::Stop, 0.0f, false, 0, AudioGroup::Sfx);
}

void AudioMixer::Pause(VoiceHandle voice)
{
    if (!IsCurrent(voice) || gameVoices[voice.slot].paused || !IsPlaying(voice))
    {
        return;
    }
    gameVoices[voice.slot].paused = true;
    SendVoiceCommand(voice, CommandKind::Pause, 0.0f, false, 0, AudioGroup::Sfx);
}

void AudioMixer::Resume(VoiceHandle voice)
{
    if (!IsCurrent(voice) || !gameVoices[voice.slot].paused)
    {
        return;
    }
    gameVoices[voice.slot].paused = false;
    SendVoiceCommand(voice, CommandKind::Resume, 0.0f, false, 0, AudioGroup::Sfx);
}

void AudioMixer::SetVolume(VoiceHandle voice, float volume)
{
    if (IsCurrent(voice))
    {
        SendVoiceCommand(voice, CommandKind::SetVolume, std::max(volume, 0.0f), false, 0, AudioGroup::Sfx);
    }
}

void AudioMixer::SetLoop(VoiceHandle voice, bool loop)
{
    if (IsCurrent(voice))
    {
        SendVoiceCommand(voice, CommandKind::SetLoop, 0.0f, loop, 0, AudioGroup::Sfx);
    }
}

void AudioMixer::SetGroup(VoiceHandle voice, AudioGroup group)
{
    if (IsCurrent(voice))
    {
        SendVoiceCommand(voice, CommandKind::SetGroup, 0.0f, false, 0, group);
    }
}

void AudioMixer::Seek(VoiceHandle voice, std::int64_t frame)
{
    if (IsCurrent(voice))
    {
        gameVoices[voice.slot].startFrame = std::max<std::int64_t>(frame, 0);
        SendVoiceCommand(voice, CommandKind::Seek, 0.0f, false, std::max<std::int64_t>(frame, 0),
                         AudioGroup::Sfx);
    }
}

void AudioMixer::StopAll()
{
    for (std::uint32_t slot = 0; slot < static_cast<std::uint32_t>(kMaxVoices); ++slot)
    {
        Stop(VoiceHandle{slot, gameVoices[slot].generation});
    }
}

bool AudioMixer::SetFloat(std::string_view name, float db)
{
    for (const Parameter& p : kParameters)
    {
        if (p.name == name)
        {
            const float clamped = std::isnan(db) ? kSilenceDb : std::clamp(db, kSilenceDb, kMaxDb);
            groupDb[static_cast<std::size_t>(p.group)] = clamped;
            Command c;
            c.kind = CommandKind::SetGroupDb;
            c.group = p.group;
            c.value = DbToLinear(clamped);
            (void)Send(c);
            return true;
        }
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& db) const
{
    for (const Parameter& p : kParameters)
    {
        if (p.name == name)
        {
            db = groupDb[static_cast<std::size_t>(p.group)];
            return true;
        }
    }
    return false;
}

float AudioMixer::GetGroupGain(AudioGroup group) const
{
    std::array<float, kGroupCount> gains{};
    for (std::size_t g = 0; g < gains.size(); ++g)
    {
        gains[g] = DbToLinear(groupDb[g]);
    }
    return ChainGain(gains, group);
}

VoiceState AudioMixer::GetVoiceState(VoiceHandle voice) const
{
    if (!IsCurrent(voice))
    {
        return {};
    }
    const GameVoice& g = gameVoices[voice.slot];
    const std::uint64_t word = published[voice.slot].load(std::memory_order_acquire);
    if (PublishedGeneration(word) != voice.generation)
    {
        // The mixing side has not taken the Play request yet.
        return VoiceState{!g.paused, g.paused, g.startFrame};
    }
    if ((word & kEndedBit) != 0)
    {
        return {};
    }
    return VoiceState{!g.paused, g.paused, static_cast<std::int64_t>(word & 0xFFFFFFFFu)};
}

float AudioMixer::GetVoiceGain(VoiceHandle voice) const
{
    if (!IsCurrent(voice))
    {
        return 0.0f;
    }
    const std::uint64_t word = published[voice.slot].load(std::memory_order_acquire);
    if (PublishedGeneration(word) != voice.generation || (word & kEndedBit) != 0)
    {
        return 0.0f;
    }
    return publishedGain[voice.slot].load(std::memory_order_relaxed);
}

float AudioMixer::ChainGain(const std::array<float, kGroupCount>& gains, AudioGroup group)
{
    float gain = gains[static_cast<std::size_t>(group)];
    while (group != AudioGroup::Master)
    {
        group = GetParent(group);
        gain *= gains[static_cast<std::size_t>(group)];
    }
    return gain;
}

void AudioMixer::Publish(int slot)
{
    const MixVoice& v = mixVoices[static_cast<std::size_t>(slot)];
    std::uint64_t word = static_cast<std::uint64_t>(v.generation & kGenerationMask) << 34;
    const bool ended = !v.active || v.fadingToStop;
    if (ended)
    {
        word |= kEndedBit;
    }
    else
    {
        if (v.paused || v.fadingToPause)
        {
            word |= kPausedBit;
        }
        const std::int64_t pos = v.fadingToPause ? v.resumePosition : v.position;
        word |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(pos));
    }
    published[static_cast<std::size_t>(slot)].store(word, std::memory_order_release);
    publishedGain[static_cast<std::size_t>(slot)].store(ended ? 0.0f : v.gain, std::memory_order_relaxed);
}

void AudioMixer::StartRamp(MixVoice& voice, float target)
{
    voice.rampTarget = target;
    voice.rampLeft = kRampFrames;
    voice.rampStep = (target - voice.gain) / static_cast<float>(kRampFrames);
}

void AudioMixer::Apply(const Command& c)
{
    if (c.kind == CommandKind::SetGroupDb)
    {
        mixGroupGain[static_cast<std::size_t>(c.group)] = c.value;
        return;
    }
    MixVoice& v = mixVoices[c.slot];
    if (c.kind == CommandKind::Play)
    {
        v = MixVoice{};
        v.clip = c.clip;
        v.generation = c.generation;
        v.active = true;
        v.paused = c.frame < 0;
        v.position = c.frame < 0 ? -1 - c.frame : c.frame;
        v.volume = c.value;
        v.loop = c.flag;
        v.group = c.group;
        // A new sound starts at full gain: its own attack shapes the start, and a ramp would soften it.
        v.gain = v.paused ? 0.0f : v.volume * ChainGain(mixGroupGain, v.group);
        v.rampTarget = v.gain;
        Publish(static_cast<int>(c.slot));
        return;
    }
    if (!v.active || v.generation != c.generation)
    {
        return;
    }
    switch (c.kind)
    {
    case CommandKind::Stop:
        if (v.paused)
        {
            v.active = false;
        }
        else
        {
            v.fadingToStop = true;
            v.fadingToPause = false;
            StartRamp(v, 0.0f);
        }
        break;
    case CommandKind::Pause:
        if (!v.paused && !v.fadingToPause && !v.fadingToStop)
        {
            v.fadingToPause = true;
            v.resumePosition = v.position;
            StartRamp(v, 0.0f);
        }
        break;
    case CommandKind::Resume:
        if (v.paused || v.fadingToPause)
        {
            // Cancelling a fade in progress keeps the audio continuous instead of jumping back 2 ms.
            v.paused = false;
            v.fadingToPause = false;
            v.rampLeft = 0;
            v.rampTarget = -1.0f;
        }
        break;
    case CommandKind::SetVolume:
        v.volume = c.value;
        break;
    case CommandKind::SetLoop:
        v.loop = c.flag;
        break;
    case CommandKind::SetGroup:
        v.group = c.group;
        break;
    case CommandKind::Seek:
        v.position = std::min<std::int64_t>(c.frame, v.clip->GetFrames());
        v.resumePosition = v.position;
        break;
    case CommandKind::Play:
    case CommandKind::SetGroupDb:
        break;
    }
    Publish(static_cast<int>(c.slot));
}

void AudioMixer::MixVoiceInto(int slot, float* out, int frames, const float* groupGains)
{
    MixVoice& v = mixVoices[static_cast<std::size_t>(slot)];
    const AudioClip& clip = *v.clip;
    const std::int64_t length = clip.GetFrames();
    const bool fading = v.fadingToStop || v.fadingToPause;
    if (!fading)
    {
        const float target = v.volume * groupGains[static_cast<std::size_t>(v.group)];
        if (target != v.rampTarget)
        {
            StartRamp(v, target);
        }
    }
    int done = 0;
    while (done < frames)
    {
        if (v.position >= length)
        {
            if (v.loop && length > 0)
            {
                v.position = 0;
            }
            else
            {
                v.active = false;
                return;
            }
        }
        int n = static_cast<int>(std::min<std::int64_t>(frames - done, length - v.position));
        if (fading)
        {
            n = std::min(n, v.rampLeft);
        }
        float* dst = out != nullptr ? out + 2 * done : nullptr;
        int rampPart = std::min(n, v.rampLeft);
        if (rampPart > 0)
        {
            if (dst != nullptr)
            {
                AccumulateClip(clip, v.position, dst, rampPart, v.gain, v.rampStep);
            }
            v.rampLeft -= rampPart;
            v.gain = v.rampLeft == 0 ? v.rampTarget : v.gain + v.rampStep * static_cast<float>(rampPart);
        }
        if (n > rampPart && v.gain != 0.0f && dst != nullptr)
        {
            AccumulateClip(clip, v.position + rampPart, dst + 2 * rampPart, n - rampPart, v.gain, 0.0f);
        }
        v.position += n;
        done += n;
        if (fading && v.rampLeft == 0)
        {
            if (v.fadingToStop)
            {
                v.active = false;
            }
            else
            {
                v.fadingToPause = false;
                v.paused = true;
                v.position = v.resumePosition;
            }
            return;
        }
    }
    // A looping voice that stopped exactly on its end reports the start, not one past its last frame.
    if (v.loop && v.position >= length && length > 0)
    {
        v.position = 0;
    }
}

void AudioMixer::Mix(float* out, int frames)
{
    Command c;
    while (commands.TryPop(c))
    {
        Apply(c);
    }
    if (out != nullptr)
    {
        std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(std::max(frames, 0)), 0.0f);
    }
    if (frames <= 0)
    {
        return;
    }
    float groupGains[kGroupCount];
    for (int g = 0; g < kGroupCount; ++g)
    {
        groupGains[g] = ChainGain(mixGroupGain, static_cast<AudioGroup>(g));
    }
    int mixed = 0;
    for (int slot = 0; slot < kMaxVoices; ++slot)
    {
        MixVoice& v = mixVoices[static_cast<std::size_t>(slot)];
        if (!v.active || (v.paused && !v.fadingToPause))
        {
            continue;
        }
        MixVoiceInto(slot, out, frames, groupGains);
        ++mixed;
        Publish(slot);
    }
    for (int i = 0; out != nullptr && i < 2 * frames; ++i)
    {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
    mixedVoices.store(mixed, std::memory_order_relaxed);
}

} // namespace engine
