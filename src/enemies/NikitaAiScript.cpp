// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/NikitaAiScript.h"

#include <cmath>

#include "enemies/FireballScript.h"
#include "hazards/BulletSpreadPoolScript.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

namespace game
{

// Drives a ghost that alternates two attack routines through waveReady: Fireball sets it,
// FlameWave clears it, and InRangeAction reads it to pick the next. Both routines pose the ghost
// and its hologram, wait, strike, then hand over to PostAction for recovery. While a wave builds,
// waveBuilding makes DangerReach report the wave's reach; WipeEvent clears it along with the
// hologram and the fireball.
void NikitaAiScript::Describe(engine::Fields& f)
{
    GhostAiScript::Describe(f);
    f("spreadPoolScript", spreadPoolScript)("fireball", fireball)("waveReady", waveReady);
    f("holoAnimator", holoAnimator)("holoTransform", holoTransform)("waveClip", waveClip)("birdClip",
                                                                                          birdClip);
}

void NikitaAiScript::InRangeAction()
{
    if (waveReady)
    {
        StartRoutine(FlameWave());
    }
    else
    {
        StartRoutine(Fireball());
    }
}

engine::Routine NikitaAiScript::Fireball()
{
    waveReady = true;
    if (animator)
    {
        animator->SetTrigger("isAttacking");
    }
    PlayRandomShort(birdClip);
    // Fixed before the wait, so lunge and fireball follow the heading the hologram shows, even if
    // the player moves during the 0.4 s aim.
    engine::Vec2 d = DirectionTo(aim);
    float theta = engine::HeadingDegrees(d);
    if (holoTransform)
    {
        holoTransform->transform().SetRotation(theta);
    }
    if (holoAnimator)
    {
        holoAnimator->SetTrigger("bird");
    }
    co_await engine::Wait{kFireballAim};
    if (rb)
    {
        rb->AddForce(d * dashPower, engine::ForceMode2D::Force);
    }
    SetLethal(true);
    if (fireball)
    {
        // One fireball: a throw while the last one still flies starts it afresh from here instead of
        // adding a second kick to the old flight.
        if (fireball->IsInFlight())
        {
            fireball->ParkNow();
        }
        // Read after the wait, so the throw starts where the body is now.
        engine::Vec2 at = BodyPosition();
        fireball->Throw({at.x, at.y, 0.0f}, d);
    }
    // Recovery starts before the lethal wait, so the two overlap: the collider goes off 0.15 s
    // into it.
    StartRoutine(PostAction(kRecovery));
    co_await engine::Wait{kLungeLethal};
    SetLethal(false);
}

engine::Routine NikitaAiScript::FlameWave()
{
    waveReady = false;
    waveBuilding = true;
    if (animator)
    {
        animator->SetTrigger("isBlasting");
    }
    PlayRandomShort(waveClip);
    if (holoAnimator)
    {
        holoAnimator->SetTrigger("fire");
    }
    co_await engine::Wait{kWaveBuildUp};
    waveBuilding = false;
    // Measured once, when the build-up ends; a player who has moved out to kTouchRange or beyond
    // by then escapes this hit.
    if ((PlayerPosition() - BodyPosition()).Length() < kTouchRange)
    {
        ReportHit();
    }
    if (spreadPoolScript)
    {
        engine::Vec2 at = BodyPosition();
        spreadPoolScript->Ignite({at.x, at.y, 0.0f});
    }
    StartRoutine(PostAction(kRecovery));
}

void NikitaAiScript::WipeEvent()
{
    if (holoAnimator)
    {
        holoAnimator->SetTrigger("wipe");
    }
    if (fireball)
    {
        fireball->Destruction();
    }
    // A wipe can come during the build-up, before FlameWave clears the flag itself.
    waveBuilding = false;
    GhostAiScript::WipeEvent();
}

float NikitaAiScript::DangerReach() const
{
    float out = GhostAiScript::DangerReach();
    // A base reach of zero wins over both reaches below.
    if (out <= 0.0f)
    {
        return 0.0f;
    }
    return waveBuilding ? kWaveReach : attackRange + attackWidth;
}

void NikitaAiScript::SetLethal(bool lethal)
{
    if (deathCollider)
    {
        deathCollider->SetEnabled(lethal);
    }
}

} // namespace game
