// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/MinionAiScript.h"

#include <algorithm>
#include <utility>

#include "enemies/GhostAiScript.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "platform/time/Time.h"
#include "player/HitboxScript.h"
#include "services/ManagerScript.h"

// Design notes
//
// The crowd push asks which colliders overlap a small circle at the minion's centre. The minion's own
// colliders are always there, and they are made before anything the minion spawns near, so taking the
// first answer would always give the minion itself, and an offset of zero: no push, ever. The query skips
// the minion's own colliders (and its hitbox's) and pushes off the first other one.
//
// A Striga's minion is placed on its summoner's position while still parked; the body follows once the
// base Spawn activates it, and the throw is added to the live body after that.

namespace game
{

namespace
{

constexpr double kDashWindup = 0.3;
constexpr double kDashLethal = 0.3;
constexpr float kDashRecovery = 0.9f;
constexpr float kCrowdRadius = 0.1f;
constexpr float kCrowdPush = 0.8f;
constexpr float kTinyLength = 0.00001f;
constexpr float kThrowMin = 600.0f;
constexpr float kThrowMax = 800.0f;

} // namespace

void MinionAiScript::Describe(engine::Fields& f)
{
    AiScript::Describe(f);
    f("deathVfx", deathVfx)("movingSummoner", movingSummoner)("origin", origin)("available", available);
    f("hitbox", hitbox)("soundArray", soundArray)("deathSoundArray", deathSoundArray);
}

engine::Routine MinionAiScript::ChaseRoutine()
{
    while (!busy)
    {
        engine::Routine tick = AiScript::ChaseRoutine();
        co_await std::move(tick);
    }
}

void MinionAiScript::InRangeAction()
{
    StartRoutine(Dash());
}

engine::Routine MinionAiScript::Dash()
{
    immortal = false;
    dashing = true;
    if (animator)
    {
        animator->SetTrigger("isAttacking");
    }
    if (!soundArray.empty() && ManagerScript::instance != nullptr)
    {
        int r = GetEngine().random.Range(0, static_cast<int>(soundArray.size()));
        ManagerScript::instance->PlayShortSound(soundArray[static_cast<std::size_t>(r)], false);
    }
    co_await engine::Wait{kDashWindup};
    if (rb)
    {
        rb->AddForce(DirectionTo(aim) * dashPower, engine::ForceMode2D::Force);
    }
    if (deathCollider)
    {
        deathCollider->SetEnabled(true);
    }
    engine::RunEvents::Post(GetEngine(), "move", ReportName(), "dash");
    StartRoutine(PostAction(kDashRecovery));
    co_await engine::Wait{kDashLethal};
    if (deathCollider)
    {
        deathCollider->SetEnabled(false);
    }
    dashing = false;
}

float MinionAiScript::DashLength() const
{
    if (!rb || rb->linearDrag <= 0.0f || rb->mass <= 0.0f)
    {
        return attackRange;
    }
    // The push is one step's force; each step the drag takes its share of the speed, and the steps'
    // distances add up to exactly speed / drag.
    float speed = dashPower * static_cast<float>(engine::Time::kFixedStep) / rb->mass;
    return speed / rb->linearDrag;
}

float MinionAiScript::DangerReach() const
{
    if (!IsOut())
    {
        return 0.0f;
    }
    if (!dashing)
    {
        return attackRange;
    }
    float lethalRadius = deathCollider ? deathCollider->radius : 0.0f;
    return std::max(attackRange, DashLength() + lethalRadius);
}

bool MinionAiScript::IsOwn(const engine::Collider2D& collider) const
{
    const engine::Transform& at = collider.gameObject().transform();
    if (at.IsChildOf(transform()))
    {
        return true;
    }
    return hitbox && at.IsChildOf(hitbox->transform());
}

void MinionAiScript::FixedUpdate()
{
    AiScript::FixedUpdate();
    lastPush = {};
    auto* physics = GetEngine().GetSystem<engine::PhysicsWorld>();
    if (physics == nullptr || !rb)
    {
        return;
    }
    engine::Vec2 at = rb->GetPosition();
    for (engine::Collider2D* other : physics->OverlapCircleAll(at, kCrowdRadius))
    {
        if (other == nullptr || IsOwn(*other))
        {
            continue;
        }
        // Not normalised: the farther apart the two centres, the harder the push.
        lastPush = (at - other->gameObject().transform().GetPosition().xy()) * moveSpeed * kCrowdPush;
        rb->AddForce(lastPush, engine::ForceMode2D::Force);
        break;
    }
}

void MinionAiScript::OnCollisionEnter2D(const engine::Collision2D& collision)
{
    if (collision.relativeVelocity.Length() > kBurstSpeed && !immortal)
    {
        immortal = true;
        Death();
    }
}

void MinionAiScript::Attacked(engine::Vec2 dir)
{
    (void)dir;
    if (hitable)
    {
        Death();
    }
}

void MinionAiScript::Death()
{
    if (!gameObject().activeInHierarchy())
    {
        return;
    }
    hitable = false;
    if (!deathSoundArray.empty() && ManagerScript::instance != nullptr)
    {
        int r = GetEngine().random.Range(0, static_cast<int>(deathSoundArray.size()));
        ManagerScript::instance->PlayShortCommonSound(deathSoundArray[static_cast<std::size_t>(r)]);
    }
    if (deathVfx)
    {
        GetEngine().Instantiate(*deathVfx.Get(), transform().GetPosition(), transform().GetRotation());
    }
    engine::RunEvents::Post(GetEngine(), "kill", ReportName());
    available = 1;
    gameObject().SetActive(false);
}

void MinionAiScript::Spawn()
{
    available = 0;
    dashing = false;
    if (hitbox)
    {
        hitbox->SetTarget(this);
    }
    if (!movingSummoner)
    {
        hitable = true;
        engine::Vec2 at = origin;
        transform().SetPosition(engine::Vec3{at.x, at.y, 0.0f});
        Face(origin.x < 0.0f);
        if (deathCollider)
        {
            deathCollider->SetEnabled(false);
        }
        AiScript::Spawn();
        if (rb)
        {
            rb->SetPosition(at);
        }
        return;
    }
    immortal = true;
    engine::Vec2 at = movingSummoner->transform().GetPosition().xy();
    transform().SetPosition(engine::Vec3{at.x, at.y, 0.0f});
    engine::Vec2 d = GetEngine().random.InsideUnitCircle();
    d = d.Length() > kTinyLength ? d.Normalized() : engine::Vec2{};
    if (auto* physics = GetEngine().GetSystem<engine::PhysicsWorld>())
    {
        engine::LayerMask walls{1u << kObstacleLayer};
        if (physics->Raycast(at, d, kObstacleLook, walls))
        {
            d = -d;
        }
    }
    if (deathCollider)
    {
        deathCollider->SetEnabled(false);
    }
    AiScript::Spawn();
    if (rb)
    {
        rb->SetPosition(at);
        rb->AddForce(d * GetEngine().random.Range(kThrowMin, kThrowMax), engine::ForceMode2D::Force);
    }
}

} // namespace game
