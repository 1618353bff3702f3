// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/HazardComponents.h"

#include "hazards/BigStrigaScript.h"
#include "hazards/ElectroWipeScript.h"
#include "hazards/ShockwaveScript.h"
#include "platform/scene/ComponentRegistry.h"

namespace game
{

void RegisterHazardComponents(engine::ComponentRegistry& registry)
{
    registry.Register<BigStrigaScript>("BigStrigaScript");
    registry.Register<ElectroWipeScript>("ElectroWipeScript");
    registry.Register<ShockwaveScript>("ShockwaveScript");
}

} // namespace game
