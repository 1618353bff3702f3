// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "shift/ShiftComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "shift/EngineScript.h"
#include "shift/RotationScript.h"

namespace game
{

void RegisterShiftComponents(engine::ComponentRegistry& registry)
{
    registry.Register<RotationScript>("RotationScript")
        .Op<&RotationScript::GameStarter>("GameStarter")
        .Op<&RotationScript::DashCounter>("DashCounter")
        .Op<&RotationScript::GhostIntro>("GhostIntro")
        .Op<&RotationScript::AntiDronebug>("AntiDronebug");
    registry.Register<EngineScript>("EngineScript").Op<&EngineScript::PostRepair>("PostRepair");
}

} // namespace game
