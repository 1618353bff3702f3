// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/TrailRenderer.h"

#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

namespace engine
{

namespace
{
/// Enough for a second of trail at 60 frames; reserved once so steady frames never allocate.
constexpr std::size_t kReservedPoints = 64;
} // namespace

void TrailRenderer::Describe(Fields& f)
{
    f("time", time)("width", width)("color", color)("endColor", endColor);
    f("minVertexDistance", minVertexDistance)("emitting", emitting)("sortingOrder", sortingOrder);
}

void TrailRenderer::OnEnable()
{
    renderSlot.Join(*this, RenderRole::Trail);
    points.reserve(kReservedPoints);
}

void TrailRenderer::Clear()
{
    points.clear();
}

void TrailRenderer::Advance(float dt)
{
    std::size_t expired = 0;
    for (Point& p : points)
    {
        p.age += dt;
        if (p.age >= time)
        {
            ++expired;
        }
    }
    // Ages only grow from newest to oldest, so the expired points are all at the front.
    if (expired > 0)
    {
        points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(expired));
    }
    if (!emitting || time <= 0.0f)
    {
        return;
    }
    Vec2 here = transform().GetPosition().xy();
    if (points.empty() || Vec2::Distance(points.back().position, here) >= minVertexDistance)
    {
        points.push_back({here, 0.0f});
    }
}

void TrailRenderer::OnDisable()
{
    renderSlot.Leave();
}

} // namespace engine
