// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/HazardComponents.h"

#include "enemies/ProjectileScript.h"
#include "hazards/BigStrigaScript.h"
#include "hazards/BulletScript.h"
#include "hazards/BulletSpreadPoolScript.h"
#include "hazards/BulletSpreadScript.h"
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
    registry.Register<BulletScript>("BulletScript").Base<ProjectileScript>();
    registry.Register<BulletSpreadScript>("BulletSpreadScript")
        .Op<&BulletSpreadScript::WallSpread>("WallSpread")
        .Op<&BulletSpreadScript::Wipe>("Wipe");
    registry.Register<BulletSpreadPoolScript>("BulletSpreadPoolScript")
        .Op<&BulletSpreadPoolScript::WipeEvent>("WipeEvent");
}

} // namespace game
