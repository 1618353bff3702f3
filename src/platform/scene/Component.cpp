// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/scene/Component.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"

namespace engine
{

// Connects a component to its owner object and to the engine, which keeps the routines and delayed
// calls. Calls that start work need a live, undestroyed component, while those that cancel it need
// only a live one, so cleanup still works once the component is marked destroyed. Most requests on
// a component that is not live are dropped silently.
Component::~Component() = default;

Transform& Component::transform() const
{
    return owner->transform();
}

Engine& Component::GetEngine() const
{
    return owner->GetEngine();
}

std::string Component::TypeName() const
{
    return type != nullptr ? type->name : std::string("Component");
}

void Component::SetEnabled(bool value)
{
    if (enabled == value)
    {
        return;
    }
    // Stored before the hooks run, so they see the new value, and kept even when the object is
    // inactive and no hook is called.
    enabled = value;
    if (!state.live || !owner->activeInHierarchy() || state.destroyed)
    {
        return;
    }
    if (value)
    {
        OnEnable();
        // Queued after OnEnable has run, so Start comes later than OnEnable.
        GetEngine().QueueStart(*this);
    }
    else
    {
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    // An empty handle is returned here. The component's own enabled flag is not tested, so a
    // disabled component can still start routines.
    if (!state.live || state.destroyed || !owner->activeInHierarchy())
    {
        return {}; // the unstarted routine's frame is released with `routine`
    }
    return GetEngine().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle)
{
    if (state.live)
    {
        GetEngine().Routines().Stop(handle);
    }
}

void Component::StopAllRoutines()
{
    if (state.live)
    {
        GetEngine().Routines().StopAll(this);
    }
}

void Component::ScheduleCall(void (*thunk)(Component&, const MethodKey&), const MethodKey& key, double delay,
                             double period)
{
    // Unlike StartRoutine, this does not ask whether the object is active. Invoke passes a period
    // of -1 for a single call.
    if (state.live && !state.destroyed)
    {
        GetEngine().ScheduleCall(*this, thunk, key, delay, period);
    }
}

void Component::CancelInvoke()
{
    if (state.live)
    {
        // A null key matches every delayed call of this component; CancelCall passes the key of
        // one method.
        GetEngine().CancelCalls(*this, nullptr);
    }
}

void Component::CancelCall(const MethodKey& key)
{
    if (state.live)
    {
        GetEngine().CancelCalls(*this, &key);
    }
}

bool Component::HasCall(const MethodKey& key) const
{
    // The live test comes first, so the engine is not reached through the owner before the
    // component is live.
    return state.live && GetEngine().HasCall(*this, key);
}

bool Component::CallOperation(const std::string& name)
{
    // Operations are looked up in the registered type, so a component without one has none to
    // call.
    if (type == nullptr)
    {
        Log::Warn("scene", "operation '" + name + "' called on an unregistered component type");
        return false;
    }
    const TypeInfo::Operation* op = type->FindOperation(name);
    if (op == nullptr)
    {
        Log::Warn("scene", type->name + " has no operation '" + name + "'");
        return false;
    }
    (*op)(*this);
    return true;
}

} // namespace engine
