// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/InputActionMap.h"

#include "platform/core/Log.h"
#include "platform/input/InputProcessor.h"

namespace engine
{
namespace
{

// Holds the bindings of one map in resolved form and passes enabling and evaluation on to its
// actions. A binding comes in through AddBinding and changes through SetOverride or ClearOverride;
// all three rely on Resolve to turn its texts into a control or a composite. Parts are first given
// a slot number by name: "down" is 1 in a vector, "positive" is 1 in an axis, and an unknown name
// is -1. Actions refer to bindings by position in the map's list, so entries must not be removed
// or reordered.
int PartIndex(CompositeKind kind, std::string_view partName)
{
    // The position in the array is the number stored as the binding's part, so reordering these
    // names changes what is stored.
    static const char* vectorParts[] = {"up", "down", "left", "right"};
    static const char* axisParts[] = {"negative", "positive"};
    if (kind == CompositeKind::Vector2)
    {
        for (int i = 0; i < 4; ++i)
        {
            if (SameName(partName, vectorParts[i]))
            {
                return i;
            }
        }
    }
    else if (kind == CompositeKind::Axis)
    {
        for (int i = 0; i < 2; ++i)
        {
            if (SameName(partName, axisParts[i]))
            {
                return i;
            }
        }
    }
    return -1;
}

} // namespace

InputActionMap::InputActionMap(InputActionAsset& ownerAsset, std::string mapName, std::string mapId)
    : asset(&ownerAsset), name(std::move(mapName)), id(std::move(mapId))
{
}

InputAction* InputActionMap::TryFindAction(std::string_view nameOrId) const
{
    for (const auto& a : actions)
    {
        // Ids must match exactly, and an action without one skips that test so that an empty
        // argument cannot match it.
        if (SameName(a->GetName(), nameOrId) || (!a->GetId().empty() && a->GetId() == nameOrId))
        {
            return a.get();
        }
    }
    return nullptr;
}

Result<InputAction*> InputActionMap::FindAction(std::string_view nameOrId) const
{
    if (InputAction* a = TryFindAction(nameOrId))
    {
        return a;
    }
    return Error{"", name, "no action '" + std::string(nameOrId) + "'"};
}

void InputActionMap::Enable()
{
    for (auto& a : actions)
    {
        a->Enable();
    }
}

void InputActionMap::Disable()
{
    for (auto& a : actions)
    {
        a->Disable();
    }
}

// The map keeps no flag of its own, so the answer comes from its actions: one enabled action is
// enough, and a map without actions is never enabled.
bool InputActionMap::IsEnabled() const
{
    for (const auto& a : actions)
    {
        if (a->IsEnabled())
        {
            return true;
        }
    }
    return false;
}

void InputActionMap::RemoveAllBindingOverrides()
{
    for (std::size_t i = 0; i < bindings.size(); ++i)
    {
        ClearOverride(static_cast<int>(i));
    }
}

void InputActionMap::RemoveBindingOverrides(std::string_view controlGroup)
{
    for (std::size_t i = 0; i < bindings.size(); ++i)
    {
        if (bindings[i].InGroup(controlGroup))
        {
            ClearOverride(static_cast<int>(i));
        }
    }
}

// The reference stays valid as more actions are added, since the vector moves only the owning
// pointers. Duplicate names are not checked here; the loader does that beforehand.
InputAction& InputActionMap::AddAction(std::unique_ptr<InputAction> action)
{
    actions.push_back(std::move(action));
    return *actions.back();
}

// Every check that can fail comes before the first write to the binding, so an error leaves it as
// it was. Being static, it also works on copies that belong to no map, which is how saved
// overrides are tried out.
Status InputActionMap::Resolve(InputBinding& binding)
{
    auto processorList = ParseProcessors(binding.GetEffectiveProcessors());
    if (!processorList)
    {
        return processorList.GetError();
    }
    if (Status s = CheckInteractions(binding.GetEffectiveInteractions()); !s)
    {
        return s;
    }
    const std::string& path = binding.GetEffectivePath();
    if (binding.isComposite)
    {
        // "2DVector(mode=1)" is read as one item with the name "2DVector" and the number mode = 1.
        // A list of two items is refused.
        auto items = ParseNamedList(path);
        if (!items || items->size() != 1)
        {
            return Error{"", path, "a composite binding names one composite"};
        }
        const NamedItem& item = items->front();
        if (SameName(item.name, "2DVector") || SameName(item.name, "Dpad"))
        {
            auto mode = item.Number("mode", 0.0f);
            if (!mode)
            {
                return mode.GetError();
            }
            // Exact comparison is fine, as 0, 1 and 2 have exact float values. It also keeps the
            // cast below in range: without a mode the value is 0, and 1.5 is refused rather than
            // cut to 1.
            if (*mode != 0.0f && *mode != 1.0f && *mode != 2.0f)
            {
                return Error{"", path, "mode is 0 (normalised), 1 (digital) or 2 (analogue)"};
            }
            binding.composite = CompositeKind::Vector2;
            binding.compositeMode = static_cast<CompositeMode>(static_cast<int>(*mode));
        }
        else if (SameName(item.name, "1DAxis"))
        {
            binding.composite = CompositeKind::Axis;
        }
        else
        {
            return Error{"", path, "unknown composite '" + item.name + "'"};
        }
        // A composite head reads no control itself; its parts, added after it, carry the controls.
        binding.control = -1;
    }
    else
    {
        auto parsed = InputDevice::ParsePath(path);
        if (!parsed)
        {
            return parsed.GetError();
        }
        binding.deviceKind = parsed->first;
        binding.control = parsed->second;
    }
    binding.processorList = std::move(*processorList);
    return {};
}

Status InputActionMap::AddBinding(InputBinding binding, InputAction& action)
{
    if (binding.isComposite && binding.isPartOfComposite)
    {
        return Error{"", binding.id, "a binding cannot be a composite and a part of one"};
    }
    if (binding.isPartOfComposite)
    {
        const InputBinding* head = nullptr;
        // Searches backwards for the nearest binding that is not a part. After a composite with
        // "up" and "down", adding "left" steps over both and stops at the head. If a plain binding
        // came in between, the search stops there and the part is refused.
        for (auto it = bindings.rbegin(); it != bindings.rend(); ++it)
        {
            if (!it->isPartOfComposite)
            {
                head = it->isComposite ? &*it : nullptr;
                break;
            }
        }
        if (head == nullptr)
        {
            return Error{"", binding.id, "a composite part must follow its composite"};
        }
        if (!SameName(head->action, action.GetName()))
        {
            return Error{"", binding.id, "a composite part feeds the action of its composite"};
        }
        // The head was resolved when it was added, so its composite kind is known by now and
        // decides which part names are valid. The head pointer leads into the vector and must not
        // be used after the push_back below, which may move the elements.
        binding.part = PartIndex(head->composite, binding.name);
        if (binding.part < 0)
        {
            return Error{"", binding.id, "the composite has no part '" + binding.name + "'"};
        }
    }
    if (Status s = Resolve(binding); !s)
    {
        return s;
    }
    bindings.push_back(std::move(binding));
    // The action gets the position just filled: 0 for the map's first binding. This comes last, so
    // a refused binding leaves no index behind.
    action.AddBindingIndex(static_cast<int>(bindings.size()) - 1);
    return {};
}

// Changes a copy and stores it only once it resolves. Parts missing from the replacement keep any
// override they already have, so a path set earlier survives a later change of interactions. The
// index must be in range; it is not checked here.
Status InputActionMap::SetOverride(int mapBindingIndex, const BindingOverride& replacement)
{
    InputBinding candidate = bindings[static_cast<std::size_t>(mapBindingIndex)];
    // Only the path of a composite is fixed; its interactions and processors can still be
    // replaced.
    if (candidate.isComposite && replacement.path)
    {
        return Error{"", candidate.id, "a composite is rebound part by part"};
    }
    if (replacement.path)
    {
        candidate.overridePath = replacement.path;
    }
    if (replacement.interactions)
    {
        candidate.overrideInteractions = replacement.interactions;
    }
    if (replacement.processors)
    {
        candidate.overrideProcessors = replacement.processors;
    }
    if (Status s = Resolve(candidate); !s)
    {
        return s;
    }
    bindings[static_cast<std::size_t>(mapBindingIndex)] = std::move(candidate);
    return {};
}

void InputActionMap::ClearOverride(int mapBindingIndex)
{
    InputBinding& b = bindings[static_cast<std::size_t>(mapBindingIndex)];
    if (!b.HasOverride())
    {
        return;
    }
    b.overridePath.reset();
    b.overrideInteractions.reset();
    // The resolved device, control and processors still come from the override at this point, so
    // the binding must be resolved again after the resets.
    b.overrideProcessors.reset();
    // The binding's own values were checked when the set was loaded.
    Status s = Resolve(b);
    ENGINE_ASSERT(s.Ok(), "a binding's own path stopped resolving");
}

void InputActionMap::Evaluate(const InputSystem& system, const std::string* bindingMask, bool quiet)
{
    // Runs the actions in the order they were added, without testing here whether they are
    // enabled.
    for (auto& a : actions)
    {
        a->Evaluate(system, bindingMask, quiet);
    }
}

} // namespace engine
