// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "platform/resources/DataPath.h"

namespace engine
{
namespace
{

// Turns the JSON text of an animator controller into an AnimatorController, or into one error that
// gives the file, the place in the JSON and the reason. LoadFile calls ReadDerived, which reads
// the file and, while it names a base, reads that too and lays the derived file over it; Parse
// then sees one plain document. Parse works in a fixed order, parameters, clips, states,
// transitions, because later sections store indices into the earlier ones. Its checks share one
// Reader, which keeps the first failure. Sample is the playback side: it computes a track's value
// at a time from the keys that Parse has put in order.
constexpr const char* kFormat = "repairshift-anim";
// Compared for equality in Parse, so a file of a lower or higher version is refused, not
// converted.
constexpr int kVersion = 1;

/// Collects the first error of a parse, with the file and the JSON pointer of the field.
class Reader
{
public:
    // The file name is used only to label errors; nothing is opened here.
    explicit Reader(std::string f) : file(std::move(f)) {}

    // Loops in Parse test this in their condition, because a reader method can record an error and
    // still hand back a value that looks like "absent".
    bool Failed() const { return error.has_value(); }
    // Call only once an error is recorded: the optional is dereferenced without a test.
    Error TakeError() { return *error; }
    // The first error wins and later calls do nothing. Callers rely on this: they may add a
    // general message after a reader method has failed, and the more exact earlier one is kept.
    void Fail(const std::string& where, const std::string& reason)
    {
        if (!error)
        {
            error = Error{file, where, reason};
        }
    }

    /// Fails on keys outside the allowed set: a typo in content must not pass silently.
    bool OnlyKeys(const Json& object, const std::string& where,
                  std::initializer_list<std::string_view> allowed)
    {
        // Parse calls this on each object before reading its fields, so the readers below can
        // count on having a JSON object in hand.
        if (!object.is_object())
        {
            Fail(where, "expected an object");
            return false;
        }
        // Stops at the first unknown key. The pointer names the key itself, such as /states/2/lop,
        // so that a typo can be found in a long file.
        for (const auto& [key, value] : object.items())
        {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            {
                Fail(where + "/" + key, "unknown key '" + key + "'");
                return false;
            }
        }
        return true;
    }

    // An empty result has two meanings: the key is absent, which is an error only when required,
    // or it holds another type, which is an error in both cases. After reading an optional field a
    // caller must therefore check Failed() at some point before it trusts the result.
    std::optional<std::string> String(const Json& object, const std::string& where, const char* key,
                                      bool required)
    {
        auto it = object.find(key);
        if (it == object.end())
        {
            if (required)
            {
                Fail(where + "/" + key, "missing");
            }
            return std::nullopt;
        }
        if (!it->is_string())
        {
            Fail(where + "/" + key, "expected a string");
            return std::nullopt;
        }
        return it->get<std::string>();
    }

    // Follows the same rules as String. Integers and fractions both pass and come back as double,
    // so a caller that needs a whole number has to check that itself.
    std::optional<double> Number(const Json& object, const std::string& where, const char* key, bool required)
    {
        auto it = object.find(key);
        if (it == object.end())
        {
            if (required)
            {
                Fail(where + "/" + key, "missing");
            }
            return std::nullopt;
        }
        if (!it->is_number())
        {
            Fail(where + "/" + key, "expected a number");
            return std::nullopt;
        }
        return it->get<double>();
    }

    // Has no required form: absent gives an empty result without an error, and callers supply
    // their default with value_or. 0 and 1 are not taken for false and true.
    std::optional<bool> Bool(const Json& object, const std::string& where, const char* key)
    {
        auto it = object.find(key);
        if (it == object.end())
        {
            return std::nullopt;
        }
        if (!it->is_boolean())
        {
            Fail(where + "/" + key, "expected true or false");
            return std::nullopt;
        }
        return it->get<bool>();
    }

