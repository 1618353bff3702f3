// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/ShockwaveComponents.h"

#include "hazards/ShockwaveScript.h"
#include "platform/scene/ComponentRegistry.h"

namespace game
{

void RegisterShockwaveComponents(engine::ComponentRegistry& registry)
{
    registry.Register<ShockwaveScript>("ShockwaveScript");
}

} // namespace game
