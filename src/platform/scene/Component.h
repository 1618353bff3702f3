// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/time/Routine.h"

namespace engine
{

class Collider2D;
struct Collision2D;
class Engine;
class Fields;
class GameObject;
class Transform;
struct TypeInfo;
namespace detail
{
struct CastAnswers;
}

/// The base of every behaviour attached to a game object. The engine calls the hooks in the frame order
/// of Engine::Frame; a disabled component gets no Update or FixedUpdate, but its routines go on.
class Component
{
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    /// At creation when the object is active in the hierarchy, else at its first activation.
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, before the first Update (and before the first FixedUpdate).
    virtual void Start() {}
    virtual void Update() {}
    /// Each physics step of 0.02 s of game time, before the physics world steps.
    virtual void FixedUpdate() {}
    /// After routines and delayed calls, before animation.
    virtual void LateUpdate() {}
    /// Dispatched after the physics step in which the contact began.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Lists the fields content can set; the one description serves loading and copying.
    virtual void Describe(Fields& /*f*/) {}
    /// Lower numbers run their hooks first; equal numbers run in creation order.
    virtual int ExecutionOrder() const { return 0; }

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    Engine& GetEngine() const;
    bool IsEnabled() const { return enabled; }
    /// Enabling or disabling calls OnEnable or OnDisable when the object is active in the hierarchy.
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    /// The registered type, or null for a type that was never registered.
    const TypeInfo* GetType() const { return type; }
    std::string TypeName() const;

    template <class T> T* GetComponent() const;

    /// Starts a routine owned by this component; its first step runs inside this call. Does nothing on an
    /// object that is not active in the hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// Calls method after delay seconds of game time. Delayed calls survive deactivation.
    template <class T> void Invoke(void (T::*method)(), double delay);
    /// Calls method after delay, then every period seconds of game time.
    template <class T> void InvokeRepeating(void (T::*method)(), double delay, double period);
    /// Cancels every delayed call of this component.
    void CancelInvoke();
    template <class T> void CancelInvoke(void (T::*method)());
    template <class T> bool IsInvoking(void (T::*method)()) const;

    /// Calls a registered operation by name (animation events, event hooks). Returns false when the type
    /// has no operation of that name.
    bool CallOperation(const std::string& name);

    /// The token that Ref<T> watches; it expires when the component is destroyed.
    std::weak_ptr<const void> LifeToken() const { return life; }
    /// Engine bookkeeping: every handle taken so far tests false, as if the component were destroyed.
    void RenewLife() { life = std::make_shared<const char>('c'); }

    // Engine bookkeeping. Content never touches these.
    struct State
    {
        bool awoken = false;
        bool started = false;
        bool destroyed = false;
        bool live = false;
        bool inUpdateList = false;
        /// Waiting in the engine's start queue (it became active and enabled and has not started yet).
        bool startQueued = false;
        /// The frame hooks (Engine::kUpdateHook...) its class overrides; the engine calls no others.
        std::uint8_t hooks = 0xFF;
        std::uint64_t sequence = 0;
    };
    State& EngineState() { return state; }
    void Attach(GameObject& object, const TypeInfo* info)
    {
        owner = &object;
        type = info;
    }
    /// The cast answers of this component's dynamic type, once a lookup has found them (ComponentCast).
    detail::CastAnswers* KnownCasts() const { return knownCasts; }
    void RememberCasts(detail::CastAnswers* answers) const { knownCasts = answers; }

protected:
    using MethodKey = std::array<unsigned char, 16>;
    template <class T> static MethodKey KeyOf(void (T::*method)())
    {
        static_assert(sizeof(method) <= 16);
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(method));
        return key;
    }
    void ScheduleCall(void (*thunk)(Component&, const MethodKey&), const MethodKey& key, double delay,
                      double period);
    void CancelCall(const MethodKey& key);
    bool HasCall(const MethodKey& key) const;

private:
    GameObject* owner = nullptr;
    const TypeInfo* type = nullptr;
    bool enabled = true;
    State state;
    mutable detail::CastAnswers* knownCasts = nullptr;
    std::shared_ptr<const char> life = std::make_shared<const char>('c');
};

template <class T> void Component::Invoke(void (T::*method)(), double delay)
{
    ScheduleCall(
        [](Component& c, const MethodKey& key)
        {
            void (T::*m)();
            std::memcpy(&m, key.data(), sizeof(m));
            (static_cast<T&>(c).*m)();
        },
        KeyOf(method), delay, -1.0);
}

template <class T> void Component::InvokeRepeating(void (T::*method)(), double delay, double period)
{
    ScheduleCall(
        [](Component& c, const MethodKey& key)
        {
            void (T::*m)();
            std::memcpy(&m, key.data(), sizeof(m));
            (static_cast<T&>(c).*m)();
        },
        KeyOf(method), delay, period);
}

template <class T> void Component::CancelInvoke(void (T::*method)())
{
    CancelCall(KeyOf(method));
}

template <class T> bool Component::IsInvoking(void (T::*method)()) const
{
    return HasCall(KeyOf(method));
}

} // namespace engine

#include "platform/scene/GameObject.h"

namespace engine
{
template <class T> T* Component::GetComponent() const
{
    return owner->GetComponent<T>();
}
inline bool Component::IsActiveAndEnabled() const
{
    return enabled && owner != nullptr && owner->activeInHierarchy() && !state.destroyed;
}
} // namespace engine
