// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "player/TouchInput.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/InputActionMap.h"
#include "platform/input/InputBinding.h"
#include "platform/input/InputSystem.h"

namespace game
{

// The ids only tell the entries apart inside the description; nothing outside refers to them.
const std::string_view TouchInput::kJson = R"({
    "name": "TouchInput",
    "maps": [
        {
            "name": "Player",
            "id": "6d3a0290-fc14-416c-82c0-c28e888b074b",
            "actions": [
                {
                    "name": "TouchStart",
                    "type": "Value",
                    "id": "0341d8d9-c948-4b27-b3a2-6292231e9aaa",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "TouchPos",
                    "type": "Value",
                    "id": "f38e3902-c1b3-4aa9-9f18-df30ce64bd9b",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "PrimaryTouch",
                    "type": "Button",
                    "id": "8fdbce7a-1c1b-4450-bd4d-d16031a32901",
                    "expectedControlType": "",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                }
            ],
            "bindings": [
                {
                    "name": "",
                    "id": "72dfba2a-9937-4d25-b2ff-cd3478d87f19",
                    "path": "<Touchscreen>/primaryTouch/startPosition",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "TouchStart",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "1b614cd4-8664-421c-99d6-9448aad0d3f6",
                    "path": "<Touchscreen>/primaryTouch/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "TouchPos",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "80acbfe3-f754-443b-9d22-326327436d79",
                    "path": "<Touchscreen>/primaryTouch/press",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "PrimaryTouch",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": []
})";

// --- Construction -------------------------------------------------------------------------------------

namespace
{
// The built-in description parsed once; every owner builds its own set from the same tree.
const engine::Result<engine::Json>& BuiltInDescription()
{
    // A function-local static is initialised on the first call only, so the text is parsed once
    // and a failed parse is kept too: later callers get the same error rather than a new attempt.
    static const engine::Result<engine::Json> parsed =
        engine::ParseJson(std::string(TouchInput::kJson), "TouchInput");
    return parsed;
}
} // namespace

void TouchInput::Preload()
{
    // The result is dropped on purpose; a parse error is not lost, because Create reads the same
    // stored result and returns it.
    BuiltInDescription();
}

engine::Result<std::unique_ptr<TouchInput>> TouchInput::Create(engine::InputSystem& system)
{
    const engine::Result<engine::Json>& parsed = BuiltInDescription();
    if (!parsed)
    {
        return parsed.GetError();
    }
    // The shared tree is only read here, so it stays intact for the next owner, while each call
    // gets an action set of its own.
    return Wrap(engine::InputActionAsset::FromParsed(system, parsed.Value(), "TouchInput"));
}

engine::Result<std::unique_ptr<TouchInput>>
TouchInput::Create(engine::InputSystem& system, std::string_view json, const std::string& sourceName)
{
    return Wrap(engine::InputActionAsset::FromJson(system, json, sourceName));
}

// Both Create overloads end here, so a set built from other text passes the same checks as the
// built-in one. Any early return below destroys `made`, and with it the set it already owns.
engine::Result<std::unique_ptr<TouchInput>>
TouchInput::Wrap(engine::Result<std::unique_ptr<engine::InputActionAsset>> parsed)
{
    if (!parsed)
    {
        return parsed.GetError();
    }
    // Plain new, because the constructor is private and std::make_unique could not reach it.
    // Ownership of the set moves into the wrapper before any lookup.
    std::unique_ptr<TouchInput> made(new TouchInput(std::move(parsed.Value())));
    auto map = made->asset->FindActionMap("Player");
    if (!map)
    {
        return map.GetError();
    }
    made->m_Player = map.Value();
    auto touchStart = made->m_Player->FindAction("TouchStart");
    if (!touchStart)
    {
        return touchStart.GetError();
    }
    auto touchPos = made->m_Player->FindAction("TouchPos");
    if (!touchPos)
    {
        return touchPos.GetError();
    }
    auto primaryTouch = made->m_Player->FindAction("PrimaryTouch");
    if (!primaryTouch)
    {
        return primaryTouch.GetError();
    }
    // The action pointers are filled in only once all three lookups have succeeded, so a caller
    // never receives a wrapper with some of them null. They point into the set and own nothing.
    made->m_Player_TouchStart = touchStart.Value();
    made->m_Player_TouchPos = touchPos.Value();
    made->m_Player_PrimaryTouch = primaryTouch.Value();
    return made;
}

TouchInput::TouchInput(std::unique_ptr<engine::InputActionAsset> set) : asset(std::move(set)) {}

TouchInput::~TouchInput()
{
    // Harmless after an explicit Dispose(): clearing empty lists, nulling null pointers and
    // resetting an empty owner change nothing.
    Dispose();
}

void TouchInput::Dispose()
{
    // The tokens are dropped without being removed from the actions one by one, since the set is
    // destroyed at the end of this function. Every raw pointer into the set is cleared before
    // that, so none is left dangling.
    m_PlayerActionsCallbackInterfaces.clear();
    callbackTokens.clear();
    m_Player_TouchStart = nullptr;
    m_Player_TouchPos = nullptr;
    m_Player_PrimaryTouch = nullptr;
    m_Player = nullptr;
    asset.reset();
}

// --- Callback receivers -------------------------------------------------------------------------------

void TouchInput::Subscribe(IPlayerActions* instance)
{
    ENGINE_ASSERT(asset != nullptr, "a disposed touch map takes no callbacks");
    Tokens tokens{};
    // Runs on across the three hook calls, which fill slots 0-2 for TouchStart, 3-5 for TouchPos
    // and 6-8 for PrimaryTouch. Unsubscribe relies on this layout.
    std::size_t next = 0;
    auto hook =
        [&](engine::InputAction& action, void (IPlayerActions::*slot)(const engine::InputActionContext&))
    {
        // The receiver and the slot are captured by value because the handler outlives this call.
        // Only the raw receiver pointer is kept, hence the rule that a receiver is removed before
        // it is destroyed.
        auto call = [instance, slot](const engine::InputActionContext& c) { (instance->*slot)(c); };
        tokens[next++] = action.started.Add(call);
        tokens[next++] = action.performed.Add(call);
        tokens[next++] = action.canceled.Add(call);
    };
    hook(*m_Player_TouchStart, &IPlayerActions::OnTouchStart);
    hook(*m_Player_TouchPos, &IPlayerActions::OnTouchPos);
    hook(*m_Player_PrimaryTouch, &IPlayerActions::OnPrimaryTouch);
    // The two lists grow together, so one index finds both a receiver and its tokens.
    m_PlayerActionsCallbackInterfaces.push_back(instance);
    callbackTokens.push_back(tokens);
}

void TouchInput::Unsubscribe(std::size_t receiverIndex)
{
    // A reference into callbackTokens, so the erase at the end must stay after the last use of it.
    const Tokens& tokens = callbackTokens[receiverIndex];
    // Must keep the order of the hook calls in Subscribe: for PrimaryTouch a is 2, which gives
    // tokens 6, 7 and 8. Another order would hand tokens to the wrong action.
    engine::InputAction* actions[] = {m_Player_TouchStart, m_Player_TouchPos, m_Player_PrimaryTouch};
    for (std::size_t a = 0; a < 3; ++a)
    {
        actions[a]->started.Remove(tokens[a * 3]);
        actions[a]->performed.Remove(tokens[a * 3 + 1]);
        actions[a]->canceled.Remove(tokens[a * 3 + 2]);
    }
    // Both lists lose the same index. Erasing from one alone would pair the receivers behind it
    // with their neighbours' tokens.
    m_PlayerActionsCallbackInterfaces.erase(m_PlayerActionsCallbackInterfaces.begin() +
                                            static_cast<std::ptrdiff_t>(receiverIndex));
    callbackTokens.erase(callbackTokens.begin() + static_cast<std::ptrdiff_t>(receiverIndex));
}

void TouchInput::PlayerActions::AddCallbacks(IPlayerActions* instance) const
{
    auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
    // Without the duplicate check a receiver added twice would be called twice for each
    // notification, and one RemoveCallbacks would undo only the first subscription.
    if (instance == nullptr || std::find(list.begin(), list.end(), instance) != list.end())
    {
        return;
    }
    m_Wrapper->Subscribe(instance);
}

void TouchInput::PlayerActions::RemoveCallbacks(IPlayerActions* instance) const
{
    auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
    auto it = std::find(list.begin(), list.end(), instance);
    if (instance == nullptr || it == list.end())
    {
        return;
    }
    m_Wrapper->Unsubscribe(static_cast<std::size_t>(it - list.begin()));
}

void TouchInput::PlayerActions::SetCallbacks(IPlayerActions* instance) const
{
    // Works from the back, so no erase has to shift the remaining entries. A null instance is then
    // turned away by AddCallbacks, which leaves the map with no receivers.
    while (!m_Wrapper->m_PlayerActionsCallbackInterfaces.empty())
    {
        m_Wrapper->Unsubscribe(m_Wrapper->m_PlayerActionsCallbackInterfaces.size() - 1);
    }
    AddCallbacks(instance);
}

// --- Forwarded to the action set ----------------------------------------------------------------------

namespace
{
// Shared guard of the forwarding methods: it reports use after Dispose() with a clear message
// before the null set is dereferenced.
void ExpectLive(const engine::InputActionAsset* set)
{
    ENGINE_ASSERT(set != nullptr, "the touch map was used after Dispose()");
}
} // namespace

const std::optional<std::string>& TouchInput::GetBindingMask() const
{
    ExpectLive(asset.get());
    return asset->GetBindingMask();
}

void TouchInput::SetBindingMask(std::optional<std::string> controlGroup)
{
    ExpectLive(asset.get());
    asset->SetBindingMask(std::move(controlGroup));
}

const std::vector<engine::ControlScheme>& TouchInput::GetControlSchemes() const
{
    ExpectLive(asset.get());
    return asset->GetControlSchemes();
}

bool TouchInput::Contains(const engine::InputAction& action) const
{
    // Unlike its neighbours this one does not assert on a disposed set; it answers false, as there
    // is no action left to contain.
    return asset != nullptr && asset->Contains(action);
}

void TouchInput::Enable()
{
    ExpectLive(asset.get());
    asset->Enable();
}

void TouchInput::Disable()
{
    ExpectLive(asset.get());
    asset->Disable();
}

std::vector<const engine::InputBinding*> TouchInput::GetBindings() const
{
    ExpectLive(asset.get());
    // Collects addresses, not copies, so the result must not be used after the set is disposed.
    std::vector<const engine::InputBinding*> all;
    for (const auto& map : asset->GetMaps())
    {
        for (const engine::InputBinding& b : map->GetBindings())
        {
            all.push_back(&b);
        }
    }
    return all;
}

engine::InputAction* TouchInput::TryFindAction(std::string_view actionNameOrId) const
{
    ExpectLive(asset.get());
    return asset->TryFindAction(actionNameOrId);
}

engine::Result<engine::InputAction*> TouchInput::FindAction(std::string_view actionNameOrId) const
{
    ExpectLive(asset.get());
    return asset->FindAction(actionNameOrId);
}

int TouchInput::FindBinding(const engine::InputBinding& bindingMask, engine::InputAction*& action) const
{
    ExpectLive(asset.get());
    // Cleared first, so that a search without a match leaves null and not the caller's old value.
    action = nullptr;
    for (const auto& map : asset->GetMaps())
    {
        const std::vector<engine::InputBinding>& bindings = map->GetBindings();
        for (std::size_t i = 0; i < bindings.size(); ++i)
        {
            const engine::InputBinding& b = bindings[i];
            // An empty mask field accepts anything, so a wholly empty mask matches the first
            // binding. With the built-in description, a mask that sets only the action to
            // "TouchPos" fails on binding 0 and returns 1.
            bool matches =
                (bindingMask.id.empty() || b.id == bindingMask.id) &&
                (bindingMask.name.empty() || b.name == bindingMask.name) &&
                (bindingMask.path.empty() || engine::SameName(b.GetEffectivePath(), bindingMask.path)) &&
                (bindingMask.action.empty() || engine::SameName(b.action, bindingMask.action)) &&
                (bindingMask.groups.empty() || b.InGroup(bindingMask.groups));
            if (matches)
            {
                // The name is looked up in the map that holds the binding, so an action of the
                // same name in another map cannot be picked.
                action = map->TryFindAction(b.action);
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

// --- Enumeration --------------------------------------------------------------------------------------

TouchInput::ActionIterator TouchInput::begin() const
{
    ExpectLive(asset.get());
    return ActionIterator(asset.get(), 0, 0);
}

TouchInput::ActionIterator TouchInput::end() const
{
    ExpectLive(asset.get());
    // One past the last map, with action 0: exactly the position SkipEmptyMaps leaves behind when
    // it runs out of maps, which is what lets operator== end a loop.
    return ActionIterator(asset.get(), asset->GetMaps().size(), 0);
}

TouchInput::ActionIterator::ActionIterator(const engine::InputActionAsset* set, std::size_t mapIndex,
                                           std::size_t actionIndex)
    : asset(set), map(mapIndex), action(actionIndex)
{
    // The first maps may have no actions, so the start position is moved to a real action, or to
    // the end when there is none.
    SkipEmptyMaps();
}

engine::InputAction& TouchInput::ActionIterator::operator*() const
{
    // Valid only before end(); there the map index lies outside the list.
    return *asset->GetMaps()[map]->GetActions()[action];
}

TouchInput::ActionIterator& TouchInput::ActionIterator::operator++()
{
    ++action;
    SkipEmptyMaps();
    return *this;
}

void TouchInput::ActionIterator::SkipEmptyMaps()
{
    const auto& maps = asset->GetMaps();
    // Map bounds are tested first, so maps[map] is never read past the end. For one map with three
    // actions, stepping on from (0, 2) gives (0, 3), which becomes (1, 0) and equals end().
    while (map < maps.size() && action >= maps[map]->GetActions().size())
    {
        ++map;
        action = 0;
    }
}

} // namespace game
