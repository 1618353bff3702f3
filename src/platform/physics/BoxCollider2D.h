// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/physics/Collider2D.h"

namespace engine
{

/// A rectangle, rotated with its object; its size is scaled by the transform's scale.
class BoxCollider2D final : public Collider2D
{
public:
    /// Full width and height in metres, before scale.
    Vec2 size{1.0f, 1.0f};

    void Describe(Fields& f) override;
    ColliderShape GetShape() const override;
    /// Resizes now: the fixture is made again, so overlapping colliders report a fresh begin.
    void SetSize(Vec2 value);
};

} // namespace engine
