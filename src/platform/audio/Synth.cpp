// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/audio/AudioClip.h"

// Synth notes
// - Oscillators are phase accumulators. Saw and square get a polyBLEP correction at each jump: naive shapes
//   alias audibly on high notes and fast downward sweeps, and the correction costs two branches a sample.
//   Triangle and sine are left plain.
// - Envelopes are attack (linear), decay and release (quadratic curves, which sound like a struck or
//   plucked thing instead of a ramp). A note holds for its gate, then releases from wherever it is.
// - Pitch sweeps multiply (exponential) or add (linear) a per-sample step, so no pow() runs per sample.
// - Vibrato uses a rotating phasor (two multiply-adds a sample) instead of sin().
// - Music renders each distinct (instrument, pitch, length) note once and adds copies of it: tracks repeat
//   their patterns, and this makes loading several minutes of music take a fraction of the time. Velocity
//   and pan are applied when the copy is added, so they do not split the cache.
// - A looping track folds every sample that falls past its end back into its start, and the echo runs over
//   the track twice (the first pass only fills the delay line), so the seam carries the tails of the end.

namespace engine
{
namespace
{
constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

float PolyBlep(double t, double dt)
{
    if (t < dt)
    {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt)
    {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

struct NoiseSource
{
    std::uint32_t state;
    float Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

std::int64_t ToFrames(double seconds)
{
    return static_cast<std::int64_t>(std::llround(seconds * kRate));
}

/// Frames a layer lasts, delay included, when held for gate seconds.
std::int64_t LayerFrames(const SynthLayerDef& l, double gate)
{
    return ToFrames(l.delay) + ToFrames(gate) + ToFrames(l.release);
}

/// Adds one layer into out (mono, at most outFrames long), held for gate seconds at pitch baseHz.
void RenderLayer(const SynthLayerDef& l, double baseHz, double gate, float amp, std::uint32_t seed,
                 float* out, std::int64_t outFrames)
{
    const std::int64_t start = ToFrames(l.delay);
    const std::int64_t gateFrames = ToFrames(gate);
    const std::int64_t releaseFrames = ToFrames(l.release);
    const std::int64_t total = std::min(gateFrames + releaseFrames, outFrames - start);
    if (total <= 0)
    {
        return;
    }
    const double attackFrames = l.attack * kRate;
    const double decayFrames = l.decay * kRate;

    double freq = l.frequencyHz > 0.0f ? static_cast<double>(l.frequencyHz) : baseHz * l.pitchRatio;
    const std::int64_t sweepFrames = l.sweepSeconds > 0.0f
                                         ? std::max<std::int64_t>(ToFrames(l.sweepSeconds), 1)
                                         : std::max<std::int64_t>(total, 1);
    const bool sweeping = l.sweepRatio != 1.0f;
    const double sweepMul =
        std::pow(static_cast<double>(l.sweepRatio), 1.0 / static_cast<double>(sweepFrames));
    const double sweepAdd = freq * (l.sweepRatio - 1.0) / static_cast<double>(sweepFrames);

    // Vibrato: a unit phasor rotated every sample; its imaginary part is the sine.
    const bool vibrato = l.vibratoHz > 0.0f && l.vibratoCents > 0.0f;
    const double vibDepth = std::log(2.0) * l.vibratoCents / 1200.0;
    const double vibStep = kTwoPi * l.vibratoHz / kRate;
    const double rotC = std::cos(vibStep);
    const double rotS = std::sin(vibStep);
    double vc = 1.0;
    double vs = 0.0;

    const float lowA =
        l.lowPassHz > 0.0f ? static_cast<float>(1.0 - std::exp(-kTwoPi * l.lowPassHz / kRate)) : 1.0f;
    const float highA =
        l.highPassHz > 0.0f ? static_cast<float>(1.0 - std::exp(-kTwoPi * l.highPassHz / kRate)) : 0.0f;
    float lowState = 0.0f;
    float highState = 0.0f;

    NoiseSource noise{seed == 0 ? 0x9E3779B9u : seed};
    float held = noise.Next();
    double phase = 0.0;
    float gateLevel = 0.0f;
    const float gain = amp * l.volume;
    float* dst = out + start;

    for (std::int64_t i = 0; i < total; ++i)
    {
        // Envelope.
        float level;
        if (i < gateFrames)
        {
            const double t = static_cast<double>(i);
            if (t < attackFrames)
            {
                level = static_cast<float>(t / attackFrames);
            }
            else if (t < attackFrames + decayFrames)
            {
                const float x = static_cast<float>(1.0 - (t - attackFrames) / decayFrames);
                level = l.sustain + (1.0f - l.sustain) * x * x;
            }
            else
            {
                level = l.sustain;
            }
            gateLevel = level;
        }
        else
        {
            const float x = 1.0f - static_cast<float>(i - gateFrames) / static_cast<float>(releaseFrames);
            level = gateLevel * x * x;
        }

        double f = freq;
        if (vibrato)
        {
            f *= 1.0 + vibDepth * vs;
            const double nc = vc * rotC - vs * rotS;
            vs = vs * rotC + vc * rotS;
            vc = nc;
        }
        const double dt = std::min(f / kRate, 0.5);

        float v;
        switch (l.wave)
        {
        case Waveform::Sine:
            v = static_cast<float>(std::sin(kTwoPi * phase));
            break;
        case Waveform::Saw:
            v = static_cast<float>(2.0 * phase - 1.0) - PolyBlep(phase, dt);
            break;
        case Waveform::Square:
        {
            v = phase < l.pulseWidth ? 1.0f : -1.0f;
            v += PolyBlep(phase, dt);
            double shifted = phase + 1.0 - l.pulseWidth;
            shifted -= std::floor(shifted);
            v -= PolyBlep(shifted, dt);
            break;
        }
        case Waveform::Triangle:
            v = static_cast<float>(1.0 - 4.0 * std::fabs(phase - 0.5));
            break;
        case Waveform::Noise:
        default:
            v = held;
            break;
        }

        phase += dt;
        if (phase >= 1.0)
        {
            phase -= 1.0;
            if (l.wave == Waveform::Noise)
            {
                held = noise.Next();
            }
        }
        if (l.wave == Waveform::Noise && l.frequencyHz <= 0.0f)
        {
            held = noise.Next();
        }

        if (l.lowPassHz > 0.0f)
        {
            lowState += lowA * (v - lowState);
            v = lowState;
        }
        if (l.highPassHz > 0.0f)
        {
            highState += highA * (v - highState);
            v -= highState;
        }
        dst[i] += v * level * gain;

        if (sweeping && i < sweepFrames)
        {
            freq = l.sweepCurve == SweepCurve::Exponential ? freq * sweepMul : std::max(freq + sweepAdd, 0.0);
        }
    }
}

/// A voice (all its layers) held for gate seconds, as mono samples.
std::vector<float> RenderVoice(const SoundDef& voice, double baseHz, double gate, std::uint32_t seed)
{
    std::int64_t frames = 0;
    for (const SynthLayerDef& l : voice.layers)
    {
        frames = std::max(frames, LayerFrames(l, gate));
    }
    std::vector<float> out(static_cast<std::size_t>(frames), 0.0f);
    for (std::size_t i = 0; i < voice.layers.size(); ++i)
    {
        RenderLayer(voice.layers[i], baseHz, gate, voice.volume, seed + static_cast<std::uint32_t>(i) * 7919u,
                    out.data(), frames);
    }
    return out;
}

/// Ping-pong echo over interleaved stereo; a looping track warms the delay line with one silent pass.
void ApplyEcho(std::vector<float>& stereo, std::int64_t delayFrames, float feedback, float mix, bool loop)
{
    const std::int64_t frames = static_cast<std::int64_t>(stereo.size() / 2);
    if (delayFrames <= 0 || frames == 0 || mix <= 0.0f)
    {
        return;
    }
    std::vector<float> lineL(static_cast<std::size_t>(delayFrames), 0.0f);
    std::vector<float> lineR(static_cast<std::size_t>(delayFrames), 0.0f);
    std::size_t at = 0;
    for (int pass = loop ? 0 : 1; pass < 2; ++pass)
    {
        for (std::int64_t n = 0; n < frames; ++n)
        {
            float& l = stereo[static_cast<std::size_t>(2 * n)];
            float& r = stereo[static_cast<std::size_t>(2 * n + 1)];
            const float echoL = lineL[at];
            const float echoR = lineR[at];
            lineL[at] = 0.5f * (l + r) + echoR * feedback;
            lineR[at] = echoL * feedback;
            at = at + 1 == lineL.size() ? 0 : at + 1;
            if (pass == 1)
            {
                l += mix * echoL;
                r += mix * echoR;
            }
        }
    }
}
} // namespace

std::uint32_t Synth::SeedFromName(std::string_view name)
{
    std::uint32_t h = 2166136261u;
    for (char c : name)
    {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

double Synth::MidiToHz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<float> Synth::RenderSound(const SoundDef& sound, std::uint32_t seed)
{
    std::int64_t frames = 0;
    for (const SynthLayerDef& l : sound.layers)
    {
        frames = std::max(frames, LayerFrames(l, static_cast<double>(l.attack) + l.decay + l.hold));
    }
    std::vector<float> out(static_cast<std::size_t>(frames), 0.0f);
    for (std::size_t i = 0; i < sound.layers.size(); ++i)
    {
        const SynthLayerDef& l = sound.layers[i];
        RenderLayer(l, 0.0, static_cast<double>(l.attack) + l.decay + l.hold, sound.volume,
                    seed + static_cast<std::uint32_t>(i) * 7919u, out.data(), frames);
    }
    return out;
}

std::vector<float> Synth::RenderMusic(const MusicDef& music)
{
    const double secondsPerBeat = 60.0 / music.tempoBpm;
    double totalBeats = 0.0;
    for (int p : music.sequence)
    {
        totalBeats += music.patterns[static_cast<std::size_t>(p)].beats;
    }
    const std::int64_t length = ToFrames(totalBeats * secondsPerBeat);
    if (length <= 0)
    {
        return {};
    }

    struct Pan
    {
        float left;
        float right;
    };
    std::vector<Pan> pans;
    for (const InstrumentDef& inst : music.instruments)
    {
        const double angle = (inst.pan + 1.0) * kTwoPi / 8.0;
        const float g = inst.voice.volume * music.volume;
        pans.push_back(Pan{static_cast<float>(std::cos(angle) * std::sqrt(2.0)) * g,
                           static_cast<float>(std::sin(angle) * std::sqrt(2.0)) * g});
    }

    // Voices render at their own volume 1 here; the instrument volume is part of the pan gains.
    std::map<std::tuple<int, int, std::int64_t>, std::vector<float>> cache;
    std::vector<float> out(static_cast<std::size_t>(2 * length), 0.0f);
    std::int64_t end = length;
    double patternStart = 0.0;
    for (int p : music.sequence)
    {
        const PatternDef& pattern = music.patterns[static_cast<std::size_t>(p)];
        for (const PartDef& part : pattern.parts)
        {
            const InstrumentDef& inst = music.instruments[static_cast<std::size_t>(part.instrument)];
            for (const NoteDef& note : part.notes)
            {
                const double gate = note.beats * secondsPerBeat * inst.gate;
                const std::int64_t gateFrames = ToFrames(gate);
                auto key = std::make_tuple(part.instrument, note.midi, gateFrames);
                auto found = cache.find(key);
                if (found == cache.end())
                {
                    SoundDef voice = inst.voice;
                    voice.volume = 1.0f;
                    const std::uint32_t seed = SeedFromName(music.name) ^ SeedFromName(inst.name);
                    found = cache
                                .emplace(key, RenderVoice(voice, MidiToHz(note.midi),
                                                          static_cast<double>(gateFrames) / kRate, seed))
                                .first;
                }
                const std::vector<float>& pcm = found->second;
                const std::int64_t at = ToFrames((patternStart + note.beat) * secondsPerBeat);
                const Pan& pan = pans[static_cast<std::size_t>(part.instrument)];
                const float gl = pan.left * note.velocity;
                const float gr = pan.right * note.velocity;
                if (!music.loop && at + static_cast<std::int64_t>(pcm.size()) > end)
                {
                    end = at + static_cast<std::int64_t>(pcm.size());
                    out.resize(static_cast<std::size_t>(2 * end), 0.0f);
                }
                std::int64_t dst = at % length;
                for (std::size_t i = 0; i < pcm.size(); ++i)
                {
                    const std::int64_t frame = music.loop ? dst : at + static_cast<std::int64_t>(i);
                    out[static_cast<std::size_t>(2 * frame)] += pcm[i] * gl;
                    out[static_cast<std::size_t>(2 * frame + 1)] += pcm[i] * gr;
                    if (++dst == length)
                    {
                        dst = 0;
                    }
                }
            }
        }
        patternStart += pattern.beats;
    }
    ApplyEcho(out, ToFrames(music.echoBeats * secondsPerBeat), music.echoFeedback, music.echoMix, music.loop);
    return out;
}

} // namespace engine
