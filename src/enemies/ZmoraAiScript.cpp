// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/ZmoraAiScript.h"

#include <algorithm>

#include "enemies/ThunderScript.h"
#include "hazards/ShockwaveScript.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "services/ManagerScript.h"

// Design notes
//
// Levels. 1, 2 and 3 are the designed ones. A level below 1 lunges like level 2 and specials like level
// 3, as the moves read their level. A level above 3 would lunge into neither its recovery (levels up to
// 2 start it) nor its slam chain (level 3 starts it) and stand frozen; it plays as level 3.
//
// A jump moves the ghost onto the spot the player stood on when it started; the player has slamSpeed
// seconds to leave it. While in the air, and while it rages before the rage lands, its reach is the
// landing's around where it will come down, and that strike is pending though it stands busy, so the bot
// (and a player reading the shadow) knows where not to be.

namespace game
{

namespace
{

constexpr double kWindUp = 0.3;
constexpr double kLungeLethal = 0.2;
constexpr double kLungeAfter = 0.2;
constexpr double kSlamGap = 0.2;
constexpr float kRecovery = 1.3f;
constexpr double kRageWindUp = 0.6;
constexpr double kRingGap = 0.4;
constexpr double kBoltGap = 1.6;
constexpr int kBoltVolleys = 2;
constexpr int kChainSlams = 3;

} // namespace

void ZmoraAiScript::Describe(engine::Fields& f)
{
    GhostAiScript::Describe(f);
    f("lvl", lvl)("shock", shock)("shockAlt", shockAlt)("thunder", thunder)("slamSpeed", slamSpeed);
    f("dashClip", dashClip)("slamClip", slamClip)("rageClip", rageClip)("thunderClip", thunderClip);
}

int ZmoraAiScript::Level() const
{
    return std::min(lvl, kTopLevel);
}

void ZmoraAiScript::InRangeAction()
{
    if (!specialReady)
    {
        StartRoutine(Melee());
    }
    else if (Level() == 2)
    {
        StartRoutine(Slam(1));
    }
    else
    {
        StartRoutine(SuperSlam());
    }
}

engine::Routine ZmoraAiScript::Melee()
{
    if (animator)
    {
        animator->SetTrigger("isAttacking");
    }
    PlayRandomShort(dashClip);
    engine::RunEvents::Post(GetEngine(), "move", ReportName(), "lunge");
    co_await engine::Wait{kWindUp};
    if (Level() != 1)
    {
        specialReady = true;
    }
    engine::Vec2 d = DirectionTo(aim);
    if (rb)
    {
        rb->AddForce(d * dashPower, engine::ForceMode2D::Force);
    }
    if (deathCollider)
    {
        deathCollider->SetEnabled(true);
    }
    if (Level() <= 2)
    {
        StartRoutine(PostAction(kRecovery));
    }
    else if (!shock.empty() && shock[0])
    {
        shock[0]->Emit(transform().GetPosition(), true, d);
    }
    co_await engine::Wait{kLungeLethal};
    if (deathCollider)
    {
        deathCollider->SetEnabled(false);
    }
    co_await engine::Wait{kLungeAfter};
    if (Level() == kTopLevel)
    {
        StartRoutine(Slam(kChainSlams));
    }
}

engine::Routine ZmoraAiScript::Slam(int slams)
{
    slamCount += slams;
    if (Level() == 2)
    {
        specialReady = false;
    }
    if (animator)
    {
        animator->SetTrigger("isJumping");
    }
    PlayRandomShort(slamClip);
    engine::Vec2 spot = PlayerPosition();
    engine::Vec3 at = transform().GetPosition();
    transform().SetPosition({spot.x, spot.y, at.z});
    if (rb)
    {
        rb->SetPosition(spot);
        rb->SetVelocity({0.0f, 0.0f});
    }
    jumping = true;
    engine::RunEvents::Post(GetEngine(), "move", ReportName(), "slam");
    co_await engine::Wait{slamSpeed};
    jumping = false;
    if ((PlayerPosition() - BodyPosition()).Length() < kSlamHitDistance)
    {
        ReportHit();
    }
    FireRing(shock);
    --slamCount;
    if (slamCount > 0)
    {
        co_await engine::Wait{kSlamGap};
        StartRoutine(Slam(0));
        co_return;
    }
    StartRoutine(PostAction(kRecovery));
}

engine::Routine ZmoraAiScript::SuperSlam()
{
    specialReady = false;
    if (animator)
    {
        animator->SetTrigger("isRaging");
    }
    if (ManagerScript::instance != nullptr)
    {
        ManagerScript::instance->PlayShortSound(rageClip, false);
    }
    engine::RunEvents::Post(GetEngine(), "move", ReportName(), "super slam");
    raging = true;
    co_await engine::Wait{kRageWindUp};
    raging = false;
    if ((PlayerPosition() - BodyPosition()).Length() < kSlamHitDistance)
    {
        ReportHit();
    }
    FireRing(shock);
    co_await engine::Wait{kRingGap};
    FireRing(shockAlt);
    StartRoutine(PostAction(kRecovery));
    for (int volley = 0; volley < kBoltVolleys; ++volley)
    {
        PlayRandomShort(thunderClip);
        for (const auto& t : thunder)
        {
            if (t)
            {
                t->Bolt();
            }
        }
        co_await engine::Wait{kBoltGap};
    }
}

void ZmoraAiScript::FireRing(const std::vector<engine::Ref<ShockwaveScript>>& ring)
{
    engine::Vec3 at = transform().GetPosition();
    engine::Vec2 target = PlayerPosition();
    for (const auto& wave : ring)
    {
        if (wave)
        {
            wave->Emit(at, false, target);
        }
    }
}

void ZmoraAiScript::WipeEvent()
{
    for (const auto& wave : shock)
    {
        if (wave)
        {
            wave->Destruction();
        }
    }
    for (const auto& wave : shockAlt)
    {
        if (wave)
        {
            wave->Destruction();
        }
    }
    for (const auto& t : thunder)
    {
        if (t)
        {
            GetEngine().Destroy(t->gameObject());
        }
    }
    jumping = false;
    raging = false;
    GhostAiScript::WipeEvent();
}

float ZmoraAiScript::DangerReach() const
{
    if ((jumping || raging) && IsOut() && !IsExorcised())
    {
        return kSlamHitDistance;
    }
    return GhostAiScript::DangerReach();
}

bool ZmoraAiScript::IsStrikePending() const
{
    return (jumping || raging) && IsOut() && !IsExorcised();
}

} // namespace game
