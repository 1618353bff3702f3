// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/scene/Transform.h"

namespace engine
{

class Component;
class Engine;

namespace detail
{
/// dynamic_cast<T*> of a component, remembered per dynamic type: whether a component of a given class is a
/// T never changes, and the cast itself (a walk of the class tree with a string compare at every step) was
/// the largest single cost of frames that look components up. Types are told apart by the address of
/// their type_info, so the answer is the real cast's for each one; one list per thread and per T.
template <class T, class C> T* ComponentCast(C* c)
{
    if constexpr (requires(C * p) { static_cast<T*>(p); })
    {
        struct Known
        {
            const std::type_info* type;
            bool isT;
        };
        thread_local std::vector<Known> known;
        const std::type_info* type = &typeid(*c);
        for (const Known& k : known)
        {
            if (k.type == type)
            {
                return k.isT ? static_cast<T*>(c) : nullptr;
            }
        }
        T* t = dynamic_cast<T*>(c);
        known.push_back({type, t != nullptr});
        return t;
    }
    else
    {
        return dynamic_cast<T*>(c); // a cross cast to an interface, or through a virtual base
    }
}
} // namespace detail

/// A named object in a scene: a transform, a tag, a layer, an active flag and components.
/// Live objects belong to the engine; template objects are inert copies' sources and get no hooks.
class GameObject final
{
public:
    GameObject(Engine* engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return xform; }
    const Transform& transform() const { return xform; }
    Engine& GetEngine() const { return *engine; }
    bool HasEngine() const { return engine != nullptr; }

    bool activeSelf() const { return activeSelfFlag; }
    bool activeInHierarchy() const { return activeInHierarchyFlag; }
    /// Takes effect at once: deactivation calls OnDisable and stops the routines of every component that
    /// becomes inactive; activation calls Awake (first time) and OnEnable.
    void SetActive(bool value);
    bool CompareTag(std::string_view other) const { return tag == other; }
    bool IsLive() const { return live; }
    bool IsDestroyed() const { return destroyed; }

    /// Adds a component built here. On a live object its Awake and OnEnable run at once.
    template <class T, class... Args> T& AddComponent(Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AddComponent(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const
    {
        for (const auto& c : components)
        {
            if (auto* t = detail::ComponentCast<T>(c.get()); t != nullptr && !IsComponentDestroyed(*c))
            {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : components)
        {
            if (auto* t = detail::ComponentCast<T>(c.get()); t != nullptr && !IsComponentDestroyed(*c))
            {
                out.push_back(t);
            }
        }
    }
    /// Searches this object and its descendants, depth first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false)
    {
        if (!includeInactive && !activeInHierarchy())
        {
            return nullptr;
        }
        if (T* t = GetComponent<T>())
        {
            return t;
        }
        for (Transform* child : xform.GetChildren())
        {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive))
            {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false)
    {
        if (!includeInactive && !activeInHierarchy())
        {
            return;
        }
        GetComponents<T>(out);
        for (Transform* child : xform.GetChildren())
        {
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    template <class T> T* GetComponentInParent() const
    {
        for (const Transform* t = &xform; t != nullptr; t = t->GetParent())
        {
            if (T* c = t->gameObject().GetComponent<T>())
            {
                return c;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    /// "Root/Child/Grandchild".
    std::string Path() const;
    std::weak_ptr<const void> LifeToken() const { return life; }

    // Engine bookkeeping.
    void MarkLive(bool value) { live = value; }
    void MarkDestroyed() { destroyed = true; }
    void SetActiveFlagSilently(bool value) { activeSelfFlag = value; }
    void RecomputeHierarchyFlagSilently();
    void HierarchyChanged(bool wasActiveInHierarchy);
    void RemoveDestroyedComponents();
    bool surviveSceneLoad = false;

private:
    static bool IsComponentDestroyed(const Component& c);
    void PropagateActivation(bool becameActive);

    Engine* engine;
    Transform xform{*this};
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelfFlag = true;
    bool activeInHierarchyFlag = true;
    bool live = false;
    bool destroyed = false;
    std::shared_ptr<const char> life = std::make_shared<const char>('g');
};

} // namespace engine
