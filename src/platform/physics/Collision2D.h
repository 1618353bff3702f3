// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Math.h"

namespace engine
{

class Collider2D;
class GameObject;
class Rigidbody2D;

/// What one side of a solid contact learns when the contact begins. The pointers are valid for the
/// duration of the OnCollisionEnter2D call only; keep a Ref if the other side is needed later.
struct Collision2D
{
    /// The other side's collider, its object and the body it belongs to (null for a collider without one).
    Collider2D* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    /// This side's own collider.
    Collider2D* otherCollider = nullptr;
    /// Velocity of the other side minus this side's, at the first contact point, measured before the solver
    /// resolved the impact (metres per second).
    Vec2 relativeVelocity;
    /// First contact point in world space.
    Vec2 point;
    /// Unit normal pointing from the other collider towards this one.
    Vec2 normal;
};

} // namespace engine
