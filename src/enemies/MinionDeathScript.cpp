// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/MinionDeathScript.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace game
{

// Gives a finished minion's burst a random look and schedules its removal.
void MinionDeathScript::Describe(engine::Fields& f)
{
    f("a", a);
}

void MinionDeathScript::Start()
{
    // The upper bound is left out, so look is 1, 2 or 3.
    look = GetEngine().random.Range(1, 4);
    if (a)
    {
        a->SetInteger("explo", look);
    }
    GetEngine().Destroy(gameObject(), kLifetime);
}

} // namespace game
