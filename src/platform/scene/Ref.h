// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <type_traits>

namespace engine
{

/// A weak handle to a game object or component. It tests false once its target is destroyed, so it is the
/// only kind of reference that may be kept across frames to something that can be destroyed.
template <class T> class Ref final
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target)
    {
        if (target != nullptr)
        {
            life = target->LifeToken();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or null once it has been destroyed.
    T* Get() const { return (ptr != nullptr && !life.expired()) ? ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset()
    {
        ptr = nullptr;
        life.reset();
    }
    /// True when both name the same live target, or both are dead or empty.
    template <class U> bool operator==(const Ref<U>& other) const
    {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* ptr = nullptr;
    std::weak_ptr<const void> life;
};

} // namespace engine
