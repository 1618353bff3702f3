// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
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
/// Whether components of one dynamic type are a T, for each class T that components were cast to. The
/// answer for a dynamic type never changes, and the cast itself (a walk of the class tree with a string
/// compare at every step) was the largest single cost of frames that look components up; an earlier
/// list per T searched by type was the next one, on rooms that look up a handful of classes on every
/// object. Answers are kept in atomics, so engines on several threads may share them.
struct CastAnswers
{
    /// Classes beyond this many are cast each time.
    static constexpr int kTargets = 512;
    explicit CastAnswers(const std::type_info& t) : type(&t) {}
    const std::type_info* type;
    /// 0: not asked yet, 1: a T, 2: not a T.
    std::array<std::atomic<std::uint8_t>, kTargets> answers{};
};
/// A number of its own for each class that components are cast to, counting from 0.
int NewCastTarget();
/// T's slot in CastAnswers, plus one: 0 only while static initialisation has not reached it, and then the
/// cast is done in full. A variable, not a function's static, so a lookup pays no guard.
template <class T> inline const int kCastSlot = NewCastTarget() + 1;
/// The answers of one dynamic type; they live as long as the program.
CastAnswers& CastAnswersOf(const std::type_info& type);

/// dynamic_cast<T*> of a component, answered from its dynamic type's CastAnswers. The component keeps a
/// pointer to those answers, checked against its type each time (a component being constructed or
/// destroyed has the type of the class whose constructor or destructor runs), so the answer is always
/// the real cast's.
template <class T, class C> T* ComponentCast(C* c)
{
    if constexpr (requires(C * p) { static_cast<T*>(p); })
    {
        const int target = kCastSlot<T> - 1;
        if (target < 0 || target >= CastAnswers::kTargets)
        {
            return dynamic_cast<T*>(c);
        }
        const std::type_info* type = &typeid(*c);
        CastAnswers* known = c->KnownCasts();
        if (known == nullptr || known->type != type)
        {
            known = &CastAnswersOf(*type);
            c->RememberCasts(known);
        }
        std::atomic<std::uint8_t>& answer = known->answers[static_cast<std::size_t>(target)];
        switch (answer.load(std::memory_order_relaxed))
        {
        case 1:
            return static_cast<T*>(c);
        case 2:
            return nullptr;
        default:
        {
            T* t = dynamic_cast<T*>(c);
            answer.store(t != nullptr ? 1 : 2, std::memory_order_relaxed);
            return t;
        }
        }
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
        const int slot = detail::kCastSlot<T> - 1;
        if (IsKnownAbsent(slot))
        {
            return nullptr;
        }
        for (const auto& c : components)
        {
            if (auto* t = detail::ComponentCast<T>(c.get()); t != nullptr && !IsComponentDestroyed(*c))
            {
                return t;
            }
        }
        MarkAbsent(slot);
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const
    {
        const int slot = detail::kCastSlot<T> - 1;
        if (IsKnownAbsent(slot))
        {
            return;
        }
        const std::size_t before = out.size();
        for (const auto& c : components)
        {
            if (auto* t = detail::ComponentCast<T>(c.get()); t != nullptr && !IsComponentDestroyed(*c))
            {
                out.push_back(t);
            }
        }
        if (out.size() == before)
        {
            MarkAbsent(slot);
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
    /// Every handle taken so far tests false, as if the object were destroyed.
    void RenewLife() { life = std::make_shared<const char>('g'); }
    bool surviveSceneLoad = false;
    /// The source a pooled copy was made from (Engine::InstantiatePooled), compared, never followed.
    const GameObject* poolSource = nullptr;

private:
    static bool IsComponentDestroyed(const Component& c);
    // Which classes (by cast slot) no live component of this object is: most lookups ask objects for
    // something they do not have, and this answers those without a look at the components. A component
    // added clears it; one destroyed or removed can only keep an answer true.
    bool IsKnownAbsent(int slot) const
    {
        return slot >= 0 && slot < detail::CastAnswers::kTargets &&
               (absent[static_cast<std::size_t>(slot) / 64] >> (slot % 64) & 1u) != 0;
    }
    void MarkAbsent(int slot) const
    {
        if (slot >= 0 && slot < detail::CastAnswers::kTargets)
        {
            absent[static_cast<std::size_t>(slot) / 64] |= std::uint64_t{1} << (slot % 64);
        }
    }
    void PropagateActivation(bool becameActive);

    Engine* engine;
    Transform xform{*this};
    std::vector<std::unique_ptr<Component>> components;
    mutable std::array<std::uint64_t, detail::CastAnswers::kTargets / 64> absent{};
    bool activeSelfFlag = true;
    bool activeInHierarchyFlag = true;
    bool live = false;
    bool destroyed = false;
    std::shared_ptr<const char> life = std::make_shared<const char>('g');
};

} // namespace engine
