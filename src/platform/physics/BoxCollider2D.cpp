// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/physics/BoxCollider2D.h"

#include "platform/scene/Fields.h"

namespace engine
{

// Describes a rectangle to PhysicsWorld, which scales it, builds the fixture from it and compares
// it with the built shape before each step to notice direct field writes.
void BoxCollider2D::Describe(Fields& f)
{
    Collider2D::Describe(f);
    f("size", size);
}

ColliderShape BoxCollider2D::GetShape() const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.offset = offset;
    s.size = size;
    return s;
}

void BoxCollider2D::SetSize(Vec2 value)
{
    size = value;
    Refresh();
}

} // namespace engine
