// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/CutterHoloScript.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"

namespace game
{

// Sets a marker at a throw's origin, turns it to the throw's heading and fires "cast"; without an
// animator it still moves and turns.
void CutterHoloScript::Describe(engine::Fields& f)
{
    f("animator", animator);
}

void CutterHoloScript::HoloCast(engine::Vec3 origin, engine::Vec2 dir)
{
    transform().SetPosition(origin);
    float theta = engine::HeadingDegrees(dir);
    transform().SetRotation(theta);
    if (animator)
    {
        animator->SetTrigger("cast");
    }
}

} // namespace game
