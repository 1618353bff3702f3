// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class b2Body;
class b2Fixture;

namespace engine
{

class PhysicsWorld;
class Rigidbody2D;

/// The geometry of a collider in its own object's space, before the transform's scale.
struct ColliderShape
{
    enum class Kind
    {
        Circle,
        Box
    };
    Kind kind = Kind::Circle;
    Vec2 offset;
    float radius = 0.5f;
    Vec2 size{1.0f, 1.0f};

    bool operator==(const ColliderShape&) const = default;
};

/// An axis-aligned box in world space (metres).
struct Bounds2D
{
    Vec2 min;
    Vec2 max;
};

/// The base of CircleCollider2D and BoxCollider2D: one Box2D fixture on the body of the nearest
/// Rigidbody2D on this object or a parent, or on a static body of its own when there is none.
///
/// Disabling the component (or deactivating its object) removes the fixture; enabling it makes a new one, so
/// colliders that overlap it report a fresh contact begin. Changing the shape, the trigger flag or the
/// transform's scale does the same at the next physics step, or at once through the setters.
class Collider2D : public Component
{
public:
    ~Collider2D() override;

    /// Centre of the shape in the object's local space (scaled by the transform).
    Vec2 offset;
    /// A trigger reports OnTriggerEnter2D and pushes nothing.
    bool isTrigger = false;

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The body this collider belongs to, or null when it stands on a static body of its own.
    Rigidbody2D* GetAttachedRigidbody() const { return ownerBody.Get(); }
    void SetOffset(Vec2 value);
    void SetTrigger(bool value);
    /// Whether the collider has a fixture in the world now.
    bool IsInWorld() const { return fixture != nullptr; }
    /// World-space box around the fixture (the object's position when the collider is not in the world).
    Bounds2D GetBounds() const;
    /// The shape as the fields describe it now.
    virtual ColliderShape GetShape() const = 0;

    // --- Used by PhysicsWorld --------------------------------------------------------------------------
    struct Built
    {
        ColliderShape shape;
        Vec2 scale;
        bool trigger = false;
        int layer = 0;
        std::uint64_t relativeVersion = 0;
    };
    b2Fixture* fixture = nullptr;
    /// The static body made for a collider without a Rigidbody2D above it.
    b2Body* ownBody = nullptr;
    Ref<Rigidbody2D> ownerBody;
    bool hasOwner = false;
    Built built;
    std::uint64_t syncedVersion = 0;
    /// Stable id (slot and generation) stored in the fixture's user data.
    std::uint64_t id = 0;
    PhysicsWorld* world = nullptr;

protected:
    Collider2D() = default;
    /// Rebuilds the fixture when it exists (a shape change at run time).
    void Refresh();

private:
    PhysicsWorld* FindWorld();
};

} // namespace engine
