// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/render/RenderSlot.h"
#include "platform/scene/Component.h"

namespace engine
{

/// A fading ribbon behind a moving object: the positions its object passed through in the last `time`
/// seconds of game time, drawn from the oldest (endColor) to the object (color). Sorted with the sprites.
class TrailRenderer final : public Component
{
public:
    /// How long a point of the trail lives, in seconds of game time.
    float time = 0.5f;
    /// Width in world units.
    float width = 0.2f;
    Color color{};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// A new point is laid down once the object is this far (world units) from the last one.
    float minVertexDistance = 0.05f;
    /// Off: no new points, the old ones still fade out.
    bool emitting = true;
    int sortingOrder = 0;

    struct Point
    {
        Vec2 position;
        float age = 0.0f;
    };

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Drops every point, so a pooled object moved elsewhere does not draw a streak across the level.
    void Clear();
    /// Ages the points by dt game seconds, drops the expired ones and adds the object's position.
    /// Called by the render system each frame.
    void Advance(float dt);
    /// The points from oldest to newest; the object's own position follows them when drawn.
    const std::vector<Point>& GetPoints() const { return points; }

    /// Engine bookkeeping: membership in the render system's lists while active and enabled.
    RenderSlot renderSlot;

private:
    std::vector<Point> points;
};

} // namespace engine
