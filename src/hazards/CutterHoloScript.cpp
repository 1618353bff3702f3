// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/CutterHoloScript.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"

namespace game
{

void CutterHoloScript::Describe(engine::Fields& f)
{
    f("animator", animator);
}

void CutterHoloScript::HoloCast(engine::Vec3 origin, engine::Vec2 dir)
{
    transform().SetPosition(origin);
    float theta = std::atan2(dir.y, dir.x) * engine::kRadToDeg;
    if (theta < 0.0f)
    {
        theta += 360.0f;
    }
    transform().SetRotation(theta);
    if (animator)
    {
        animator->SetTrigger("cast");
    }
}

} // namespace game
