// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/StrigaAiScript.h"

#include <algorithm>
#include <cmath>

#include "enemies/MinionAiScript.h"
#include "enemies/PhaseScript.h"
#include "enemies/ThrowableScript.h"
#include "hazards/BulletSpreadScript.h"
#include "hazards/IceSpikeScript.h"
#include "hazards/IcewaveScript.h"
#include "hazards/RotoScrapScript.h"
#include "hazards/ScrapBarrageScript.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "services/ManagerScript.h"

// Design notes
//
// Who throws the ice waves. Nothing in the witch's moves calls for them, yet a chapter of ice needs ice on
// the floor. Her frost nova sends them: at the end of every warp, right after the nova, each wave of
// projectileArray leaves her landing spot, the waves evenly spread around it from a random first heading.
// They drop their spikes a little way out, so a player who steps off the landing spot has to read the
// rising ice too. The waves themselves only follow their own contract (Throw, the drop, Destruction), and
// a Striga placed without waves simply warps without ice.
//
// The pools wrap around. Fewer than sixteen spike looks pick among those there are (none: the spike keeps
// the look it has) instead of reading past the end of the list.
//
// The warp's check is a strike the bot must see coming although she stands busy: IsStrikePending says so
// and DangerReach reports the check distance until it is made.

namespace game
{

void StrigaAiScript::Describe(engine::Fields& f)
{
    GhostAiScript::Describe(f);
    f("projectileArray", projectileArray)("projectileArrayB", projectileArrayB)("frostNova", frostNova);
    f("scrapBarrage", scrapBarrage)("iceSpikeArray", iceSpikeArray)("spriteArray", spriteArray);
    f("rotoScrap", rotoScrap)("phaser", phaser)("minions", minions)("cannonClip", cannonClip);
    f("throwClip", throwClip)("markClip", markClip)("teleportClip", teleportClip)("dogSummon", dogSummon);
}

void StrigaAiScript::InRangeAction()
{
    if (specialReady)
    {
        StartRoutine(Shatter());
    }
    else
    {
        StartRoutine(Melee());
    }
}

engine::Routine StrigaAiScript::Melee()
{
    specialReady = true;
    if (animator)
    {
        animator->SetTrigger("isAttacking");
    }
    PlayRandomShort(throwClip);
    engine::RunEvents::Post(GetEngine(), "move", ReportName(), "melee");
    co_await engine::Wait{kMeleeWindup};
    engine::Vec2 d = DirectionTo(aim);
    StartRoutine(TripleThrow(d, kShardSpread));
    if (rb)
    {
        rb->AddForce(d * dashPower, engine::ForceMode2D::Force);
    }
    if (deathCollider)
    {
        deathCollider->SetEnabled(true);
    }
    StartRoutine(PostAction(kMeleeRecovery));
    co_await engine::Wait{kMeleeLethal};
    if (deathCollider)
    {
        deathCollider->SetEnabled(false);
    }
}

void StrigaAiScript::SingleThrow(engine::Vec2 dir)
{
    if (projectileArrayB.empty())
    {
        return;
    }
    if (throwIndex < 0 || throwIndex >= static_cast<int>(projectileArrayB.size()))
    {
        throwIndex = 0;
    }
    const auto& shard = projectileArrayB[static_cast<std::size_t>(throwIndex)];
    if (shard)
    {
        engine::Vec2 at = BodyPosition();
        shard->Throw({at.x, at.y, 0.0f}, dir);
    }
    ++throwIndex;
    if (throwIndex >= static_cast<int>(projectileArrayB.size()))
    {
        throwIndex = 0;
    }
}

engine::Routine StrigaAiScript::Shatter()
{
    specialReady = false;
    if (animator)
    {
        animator->SetTrigger("isCasting");
    }
    PlayRandomShort(cannonClip);
    engine::RunEvents::Post(GetEngine(), "move", ReportName(), "shatter");
    co_await engine::Wait{kShatterCast};
    if (!scrapBarrage.empty() && scrapBarrage[0])
    {
        scrapBarrage[0]->Aim(PlayerPosition());
    }
    co_await engine::Wait{kShatterGap};
    if (scrapBarrage.size() > 1 && scrapBarrage[1])
    {
        scrapBarrage[1]->Aim(PlayerPosition());
    }
    StartRoutine(PostAction(kShatterRecovery));
    co_await engine::Wait{kFirstMark};
    Play(markClip);
    co_await engine::Wait{kSecondMark};
    Play(markClip);
}

void StrigaAiScript::OutOfRangeAction()
{
    PreAction();
    StartRoutine(Teleport());
}

engine::Routine StrigaAiScript::Teleport()
{
    if (animator)
    {
        animator->SetTrigger("isWarping");
    }
    Play(teleportClip);
    engine::Vec2 target = PlayerPosition();
    engine::Vec3 from = transform().GetPosition();
    if (phaser)
    {
        engine::Vec3 facing =
            spriteTransform ? spriteTransform->transform().GetLocalScale() : engine::Vec3{1.0f, 1.0f, 1.0f};
        phaser->Phase(engine::Vec3{target.x, target.y, from.z}, from, facing);
    }
    transform().SetPosition(engine::Vec3{target.x, target.y, from.z});
    if (rb)
    {
        rb->SetPosition(target);
        rb->SetVelocity({0.0f, 0.0f});
    }
    for (const auto& scrap : rotoScrap)
    {
        if (scrap)
        {
            scrap->ReCast(target);
        }
    }
    warping = true;
    engine::RunEvents::Post(GetEngine(), "move", ReportName(), "teleport");
    co_await engine::Wait{kWarpCheck};
    warping = false;
    for (const auto& scrap : rotoScrap)
    {
        if (scrap)
        {
            scrap->gameObject().SetActive(false);
        }
    }
    DistanceCheck(transform());
    engine::Vec3 here = transform().GetPosition();
    if (frostNova)
    {
        frostNova->Spread(engine::Vec3{here.x, here.y, 0.0f});
    }
    ThrowIcewaves(here.xy());
    StartRoutine(PostAction(kWarpRecovery));
    bool allBack = std::all_of(minions.begin(), minions.end(),
                               [](const engine::Ref<MinionAiScript>& m) { return !m || m->available == 1; });
    if (allBack)
    {
        Play(dogSummon);
        for (const auto& m : minions)
        {
            if (m)
            {
                m->Spawn();
            }
        }
        engine::RunEvents::Post(GetEngine(), "move", ReportName(), "summon");
    }
}

void StrigaAiScript::ThrowIcewaves(engine::Vec2 origin)
{
    if (projectileArray.empty())
    {
        return;
    }
    float first = GetEngine().random.Range(0.0f, 360.0f);
    float step = 360.0f / static_cast<float>(projectileArray.size());
    for (std::size_t i = 0; i < projectileArray.size(); ++i)
    {
        if (projectileArray[i])
        {
            engine::Vec2 dir = engine::Rotate({1.0f, 0.0f}, first + step * static_cast<float>(i));
            projectileArray[i]->Throw(engine::Vec3{origin.x, origin.y, 0.0f}, dir);
        }
    }
    engine::RunEvents::Post(GetEngine(), "move", ReportName(), "ice");
}

void StrigaAiScript::DistanceCheck(const engine::Transform& killerTransform)
{
    if ((PlayerPosition() - killerTransform.GetPosition().xy()).Length() < kCheckDistance)
    {
        ReportHit();
    }
}

void StrigaAiScript::SpawnIce(engine::Vec2 target)
{
    if (iceSpikeArray.empty())
    {
        return;
    }
    if (spikeIndex < 0 || spikeIndex >= static_cast<int>(iceSpikeArray.size()))
    {
        spikeIndex = 0;
    }
    engine::SpriteRef look;
    int looks = std::min(kSpikeLooks, static_cast<int>(spriteArray.size()));
    if (looks > 0)
    {
        look = spriteArray[static_cast<std::size_t>(GetEngine().random.Range(0, looks))];
    }
    if (const auto& spike = iceSpikeArray[static_cast<std::size_t>(spikeIndex)])
    {
        spike->Spawn(target, look);
    }
    ++spikeIndex;
    if (spikeIndex >= static_cast<int>(iceSpikeArray.size()))
    {
        spikeIndex = 0;
    }
}

float StrigaAiScript::DangerReach() const
{
    if (warping && IsOut() && !IsExorcised())
    {
        return kCheckDistance;
    }
    return GhostAiScript::DangerReach();
}

void StrigaAiScript::Play(const engine::AudioClipRef& clip)
{
    if (clip && ManagerScript::instance != nullptr)
    {
        ManagerScript::instance->PlayShortSound(clip, false);
    }
}

void StrigaAiScript::WipeEvent()
{
    for (const auto& wave : projectileArray)
    {
        if (wave)
        {
            wave->Destruction();
        }
    }
    for (const auto& drop : scrapBarrage)
    {
        if (drop)
        {
            drop->Destruction(true);
        }
    }
    for (const auto& scrap : rotoScrap)
    {
        if (scrap)
        {
            scrap->gameObject().SetActive(false);
        }
    }
    for (const auto& m : minions)
    {
        if (m)
        {
            m->gameObject().SetActive(false);
        }
    }
    if (frostNova)
    {
        frostNova->gameObject().SetActive(false);
    }
    warping = false;
    GhostAiScript::WipeEvent();
}

} // namespace game
