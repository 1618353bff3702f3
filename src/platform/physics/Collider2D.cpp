// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Fields.h"

namespace engine
{

// Ties a collider's life to its fixture in PhysicsWorld. Enabling finds the world, caches it and
// builds; disabling removes the fixture but keeps the id; destroying gives up the id as well.
// ForgetCollider clears the cached world, so a destructor that runs after OnDestroy has nothing
// left to undo.
Collider2D::~Collider2D()
{
    if (world != nullptr)
    {
        world->ForgetCollider(*this);
    }
}

void Collider2D::Describe(Fields& f)
{
    f("offset", offset)("isTrigger", isTrigger);
}

PhysicsWorld* Collider2D::FindWorld()
{
    if (world == nullptr)
    {
        world = GetEngine().GetSystem<PhysicsWorld>();
    }
    return world;
}

void Collider2D::OnEnable()
{
    if (PhysicsWorld* w = FindWorld())
    {
        // A body enabled just before may already have made this fixture.
        if (fixture == nullptr)
        {
            w->RebuildCollider(*this);
        }
    }
}

void Collider2D::OnDisable()
{
    if (world != nullptr)
    {
        world->RemoveCollider(*this);
    }
}

void Collider2D::OnDestroy()
{
    if (world != nullptr)
    {
        world->ForgetCollider(*this);
    }
}

void Collider2D::Refresh()
{
    // While the collider is inactive the new value just waits in its field; OnEnable builds from
    // the fields as they are then.
    if (world != nullptr && IsActiveAndEnabled())
    {
        world->RebuildCollider(*this);
    }
}

void Collider2D::SetOffset(Vec2 value)
{
    offset = value;
    Refresh();
}

void Collider2D::SetTrigger(bool value)
{
    isTrigger = value;
    Refresh();
}

Bounds2D Collider2D::GetBounds() const
{
    if (fixture == nullptr)
    {
        Vec2 p = transform().GetPosition().xy();
        return {p, p};
    }
    // The shape is stored relative to its body, so the body's transform is what brings the box
    // into world space.
    b2AABB box;
    fixture->GetShape()->ComputeAABB(&box, fixture->GetBody()->GetTransform(), 0);
    return {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

} // namespace engine
