// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/InputActionAsset.h"

#include <initializer_list>
#include <set>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/input/InputProcessor.h"
#include "platform/input/InputSystem.h"

namespace engine
{
namespace
{

// Turns JSON text into a live action set, finds its maps and actions, and saves, restores and
// evaluates the player's overrides. FromJson parses and hands over to FromParsed, which reads
// schemes, then each map's actions, then that map's bindings, because a binding must find its
// action already there. The readers of one load share a single error slot, so the first problem
// stops the loops and becomes the result. Binding ids tie saving to loading: they are unique
// across the whole set, and a saved override finds its binding by id alone. Evaluate passes each
// frame on to the maps until the system detaches.
constexpr std::string_view kLogTag = "input";

// Reads one JSON object with type checks; the first problem is kept with its JSON pointer.
class ObjectReader
{
public:
    // Keeps references to the JSON, the error slot and the file name, so all three must outlive
    // the reader. Readers for nested objects are given the same slot, which is how a failure deep
    // inside an array is seen by the outer loops.
    ObjectReader(const Json& object, std::string where, std::optional<Error>& failure,
                 const std::string& file)
        : json(object), pointer(std::move(where)), error(failure), fileName(file)
    {
        if (!json.is_object())
        {
            Fail("", "expected an object");
        }
    }

    bool Ok() const { return !error.has_value(); }

    // Only the first call has an effect; later ones find the slot filled. The key is added to the
    // reader's own pointer: a reader at "/maps/0/bindings/2" failing on "path" reports
    // "/maps/0/bindings/2/path". An empty key blames the object itself.
    void Fail(std::string_view key, std::string reason)
    {
        if (!error)
        {
            std::string where = pointer;
            if (!key.empty())
            {
                where += '/';
                where += key;
            }
            error = Error{fileName, std::move(where), std::move(reason)};
        }
    }

    // Makes a misspelt key an error instead of a setting that is silently ignored. The check for
    // an earlier failure also covers the case where the value is not an object at all.
    void AllowOnly(std::initializer_list<std::string_view> keys)
    {
        if (!Ok())
        {
            return;
        }
        for (const auto& [k, v] : json.items())
        {
            bool known = false;
            for (std::string_view allowed : keys)
            {
                known = known || k == allowed;
            }
            if (!known)
            {
                Fail(k, "unknown key");
                return;
            }
        }
    }

    // An absent key and an explicit null count the same: an error if required, otherwise an empty
    // string. A required key that holds "" passes, so callers that need real text test for that
    // themselves.
    std::string String(std::string_view key, bool required = false)
    {
        if (!Ok())
        {
            return {};
        }
        auto it = json.find(std::string(key));
        if (it == json.end() || it->is_null())
        {
            if (required)
            {
                Fail(key, "missing");
            }
            return {};
        }
        if (!it->is_string())
        {
            Fail(key, "expected a string");
            return {};
        }
        return it->get<std::string>();
    }

    // Unlike String, an explicit null is an error here; only an absent key gives the fallback.
    bool Bool(std::string_view key, bool fallback)
    {
        if (!Ok())
        {
            return fallback;
        }
        auto it = json.find(std::string(key));
        if (it == json.end())
        {
            return fallback;
        }
        if (!it->is_boolean())
        {
            Fail(key, "expected true or false");
            return fallback;
        }
        return it->get<bool>();
    }

    // The result points into the JSON being read and is good only while that document lives
    // unchanged. Null means absent or failed, so loops over it test the pointer first.
    const Json* Array(std::string_view key, bool required)
    {
        if (!Ok())
        {
            return nullptr;
        }
        auto it = json.find(std::string(key));
        if (it == json.end())
        {
            if (required)
            {
                Fail(key, "missing");
            }
            return nullptr;
        }
        if (!it->is_array())
        {
            Fail(key, "expected an array");
            return nullptr;
        }
        return &*it;
    }

