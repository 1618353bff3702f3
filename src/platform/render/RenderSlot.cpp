// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/RenderSlot.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace engine
{

// Links a renderer and the render system both ways, with the system pointer doubling as the joined
// flag that makes repeated calls harmless.
void RenderSlot::Join(Component& owner, RenderRole role)
{
    if (system != nullptr || !owner.gameObject().HasEngine())
    {
        return;
    }
    if (RenderSystem* found = owner.GetEngine().GetSystem<RenderSystem>())
    {
        Join(owner, role, *found);
    }
}

void RenderSlot::Join(Component& owner, RenderRole role, RenderSystem& to)
{
    if (system != nullptr)
    {
        return;
    }
    // Set before Add, so the slot already counts as joined while Add runs.
    system = &to;
    member = &owner;
    to.Add(owner, role, *this);
}

void RenderSlot::Leave()
{
    if (system != nullptr)
    {
        RenderSystem* was = system;
        // Cleared before Remove, so a nested Leave would do nothing.
        system = nullptr;
        was->Remove(*this);
    }
}

} // namespace engine
