// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string_view>

namespace engine
{
namespace
{
// Turns a JSON sound recipe into checked definitions of sound effects and music tracks. Parse
// checks the format and version, then passes each entry to ParseSound or ParseMusic, which both
// reach ParseLayers for their synth layers. A failed check calls Reader::Fail, which throws; Parse
// catches that and returns it as an Error, so the first fault ends the whole parse. ParseMusic
// reads instruments, then patterns, then the sequence, because each step looks up names in the
// list built before it and stores them as indices.
constexpr const char* kFormat = "repairshift-sound";
constexpr int kVersion = 1;

/// Thrown inside the parser only, caught in Parse: it keeps the many early exits readable.
struct ParseFailure
{
    Error error;
};

// Couples the file name with typed getters so that errors can name both the file and the JSON
// pointer. The getters leave out untouched when the key is absent, which lets the defaults in the
// definition structs stand; a key that is present with the wrong type is a failure.
class Reader
{
public:
    explicit Reader(const std::string& fileName) : file(fileName) {}

    // Being noreturn lets callers use a value right after the check, and lets ParseWave end
    // without a return statement.
    [[noreturn]] void Fail(const std::string& pointer, const std::string& reason) const
    {
        throw ParseFailure{Error{file, pointer, reason}};
    }

    const Json& Object(const Json& value, const std::string& pointer) const
    {
        if (!value.is_object())
        {
            Fail(pointer, "expected an object");
        }
        return value;
    }

    // Refuses keys outside the allowed list. Without this a misspelt optional key would be skipped
    // silently and its default used instead.
    void Keys(const Json& obj, const std::string& pointer,
              std::initializer_list<std::string_view> allowed) const
    {
        for (auto it = obj.begin(); it != obj.end(); ++it)
        {
            if (std::find(allowed.begin(), allowed.end(), std::string_view(it.key())) == allowed.end())
            {
                Fail(pointer + "/" + it.key(), "unknown key");
            }
        }
    }

    void Float(const Json& obj, const std::string& pointer, const char* key, float& out, float lo,
               float hi) const
    {
        auto it = obj.find(key);
        if (it == obj.end())
        {
            return;
        }
        if (!it->is_number())
        {
            Fail(pointer + "/" + key, "expected a number");
        }
        const double v = it->get<double>();
        // The range is tested in double, before narrowing to float. Negating the in-range test
        // makes a NaN fail too, since its comparisons are false.
        if (!(v >= lo && v <= hi))
        {
            std::ostringstream m;
            m << "value " << v << " is outside [" << lo << ", " << hi << "]";
            Fail(pointer + "/" + key, m.str());
        }
        out = static_cast<float>(v);
    }

    void Bool(const Json& obj, const std::string& pointer, const char* key, bool& out) const
    {
        auto it = obj.find(key);
        if (it == obj.end())
        {
            return;
        }
        if (!it->is_boolean())
        {
            Fail(pointer + "/" + key, "expected true or false");
        }
        out = it->get<bool>();
    }

    void String(const Json& obj, const std::string& pointer, const char* key, std::string& out) const
    {
        auto it = obj.find(key);
        if (it == obj.end())
        {
            return;
        }
        if (!it->is_string())
        {
            Fail(pointer + "/" + key, "expected a string");
        }
        out = it->get<std::string>();
    }

