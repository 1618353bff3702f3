// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace engine
{

namespace detail
{
int NewCastTarget()
{
    static std::atomic<int> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

CastAnswers& CastAnswersOf(const std::type_info& type)
{
    // Never freed: components of any engine may point at them until the program ends.
    static std::mutex guard;
    static auto* byType = new std::unordered_map<std::type_index, std::unique_ptr<CastAnswers>>();
    std::lock_guard<std::mutex> lock(guard);
    // The map holds pointers, so a CastAnswers keeps its address when a later insert rehashes the
    // table.
    std::unique_ptr<CastAnswers>& answers = (*byType)[std::type_index(type)];
    if (!answers)
    {
        answers = std::make_unique<CastAnswers>(type);
    }
    return *answers;
}
} // namespace detail

GameObject::GameObject(Engine* e, std::string objectName) : name(std::move(objectName)), engine(e) {}

GameObject::~GameObject()
{
    // Children are owned by their container, not by the parent; only the links go here.
    for (Transform* child : std::vector<Transform*>(xform.GetChildren()))
    {
        // The loop walks a copy of the child list, so a detach that edits the list cannot upset
        // the iteration.
        child->DetachFromParent();
    }
    xform.DetachFromParent();
}

bool GameObject::IsComponentDestroyed(const Component& c)
{
    return const_cast<Component&>(c).EngineState().destroyed;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component)
{
    Component& c = *component;
    const TypeInfo* info = c.GetType();
    if (info == nullptr && engine != nullptr)
    {
        // A component that reports no type is looked up by its dynamic type; without an engine,
        // info stays null and Attach receives that.
        info = engine->Registry().Find(typeid(c));
    }
    c.Attach(*this, info);
    components.push_back(std::move(component));
    // Must come before ComponentAdded: the new component may be of a class already marked absent,
    // and a lookup from a hook would otherwise miss it.
    absent.fill(0);
    if (live)
    {
        engine->ComponentAdded(c);
    }
    return c;
}

void GameObject::SetActive(bool value)
{
    if (activeSelfFlag == value)
    {
        return;
    }
    activeSelfFlag = value;
    Transform* parent = xform.GetParent();
    // Switching on under an inactive parent changes only the own flag: value is true but now is
    // false, equal to the hierarchy flag, so nothing propagates.
    bool now = value && (parent == nullptr || parent->gameObject().activeInHierarchy());
    if (now != activeInHierarchyFlag)
    {
        PropagateActivation(now);
    }
}

void GameObject::PropagateActivation(bool becameActive)
{
    // Set before the hooks run, so they read the new state and the check in the loop can tell when
    // a nested call has reversed it.
    activeInHierarchyFlag = becameActive;
    if (live && !destroyed)
    {
        // Index loops: a hook may add components to this object.
        for (std::size_t i = 0; i < components.size(); ++i)
        {
            Component& c = *components[i];
            if (becameActive)
            {
                engine->ComponentActivated(c);
            }
            else
            {
                engine->ComponentDeactivated(c);
            }
            // A hook may have flipped the object back; the later components follow its final state.
            if (activeInHierarchyFlag != becameActive)
            {
                // The nested propagation has already walked the children, so going on to them here
                // would give them the outdated state.
                return;
            }
        }
    }
    for (std::size_t i = 0; i < xform.GetChildCount(); ++i)
    {
        GameObject& child = xform.GetChild(i)->gameObject();
        // A child switched off by itself stays inactive whatever its parent does, so its whole
        // subtree is skipped.
        if (child.activeSelfFlag && child.activeInHierarchyFlag != becameActive)
        {
            child.PropagateActivation(becameActive);
        }
    }
}

void GameObject::RecomputeHierarchyFlagSilently()
{
    Transform* parent = xform.GetParent();
    // The parent's flag is read, not recomputed, so ancestors must be up to date first; the
    // recursion keeps to that by setting this object before its children.
    activeInHierarchyFlag = activeSelfFlag && (parent == nullptr || parent->gameObject().activeInHierarchy());
    for (Transform* child : xform.GetChildren())
    {
        child->gameObject().RecomputeHierarchyFlagSilently();
    }
}

void GameObject::HierarchyChanged(bool wasActiveInHierarchy)
{
    Transform* parent = xform.GetParent();
    bool now = activeSelfFlag && (parent == nullptr || parent->gameObject().activeInHierarchy());
    if (live && engine != nullptr)
    {
        engine->RootsChanged();
    }
    if (now != wasActiveInHierarchy)
    {
        PropagateActivation(now);
    }
    else
    {
        activeInHierarchyFlag = now;
    }
}

void GameObject::RemoveDestroyedComponents()
{
    components.erase(std::remove_if(components.begin(), components.end(),
                                    [](const std::unique_ptr<Component>& c)
                                    { return c->EngineState().destroyed; }),
                     components.end());
}

std::string GameObject::Path() const
{
    std::string path = name;
    for (const Transform* t = xform.GetParent(); t != nullptr; t = t->GetParent())
    {
        // For C under B under A, the text grows from "C" to "B/C" to "A/B/C".
        path = t->gameObject().name + "/" + path;
    }
    return path;
}

} // namespace engine
