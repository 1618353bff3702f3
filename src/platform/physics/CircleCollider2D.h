// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/physics/Collider2D.h"

namespace engine
{

/// A circle; its radius is scaled by the larger of the transform's x and y scale.
class CircleCollider2D final : public Collider2D
{
public:
    /// Metres, before scale.
    float radius = 0.5f;

    void Describe(Fields& f) override;
    ColliderShape GetShape() const override;
    /// Resizes now: the fixture is made again, so overlapping colliders report a fresh begin.
    void SetRadius(float value);
};

} // namespace engine
