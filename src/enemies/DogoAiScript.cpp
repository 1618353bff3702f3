// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/DogoAiScript.h"

#include "hazards/BulletSpreadScript.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "player/HitboxScript.h"
#include "services/ManagerScript.h"
#include "shift/CameraScript.h"
#include "shift/RotationScript.h"

// Design notes
//
// Side slides and slides at the player are told apart by a flag, not by a target x of 0: a dog that
// stands at x = 0 exactly and is asked to slide off its side would otherwise slide at the player.
//
// A hard collision between actions (the dog chasing into a wall after a shove, or something running
// into it) hurts it like one during a dash. The hurt marks it as sliding until its next recovery; a dash
// has a recovery running, a chase has none, so a hurt met while chasing starts a short recovery of its
// own. Without it the dog would stay marked, its in-range action would never slide again, and it would
// stand frozen for the rest of the level.
//
// Outside the middle band the dog slides towards a slide point in a straight line. Behind a generator or a
// machine that line is blocked, and slide after slide would leave it pressed into the corner for the rest
// of the level; a side slide that hardly moved the dog is followed by a walk along its path instead.
//
// The boss's discharge passes the point it comes from (where the player stands). The dog is knocked away
// from that point along a unit direction; a raw position as the direction would make the push grow with
// the distance from the room's centre.

