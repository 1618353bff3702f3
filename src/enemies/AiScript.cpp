// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/AiScript.h"

#include <bit>
#include <cmath>
#include <cstdint>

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
//
// A path can leave a walker standing for good while the player stays put: two walkers pressed against a
// machine that walk out to the same open cell push into each other for ever; a walker set down where no
// open cell lies within the search's snap reach gets only failed answers and keeps a finished path; a
// player standing where the grid has no open cell is reached only at the nearest open cell, out of the
// walker's strike. Each of these is a walker that should walk and does not move, so that is what is
// watched, not its causes: after a second within a few centimetres of one spot it heads straight for
// the player, and physics and the walls do the rest. When that stalls too it steps aside for a second,
// which parts walkers jammed head to head, and so on in turn; a path delivered after each such second
// takes over again. A walker that keeps moving is never touched.

namespace game
{

namespace
{

constexpr float kTinyDistance = 0.00001f;
constexpr float kPostActionTurn = 0.1f;

/// A turn in [0, 1) that looks random but comes from where the walker stands and how often it stalled:
/// walkers jammed together stand in different spots and part different ways, and the game's random
/// stream, which the rest of the level draws from, is left alone.
float SidestepTurn(engine::Vec2 at, int stalls)
{
    std::uint32_t h = std::bit_cast<std::uint32_t>(at.x) * 0x9E3779B1u;
    h ^= std::bit_cast<std::uint32_t>(at.y) + 0x7F4A7C15u + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint32_t>(stalls) * 0x85EBCA77u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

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
    if ((headingStraight || IsSidestepping()) && GetEngine().time.time >= straightUntil)
    {
        headingStraight = false;
        sidestep = {};
    }
}

void AiScript::WatchProgress(bool walking)
{
    double now = GetEngine().time.time;
    engine::Vec2 at = rb->GetPosition();
    if (!walking || (at - stallAnchor).Length() > kStallDistance)
    {
        if (walking && !headingStraight && !IsSidestepping())
        {
            stalls = 0;
        }
        stallAnchor = at;
        stallSince = now;
        return;
    }
    if (now - stallSince < kStallSeconds)
    {
        return;
    }
    stallSince = now;
    // A walker beside the player is waiting for its strike, not stuck.
    if (!playerTransform || (PlayerPosition() - at).Length() <= kTouchRange)
    {
        return;
    }
    // Walkers jammed into each other stay jammed when they all turn for the player together, so a stall
    // after a straight walk steps aside, which parts any jam in a few tries.
    ++stalls;
    headingStraight = stalls % 2 == 1;
    sidestep = {};
    if (!headingStraight)
    {
        float angle = SidestepTurn(at, stalls) * 2.0f * engine::kPi;
        sidestep = {std::cos(angle), std::sin(angle)};
    }
    straightUntil = now + kStraightSeconds;
}

void AiScript::FixedUpdate()
{
    if (!rb)
    {
        return;
    }
    if (busy)
    {
        // An action ends a stuck spell: the walker starts afresh on its path when it is handed back.
        headingStraight = false;
        sidestep = {};
        stalls = 0;
        WatchProgress(false);
        return;
    }
    WatchProgress(true);
    if (headingStraight || IsSidestepping())
    {
        engine::Vec2 way = headingStraight ? DirectionTo(PlayerPosition()) : sidestep;
        rb->AddForce(way * moveSpeed, engine::ForceMode2D::Force);
        FaceMotion();
        return;
    }
    if (path.empty() || currentWaypoint >= static_cast<int>(path.size()))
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
    FaceMotion();
}

void AiScript::FaceMotion()
{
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
    headingStraight = false;
    sidestep = {};
    stalls = 0;
    stallAnchor = BodyPosition();
    stallSince = GetEngine().time.time;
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