    // A reference, so the string given to the constructor must outlive the reader; Parse keeps its
    // reader only for the length of its own call.
    const std::string& file;
};

// Reads the one layer key that is required in sound effects and instruments alike. Names must
// match the table exactly, including lower case.
Waveform ParseWave(const Reader& r, const Json& layer, const std::string& pointer)
{
    auto it = layer.find("wave");
    if (it == layer.end())
    {
        r.Fail(pointer + "/wave", "missing (sine, square, saw, triangle or noise)");
    }
    if (!it->is_string())
    {
        r.Fail(pointer + "/wave", "expected a string");
    }
    const std::string name = it->get<std::string>();
    struct Entry
    {
        const char* name;
        Waveform wave;
    };
    constexpr Entry kWaves[] = {{"sine", Waveform::Sine},
                                {"square", Waveform::Square},
                                {"saw", Waveform::Saw},
                                {"triangle", Waveform::Triangle},
                                {"noise", Waveform::Noise}};
    for (const Entry& e : kWaves)
    {
        if (name == e.name)
        {
            return e.wave;
        }
    }
    r.Fail(pointer + "/wave", "unknown waveform \"" + name + "\" (sine, square, saw, triangle or noise)");
}

// Builds one layer. The instrument flag selects the rules: a sound effect layer carries its own
// pitch and hold time, while an instrument layer takes both from the note being played.
SynthLayerDef ParseLayer(const Reader& r, const Json& value, const std::string& pointer, bool instrument)
{
    const Json& obj = r.Object(value, pointer);
    r.Keys(obj, pointer,
           {"wave", "frequencyHz", "pitchRatio", "sweepRatio", "sweepSeconds", "sweepCurve", "pulseWidth",
            "attack", "decay", "sustain", "hold", "release", "volume", "delay", "lowPassHz", "highPassHz",
            "vibratoHz", "vibratoCents"});
    SynthLayerDef d;
    d.wave = ParseWave(r, obj, pointer);
    r.Float(obj, pointer, "frequencyHz", d.frequencyHz, 0.0f, 20000.0f);
    // Noise is exempt from needing a frequency. The presence test is on the key itself, because
    // d.frequencyHz holds a value whether or not the recipe gave one.
    if (!instrument && d.wave != Waveform::Noise && !obj.contains("frequencyHz"))
    {
        r.Fail(pointer + "/frequencyHz", "missing: a sound effect layer needs its pitch");
    }
    // The key is allowed in the shared list above, so it has to be refused here for sound effects;
    // the Float call below would accept it.
    if (!instrument && obj.contains("pitchRatio"))
    {
        r.Fail(pointer + "/pitchRatio", "only instruments follow a note's pitch");
    }
    if (instrument && obj.contains("hold"))
    {
        r.Fail(pointer + "/hold", "an instrument holds each note for the note's length");
    }
    r.Float(obj, pointer, "pitchRatio", d.pitchRatio, 0.01f, 64.0f);
    r.Float(obj, pointer, "sweepRatio", d.sweepRatio, 0.001f, 1000.0f);
    r.Float(obj, pointer, "sweepSeconds", d.sweepSeconds, 0.0f, 60.0f);
    // A value that is not a string equals neither name and so ends in the same failure as an
    // unknown one.
    if (auto it = obj.find("sweepCurve"); it != obj.end())
    {
        if (*it == "exponential")
        {
            d.sweepCurve = SweepCurve::Exponential;
        }
        else if (*it == "linear")
        {
            d.sweepCurve = SweepCurve::Linear;
        }
        else
        {
            r.Fail(pointer + "/sweepCurve", "expected \"exponential\" or \"linear\"");
        }
    }
    r.Float(obj, pointer, "pulseWidth", d.pulseWidth, 0.01f, 0.99f);
    r.Float(obj, pointer, "attack", d.attack, 0.0f, 10.0f);
    r.Float(obj, pointer, "decay", d.decay, 0.0f, 10.0f);
    r.Float(obj, pointer, "sustain", d.sustain, 0.0f, 1.0f);
    r.Float(obj, pointer, "hold", d.hold, 0.0f, 10.0f);
    r.Float(obj, pointer, "release", d.release, 0.0f, 10.0f);
    r.Float(obj, pointer, "volume", d.volume, 0.0f, 4.0f);
    r.Float(obj, pointer, "delay", d.delay, 0.0f, 10.0f);
    r.Float(obj, pointer, "lowPassHz", d.lowPassHz, 0.0f, 24000.0f);
    r.Float(obj, pointer, "highPassHz", d.highPassHz, 0.0f, 24000.0f);
    r.Float(obj, pointer, "vibratoHz", d.vibratoHz, 0.0f, 50.0f);
    r.Float(obj, pointer, "vibratoCents", d.vibratoCents, 0.0f, 1200.0f);
    return d;
}

// Reads the layers array in file order; at least one layer is required. The index becomes part of
// the pointer, so a fault in the first layer of a sound named beep is reported under
// /sounds/beep/layers/0.
std::vector<SynthLayerDef> ParseLayers(const Reader& r, const Json& obj, const std::string& pointer,
                                       bool instrument)
{
    auto it = obj.find("layers");
    // The order of these tests matters: the iterator may be dereferenced only after it is known
    // not to be the end.
    if (it == obj.end() || !it->is_array() || it->empty())
    {
        r.Fail(pointer + "/layers", "expected a non-empty array of layers");
    }
    std::vector<SynthLayerDef> layers;
    for (std::size_t i = 0; i < it->size(); ++i)
    {
        layers.push_back(ParseLayer(r, (*it)[i], pointer + "/layers/" + std::to_string(i), instrument));
    }
    return layers;
}

// Builds one sound effect and refuses it when it would last longer than kMaxSoundSeconds.
SoundDef ParseSound(const Reader& r, const std::string& name, const Json& value, const std::string& pointer)
{
    const Json& obj = r.Object(value, pointer);
    r.Keys(obj, pointer, {"volume", "layers"});
    SoundDef d;
    d.name = name;
    r.Float(obj, pointer, "volume", d.volume, 0.0f, 4.0f);
    d.layers = ParseLayers(r, obj, pointer, false);
    double seconds = 0.0;
    for (const SynthLayerDef& l : d.layers)
    {
        // Layers start together, each after its own delay, so the longest one sets the length. A
        // delay of 0.1, attack 0.1, decay 0.2, hold 0 and release 0.3 give 0.7 s. The sweep time
        // does not count.
        seconds = std::max(seconds, static_cast<double>(l.delay) + l.attack + l.decay + l.hold + l.release);
    }
    if (seconds > SoundRecipe::kMaxSoundSeconds)
    {
        r.Fail(pointer, "lasts " + std::to_string(seconds) + " s, more than a sound effect may");
    }
    return d;
}

// Builds one instrument. The volume and layers go into the nested voice, while gate and pan stay
// on the instrument. The name is stored in both; the outer copy is the one that pattern parts are
// matched against.
InstrumentDef ParseInstrument(const Reader& r, const std::string& name, const Json& value,
                              const std::string& pointer)
{
    const Json& obj = r.Object(value, pointer);
    r.Keys(obj, pointer, {"volume", "gate", "pan", "layers"});
    InstrumentDef d;
    d.name = name;
    d.voice.name = name;
    r.Float(obj, pointer, "volume", d.voice.volume, 0.0f, 4.0f);
    r.Float(obj, pointer, "gate", d.gate, 0.01f, 4.0f);
    r.Float(obj, pointer, "pan", d.pan, -1.0f, 1.0f);
    d.voice.layers = ParseLayers(r, obj, pointer, true);
    return d;
}

/// Splits text at sep as std::getline over a stream of it would: an empty last piece is left out. A music
/// part has thousands of notes, and a string stream per note was most of the cost of loading the sounds.
void SplitPieces(const std::string& text, char sep, std::vector<std::string>& out)
{
    // Clearing instead of building a new vector lets ParsePart reuse the same storage from note to
    // note.
    out.clear();
    std::size_t start = 0;
    // After a trailing separator start equals the size and the loop ends, so "C4:2:" gives "C4"
    // and "2". A leading separator does yield an empty piece: ":2" gives "" and "2".
    while (start < text.size())
    {
        const std::size_t end = text.find(sep, start);
        if (end == std::string::npos)
        {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

/// Parses one part: tokens NOTE[:BEATS[:VELOCITY]][*REPEAT] separated by spaces, where NOTE is a note name,
/// a MIDI number, "r" for a rest, or notes joined by "+" for a chord.
/// The part's length in beats, rests included, goes to lengthBeats.
PartDef ParsePart(const Reader& r, int instrument, const Json& value, const std::string& pointer,
                  double& lengthBeats)
{
    if (!value.is_string())
    {
        r.Fail(pointer, "expected a string of notes");
    }
    PartDef part;
    part.instrument = instrument;
    std::istringstream in(value.get<std::string>());
    std::string token;
    // Start of the next note in beats from the beginning of the part; it ends up as the part's
    // length.
    double beat = 0.0;
    int index = 0;
    std::vector<std::string> fields;
    std::vector<std::string> chord;
    while (in >> token)
    {
        ++index;
        // Reports the token's position counted from 1, along with its text, since the JSON pointer
        // only reaches the whole part string.
        auto bad = [&](const std::string& why)
        { r.Fail(pointer, "note " + std::to_string(index) + " \"" + token + "\": " + why); };
        std::string body = token;
        int repeat = 1;
        if (auto star = body.find('*'); star != std::string::npos)
        {
            // A count written in digits comes back as that number, and unreadable text gives -1,
            // which the range check refuses along with 0 and 128.
            const int n = SoundRecipe::ParseNoteName(body.substr(star + 1));
            if (n < 1 || n > 127)
            {
                bad("repeat count must be 1 to 127");
            }
            repeat = n;
            // The suffix is cut off before splitting; otherwise "C4:1*4" would leave "1*4" as the
            // length and fail as a bad number of beats.
            body.resize(star);
        }
        SplitPieces(body, ':', fields);
        // The empty first field is caught here, so a length without a note, such as ":2", is
        // refused.
        if (fields.empty() || fields.size() > 3 || fields[0].empty())
        {
            bad("expected NOTE[:BEATS[:VELOCITY]]");
        }
        double beats = 1.0;
        float velocity = 1.0f;
        try
        {
            std::size_t used = 0;
            if (fields.size() > 1)
            {
                beats = std::stod(fields[1], &used);
                // stod stops at the first character it cannot use: "1.5x" reads as 1.5 with 3 of 4
                // characters used, and this comparison catches the rest.
                if (used != fields[1].size())
                {
                    bad("bad length in beats");
                }
            }
            if (fields.size() > 2)
            {
                velocity = std::stof(fields[2], &used);
                if (used != fields[2].size())
                {
                    bad("bad velocity");
                }
            }
        }
        catch (const std::logic_error&)
        {
            bad("bad number");
        }
        // stod also accepts "nan" and "inf"; the negated form refuses both. A length above 0 also
        // guarantees that each token moves the beat forward.
        if (!(beats > 0.0 && beats <= 256.0))
        {
            bad("length must be above 0 and at most 256 beats");
        }
        if (!(velocity >= 0.0f && velocity <= 2.0f))
        {
            bad("velocity must be 0 to 2");
        }
        // Stays empty for a rest, which then adds no notes below but still takes up its beats.
        std::vector<int> pitches;
        if (fields[0] != "r")
        {
            SplitPieces(fields[0], '+', chord);
            // "C4+E4+G4" becomes 60, 64 and 67. The range check also covers plain numbers, which
            // ParseNoteName returns without a limit of 127.
            for (const std::string& n : chord)
            {
                const int midi = SoundRecipe::ParseNoteName(n);
                if (midi < 0 || midi > 127)
                {
                    bad("unknown note \"" + n + "\"");
                }
                pitches.push_back(midi);
            }
        }
        // From beat 0, "C4+E4:0.5*2" adds both notes at 0, both again at 0.5, and leaves the beat
        // at 1. Chord notes share a start because the beat moves only after the inner loop.
        for (int k = 0; k < repeat; ++k)
        {
            for (int midi : pitches)
            {
                part.notes.push_back(NoteDef{beat, beats, midi, velocity});
            }
            beat += beats;
        }
    }
    // Each token adds a positive length, so this is reached only by a string that is empty or all
    // spaces.
    if (beat <= 0.0)
    {
        r.Fail(pointer, "a part needs at least one note or rest");
    }
    lengthBeats = beat;
    return part;
}

// Builds one track from its settings, instruments, patterns and sequence, all three of the latter
// being required and non-empty.
MusicDef ParseMusic(const Reader& r, const std::string& name, const Json& value, const std::string& pointer)
{
    const Json& obj = r.Object(value, pointer);
    r.Keys(obj, pointer,
           {"title", "tempoBpm", "volume", "loop", "echoBeats", "echoFeedback", "echoMix", "instruments",
            "patterns", "sequence"});
    MusicDef d;
    d.name = name;
    r.String(obj, pointer, "title", d.title);
    r.Float(obj, pointer, "tempoBpm", d.tempoBpm, 20.0f, 400.0f);
    r.Float(obj, pointer, "volume", d.volume, 0.0f, 4.0f);
    r.Bool(obj, pointer, "loop", d.loop);
    r.Float(obj, pointer, "echoBeats", d.echoBeats, 0.0f, 8.0f);
    r.Float(obj, pointer, "echoFeedback", d.echoFeedback, 0.0f, 0.95f);
    r.Float(obj, pointer, "echoMix", d.echoMix, 0.0f, 1.0f);

    auto inst = obj.find("instruments");
    if (inst == obj.end() || !inst->is_object() || inst->empty())
    {
        r.Fail(pointer + "/instruments", "expected an object of instruments");
    }
    for (auto it = inst->begin(); it != inst->end(); ++it)
    {
        d.instruments.push_back(
            ParseInstrument(r, it.key(), it.value(), pointer + "/instruments/" + it.key()));
    }

    auto pats = obj.find("patterns");
    if (pats == obj.end() || !pats->is_object() || pats->empty())
    {
        r.Fail(pointer + "/patterns", "expected an object of patterns");
    }
    for (auto it = pats->begin(); it != pats->end(); ++it)
    {
        const std::string pp = pointer + "/patterns/" + it.key();
        const Json& pobj = r.Object(it.value(), pp);
        PatternDef pattern;
        pattern.name = it.key();
        for (auto part = pobj.begin(); part != pobj.end(); ++part)
        {
            // The instrument list is complete by now and no longer changes, so the position found
            // here stays valid as an index.
            auto found = std::find_if(d.instruments.begin(), d.instruments.end(),
                                      [&](const InstrumentDef& i) { return i.name == part.key(); });
            if (found == d.instruments.end())
            {
                r.Fail(pp + "/" + part.key(), "no instrument of that name");
            }
            double partBeats = 0.0;
            pattern.parts.push_back(ParsePart(r, static_cast<int>(found - d.instruments.begin()),
                                              part.value(), pp + "/" + part.key(), partBeats));
            // A pattern lasts as long as its longest part: parts of 4 and 8 beats make it 8. Rests
            // count, so a part can be padded with them.
            pattern.beats = std::max(pattern.beats, partBeats);
        }
        if (pattern.parts.empty())
        {
            r.Fail(pp, "a pattern needs at least one part");
        }
        d.patterns.push_back(std::move(pattern));
    }

    auto seq = obj.find("sequence");
    if (seq == obj.end() || !seq->is_array() || seq->empty())
    {
        r.Fail(pointer + "/sequence", "expected a non-empty array of pattern names");
    }
    // Sums the pattern lengths in playing order, so a pattern named twice counts twice.
    double beats = 0.0;
    for (std::size_t i = 0; i < seq->size(); ++i)
    {
        const std::string sp = pointer + "/sequence/" + std::to_string(i);
        if (!(*seq)[i].is_string())
        {
            r.Fail(sp, "expected a pattern name");
        }
        const std::string pname = (*seq)[i].get<std::string>();
        auto found = std::find_if(d.patterns.begin(), d.patterns.end(),
                                  [&](const PatternDef& p) { return p.name == pname; });
        if (found == d.patterns.end())
        {
            r.Fail(sp, "no pattern named \"" + pname + "\"");
        }
        d.sequence.push_back(static_cast<int>(found - d.patterns.begin()));
        beats += found->beats;
    }
    // Beats become seconds through the tempo: 32 beats at 120 per minute last 16 s. The tempo is
    // never 0 here, because a given value must be at least 20.
    if (beats * 60.0 / d.tempoBpm > SoundRecipe::kMaxMusicSeconds)
    {
        r.Fail(pointer + "/sequence", "the track lasts longer than a music track may");
    }
    return d;
}
} // namespace

// Turns a note name or a plain number into a MIDI number, or -1 when the text is unreadable. F#3
// is 5 + 1 = 6 semitones above C, so 12 * (3 + 1) + 6 = 54. The upper end is not limited, and Cb-1
// also works out to -1, so callers must check the range themselves.
int SoundRecipe::ParseNoteName(const std::string& token)
{
    if (token.empty())
    {
        return -1;
    }
    std::size_t i = 0;
    int semitone = 0;
    const bool numeric = token[0] >= '0' && token[0] <= '9';
    if (!numeric)
    {
        // The table is indexed by letter from A, but its values count from C, where an octave
        // begins; that is why A and B hold the largest ones.
        constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
        if (token[0] < 'A' || token[0] > 'G')
        {
            return -1;
        }
        semitone = kOffsets[token[0] - 'A'];
        i = 1;
        // Accidentals add up, so "C##4" is two semitones above C4.
        while (i < token.size() && (token[i] == '#' || token[i] == 'b'))
        {
            semitone += token[i] == '#' ? 1 : -1;
            ++i;
        }
    }
    bool negative = false;
    if (!numeric && i < token.size() && token[i] == '-')
    {
        negative = true;
        ++i;
    }
    // Refuses a name without an octave, such as "C" or "C-". At most three digits remain, which
    // keeps the number at 999 or below and the arithmetic free of overflow.
    if (i >= token.size() || token.size() - i > 3)
    {
        return -1;
    }
    int number = 0;
    for (; i < token.size(); ++i)
    {
        if (token[i] < '0' || token[i] > '9')
        {
            return -1;
        }
        number = number * 10 + (token[i] - '0');
    }
    if (numeric)
    {
        return number;
    }
    const int octave = negative ? -number : number;
    return 12 * (octave + 1) + semitone;
}

// Checks the header before any content, so a file of another format or version is reported as such
// and not as a list of unknown keys inside its sounds.
Result<SoundRecipeFile> SoundRecipe::Parse(const Json& root, const std::string& file)
{
    const Reader r(file);
    try
    {
        const Json& obj = r.Object(root, "");
        r.Keys(obj, "", {"format", "version", "sounds", "music"});
        // The contains test must come first: obj is const, and indexing a const JSON object with
        // an absent key is undefined.
        if (!obj.contains("format") || obj["format"] != kFormat)
        {
            r.Fail("/format", std::string("expected \"") + kFormat + "\"");
        }
        if (!obj.contains("version") || !obj["version"].is_number_integer())
        {
            r.Fail("/version", "expected an integer");
        }
        const int version = obj["version"].get<int>();
        if (version != kVersion)
        {
            r.Fail("/version", "version " + std::to_string(version) + " is not known (this build reads " +
                                   std::to_string(kVersion) + ")");
        }
        SoundRecipeFile out;
        // Both sections are optional; a file with neither gives an empty result, not an error.
        if (auto it = obj.find("sounds"); it != obj.end())
        {
            // Called only for its check, since iterating would also accept an array, whose
            // elements have no keys.
            r.Object(*it, "/sounds");
            for (auto s = it->begin(); s != it->end(); ++s)
            {
                out.sounds.push_back(ParseSound(r, s.key(), s.value(), "/sounds/" + s.key()));
            }
        }
        if (auto it = obj.find("music"); it != obj.end())
        {
            r.Object(*it, "/music");
            for (auto m = it->begin(); m != it->end(); ++m)
            {
                out.music.push_back(ParseMusic(r, m.key(), m.value(), "/music/" + m.key()));
            }
        }
        return out;
    }
    catch (const ParseFailure& f)
    {
        return f.error;
    }
    catch (const Json::exception& e)
    {
        // Catches errors raised by the JSON library itself; no pointer is known at this stage, so
        // that field is left empty.
        return Error{file, "", std::string("unexpected JSON: ") + e.what()};
    }
}

// Parses the text as JSON first and returns a syntax error unchanged; only a well-formed document
// goes on to Parse.
Result<SoundRecipeFile> SoundRecipe::ParseText(const std::string& text, const std::string& file)
{
    Result<Json> json = ParseJson(text, file);
    if (!json)
    {
        return json.GetError();
    }
    return Parse(json.Value(), file);
}

} // namespace engine