namespace game
{

namespace
{

constexpr double kSlideTime = 0.3;
constexpr double kWindUp = 0.3;
constexpr double kDashLethal = 0.4;
constexpr float kDashRecovery = 1.4f;
constexpr float kSlideRecovery = 0.5f;
constexpr double kDeathPush = 0.9;
constexpr double kDeathBurst = 0.4;
constexpr double kHitableDelay = 0.2;
constexpr float kSlideShare = 3.0f;
constexpr float kHurtShare = 15.0f;
constexpr float kStillSquared = 9.9999994e-11f;
constexpr int kWavedPush = 100;
constexpr float kHurtShakeTime = 0.1f;
constexpr float kHurtShakeAmount = 0.1f;
// Its own name: inside the dog's members the walker base's kStallDistance, a much shorter distance for
// a different watch, would be found before a namespace constant of the same name.
constexpr float kSlideStallDistance = 0.3f;

} // namespace

DogoAiScript::DogoAiScript()
{
    generalCooldown = 2.0f;
    cooldownTic = 0.2f;
}

void DogoAiScript::Describe(engine::Fields& f)
{
    GhostAiScript::Describe(f);
    f("slideLeft", slideLeft)("slideRight", slideRight)("nova", nova)("hitbox", hitbox);
    f("deathVfx", deathVfx)("dmgVfx", dmgVfx)("soundArrayStart", soundArrayStart);
    f("soundArrayLand", soundArrayLand)("soundArraySlam", soundArraySlam)("soundArraySlide", soundArraySlide);
    f("soundArrayDeath", soundArrayDeath)("shakeClip", shakeClip);
}

void DogoAiScript::InRangeAction()
{
    if (!sliding)
    {
        StartRoutine(Slide(false, 0.0f));
    }
}

void DogoAiScript::OutOfRangeAction()
{
    engine::Vec2 at = BodyPosition();
    engine::Vec2 player = PlayerPosition();
    if ((player.x > kSideEdge && at.x > kSideEdge) || (player.x < -kSideEdge && at.x < -kSideEdge))
    {
        StartSideSlide();
    }
}

void DogoAiScript::StartSideSlide()
{
    StartRoutine(Slide(true, BodyPosition().x));
}

bool DogoAiScript::InChaseBand() const
{
    engine::Vec2 at = BodyPosition();
    return at.x >= -kChaseEdge && at.x <= kChaseEdge && !(at.y > kChaseTop);
}

engine::Routine DogoAiScript::Slide(bool side, float x)
{
    dogDirection = DirectionTo(aim);
    if (side)
    {
        PreAction();
    }
    else
    {
        // At an edge with the player above, the slide goes across the room rather than up the wall.
        float dogX = BodyPosition().x;
        if (dogDirection.y > 0.0f && (dogX < -kChaseEdge || dogX > kChaseEdge))
        {
            side = true;
            x = dogX;
        }
    }
    sliding = true;
    if (animator)
    {
        animator->SetTrigger("isSliding");
    }
    PlayRandomShort(soundArraySlide);
    if (side)
    {
        dogDirection = DirectionTo(x < 0.0f ? slideRight : slideLeft);
    }
    if (rb)
    {
        rb->AddForce(dogDirection * (dashPower / kSlideShare), engine::ForceMode2D::Force);
    }
    engine::RunEvents::Post(GetEngine(), "move", ReportName(), side ? "side slide" : "slide");
    engine::Vec2 from = BodyPosition();
    co_await engine::Wait{kSlideTime};
    engine::Vec2 moved = BodyPosition() - from;
    slideStalled = side && moved.Length() < kSlideStallDistance;
    if (playerInRange())
    {
        StartRoutine(Dash());
    }
    else
    {
        StartRoutine(PostAction(kSlideRecovery));
    }
    sliding = false;
}

engine::Routine DogoAiScript::Dash()
{
    if (animator)
    {
        animator->SetTrigger("isAttacking");
    }
    PlayRandomShort(soundArrayStart);
    dashing = true;
    co_await engine::Wait{kWindUp};
    if ((PlayerPosition() - BodyPosition()).Length() < kDashHitDistance)
    {
        ReportHit();
    }
    engine::Vec2 from = BodyPosition();
    dogDirection = DirectionTo(aim);
    if (rb)
    {
        rb->AddForce(dogDirection * dashPower, engine::ForceMode2D::Force);
    }
    if (deathCollider)
    {
        deathCollider->SetEnabled(true);
    }
    engine::RunEvents::Post(GetEngine(), "move", ReportName(), "dash");
    StartRoutine(PostAction(kDashRecovery));
    co_await engine::Wait{kDashLethal};
    dashing = false;
    if (deathCollider)
    {
        deathCollider->SetEnabled(false);
    }
    engine::Vec2 moved = BodyPosition() - from;
    if (moved.x * moved.x + moved.y * moved.y < kStillSquared)
    {
        mandatorySlide = true;
    }
}

engine::Routine DogoAiScript::PostAction(float actionLenght)
{
    co_await engine::Wait{actionLenght};
    sliding = false;
    busy = false;
    hitable = true;
    if (mandatorySlide)
    {
        mandatorySlide = false;
        StartSideSlide();
        co_return;
    }
    if (playerInRange())
    {
        co_return;
    }
    if (InChaseBand() || slideStalled)
    {
        slideStalled = false;
        if (animator)
        {
            animator->SetTrigger("isMoving");
        }
        StartRoutine(ChaseRoutine());
    }
    else
    {
        StartSideSlide();
    }
}

void DogoAiScript::OnCollisionEnter2D(const engine::Collision2D& collision)
{
    if (!(collision.relativeVelocity.Length() > kHurtSpeed) || sliding || !hitable || dying)
    {
        return;
    }
    if (rotationScript && rotationScript->camScript)
    {
        rotationScript->camScript->Shakedown(kHurtShakeTime, kHurtShakeAmount);
    }
    sliding = true;
    if (animator)
    {
        animator->SetTrigger("isHurt");
    }
    PlayRandomShort(soundArraySlam);
    if (deathCollider)
    {
        deathCollider->SetEnabled(false);
    }
    if (rb)
    {
        rb->AddForce(-dogDirection * (dashPower / kHurtShare), engine::ForceMode2D::Force);
    }
    engine::RunEvents::Post(GetEngine(), "move", ReportName(), "hurt");
    if (!busy)
    {
        // Met while chasing: no recovery is running to clear the hurt (design notes).
        StopAllRoutines();
        dashing = false;
        busy = true;
        StartRoutine(PostAction(kHurtRecovery));
    }
}

void DogoAiScript::Attacked(engine::Vec2 dir)
{
    if (!hitable || dying)
    {
        return;
    }
    busy = true;
    hitable = false;
    dying = true;
    StopAllRoutines();
    if (deathCollider)
    {
        deathCollider->SetEnabled(false);
    }
    StartRoutine(Death(dir));
}

engine::Routine DogoAiScript::Death(engine::Vec2 dir)
{
    if (animator)
    {
        animator->SetTrigger("isPushed");
    }
    PlayRandomShort(soundArrayDeath);
    if (dmgVfx)
    {
        GetEngine().Instantiate(*dmgVfx.Get(), transform().GetPosition(), transform().GetRotation());
    }
    if (rb)
    {
        rb->AddForce(dir * static_cast<float>(pushforce), engine::ForceMode2D::Force);
    }
    engine::RunEvents::Post(GetEngine(), "kill", ReportName(), dir.Length() > 0.0f ? "strike" : "blow");
    co_await engine::Wait{kDeathPush};
    engine::Vec3 at = transform().GetPosition();
    if (deathVfx)
    {
        GetEngine().Instantiate(*deathVfx.Get(), at, transform().GetRotation());
    }
    if (nova)
    {
        nova->Spread(at);
    }
    engine::RunEvents::Post(GetEngine(), "move", ReportName(), "nova");
    co_await engine::Wait{kDeathBurst};
    gameObject().SetActive(false);
}

void DogoAiScript::Waved(engine::Vec2 from)
{
    if (nova)
    {
        nova->Wipe();
    }
    if (hitable && !dying)
    {
        pushforce = kWavedPush;
        Attacked(-DirectionTo(from));
    }
}

void DogoAiScript::Spawn()
{
    if (hitbox)
    {
        hitbox->SetTarget(this);
    }
    GhostAiScript::Spawn();
    StartRoutine(HitableSet());
}

engine::Routine DogoAiScript::HitableSet()
{
    co_await engine::Wait{kHitableDelay};
    hitable = true;
}

void DogoAiScript::WipeEvent()
{
    if (nova)
    {
        nova->gameObject().SetActive(false);
    }
    if (gameObject().activeInHierarchy())
    {
        engine::RunEvents::Post(GetEngine(), "exorcism", ReportName());
    }
    gameObject().SetActive(false);
}

void DogoAiScript::Landing()
{
    PlayRandomShort(soundArrayLand);
}

void DogoAiScript::Shake()
{
    if (ManagerScript::instance != nullptr)
    {
        ManagerScript::instance->PlayShortSound(shakeClip, false);
    }
}

float DogoAiScript::DangerReach() const
{
    return dying ? 0.0f : GhostAiScript::DangerReach();
}

bool DogoAiScript::IsStrikePending() const
{
    return dashing && !dying && IsOut() && !IsExorcised();
}

} // namespace game
