// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/RenderSlot.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace engine
{

void RenderSlot::Join(Component& owner, RenderRole role)
{
    if (system != nullptr || !owner.gameObject().HasEngine())
    {
        return;
    }
    if (RenderSystem* found = owner.GetEngine().GetSystem<RenderSystem>())
    {
        system = found;
        member = &owner;
        found->Add(owner, role, *this);
    }
}

void RenderSlot::Leave()
{
    if (system != nullptr)
    {
        RenderSystem* was = system;
        system = nullptr;
        was->Remove(*member);
    }
}

} // namespace engine