    // Returns null both for an absent key, without an error, and for a value that is not an array,
    // with one. The pointer leads into the caller's document, so it is good only while that
    // document lives and is not changed.
    const Json* Array(const Json& object, const std::string& where, const char* key)
    {
        auto it = object.find(key);
        if (it == object.end())
        {
            return nullptr;
        }
        if (!it->is_array())
        {
            Fail(where + "/" + key, "expected an array");
            return nullptr;
        }
        return &*it;
    }

private:
    std::string file;
    // Empty until the first Fail; this is the whole success state of a parse.
    std::optional<Error> error;
};

// Checks the type before converting, so a number in quotes or a boolean is refused and no
// conversion is attempted.
std::optional<float> ReadFloat(const Json& j)
{
    if (!j.is_number())
    {
        return std::nullopt;
    }
    return j.get<float>();
}

/// Reads one key value of the property's kind; returns an empty string or the reason it failed.
std::string ReadValue(const Json& j, AnimValueKind kind, AnimValue& out)
{
    // Only the member of out that belongs to the kind is written; the others keep what they held.
    // Each case returns by itself, so the line after the switch is reached only by a kind that has
    // no case here.
    switch (kind)
    {
    case AnimValueKind::Number:
        if (auto f = ReadFloat(j))
        {
            out.number = *f;
            return {};
        }
        return "expected a number";
    case AnimValueKind::Vector:
        if (j.is_array() && (j.size() == 2 || j.size() == 3) &&
            std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); }))
        {
            // A two-number vector gets z = 0: [3, 4] is read as (3, 4, 0).
            out.vector = Vec3{j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
            return {};
        }
        return "expected [x, y] or [x, y, z]";
    case AnimValueKind::Color:
        if (j.is_array() && (j.size() == 3 || j.size() == 4) &&
            std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); }))
        {
            // Three numbers mean an opaque colour, as alpha is filled in with 1: [1, 0, 0] becomes
            // (1, 0, 0, 1).
            out.color = Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
                              j.size() == 4 ? j[3].get<float>() : 1.0f};
            return {};
        }
        return "expected [r, g, b] or [r, g, b, a] in 0..1";
    case AnimValueKind::Flag:
        if (j.is_boolean())
        {
            out.flag = j.get<bool>();
            return {};
        }
        return "expected true or false";
    case AnimValueKind::Sprite:
        if (j.is_string())
        {
            // Only the name is recorded and the pointer is cleared; no sprite is looked up while
            // parsing, so a misspelt sprite name passes here.
            out.sprite.name = j.get<std::string>();
            out.sprite.sprite = nullptr;
            return {};
        }
        // An explicit null is a real key value, the empty sprite reference. It differs from a key
        // without a value, which Parse refuses before it gets here.
        if (j.is_null())
        {
            out.sprite = SpriteRef{};
            return {};
        }
        return "expected a sprite name or null";
    }
    return "unknown property kind";
}

/// Puts each named entry of `mine` in place of the base's entry of the same name, or after the base's.
void MergeByName(Json& base, const Json& mine)
{
    // With anything but two arrays there is nothing to match by name, so the derived value
    // replaces the base's whole. If it has the wrong type, Parse reports that afterwards.
    if (!base.is_array() || !mine.is_array())
    {
        base = mine;
        return;
    }
    // An entry is replaced as a unit, not field by field: a derived state that gives only name and
    // clip loses the base state's speed and loop. Entries appended earlier in this loop are
    // searched too, so of two with the same name in mine the later one stays.
    for (const Json& entry : mine)
    {
        // Entries that are not objects or have no name match nothing and are appended, which
        // leaves them for Parse to report.
        auto same = std::find_if(base.begin(), base.end(),
                                 [&](const Json& b)
                                 {
                                     return entry.is_object() && b.is_object() && entry.contains("name") &&
                                            b.value("name", Json()) == entry["name"];
                                 });
        if (same != base.end())
        {
            *same = entry;
        }
        else
        {
            // Appending keeps the base's entries at their positions, so new states and parameters
            // get higher indices than the inherited ones.
            base.push_back(entry);
        }
    }
}

