// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Result.h"

namespace engine
{

/// Oscillator shapes of a synth layer.
enum class Waveform
{
    Sine,
    Square,
    Saw,
    Triangle,
    Noise
};

/// How a pitch sweep moves from its start to its end frequency.
enum class SweepCurve
{
    Exponential,
    Linear
};

/// One oscillator with its envelope, pitch sweep and filters. Times are seconds, levels linear 0 to 1.
struct SynthLayerDef
{
    Waveform wave = Waveform::Sine;
    /// Start pitch. In a sound effect it is required (for noise 0 means white noise, above 0 the rate at
    /// which new noise values are drawn). In an instrument 0 means "the note's pitch times pitchRatio".
    float frequencyHz = 0.0f;
    /// Multiplies the note's pitch (instruments only; 2 is an octave up).
    float pitchRatio = 1.0f;
    /// End pitch over start pitch of the sweep (0.5 falls an octave).
    float sweepRatio = 1.0f;
    /// Duration of the sweep; 0 sweeps over the whole layer.
    float sweepSeconds = 0.0f;
    SweepCurve sweepCurve = SweepCurve::Exponential;
    /// Fraction of the period the square wave is high.
    float pulseWidth = 0.5f;
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;
    /// Time at the sustain level before the release, in a sound effect (notes hold for their length).
    float hold = 0.0f;
    float release = 0.05f;
    float volume = 1.0f;
    /// Start of the layer after the start of the sound.
    float delay = 0.0f;
    /// One-pole filters; 0 leaves the filter out.
    float lowPassHz = 0.0f;
    float highPassHz = 0.0f;
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
};

/// A sound effect, or the voice of an instrument: layers mixed, times a volume.
struct SoundDef
{
    std::string name;
    float volume = 1.0f;
    std::vector<SynthLayerDef> layers;
};

/// An instrument of a music track: a voice played at the pitches of the notes.
struct InstrumentDef
{
    std::string name;
    SoundDef voice;
    /// Fraction of a note's length it holds before its release.
    float gate = 0.9f;
    /// Stereo position, -1 (left) to 1 (right).
    float pan = 0.0f;
};

/// One note (or one voice of a chord) of a part, in beats from the start of its pattern.
struct NoteDef
{
    double beat = 0.0;
    double beats = 1.0;
    int midi = 60;
    float velocity = 1.0f;
};

/// Notes of one instrument within a pattern.
struct PartDef
{
    int instrument = 0;
    std::vector<NoteDef> notes;
};

/// A named stretch of music; its length is that of its longest part.
struct PatternDef
{
    std::string name;
    double beats = 0.0;
    std::vector<PartDef> parts;
};

/// A music track: patterns played in sequence, looping seamlessly by default.
struct MusicDef
{
    std::string name;
    /// Shown in the credit line.
    std::string title;
    float tempoBpm = 120.0f;
    float volume = 1.0f;
    bool loop = true;
    /// Ping-pong echo: delay in beats (0 leaves it out), feedback and wet level.
    float echoBeats = 0.0f;
    float echoFeedback = 0.3f;
    float echoMix = 0.2f;
    std::vector<InstrumentDef> instruments;
    std::vector<PatternDef> patterns;
    /// Indices into patterns, in play order.
    std::vector<int> sequence;
};

/// Everything one recipe file defines.
struct SoundRecipeFile
{
    std::vector<SoundDef> sounds;
    std::vector<MusicDef> music;
};

/// Reads sound and music recipes ("format": "repairshift-sound", "version": 1). Errors name the file, the
/// JSON pointer of the offending field and the reason; unknown keys are errors.
class SoundRecipe final
{
public:
    /// Longest sound effect, in seconds: a longer one is an authoring mistake that would eat memory.
    static constexpr double kMaxSoundSeconds = 20.0;
    /// Longest music track, in seconds.
    static constexpr double kMaxMusicSeconds = 600.0;

    [[nodiscard]] static Result<SoundRecipeFile> Parse(const Json& root, const std::string& file);
    [[nodiscard]] static Result<SoundRecipeFile> ParseText(const std::string& text, const std::string& file);
    /// MIDI number of a note name ("A4" is 69, "C#3", "Db3", "Bb-1") or of a decimal number; -1 when invalid.
    static int ParseNoteName(const std::string& token);
};

} // namespace engine
