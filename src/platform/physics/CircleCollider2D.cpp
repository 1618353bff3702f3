// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/physics/CircleCollider2D.h"

#include "platform/scene/Fields.h"

namespace engine
{

// Describes a circle to PhysicsWorld, which scales it: a radius of 0.5 on an object scaled 2 by 3
// gives a fixture of radius 1.5, and a negative radius becomes 0.
void CircleCollider2D::Describe(Fields& f)
{
    Collider2D::Describe(f);
    f("radius", radius);
}

ColliderShape CircleCollider2D::GetShape() const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.offset = offset;
    s.radius = radius;
    return s;
}

void CircleCollider2D::SetRadius(float value)
{
    radius = value;
    Refresh();
}

} // namespace engine