/// Renames the sprites of every sprite track by the derived controller's sprite sets: under a set
/// {"machine_1": "machine_4"} the sprite "machine_1_idle" becomes "machine_4_idle" (and "machine_1" itself
/// "machine_4"). The longest matching set wins. Returns an empty string or the reason it failed.
std::string SubstituteSprites(Json& controller, const Json& sets, std::string& where)
{
    // On failure, where receives the JSON pointer below the derived file's root; the caller adds
    // the file name.
    if (!sets.is_object())
    {
        where = "/spriteSets";
        return "expected an object of sprite sets: {\"set in the base\": \"set of this controller\"}";
    }
    std::vector<std::pair<std::string, std::string>> rules;
    for (const auto& [from, to] : sets.items())
    {
        // An empty set name is refused because, as a prefix, it would match every sprite name that
        // begins with an underscore.
        if (!to.is_string() || from.empty())
        {
            where = "/spriteSets/" + from;
            return "expected the name of a sprite set";
        }
        rules.emplace_back(from, to.get<std::string>());
    }
    // Counts the renamed keys per rule, at the same index as rules, for the check at the end.
    std::vector<int> uses(rules.size(), 0);
    auto clips = controller.find("clips");
    if (clips != controller.end() && clips->is_object())
    {
        for (auto& [clipName, clip] : clips->items())
        {
            // Clips, tracks and keys of the wrong shape are passed over in these loops instead of
            // reported, since Parse checks the same structure later and gives a precise place.
            auto tracks = clip.is_object() ? clip.find("tracks") : clip.end();
            if (!clip.is_object() || tracks == clip.end() || !tracks->is_array())
            {
                continue;
            }
            for (Json& track : *tracks)
            {
                // The property decides whether a track holds sprites. A string value under another
                // or an unknown property is left alone, even if it looks like a sprite name.
                const PropertyBinding* binding =
                    track.is_object() && track.value("property", Json()).is_string()
                        ? FindPropertyBinding(track["property"].get<std::string>())
                        : nullptr;
                auto keys = track.is_object() ? track.find("keys") : track.end();
                if (binding == nullptr || binding->kind != AnimValueKind::Sprite || keys == track.end() ||
                    !keys->is_array())
                {
                    continue;
                }
                for (Json& key : *keys)
                {
                    // Keys whose sprite is null have no name to rename and stay as they are.
                    if (!key.is_object() || !key.value("value", Json()).is_string())
                    {
                        continue;
                    }
                    std::string sprite = key["value"].get<std::string>();
                    int best = -1;
                    for (std::size_t i = 0; i < rules.size(); ++i)
                    {
                        const std::string& from = rules[i].first;
                        // The character after the prefix must be an underscore, so that a set does
                        // not catch its longer neighbours: "machine_1" takes "machine_1_idle" but
                        // not "machine_10_idle", where a 0 follows.
                        bool inSet = sprite == from || (sprite.size() > from.size() &&
                                                        sprite.compare(0, from.size(), from) == 0 &&
                                                        sprite[from.size()] == '_');
                        // With the sets "machine" and "machine_1", the sprite "machine_1_idle"
                        // fits both and goes to the second, whatever order they are listed in. Two
                        // different sets of equal length cannot both fit one name, so there are no
                        // ties.
                        if (inSet &&
                            (best < 0 || from.size() > rules[static_cast<std::size_t>(best)].first.size()))
                        {
                            best = static_cast<int>(i);
                        }
                    }
                    if (best >= 0)
                    {
                        const auto& rule = rules[static_cast<std::size_t>(best)];
                        // Each key is renamed once, from its original name, and the result is not
                        // matched again; two sets can therefore swap, {"a": "b", "b": "a"}. For
                        // "machine_1_idle" the rule's 9 characters are cut and "_idle" is put
                        // after the new set name.
                        key["value"] = rule.second + sprite.substr(rule.first.size());
                        ++uses[static_cast<std::size_t>(best)];
                    }
                }
            }
        }
    }
    // A set that renames nothing is an error, so a misspelt set name is noticed. This also hits a
    // short set when longer ones have taken all of its sprites.
    for (std::size_t i = 0; i < rules.size(); ++i)
    {
        if (uses[i] == 0)
        {
            where = "/spriteSets/" + rules[i].first;
            return "no sprite of the controller is in the set '" + rules[i].first + "'";
        }
    }
    return {};
}

/// Reads a controller file; one that names a base comes back merged onto its base (and the base onto its
/// own). chain holds the names being read, to catch controllers that build on each other in a cycle.
Result<Json> ReadDerived(const std::string& folder, const std::string& path, std::vector<std::string>& chain)
{
    // Reading and parsing errors are returned as they are, labelled with this file's path.
    Result<std::string> text = ReadTextFile(path);
    if (!text)
    {
        return text.GetError();
    }
    Result<Json> json = ParseJson(*text, path);
    // This ends the recursion: a file without a base is returned unchanged. A document that is not
    // an object also goes back as it is and is refused by OnlyKeys in Parse. So is spriteSets in a
    // file without a base, as that key is consumed only further down.
    if (!json || !json->is_object() || !json->contains("base"))
    {
        return json;
    }
    const Json& derived = *json;
    const Json& baseName = derived["base"];
    // The name is checked before it becomes part of a file path below.
    if (!baseName.is_string() || !CheckResourceName(baseName.get<std::string>()).Ok())
    {
        return Error{path, "/base", "expected the name of a controller in the anim folder"};
    }
    std::string base = baseName.get<std::string>();
    // Must come before the recursive call, which would otherwise never end for two controllers
    // that name each other.
    if (std::find(chain.begin(), chain.end(), base) != chain.end())
    {
        std::string cycle;
        // Starts at the first occurrence of the repeated name, so names that merely lead into the
        // cycle are left out. With the chain a, b, c and the base b the message reads "b -> c ->
        // b".
        for (auto it = std::find(chain.begin(), chain.end(), base); it != chain.end(); ++it)
        {
            cycle += *it + " -> ";
        }
        return Error{path, "/base", "controllers that build on each other in a cycle: " + cycle + base};
    }
    std::string basePath = folder + "/" + base + ".json";
    // The chain holds just the names from the first file down to the one being read. The pop comes
    // before the error check, so that the chain is balanced on failure too.
    chain.push_back(base);
    Result<Json> merged = ReadDerived(folder, basePath, chain);
    chain.pop_back();
    // The error points at this file's base field and carries the base's own message inside it, so
    // a failure several levels down shows the whole way to it.
    if (!merged)
    {
        return Error{path, "/base",
                     "cannot load the base controller '" + base + "': " + merged.GetError().Message()};
    }
    // The base is changed in place and becomes the result. The derived document is a separate
    // object, so it can be walked while the base is edited.
    Json& out = *merged;
    for (const auto& [key, value] : derived.items())
    {
        // Both keys are instructions for this merge. Copied along, they would be refused by Parse
        // as unknown keys.
        if (key == "base" || key == "spriteSets")
        {
            continue;
        }
        if ((key == "parameters" || key == "states") && out.contains(key))
        {
            MergeByName(out[key], value);
        }
        else if (key == "clips" && out.contains(key) && out[key].is_object() && value.is_object())
        {
            // Clips are keyed by name, so a derived clip replaces the base's clip of that name
            // with all its tracks and events; the base's other clips stay.
            for (const auto& [clipName, clip] : value.items())
            {
                out[key][clipName] = clip;
            }
        }
        else
        {
            // Everything else replaces the base's value whole. A derived file that lists
            // transitions drops all of the base's, and one that leaves out format or version
            // inherits them, since only the merged document is checked.
            out[key] = value;
        }
    }
    // Runs after the merge, so it renames sprites in the derived file's own clips as well. The
    // base has had its own sets applied by then: if it turned machine_1 into machine_4, a set here
    // has to start from machine_4.
    if (auto sets = derived.find("spriteSets"); sets != derived.end())
    {
        std::string where;
        if (std::string e = SubstituteSprites(out, *sets, where); !e.empty())
        {
            return Error{path, where, e};
        }
    }
    return merged;
}

