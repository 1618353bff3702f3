// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/GhostAiScript.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "shift/RotationScript.h"

namespace game
{

namespace
{

// Adds a repeating chase, a fan of three throws, hit reports and the exorcism to the pathing base.
// The chase and the exorcism share the busy flag: the loop runs only while it is clear, and
// WipeEvent sets it before stopping the routines.
constexpr double kThrowGap = 0.05;

engine::Vec2 FromDegrees(float theta)
{
    float r = theta * engine::kDegToRad;
    return {std::cos(r), std::sin(r)};
}

} // namespace

void GhostAiScript::Describe(engine::Fields& f)
{
    AiScript::Describe(f);
    f("rotationScript", rotationScript)("generalCooldown", generalCooldown)("cooldownTic", cooldownTic);
}

engine::Routine GhostAiScript::ChaseRoutine()
{
    while (!busy)
    {
        engine::Routine tick = AiScript::ChaseRoutine();
        co_await std::move(tick);
        // The tick may have begun an action; leaving here keeps the cooldown untouched and
        // OutOfRangeAction from running on top of it.
        if (busy)
        {
            co_return;
        }
        // With the defaults, 2.0 less 0.2 a tick, the move comes after about ten ticks.
        generalCooldown -= cooldownTic;
        if (generalCooldown <= 0.0f)
        {
            generalCooldown = kCooldownReset;
            OutOfRangeAction();
        }
    }
}

engine::Routine GhostAiScript::TripleThrow(engine::Vec2 dir, float multiplier)
{
    SingleThrow(dir);
    float theta = engine::HeadingDegrees(dir) + 10.0f * multiplier;
    dir = FromDegrees(theta);
    co_await engine::Wait{kThrowGap};
    SingleThrow(dir);
    // Counted from the angle already turned: heading 0 with multiplier 1 gives 10, then -10.
    theta -= 20.0f * multiplier;
    SingleThrow(FromDegrees(theta));
}

void GhostAiScript::WipeEvent()
{
    busy = true;
    exorcised = true;
    if (animator)
    {
        animator->SetTrigger("isExorcised");
    }
    StopAllRoutines();
    // An inactive ghost is still marked exorcised, but posts no event.
    if (gameObject().activeInHierarchy())
    {
        engine::RunEvents::Post(GetEngine(), "exorcism", ReportName());
    }
}

float GhostAiScript::DangerReach() const
{
    return exorcised ? 0.0f : AiScript::DangerReach();
}

void GhostAiScript::ReportHit()
{
    if (rotationScript && playerTransform)
    {
        NameInHitReport();
        rotationScript->Gameover(playerTransform->transform(), true, 1);
    }
}

} // namespace game
