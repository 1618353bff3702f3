// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/AiScript.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/path/Seeker.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "services/ManagerScript.h"

// Design notes
//
// The path refresh is scheduled once at Start and never cancelled, so it also ticks while the enemy
// waits parked. A parked enemy asks for no path: its position is the parking place and the answer would
// be stale by the time it spawns, so the tick returns at once and costs nothing. The first refresh after
// a spawn comes within 0.2 s, well inside every enemy's spawn wait.
//
// The range sweep starts at the enemy's centre, inside its own colliders. Casts report a collider they
// start in at distance 0, so the enemy would see itself first; content keeps the enemy's own layers out
// of dashMask (docs/enemies.md), and a content test checks every enemy template for it.

namespace game
{

namespace
{

constexpr float kTinyDistance = 0.00001f;
constexpr float kPostActionTurn = 0.1f;

} // namespace

void AiScript::Describe(engine::Fields& f)
{
    f("playerTransform", playerTransform)("dashMask", dashMask)("spriteTransform", spriteTransform);
    f("spawnClip", spawnClip)("moveSpeed", moveSpeed)("dashPower", dashPower);
    f("nextWaypointDistance", nextWaypointDistance)("attackRange", attackRange)("attackWidth", attackWidth);
    f("spawnTime", spawnTime);
}

void AiScript::Start()
{
    FindParts();
    InvokeRepeating(&AiScript::UpdatePath, 0.0, kRefreshPeriod);
    // An enemy placed inactive starts only when its first Spawn activates it; parking it then would undo
    // the spawn.
    if (!spawnRequested)
    {
        gameObject().SetActive(false);
    }
}

void AiScript::FindParts()
{
    if (partsFound)
    {
        return;
    }
    partsFound = true;
    seeker = GetComponent<engine::Seeker>();
    rb = GetComponent<engine::Rigidbody2D>();
    animator = GetComponent<engine::Animator>();
    deathCollider = GetComponent<engine::CircleCollider2D>();
    path.reserve(32);
}

void AiScript::UpdatePath()
{
    if (!seeker || !gameObject().activeInHierarchy() || !seeker->IsDone())
    {
        return;
    }
    seeker->StartPath(BodyPosition(), PlayerPosition(), [this](const engine::Path& p) { OnPathComplete(p); });
}

void AiScript::OnPathComplete(const engine::Path& p)
{
    if (p.HasError())
    {
        return;
    }
    path.assign(p.waypoints.begin(), p.waypoints.end());
    currentWaypoint = 0;
}

void AiScript::FixedUpdate()
{
    if (busy || path.empty() || currentWaypoint >= static_cast<int>(path.size()) || !rb)
    {
        return;
    }
    engine::Vec2 waypoint = path[static_cast<std::size_t>(currentWaypoint)];
    engine::Vec2 at = rb->GetPosition();
    rb->AddForce(DirectionTo(waypoint) * moveSpeed, engine::ForceMode2D::Force);
    if ((waypoint - at).Length() < nextWaypointDistance)
    {
        ++currentWaypoint;
    }
    float vx = rb->GetVelocity().x;
    if (vx >= turnSensitivity)
    {
        Face(true);
    }
    else if (vx <= -turnSensitivity)
    {
        Face(false);
    }
}

bool AiScript::playerInRange()
{
    if (!playerTransform)
    {
        return false;
    }
    engine::Vec2 from = BodyPosition();
    engine::Vec2 to = PlayerPosition();
    bool inRange = (to - from).Length() <= kTouchRange;
    if (!inRange)
    {
        auto* physics = GetEngine().GetSystem<engine::PhysicsWorld>();
        engine::Vec2 dir = (to - from).Normalized();
        if (physics != nullptr)
        {
            auto hit = physics->CircleCast(from, attackWidth, dir, attackRange, dashMask);
            inRange = hit && hit->collider != nullptr && hit->collider->gameObject().CompareTag("Player");
        }
    }
    if (!inRange)
    {
        return false;
    }
    PreAction();
    InRangeAction();
    return true;
}

void AiScript::PreAction()
{
    busy = true;
    if (rb)
    {
        rb->SetVelocity({0.0f, 0.0f});
    }
    aim = PlayerPosition();
    float x = BodyPosition().x;
    if (x < aim.x)
    {
        Face(true);
    }
    else if (x > aim.x)
    {
        Face(false);
    }
}

engine::Routine AiScript::PostAction(float actionLenght)
{
    co_await engine::Wait{actionLenght};
    busy = false;
    hitable = true;
    if (playerInRange())
    {
        co_return;
    }
    if (!path.empty() && currentWaypoint < static_cast<int>(path.size()))
    {
        engine::Vec2 at = BodyPosition();
        if ((path[static_cast<std::size_t>(currentWaypoint)] - at).Length() < nextWaypointDistance)
        {
            ++currentWaypoint;
        }
        if (currentWaypoint < static_cast<int>(path.size()))
        {
            engine::Vec2 d = DirectionTo(path[static_cast<std::size_t>(currentWaypoint)]);
            if (d.x >= kPostActionTurn)
            {
                Face(true);
            }
            else if (d.x <= -kPostActionTurn)
            {
                Face(false);
            }
        }
    }
    if (animator)
    {
        animator->SetTrigger("isMoving");
    }
    StartRoutine(ChaseRoutine());
}

engine::Routine AiScript::ChaseRoutine()
{
    playerInRange();
    co_await engine::Wait{kRefreshPeriod};
}

void AiScript::Spawn()
{
    FindParts();
    spawnRequested = true;
    gameObject().SetActive(true);
    busy = true;
    StartRoutine(PostAction(spawnTime));
    if (animator)
    {
        animator->SetTrigger("isAlive");
    }
    engine::RunEvents::Post(GetEngine(), "spawn", ReportName());
}

void AiScript::SpawnAudio()
{
    if (alreadySpawned)
    {
        return;
    }
    if (ManagerScript::instance != nullptr)
    {
        ManagerScript::instance->PlayShortSound(spawnClip, false);
    }
    alreadySpawned = true;
}

float AiScript::DangerReach() const
{
    return IsOut() ? attackRange : 0.0f;
}

bool AiScript::IsOut() const
{
    return gameObject().activeInHierarchy();
}

void AiScript::Face(bool right)
{
    if (spriteTransform)
    {
        spriteTransform->transform().SetLocalScale(right ? engine::Vec3{-1.0f, 1.0f, 1.0f}
                                                         : engine::Vec3{1.0f, 1.0f, 1.0f});
    }
}

engine::Vec2 AiScript::PlayerPosition() const
{
    if (!playerTransform)
    {
        return BodyPosition();
    }
    engine::Vec3 p = playerTransform->transform().GetPosition();
    return {p.x, p.y};
}

engine::Vec2 AiScript::BodyPosition() const
{
    if (rb)
    {
        return rb->GetPosition();
    }
    engine::Vec3 p = transform().GetPosition();
    return {p.x, p.y};
}

engine::Vec2 AiScript::DirectionTo(engine::Vec2 to) const
{
    engine::Vec2 d = to - BodyPosition();
    float length = d.Length();
    return length <= kTinyDistance ? engine::Vec2{0.0f, 0.0f} : d / length;
}

std::string AiScript::ReportName() const
{
    // A template places the enemy as "Ghost" under a root named after the enemy ("Doppel 2").
    const engine::Transform* parent = transform().GetParent();
    return parent != nullptr ? parent->gameObject().name : gameObject().name;
}

engine::AudioSource* AiScript::PlayRandomShort(const std::vector<engine::AudioClipRef>& clips)
{
    if (clips.empty() || ManagerScript::instance == nullptr)
    {
        return nullptr;
    }
    int r = GetEngine().random.Range(0, static_cast<int>(clips.size()));
    return ManagerScript::instance->PlayShortSound(clips[static_cast<std::size_t>(r)], false);
}

void AiScript::NameInHitReport()
{
    engine::RunEvents::SetHitReporter(GetEngine(), ReportName());
}

} // namespace game
