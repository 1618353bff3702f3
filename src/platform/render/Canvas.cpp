// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/Canvas.h"

#include "platform/scene/Fields.h"

namespace engine
{

// Exposes the canvas's settings by name and keeps it in the render system's lists from OnEnable
// until OnDisable.
void Canvas::Describe(Fields& f)
{
    f("sortOrder", sortOrder)("worldSpace", worldSpace)("size", size)("pixelsPerUnit", pixelsPerUnit);
}

void Canvas::OnEnable()
{
    renderSlot.Join(*this, RenderRole::Canvas);
}

void Canvas::OnDisable()
{
    renderSlot.Leave();
}

} // namespace engine
