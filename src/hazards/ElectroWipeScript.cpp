// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/ElectroWipeScript.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game
{

void ElectroWipeScript::Activate(float x, float y)
{
    engine::Transform& t = transform();
    t.SetPosition(engine::Vec3{x, y, t.GetPosition().z});
    gameObject().SetActive(true);
}

} // namespace game