    const std::string& Where() const { return pointer; }

private:
    const Json& json;
    std::string pointer;
    std::optional<Error>& error;
    const std::string& fileName;
};

// A missing type reads as an empty string and so means Value. The error has no file or place,
// because the caller takes only its reason and adds the place through its reader.
Result<InputActionType> ParseActionType(const std::string& text)
{
    if (text.empty() || SameName(text, "Value"))
    {
        return InputActionType::Value;
    }
    if (SameName(text, "Button"))
    {
        return InputActionType::Button;
    }
    if (SameName(text, "PassThrough"))
    {
        return InputActionType::PassThrough;
    }
    return Error{"", "", "unknown action type '" + text + "'"};
}

} // namespace

InputActionAsset::InputActionAsset(InputSystem& inputSystem) : system(&inputSystem)
{
    // Registration comes before any map is loaded. If loading fails later, dropping the half-built
    // set runs the destructor, which takes it off the system's list again.
    system->Register(*this);
}

InputActionAsset::~InputActionAsset()
{
    // Evaluate is still looping over the maps while a callback runs, so destroying the set there
    // would free what the loop is using.
    ENGINE_ASSERT(!evaluating, "an action set was destroyed from one of its own callbacks");
    // Null after Detach, when there is no longer a system to unregister from.
    if (system != nullptr)
    {
        system->Unregister(*this);
    }
}

Result<std::unique_ptr<InputActionAsset>>
InputActionAsset::FromJson(InputSystem& inputSystem, std::string_view text, std::string sourceName)
{
    auto parsed = ParseJson(std::string(text), sourceName);
    if (!parsed)
    {
        return parsed.GetError();
    }
    return FromParsed(inputSystem, *parsed, std::move(sourceName));
}

Result<std::unique_ptr<InputActionAsset>>
InputActionAsset::FromParsed(InputSystem& inputSystem, const Json& root, std::string sourceName)
{
    auto asset = std::make_unique<InputActionAsset>(inputSystem);
    // The one error slot for the whole load; each reader below refers to it.
    std::optional<Error> error;
    ObjectReader top(root, "", error, sourceName);
    // "format" and "version" are accepted as keys, but their values are not read here.
    top.AllowOnly({"format", "version", "name", "maps", "controlSchemes"});
    asset->name = top.String("name");
    const Json* maps = top.Array("maps", true);
    const Json* schemes = top.Array("controlSchemes", false);

    for (std::size_t s = 0; schemes != nullptr && s < schemes->size() && !error; ++s)
    {
        ObjectReader r((*schemes)[s], "/controlSchemes/" + std::to_string(s), error, sourceName);
        r.AllowOnly({"name", "bindingGroup", "devices"});
        ControlScheme scheme;
        scheme.name = r.String("name", true);
        scheme.bindingGroup = r.String("bindingGroup");
        // With {"name": "Gamepad"} and no group, the scheme's group becomes "Gamepad", so such a
        // scheme matches bindings that carry its own name.
        if (scheme.bindingGroup.empty())
        {
            scheme.bindingGroup = scheme.name;
        }
        const Json* devices = r.Array("devices", false);
        for (std::size_t d = 0; devices != nullptr && d < devices->size() && !error; ++d)
        {
            ObjectReader dr((*devices)[d], r.Where() + "/devices/" + std::to_string(d), error, sourceName);
            dr.AllowOnly({"devicePath", "isOptional", "isOR"});
            std::string devicePath = dr.String("devicePath", true);
            // Both flags are read only for their type check; the scheme stores just the device
            // kinds.
            dr.Bool("isOptional", false);
            dr.Bool("isOR", false);
            bool found = false;
            // The expected text is the layout name in angle brackets, compared with each kind in
            // turn, so a new device kind must be added to this list before schemes can name it.
            for (DeviceKind kind :
                 {DeviceKind::Keyboard, DeviceKind::Mouse, DeviceKind::Gamepad, DeviceKind::Touchscreen})
            {
                if (SameName(devicePath, "<" + InputDevice::LayoutOf(kind).name + ">"))
                {
                    scheme.devices.push_back(kind);
                    found = true;
                }
            }
            if (!found && dr.Ok())
            {
                dr.Fail("devicePath", "unknown device '" + devicePath + "'");
            }
        }
        // May store a scheme whose devices failed to load; that does no harm, since a filled error
        // slot discards the whole set at the end.
        asset->controlSchemes.push_back(std::move(scheme));
    }

    // Shared by all maps, not made anew for each, because saved overrides name a binding by id
    // without its map.
    std::set<std::string> bindingIds;
    for (std::size_t m = 0; maps != nullptr && m < maps->size() && !error; ++m)
    {
        ObjectReader mr((*maps)[m], "/maps/" + std::to_string(m), error, sourceName);
        mr.AllowOnly({"name", "id", "actions", "bindings"});
        std::string mapName = mr.String("name", true);
        if (mr.Ok() && mapName.empty())
        {
            mr.Fail("name", "a map needs a name");
        }
        // The map being read is not in the set yet, so this compares only with earlier maps. The
        // lookup also matches ids, so a name equal to an earlier map's id is refused too.
        if (mr.Ok() && asset->TryFindActionMap(mapName) != nullptr)
        {
            mr.Fail("name", "a second map named '" + mapName + "'");
        }
        std::string mapId = mr.String("id");
        const Json* actions = mr.Array("actions", true);
        const Json* bindings = mr.Array("bindings", false);
        if (!mr.Ok())
        {
            break;
        }
        // The map keeps the address of the set. The set lives on the heap behind a unique_ptr, so
        // that address stays right when the pointer is handed to the caller.
        auto map = std::make_unique<InputActionMap>(*asset, mapName, mapId);
        for (std::size_t a = 0; actions != nullptr && a < actions->size() && !error; ++a)
        {
            ObjectReader ar((*actions)[a], mr.Where() + "/actions/" + std::to_string(a), error, sourceName);
            ar.AllowOnly({"name", "type", "id", "expectedControlType", "processors", "interactions",
                          "initialStateCheck"});
            std::string actionName = ar.String("name", true);
            std::string typeText = ar.String("type");
            std::string actionId = ar.String("id");
            std::string expected = ar.String("expectedControlType");
            std::string processors = ar.String("processors");
            std::string interactions = ar.String("interactions");
            bool initialCheck = ar.Bool("initialStateCheck", false);
            if (!ar.Ok())
            {
                break;
            }
            // TryFindAction splits its argument at the first '/', so an action called "Move/Fast"
            // would be looked up as "Fast" in a map called "Move" and never found.
            if (actionName.empty() || actionName.find('/') != std::string::npos)
            {
                ar.Fail("name", "an action needs a name without '/'");
                break;
            }
            if (map->TryFindAction(actionName) != nullptr)
            {
                ar.Fail("name", "a second action named '" + actionName + "'");
                break;
            }
            auto type = ParseActionType(typeText);
            if (!type)
            {
                ar.Fail("type", type.GetError().reason);
                break;
            }
            // Parsed here so that a bad list is reported against this action; the parsed list and
            // its source text both go to the action.
            auto processorList = ParseProcessors(processors);
            if (!processorList)
            {
                ar.Fail("processors", processorList.GetError().Message());
                break;
            }
            // Interactions are only checked at this point, and the action receives them as text.
            if (Status s = CheckInteractions(interactions); !s)
            {
                ar.Fail("interactions", s.GetError().Message());
                break;
            }
            map->AddAction(std::make_unique<InputAction>(*map, actionName, actionId, *type, expected,
                                                         initialCheck, processors, std::move(*processorList),
                                                         interactions));
        }
        // Lets parts leave out their action: after a composite for "Move", parts "up" and "down"
        // with no action also get "Move". It starts empty for each map, so nothing carries over
        // from the map before.
        std::string lastCompositeAction;
        for (std::size_t b = 0; bindings != nullptr && b < bindings->size() && !error; ++b)
        {
            ObjectReader br((*bindings)[b], mr.Where() + "/bindings/" + std::to_string(b), error, sourceName);
            br.AllowOnly({"name", "id", "path", "interactions", "processors", "groups", "action",
                          "isComposite", "isPartOfComposite"});
            InputBinding binding;
            binding.name = br.String("name");
            binding.id = br.String("id");
            binding.path = br.String("path", true);
            binding.interactions = br.String("interactions");
            binding.processors = br.String("processors");
            binding.groups = br.String("groups");
            binding.action = br.String("action");
            binding.isComposite = br.Bool("isComposite", false);
            binding.isPartOfComposite = br.Bool("isPartOfComposite", false);
            if (!br.Ok())
            {
                break;
            }
            // This must come before the action lookup, which would find nothing for an empty name.
            if (binding.isPartOfComposite && binding.action.empty())
            {
                binding.action = lastCompositeAction;
            }
            if (binding.isComposite)
            {
                lastCompositeAction = binding.action;
            }
            InputAction* action = map->TryFindAction(binding.action);
            if (action == nullptr)
            {
                br.Fail("action", "no action '" + binding.action + "' in map '" + mapName + "'");
                break;
            }
            if (binding.id.empty())
            {
                // Overrides are saved by id, so every binding gets a stable one.
                binding.id = mapName + ":" + std::to_string(b);
            }
            // Covers given and derived ids alike: the fourth binding of "Player" without an id
            // becomes "Player:3", and a binding elsewhere that states "Player:3" clashes with it.
            // Derived ids follow the position in the file, so inserting a binding earlier changes
            // the ones after it.
            if (!bindingIds.insert(binding.id).second)
            {
                br.Fail("id", "a second binding with id '" + binding.id + "'");
                break;
            }
            // AddBinding also checks the order of composites and parts, so bindings must be added
            // in file order. Its failure may concern the path, the processors or that order, so
            // the whole binding is blamed rather than one key.
            if (Status s = map->AddBinding(std::move(binding), *action); !s)
            {
                br.Fail("", s.GetError().Message());
                break;
            }
        }
        asset->maps.push_back(std::move(map));
    }
    // Returning here destroys the partly filled set, so the caller never sees one that loaded only
    // in part.
    if (error)
    {
        return *error;
    }
    return asset;
}

// The first scheme in file order wins, whether it matches by group or by name. The pointer leads
// into the set's own vector and must not outlive the set.
const ControlScheme* InputActionAsset::FindControlScheme(std::string_view groupOrName) const
{
    for (const ControlScheme& s : controlSchemes)
    {
        if (SameName(s.bindingGroup, groupOrName) || SameName(s.name, groupOrName))
        {
            return &s;
        }
    }
    return nullptr;
}

InputActionMap* InputActionAsset::TryFindActionMap(std::string_view nameOrId) const
{
    for (const auto& m : maps)
    {
        // Names go through SameName, while ids must match exactly. Maps without an id skip the id
        // test, or an empty argument would match them.
        if (SameName(m->GetName(), nameOrId) || (!m->GetId().empty() && m->GetId() == nameOrId))
        {
            return m.get();
        }
    }
    return nullptr;
}

Result<InputActionMap*> InputActionAsset::FindActionMap(std::string_view nameOrId) const
{
    if (InputActionMap* m = TryFindActionMap(nameOrId))
    {
        return m;
    }
    // There is no file or JSON pointer at this stage, so the set's name fills the error's place
    // field.
    return Error{"", name, "no action map '" + std::string(nameOrId) + "'"};
}

InputAction* InputActionAsset::TryFindAction(std::string_view nameOrId) const
{
    std::size_t slash = nameOrId.find('/');
    if (slash != std::string_view::npos)
    {
        // "Player/Jump" is split at position 6 into map "Player" and action "Jump". The map part
        // may also be an id. If that map lacks the action the answer is null, with no search of
        // the other maps.
        InputActionMap* m = TryFindActionMap(nameOrId.substr(0, slash));
        return m != nullptr ? m->TryFindAction(nameOrId.substr(slash + 1)) : nullptr;
    }
    for (const auto& m : maps)
    {
        if (InputAction* a = m->TryFindAction(nameOrId))
        {
            return a;
        }
    }
    return nullptr;
}

Result<InputAction*> InputActionAsset::FindAction(std::string_view nameOrId) const
{
    if (InputAction* a = TryFindAction(nameOrId))
    {
        return a;
    }
    return Error{"", name, "no action '" + std::string(nameOrId) + "'"};
}

bool InputActionAsset::Contains(const InputAction& action) const
{
    // Follows the links from the action up to its map and set, so no search is needed; addresses
    // are compared, and two sets built from the same JSON do not contain each other's actions.
    return &action.GetMap().GetAsset() == this;
}

void InputActionAsset::Enable()
{
    for (auto& m : maps)
    {
        m->Enable();
    }
}

void InputActionAsset::Disable()
{
    for (auto& m : maps)
    {
        m->Disable();
    }
}

void InputActionAsset::RemoveAllBindingOverrides()
{
    for (auto& m : maps)
    {
        m->RemoveAllBindingOverrides();
    }
}

void InputActionAsset::RemoveBindingOverrides(std::string_view controlGroup)
{
    for (auto& m : maps)
    {
        m->RemoveBindingOverrides(controlGroup);
    }
}

std::string InputActionAsset::SaveBindingOverridesAsJson() const
{
    Json list = Json::array();
    // Walks the bindings through their actions rather than through the map's list, because each
    // entry records the action's full name. The index i counts within the action.
    for (const auto& m : maps)
    {
        for (const auto& a : m->GetActions())
        {
            for (int i = 0; i < a->GetBindingCount(); ++i)
            {
                const InputBinding& b = a->GetBinding(i);
                if (!b.HasOverride())
                {
                    continue;
                }
                // Unset parts are written as empty strings, which loading turns back into unset
                // parts. A binding whose path alone is replaced therefore has "" for interactions
                // and processors.
                list.push_back({{"action", a->GetFullName()},
                                {"id", b.id},
                                {"path", b.overridePath.value_or("")},
                                {"interactions", b.overrideInteractions.value_or("")},
                                {"processors", b.overrideProcessors.value_or("")}});
            }
        }
    }
    return Json{{"bindings", list}}.dump();
}

// Works in two stages: every entry is read and checked into a pending list, and only then are the
// live overrides replaced. The error returns all come before the first change. Empty text skips
// the first stage and so just clears the overrides.
Status InputActionAsset::LoadBindingOverridesFromJson(std::string_view text)
{
    struct Pending
    {
        InputAction* action;
        int bindingIndex;
        BindingOverride replacement;
    };
    std::vector<Pending> pending;
    if (!text.empty())
    {
        auto parsed = ParseJson(std::string(text), "rebinds");
        if (!parsed)
        {
            return parsed.GetError();
        }
        std::optional<Error> error;
        std::string file = "rebinds";
        // Extra keys are tolerated here, as AllowOnly is not called for saved text; a wrong type
        // or a missing id still fails the whole load.
        ObjectReader top(*parsed, "", error, file);
        const Json* list = top.Array("bindings", true);
        for (std::size_t i = 0; list != nullptr && i < list->size() && !error; ++i)
        {
            ObjectReader r((*list)[i], "/bindings/" + std::to_string(i), error, file);
            // Used only in the warning below. The binding is found by id, so a save still applies
            // after its action has been renamed.
            std::string actionName = r.String("action");
            std::string id = r.String("id", true);
            std::string path = r.String("path");
            std::string interactions = r.String("interactions");
            std::string processors = r.String("processors");
            if (!r.Ok())
            {
                break;
            }
            InputAction* owner = nullptr;
            int index = -1;
            for (const auto& m : maps)
            {
                for (const auto& a : m->GetActions())
                {
                    // The test on owner comes first so that, once a match is found, index is no
                    // longer overwritten by the -1 of later actions.
                    if (owner == nullptr && (index = a->FindBindingIndex(id)) >= 0)
                    {
                        owner = a.get();
                    }
                }
            }
            if (owner == nullptr)
            {
                Log::Warn(kLogTag,
                          "saved rebinding for unknown binding '" + id + "' (" + actionName + ") ignored");
                continue;
            }
            Pending p{owner, index, {}};
            // An empty field stays unset in the replacement, meaning that part is not overridden.
            if (!path.empty())
            {
                p.replacement.path = path;
            }
            if (!interactions.empty())
            {
                p.replacement.interactions = interactions;
            }
            if (!processors.empty())
            {
                p.replacement.processors = processors;
            }
            // Try it on a copy now, so a bad entry is skipped without touching the live bindings.
            InputBinding trial = owner->GetBinding(index);
            trial.overridePath = p.replacement.path ? p.replacement.path : trial.overridePath;
            trial.overrideInteractions = p.replacement.interactions;
            trial.overrideProcessors = p.replacement.processors;
            // Refuses a new path for a composite just as SetOverride does, so the entry is skipped
            // here instead of failing when applied. Resolve writes its results into the trial
            // copy, which is then dropped.
            Status check = trial.isComposite && p.replacement.path
                               ? Status(Error{"", id, "a composite is rebound part by part"})
                               : InputActionMap::Resolve(trial);
            if (!check)
            {
                Log::Warn(kLogTag, "saved rebinding for '" + id + "' ignored: " + check.GetError().Message());
                continue;
            }
            pending.push_back(std::move(p));
        }
        if (error)
        {
            return *error;
        }
    }
    // The first change to live bindings. Clearing comes first so that bindings not named in the
    // text go back to their own values.
    RemoveAllBindingOverrides();
    for (const Pending& p : pending)
    {
        Status s = p.action->ApplyBindingOverride(p.bindingIndex, p.replacement);
        // Bad input was filtered out above, so a failure here means the two sets of checks have
        // drifted apart.
        ENGINE_ASSERT(s.Ok(), "a checked rebinding failed to apply");
    }
    return {};
}

void InputActionAsset::Evaluate(bool quiet)
{
    if (system == nullptr)
    {
        return;
    }
    // Read by the destructor's assertion; it must stay set for as long as actions can run
    // callbacks.
    evaluating = true;
    // Points at the member's own string instead of copying it each frame; null stands for no mask.
    const std::string* mask = bindingMask ? &*bindingMask : nullptr;
    for (auto& m : maps)
    {
        m->Evaluate(*system, mask, quiet);
    }
    evaluating = false;
}

} // namespace engine
