// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/render/RenderSlot.h"
#include "platform/scene/Component.h"

namespace engine
{

/// A polyline through points, in world units: either world positions, or positions local to the
/// object's transform. Sorted with the sprites. Shown while enabled and with two points or more.
class LineRenderer final : public Component
{
public:
    std::vector<Vec3> positions;
    /// Width in world units.
    float width = 0.1f;
    Color color{};
    int sortingOrder = 0;
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    int GetPositionCount() const { return static_cast<int>(positions.size()); }
    /// Grows (with points at the origin) or shrinks the list.
    void SetPositionCount(int count);
    /// Sets point index; an index outside the list is ignored.
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    /// The point in world space (applies the transform when useWorldSpace is off).
    Vec2 GetWorldPoint(int index) const;

    /// Engine bookkeeping: membership in the render system's lists while active and enabled.
    RenderSlot renderSlot;
};

} // namespace engine
