// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/ElectroWipeScript.h"

#include "hazards/BigStrigaScript.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game
{

void ElectroWipeScript::Describe(engine::Fields& f)
{
    f("animator", animator)("boss", boss);
}

void ElectroWipeScript::Activate(float x, float y)
{
    transform().SetPosition(engine::Vec3{x, y, 0.0f});
    gameObject().SetActive(true);
    if (!animator)
    {
        animator = GetComponent<engine::Animator>();
    }
    if (animator)
    {
        animator->SetTrigger("wipe");
    }
    // A wipe without a boss (a chapter that has none) only shows.
    if (boss)
    {
        boss->ElectroWipe();
    }
}

} // namespace game
