// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/ArmSummonScript.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "shift/RotationScript.h"

// Design notes
//
// An arm that the content gives no lifetime of its own would pile up, one a second, for as long as the
// first ghost haunts alone. The arm template carries a DestroyScript for that, and the summoner forgets
// the arms that are gone (a Ref to a destroyed object reads as null), so its list holds only live arms
// and does not grow without bound over a long level.

namespace game
{

void ArmSummonScript::Describe(engine::Fields& f)
{
    f("rotationScript", rotationScript)("arm", arm);
}

void ArmSummonScript::Start()
{
    StartRoutine(ArmSpawn());
}

engine::Routine ArmSummonScript::ArmSpawn()
{
    for (;;)
    {
        co_await engine::Wait{kLookPeriod};
        if (rotationScript && rotationScript->soloHaunt && arm)
        {
            std::erase_if(arms, [](const engine::Ref<engine::GameObject>& a) { return !a; });
            engine::GameObject& spawned = GetEngine().Instantiate(*arm.Get(), transform().GetPosition());
            arms.emplace_back(&spawned);
            co_await engine::Wait{kLookPeriod};
        }
    }
}

void ArmSummonScript::WipeEvent()
{
    for (const auto& a : arms)
    {
        if (a)
        {
            GetEngine().Destroy(*a.Get());
        }
    }
    arms.clear();
    StopAllRoutines();
}

} // namespace game
