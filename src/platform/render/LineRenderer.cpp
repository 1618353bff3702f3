// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/LineRenderer.h"

#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

namespace engine
{

// Names the line's fields and bounds-checks access to its points by index.
void LineRenderer::Describe(Fields& f)
{
    f("positions", positions)("width", width)("color", color)("sortingOrder", sortingOrder);
    f("useWorldSpace", useWorldSpace)("loop", loop);
}

void LineRenderer::SetPositionCount(int count)
{
    // A negative count empties the list; cast straight to size_t, -1 would ask for an enormous
    // one.
    positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
}

void LineRenderer::SetPosition(int index, Vec3 position)
{
    if (index >= 0 && index < GetPositionCount())
    {
        positions[static_cast<std::size_t>(index)] = position;
    }
}

Vec3 LineRenderer::GetPosition(int index) const
{
    // An index outside the list gives a default Vec3, not an error.
    return index >= 0 && index < GetPositionCount() ? positions[static_cast<std::size_t>(index)] : Vec3{};
}

Vec2 LineRenderer::GetWorldPoint(int index) const
{
    Vec2 p = GetPosition(index).xy();
    // z is dropped here, so only x and y go through the transform.
    return useWorldSpace ? p : transform().TransformPoint(p);
}

void LineRenderer::OnEnable()
{
    renderSlot.Join(*this, RenderRole::Line);
}

void LineRenderer::OnDisable()
{
    renderSlot.Leave();
}

} // namespace engine