// Builds the comma-separated list for the unknown-property message from the bindings themselves,
// so a new property shows up there without a change here.
std::string PropertyNames()
{
    std::string names;
    for (const PropertyBinding& b : AllPropertyBindings())
    {
        names += (names.empty() ? "" : ", ") + std::string(b.name);
    }
    return names;
}

} // namespace

// Before the first key the first value holds, and from the last key on the last value holds.
// Between keys numbers, vectors and colours are interpolated, while flags and sprites keep the
// earlier key's value until the next key is reached.
AnimValue AnimTrack::Sample(double t) const
{
    if (keys.empty())
    {
        return {};
    }
    // Keys are few per track; a linear scan beats a search for them.
    std::size_t next = 0;
    // Counts the keys at or before t. Because of <=, the last of several keys at the same time
    // wins: with keys at 0, 0.5 and 0.5 the value runs toward the second key and jumps to the
    // third at exactly 0.5.
    while (next < keys.size() && keys[next].time <= t)
    {
        ++next;
    }
    if (next == 0)
    {
        return keys.front().value;
    }
    const AnimKey& a = keys[next - 1];
    // Without a binding the kind is unknown, so the value steps from key to key as flags and
    // sprites do.
    if (next == keys.size() || binding == nullptr || binding->kind == AnimValueKind::Flag ||
        binding->kind == AnimValueKind::Sprite)
    {
        return a.value;
    }
    const AnimKey& b = keys[next];
    double span = b.time - a.time;
    // The scan leaves a.time <= t < b.time, so f runs from 0 up to 1: keys at 0.2 and 0.6 with t =
    // 0.3 give 0.1 / 0.4 = 0.25.
    float f = span > 0.0 ? static_cast<float>((t - a.time) / span) : 1.0f;
    // Starts as a copy of the earlier key, and the switch then overwrites just the member that
    // belongs to the kind.
    AnimValue v = a.value;
    switch (binding->kind)
    {
    case AnimValueKind::Number:
        v.number = Lerp(a.value.number, b.value.number, f);
        break;
    case AnimValueKind::Vector:
        v.vector = Vec3::Lerp(a.value.vector, b.value.vector, f);
        break;
    case AnimValueKind::Color:
        v.color = Color::Lerp(a.value.color, b.value.color, f);
        break;
    case AnimValueKind::Flag:
    case AnimValueKind::Sprite:
        break;
    }
    return v;
}

