// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/CutwireAiScript.h"

#include <algorithm>
#include <cmath>

#include "enemies/ThrowableScript.h"
#include "hazards/CutterHoloScript.h"
#include "hazards/CutterLineScript.h"
#include "hazards/TrapScript.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "services/ManagerScript.h"

// Design notes
//
// The reach is tripled for the whole attack: the range tests inside it use the long reach to decide on
// another volley, and the chase's own test cannot start a second attack because the value stays at 3 or
// more until the attack ends. A designer reach of 3 or more therefore never attacks at all.
//
// Traps lie until the level ends, which in the endless mode never comes. The list forgets traps that
// snapped (a Ref to a destroyed object reads as null) and, past maxTraps, removes the oldest one.

namespace game
{

void CutwireAiScript::Describe(engine::Fields& f)
{
    GhostAiScript::Describe(f);
    f("projectileArray", projectileArray)("trap", trap)("trapSprite", trapSprite);
    f("holoTransform", holoTransform)("holoAnimator", holoAnimator)("soundArray", soundArray);
    f("otherSounds", otherSounds)("maxTraps", maxTraps)("cutterLines", cutterLines);
}

void CutwireAiScript::InRangeAction()
{
    if (attackRange < kOutReach)
    {
        StartRoutine(CutterThrow());
    }
}

engine::Routine CutwireAiScript::CutterThrow()
{
    if (animator)
    {
        animator->SetTrigger("isOut");
    }
    if (spawning)
    {
        PlayOther(2);
        spawning = false;
    }
    else
    {
        PlayOther(1);
    }
    attackRange *= kOutReach;
    outAttacking = true;
    engine::RunEvents::Post(GetEngine(), "move", ReportName(), "out");
    co_await engine::Wait{kComeOut};

    int cutterCombo = 0;
    // The range test runs first every time: it takes a fresh aim even for the volley it refuses.
    while (playerInRange() && cutterCombo < kMaxVolleys)
    {
        if (animator)
        {
            animator->SetTrigger("isAttacking");
        }
        PlayRandomShort(soundArray);
        engine::Vec2 throwDir = DirectionTo(aim);
        CastHologram(throwDir);
        ShowLines(throwDir);
        co_await engine::Wait{kAim};
        if (rb)
        {
            rb->AddForce(throwDir * kLurchForce, engine::ForceMode2D::Force);
        }
        engine::RunEvents::Post(GetEngine(), "move", ReportName(), "cutters");
        StartRoutine(TripleThrow(throwDir, 1.0f));
        co_await engine::Wait{kVolley};
        ++cutterCombo;
    }

    if (animator)
    {
        animator->SetTrigger("isAlive");
    }
    PlayOther(0);
    DropTrap();
    attackRange /= kOutReach;
    outAttacking = false;
    StartRoutine(PostAction(kRecovery));
    if (rb)
    {
        rb->AddForce(DirectionTo(aim) * dashPower, engine::ForceMode2D::Force);
    }
}

void CutwireAiScript::SingleThrow(engine::Vec2 dir)
{
    if (projectileArray.empty())
    {
        return;
    }
    if (throwIndex < 0 || throwIndex >= static_cast<int>(projectileArray.size()))
    {
        throwIndex = 0;
    }
    const auto& cutter = projectileArray[static_cast<std::size_t>(throwIndex)];
    if (cutter)
    {
        engine::Vec2 at = BodyPosition();
        cutter->Throw({at.x, at.y, 0.0f}, dir);
    }
    ++throwIndex;
    if (throwIndex >= static_cast<int>(projectileArray.size()))
    {
        throwIndex = 0;
    }
}

void CutwireAiScript::DropTrap()
{
    if (!trap)
    {
        return;
    }
    std::erase_if(traps, [](const engine::Ref<engine::GameObject>& t) { return !t; });
    while (!traps.empty() && static_cast<int>(traps.size()) >= std::max(1, maxTraps))
    {
        GetEngine().Destroy(*traps.front().Get());
        traps.erase(traps.begin());
        engine::RunEvents::Post(GetEngine(), "trap cleared", ReportName(), "the oldest");
    }
    engine::Vec2 at = BodyPosition();
    engine::GameObject& spawned = GetEngine().Instantiate(*trap.Get(), {at.x, at.y, 0.0f});
    traps.emplace_back(&spawned);
    if (auto* t = spawned.GetComponent<TrapScript>())
    {
        t->rotationScript = rotationScript;
        t->playerReporter = ReportName();
        if (!trapSprite.empty())
        {
            // Three looks in turn, the first three of the list (fewer when the list is shorter).
            int looks = std::min(3, static_cast<int>(trapSprite.size()));
            t->randomSprite = trapSprite[static_cast<std::size_t>(trapIndex % looks)];
        }
    }
    ++trapIndex;
    if (trapIndex == 3)
    {
        trapIndex = 0;
    }
    engine::RunEvents::Post(GetEngine(), "move", ReportName(), "trap");
}

int CutwireAiScript::LiveTraps() const
{
    return static_cast<int>(std::count_if(traps.begin(), traps.end(),
                                          [](const engine::Ref<engine::GameObject>& t) { return !!t; }));
}

void CutwireAiScript::CastHologram(engine::Vec2 dir)
{
    // A hologram of its own is cast where the fan leaves from and stays there through the lurch, so the
    // player reads the throw's direction from the spot it starts at; a bare one is only turned.
    auto* holo = holoTransform ? holoTransform->GetComponent<CutterHoloScript>() : nullptr;
    if (holo != nullptr)
    {
        engine::Vec2 at = BodyPosition();
        holo->HoloCast({at.x, at.y, 0.0f}, dir);
        return;
    }
    if (holoTransform)
    {
        holoTransform->transform().SetRotation(engine::HeadingDegrees(dir));
    }
    if (holoAnimator)
    {
        holoAnimator->SetTrigger("cast");
    }
}

void CutwireAiScript::ShowLines(engine::Vec2 dir)
{
    engine::Vec2 at = BodyPosition();
    const float angles[] = {0.0f, 10.0f, -10.0f};
    for (std::size_t i = 0; i < cutterLines.size() && i < 3; ++i)
    {
        if (cutterLines[i])
        {
            cutterLines[i]->DisplayLine({at.x, at.y, 0.0f}, engine::Rotate(dir, angles[i]));
        }
    }
}

void CutwireAiScript::PlayOther(std::size_t index)
{
    if (index < otherSounds.size() && ManagerScript::instance != nullptr)
    {
        ManagerScript::instance->PlayShortSound(otherSounds[index], false);
    }
}

void CutwireAiScript::WipeEvent()
{
    for (const auto& cutter : projectileArray)
    {
        if (cutter)
        {
            cutter->ParkNow();
        }
    }
    for (const auto& t : traps)
    {
        if (t)
        {
            GetEngine().Destroy(*t.Get());
        }
    }
    traps.clear();
    for (const auto& line : cutterLines)
    {
        if (line)
        {
            line->PostAnim();
        }
    }
    outAttacking = false;
    GhostAiScript::WipeEvent();
}

} // namespace game