// Returns the index that conditions store, or -1 for an unknown name. Parse also calls it while
// the list is still growing, to find duplicates.
int AnimatorController::FindParameter(std::string_view parameterName) const
{
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        if (parameters[i].name == parameterName)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// As with parameters, -1 means not found. Transitions use -1 for "Any" too, so a caller reading a
// transition's source has to tell the two apart by the name.
int AnimatorController::FindState(std::string_view stateName) const
{
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        if (states[i].name == stateName)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Result<std::shared_ptr<AnimatorController>> AnimatorController::LoadFile(const std::string& path,
                                                                         const std::string& name)
{
    // Bases are named from the anim folder, which is where the path ends in the name.
    std::string suffix = "/" + name + ".json";
    // For data/anim/door.json and the name door, the ending /door.json is cut and data/anim is
    // left. A name with a folder in it, doors/steel, also gives data/anim, so its base is looked
    // up from there and not from doors. If the path does not end in the name, the file's own
    // folder is used.
    std::string folder =
        path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0
            ? path.substr(0, path.size() - suffix.size())
            : path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    // The chain starts with this controller's own name, so one that names itself as its base is
    // caught at the first step.
    std::vector<std::string> chain{name};
    Result<Json> json = ReadDerived(folder, path, chain);
    if (!json)
    {
        return json.GetError();
    }
    // Parse gets the merged document under the derived file's path. Indices in its errors count in
    // the merged lists: with three inherited states, the first one added by this file is
    // /states/3.
    Result<std::shared_ptr<AnimatorController>> c = Parse(*json, path);
    if (c)
    {
        (*c)->name = name;
    }
    return c;
}

// Stops at the first error, and the half-built controller is then dropped, so a caller gets a
// complete controller or none. Names of parameters, clips and states are resolved to indices here,
// and a name that leads nowhere is an error at load time.
Result<std::shared_ptr<AnimatorController>> AnimatorController::Parse(const Json& json,
                                                                      const std::string& file)
{
    Reader r(file);
    auto c = std::make_shared<AnimatorController>();
    if (!r.OnlyKeys(json, "",
                    {"format", "version", "parameters", "clips", "states", "defaultState", "transitions"}))
    {
        return r.TakeError();
    }
    // A missing or mistyped format is already recorded by String, and the Fail below then changes
    // nothing; it speaks only when the string is a different one.
    if (r.String(json, "", "format", true) != std::optional<std::string>(kFormat))
    {
        r.Fail("/format", std::string("expected \"") + kFormat + "\"");
        return r.TakeError();
    }
    if (auto v = r.Number(json, "", "version", true); !v || *v != kVersion)
    {
        r.Fail("/version", "unsupported version (this build reads version " + std::to_string(kVersion) + ")");
        return r.TakeError();
    }

    // Parameters.
    if (const Json* params = r.Array(json, "", "parameters"))
    {
        // A break in this loop always follows a recorded error. The check after the loop turns it
        // into the return.
        for (std::size_t i = 0; i < params->size() && !r.Failed(); ++i)
        {
            const Json& p = (*params)[i];
            std::string where = "/parameters/" + std::to_string(i);
            if (!r.OnlyKeys(p, where, {"name", "type", "default"}))
            {
                break;
            }
            AnimParameterDef def;
            auto pname = r.String(p, where, "name", true);
            auto type = r.String(p, where, "type", true);
            if (!pname || !type)
            {
                break;
            }
            def.name = *pname;
            // The search covers the parameters accepted so far, so of two with the same name the
            // second is reported.
            if (def.name.empty() || c->FindParameter(def.name) >= 0)
            {
                r.Fail(where + "/name",
                       def.name.empty() ? "empty name" : "parameter '" + def.name + "' defined twice");
                break;
            }
            auto dflt = p.find("default");
            bool hasDefault = dflt != p.end();
            if (*type == "trigger" || *type == "bool")
            {
                def.kind = *type == "trigger" ? AnimParameterKind::Trigger : AnimParameterKind::Bool;
                if (hasDefault && !dflt->is_boolean())
                {
                    r.Fail(where + "/default", "expected true or false");
                    break;
                }
                // The short-circuit keeps the iterator from being read when there is no default;
                // the value is then false.
                def.boolValue = hasDefault && dflt->get<bool>();
            }
            else if (*type == "int")
            {
                def.kind = AnimParameterKind::Int;
                // A whole number is required, so 2.5 is refused instead of being cut to 2.
                if (hasDefault && !dflt->is_number_integer())
                {
                    r.Fail(where + "/default", "expected an integer");
                    break;
                }
                def.intValue = hasDefault ? dflt->get<int>() : 0;
            }
            else if (*type == "float")
            {
                def.kind = AnimParameterKind::Float;
                if (hasDefault && !dflt->is_number())
                {
                    r.Fail(where + "/default", "expected a number");
                    break;
                }
                def.floatValue = hasDefault ? dflt->get<float>() : 0.0f;
            }
            else
            {
                r.Fail(where + "/type",
                       "unknown parameter type '" + *type + "' (trigger, bool, int or float)");
                break;
            }
            c->parameters.push_back(std::move(def));
        }
    }
    // Needed before going on, since the loop above only breaks off and the sections below would
    // otherwise work with an incomplete parameter list.
    if (r.Failed())
    {
        return r.TakeError();
    }

    // Clips, in name order (the JSON object's order), each with its tracks and events.
    if (auto it = json.find("clips"); it != json.end())
    {
        if (!it->is_object())
        {
            r.Fail("/clips", "expected an object of clips by name");
            return r.TakeError();
        }
        for (const auto& [clipName, cj] : it->items())
        {
            std::string where = "/clips/" + clipName;
            if (!r.OnlyKeys(cj, where, {"length", "tracks", "events"}))
            {
                return r.TakeError();
            }
            AnimClip clip;
            clip.name = clipName;
            // The latest key or event time of the clip so far. It becomes the length when none is
            // given and is the lower limit when one is.
            double lastTime = 0.0;
            if (const Json* tracks = r.Array(cj, where, "tracks"))
            {
                for (std::size_t ti = 0; ti < tracks->size() && !r.Failed(); ++ti)
                {
                    const Json& tj = (*tracks)[ti];
                    std::string tw = where + "/tracks/" + std::to_string(ti);
                    if (!r.OnlyKeys(tj, tw, {"path", "property", "keys"}))
                    {
                        break;
                    }
                    AnimTrack track;
                    // The path is optional and defaults to an empty string. One of the wrong type
                    // also gives the empty string here, but the recorded error ends the parse.
                    track.path = r.String(tj, tw, "path", false).value_or("");
                    auto prop = r.String(tj, tw, "property", true);
                    if (!prop)
                    {
                        break;
                    }
                    track.property = *prop;
                    track.binding = FindPropertyBinding(track.property);
                    if (track.binding == nullptr)
                    {
                        r.Fail(tw + "/property",
                               "unknown property '" + track.property + "' (known: " + PropertyNames() + ")");
                        break;
                    }
                    const Json* keys = r.Array(tj, tw, "keys");
                    // Array records an error only for a wrong type, so the Fail here is what
                    // reports a missing or empty list. Sample could give such a track nothing but
                    // a default value.
                    if (keys == nullptr || keys->empty())
                    {
                        r.Fail(tw + "/keys", "expected a non-empty array of keys");
                        break;
                    }
                    for (std::size_t ki = 0; ki < keys->size() && !r.Failed(); ++ki)
                    {
                        const Json& kj = (*keys)[ki];
                        std::string kw = tw + "/keys/" + std::to_string(ki);
                        if (!r.OnlyKeys(kj, kw, {"t", "value"}))
                        {
                            break;
                        }
                        AnimKey key;
                        auto t = r.Number(kj, kw, "t", true);
                        if (!t)
                        {
                            break;
                        }
                        // Equal times are accepted and only a step back is refused. Two keys at
                        // one time make a sudden jump, and Sample depends on the order because its
                        // scan stops at the first later key.
                        if (*t < 0.0 || (!track.keys.empty() && *t < track.keys.back().time))
                        {
                            r.Fail(kw + "/t", "key times must be 0 or more and in increasing order");
                            break;
                        }
                        key.time = *t;
                        auto vj = kj.find("value");
                        if (vj == kj.end())
                        {
                            r.Fail(kw + "/value", "missing");
                            break;
                        }
                        // The binding was checked for null above, and its kind decides which JSON
                        // shape is accepted for the value.
                        if (std::string e = ReadValue(*vj, track.binding->kind, key.value); !e.empty())
                        {
                            r.Fail(kw + "/value", e);
                            break;
                        }
                        lastTime = std::max(lastTime, key.time);
                        track.keys.push_back(std::move(key));
                    }
                    // Numbers the tracks through all clips of the controller: if the first clip
                    // has two tracks, they get 0 and 1, and the second clip starts at 2.
                    // trackCount ends up as the total.
                    track.globalIndex = c->trackCount++;
                    clip.tracks.push_back(std::move(track));
                }
            }
            if (const Json* events = r.Array(cj, where, "events"))
            {
                for (std::size_t ei = 0; ei < events->size() && !r.Failed(); ++ei)
                {
                    const Json& ej = (*events)[ei];
                    std::string ew = where + "/events/" + std::to_string(ei);
                    if (!r.OnlyKeys(ej, ew, {"t", "operation"}))
                    {
                        break;
                    }
                    auto t = r.Number(ej, ew, "t", true);
                    auto op = r.String(ej, ew, "operation", true);
                    if (!t || !op)
                    {
                        break;
                    }
                    if (*t < 0.0 || op->empty())
                    {
                        r.Fail(*t < 0.0 ? ew + "/t" : ew + "/operation",
                               *t < 0.0 ? "negative time" : "empty name");
                        break;
                    }
                    lastTime = std::max(lastTime, *t);
                    clip.events.push_back({*t, *op});
                }
                // Unlike keys, events may be listed in any order. The stable sort keeps the file's
                // order among events at the same time.
                std::stable_sort(clip.events.begin(), clip.events.end(),
                                 [](const AnimEventDef& a, const AnimEventDef& b)
                                 { return a.time < b.time; });
            }
            if (r.Failed())
            {
                return r.TakeError();
            }
            // Without an explicit length a clip ends at its last key or event: keys up to 0.4 and
            // an event at 0.5 give 0.5. A clip with neither gets the length 0.
            clip.length = lastTime;
            if (auto len = r.Number(cj, where, "length", false))
            {
                // A longer length is accepted and leaves a stretch after the last key in which the
                // last values hold. A shorter one would put keys or events beyond the clip's end.
                if (*len < lastTime)
                {
                    r.Fail(where + "/length", "shorter than the clip's last key or event");
                    return r.TakeError();
                }
                clip.length = *len;
            }
            // Catches a length that is not a number: Number then returns an empty result, just as
            // for an absent length.
            if (r.Failed())
            {
                return r.TakeError();
            }
            c->clips.push_back(std::move(clip));
        }
    }

    // States.
    const Json* states = r.Array(json, "", "states");
    // The pointer is null for a missing list and for a value that is no array. In the second case
    // the error from Array stays, being the first.
    if (states == nullptr || states->empty())
    {
        r.Fail("/states", "expected a non-empty array of states");
        return r.TakeError();
    }
    for (std::size_t i = 0; i < states->size() && !r.Failed(); ++i)
    {
        const Json& sj = (*states)[i];
        std::string where = "/states/" + std::to_string(i);
        if (!r.OnlyKeys(sj, where, {"name", "clip", "speed", "loop"}))
        {
            break;
        }
        AnimStateDef s;
        auto sname = r.String(sj, where, "name", true);
        if (!sname)
        {
            break;
        }
        s.name = *sname;
        // "Any" cannot be a state name because a transition's from field uses that word for every
        // state; a state called so could not be told apart.
        if (s.name.empty() || s.name == "Any" || c->FindState(s.name) >= 0)
        {
            r.Fail(where + "/name", s.name.empty()    ? "empty name"
                                    : s.name == "Any" ? "'Any' is reserved for transitions from any state"
                                                      : "state '" + s.name + "' defined twice");
            break;
        }
        // A state may have no clip, and its clip member then keeps its initial value. A named clip
        // must exist.
        if (auto clipName = r.String(sj, where, "clip", false))
        {
            auto found = std::find_if(c->clips.begin(), c->clips.end(),
                                      [&](const AnimClip& cl) { return cl.name == *clipName; });
            if (found == c->clips.end())
            {
                r.Fail(where + "/clip", "no clip named '" + *clipName + "'");
                break;
            }
            // The clip list is complete by now and is not reordered afterwards, so the index stays
            // right.
            s.clip = static_cast<int>(found - c->clips.begin());
        }
        if (auto speed = r.Number(sj, where, "speed", false))
        {
            // 0 is allowed; only negative speeds are refused.
            if (*speed < 0.0)
            {
                r.Fail(where + "/speed", "must be 0 or more");
                break;
            }
            s.speed = static_cast<float>(*speed);
        }
        s.loop = r.Bool(sj, where, "loop").value_or(false);
        c->states.push_back(std::move(s));
    }
    if (r.Failed())
    {
        return r.TakeError();
    }
    // If the key is absent, defaultState keeps the value it was created with.
    if (auto d = r.String(json, "", "defaultState", false))
    {
        c->defaultState = c->FindState(*d);
        if (c->defaultState < 0)
        {
            r.Fail("/defaultState", "no state named '" + *d + "'");
            return r.TakeError();
        }
    }
    // Catches a defaultState that is not a string, which looks like an absent one to the test
    // above.
    if (r.Failed())
    {
        return r.TakeError();
    }

    // Transitions.
    if (const Json* transitions = r.Array(json, "", "transitions"))
    {
        for (std::size_t i = 0; i < transitions->size() && !r.Failed(); ++i)
        {
            const Json& tj = (*transitions)[i];
            std::string where = "/transitions/" + std::to_string(i);
            if (!r.OnlyKeys(tj, where,
                            {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"}))
            {
                break;
            }
            AnimTransitionDef t;
            auto from = r.String(tj, where, "from", true);
            auto to = r.String(tj, where, "to", true);
            if (!from || !to)
            {
                break;
            }
            // -1 stands for "Any" here, but FindState also returns it for an unknown name. That is
            // why the next test looks at the name again before it reports an error.
            t.from = *from == "Any" ? -1 : c->FindState(*from);
            if (*from != "Any" && t.from < 0)
            {
                r.Fail(where + "/from", "no state named '" + *from + "'");
                break;
            }
            // "Any" is no valid target: no state can have that name, so it ends in the error
            // below.
            t.to = c->FindState(*to);
            if (t.to < 0)
            {
                r.Fail(where + "/to", "no state named '" + *to + "'");
                break;
            }
            if (auto exit = r.Number(tj, where, "exitTime", false))
            {
                if (*exit < 0.0)
                {
                    r.Fail(where + "/exitTime", "must be 0 or more");
                    break;
                }
                // A separate flag is needed because 0 is a valid exit time and could not serve to
                // mean "none".
                t.hasExitTime = true;
                t.exitTime = *exit;
            }
            // Transitions switch at once; a duration is accepted so content can say what it meant.
            if (auto duration = r.Number(tj, where, "duration", false); duration && *duration < 0.0)
            {
                r.Fail(where + "/duration", "must be 0 or more");
                break;
            }
            // Absent means allowed; content has to write false to forbid it.
            t.canTransitionToSelf = r.Bool(tj, where, "canTransitionToSelf").value_or(true);
            if (const Json* conds = r.Array(tj, where, "conditions"))
            {
                for (std::size_t ci = 0; ci < conds->size() && !r.Failed(); ++ci)
                {
                    const Json& cj = (*conds)[ci];
                    std::string cw = where + "/conditions/" + std::to_string(ci);
                    if (!r.OnlyKeys(cj, cw, {"parameter", "mode", "value"}))
                    {
                        break;
                    }
                    auto pname = r.String(cj, cw, "parameter", true);
                    if (!pname)
                    {
                        break;
                    }
                    AnimConditionDef cond;
                    cond.parameter = c->FindParameter(*pname);
                    if (cond.parameter < 0)
                    {
                        r.Fail(cw + "/parameter", "no parameter named '" + *pname + "'");
                        break;
                    }
                    // The reference stays good because no parameter is added after the parameter
                    // section.
                    const AnimParameterDef& p = c->parameters[static_cast<std::size_t>(cond.parameter)];
                    auto mode = r.String(cj, cw, "mode", false);
                    auto value = cj.find("value");
                    bool hasValue = value != cj.end();
                    // The parameter's type, not the condition, decides which modes and values are
                    // valid. A break in these cases leaves only the switch, so a faulty condition
                    // is still appended below; the loop then ends on the recorded error and the
                    // controller is dropped.
                    switch (p.kind)
                    {
                    case AnimParameterKind::Trigger:
                        // The mode may be left out or must be "set". A value is refused even if it
                        // is true, since a trigger is only tested for being set.
                        if (mode.value_or("set") != "set" || hasValue)
                        {
                            r.Fail(cw, "a trigger condition has mode \"set\" and no value");
                        }
                        cond.mode = AnimConditionMode::TriggerSet;
                        break;
                    case AnimParameterKind::Bool:
                        if (mode.value_or("equals") != "equals" || (hasValue && !value->is_boolean()))
                        {
                            r.Fail(cw, "a bool condition has mode \"equals\" and a value true or false");
                            break;
                        }
                        cond.mode = AnimConditionMode::BoolEquals;
                        // A condition that names just the parameter tests for true; testing for
                        // false needs an explicit value.
                        cond.boolValue = hasValue ? value->get<bool>() : true;
                        break;
                    case AnimParameterKind::Int:
                        // Unlike for a bool, the value is required here: there is no obvious
                        // number to compare with by default.
                        if (!hasValue || !value->is_number_integer())
                        {
                            r.Fail(cw + "/value", "expected an integer");
                            break;
                        }
                        cond.intValue = value->get<int>();
                        // A missing mode means "equals". In the branches below mode therefore
                        // holds a string and can be dereferenced.
                        if (mode.value_or("equals") == "equals")
                        {
                            cond.mode = AnimConditionMode::IntEquals;
                        }
                        else if (*mode == "notEquals")
                        {
                            cond.mode = AnimConditionMode::IntNotEquals;
                        }
                        else if (*mode == "greater")
                        {
                            cond.mode = AnimConditionMode::IntGreater;
                        }
                        else if (*mode == "less")
                        {
                            cond.mode = AnimConditionMode::IntLess;
                        }
                        else
                        {
                            r.Fail(cw + "/mode",
                                   "an int condition is \"equals\", \"notEquals\", \"greater\" or \"less\"");
                        }
                        break;
                    case AnimParameterKind::Float:
                        if (!hasValue || !value->is_number())
                        {
                            r.Fail(cw + "/value", "expected a number");
                            break;
                        }
                        cond.floatValue = value->get<float>();
                        // A float has no default mode: leaving it out ends in the error below, as
                        // does "equals", which is offered for integers only.
                        if (mode == std::optional<std::string>("greater"))
                        {
                            cond.mode = AnimConditionMode::FloatGreater;
                        }
                        else if (mode == std::optional<std::string>("less"))
                        {
                            cond.mode = AnimConditionMode::FloatLess;
                        }
                        else
                        {
                            r.Fail(cw + "/mode", "a float condition is \"greater\" or \"less\"");
                        }
                        break;
                    }
                    t.conditions.push_back(cond);
                }
            }
            // With neither a condition nor an exit time, nothing in the transition would say when
            // to take it.
            if (!r.Failed() && t.conditions.empty() && !t.hasExitTime)
            {
                r.Fail(where, "a transition needs a condition or an exit time");
            }
            c->transitions.push_back(std::move(t));
        }
    }
    if (r.Failed())
    {
        return r.TakeError();
    }
    // One list per source state plus one for "Any", so the transitions that leave a state can be
    // found without going through them all. With three states there are four lists.
    c->transitionsFrom.assign(c->states.size() + 1, {});
    for (std::size_t i = 0; i < c->transitions.size(); ++i)
    {
        // Shifts the source by one: "Any" (-1) goes to list 0 and state 1 to list 2. The addition
        // comes before the conversion to an unsigned index, where -1 would turn into a huge
        // number.
        const auto slot = static_cast<std::size_t>(std::max(c->transitions[i].from, -1) + 1);
        if (slot < c->transitionsFrom.size())
        {
            // Indices are added in ascending order, so each list keeps the order in which the
            // transitions stand in the merged document.
            c->transitionsFrom[slot].push_back(static_cast<int>(i));
        }
    }
    return c;
}

} // namespace engine
