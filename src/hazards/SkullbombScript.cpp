// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/SkullbombScript.h"

#include <string>

#include "hazards/BulletSpreadScript.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "shift/CameraScript.h"
#include "shift/RotationScript.h"

namespace game
{

namespace
{

// Drives a bomb from spawn to blast or knockout. Spawn resets the state and starts Arm, which
// starts TimerCount and then sets armed; from there FixedUpdate pushes the bomb toward the player,
// and either nearness or the end of the count starts Explosion. Explosion clears armed first, so
// the other cause cannot set the bomb off again. hittable covers the time from Arm to the blast,
// and while it holds, Dmg can stop all routines and knock the bomb out.
constexpr float kShakeSeconds = 0.15f;
constexpr float kShakeAmount = 0.15f;
constexpr float kTinyDirection = 0.00001f;

} // namespace

void SkullbombScript::Describe(engine::Fields& f)
{
    f("secondsToDie", secondsToDie)("deathVfx", deathVfx)("dmgVfx", dmgVfx)("origin", origin);
    f("animator", animator)("nova", nova)("player", player)("rb", rb)("spriteTransform", spriteTransform);
    f("counter", counter)("deathClip", deathClip)("attackClip", attackClip);
}

std::string SkullbombScript::CountText(int n)
{
    return std::to_string(n);
}

void SkullbombScript::Spawn()
{
    // A bomb spawned again while still out starts from scratch: a second arming on top of a running
    // countdown would leave that countdown with no handle to stop it, and the bomb would go off twice.
    StopAllRoutines();
    CutAttackSound();
    armed = false;
    hittable = false;
    timer = {};
    hitOrigin = {};
    SetCounter("");
    transform().SetPosition(engine::Vec3{origin.x, origin.y, 0.0f});
    if (rb)
    {
        rb->SetPosition(origin);
        // The body may still carry speed from the last knockout push, which would otherwise take
        // the bomb off its origin.
        rb->SetVelocity({0.0f, 0.0f});
        rb->SetAngularVelocity(0.0f);
    }
    gameObject().SetActive(true);
    if (animator)
    {
        animator->SetTrigger("spawn");
    }
    engine::RunEvents::Post(GetEngine(), "skullSpawn", gameObject().name);
    StartRoutine(Arm());
}

engine::Routine SkullbombScript::Arm()
{
    // The bomb can be hit from the start of arming, so it can be knocked out before it drifts or
    // counts.
    hittable = true;
    co_await engine::Wait{kArmSeconds};
    // The handle is kept so that Explosion can stop the count when nearness sets the bomb off.
    timer = StartRoutine(TimerCount());
    armed = true;
    hittable = true;
}

engine::Routine SkullbombScript::TimerCount()
{
    // Zero is shown for a full second too. With secondsToDie at 9 the label runs 9 to 0, ten
    // numbers, so the fuse starts about 10 s after arming and the blast follows 0.4 s later.
    for (int n = secondsToDie; n >= 0; --n)
    {
        SetCounter(CountText(n));
        co_await engine::Wait{1.0};
    }
    // This routine ends here; the explosion must not try to stop it again through a stale handle.
    timer = {};
    if (armed)
    {
        StartRoutine(Explosion());
    }
}

void SkullbombScript::FixedUpdate()
{
    engine::Vec2 target;
    if (!armed || !PlayerPosition(target))
    {
        return;
    }
    engine::Vec2 here = Position();
    if ((target - here).Length() < kTriggerDistance)
    {
        StartRoutine(Explosion());
        return;
    }
    if (!rb)
    {
        return;
    }
    engine::Vec2 toward = target - rb->GetPosition();
    // Normalizing makes the drift force the same at any distance; the length test keeps a
    // near-zero vector from being normalized.
    if (toward.Length() > kTinyDirection)
    {
        rb->AddForce(toward.Normalized() * kDriftForce, engine::ForceMode2D::Force);
    }
    if (spriteTransform)
    {
        float vx = rb->GetVelocity().x;
        // Between -kFacingSpeed and kFacingSpeed the scale is left as it was, so the sprite does
        // not flip back and forth when the bomb barely moves.
        if (vx > kFacingSpeed)
        {
            spriteTransform->transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
        }
        else if (vx < -kFacingSpeed)
        {
            spriteTransform->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        }
    }
}

engine::Routine SkullbombScript::Explosion()
{
    armed = false;
    // After a start by nearness the countdown is still waiting; it must stop before the label is
    // cleared, or it would write another number there.
    StopRoutine(timer);
    timer = {};
    SetCounter("");
    if (animator)
    {
        animator->SetTrigger("explode");
    }
    if (!attackClip.empty() && ManagerScript::instance != nullptr)
    {
        // The result is used directly as an index, which is why an empty list is skipped above.
        int r = GetEngine().random.Range(0, static_cast<int>(attackClip.size()));
        // The source is remembered so that a knockout, a wipe or a new spawn can cut the sound
        // short.
        attackSource =
            ManagerScript::instance->PlayShortSound(attackClip[static_cast<std::size_t>(r)], false);
    }
    co_await engine::Wait{kFuseSeconds};
    // Cleared only after the fuse: a hit during those 0.4 s still knocks the bomb out, and Dmg
    // then stops this routine before the blast.
    hittable = false;
    engine::Vec2 target;
    engine::Vec2 here = Position();
    engine::RunEvents::Post(GetEngine(), "skullExplode", gameObject().name);
    // Distance is measured now, not when the fuse started, so the player can escape. Set off at
    // 1.4 and still 1.4 away here, the player is outside kBlastDistance and gets only the camera
    // shake. A true PlayerPosition also guarantees that player is set for the calls below.
    if (PlayerPosition(target) && (target - here).Length() < kBlastDistance)
    {
        engine::RunEvents::SetHitReporter(GetEngine(), gameObject().name);
        player->Gameover();
    }
    else if (player && player->rotationScript && player->rotationScript->camScript)
    {
        player->rotationScript->camScript->Shakedown(kShakeSeconds, kShakeAmount);
    }
    if (nova)
    {
        nova->Spread(engine::Vec3{here.x, here.y, transform().GetPosition().z});
    }
    co_await engine::Wait{kAfterBlastSeconds};
    gameObject().SetActive(false);
}

void SkullbombScript::OnTriggerEnter2D(engine::Collider2D& other)
{
    engine::GameObject& toucher = other.gameObject();
    if (toucher.CompareTag("Player"))
    {
        if (player && player->superDash == 2 && !player->inputsBlocked)
        {
            Dmg(true);
        }
        return;
    }
    if (toucher.CompareTag("veryDeadly"))
    {
        // The mark must be set before Dmg, which reads it to choose the push: a marked hit leaves
        // the direction at zero, so the bomb is not thrown.
        hitOrigin = {kVeryDeadlyMark, 0.0f};
        Dmg(false);
    }
}

void SkullbombScript::Dmg(bool contact)
{
    // This comes before the hittable test because after the blast the bomb can no longer be hit,
    // while its nova may still need wiping.
    if (!contact && nova)
    {
        nova->Wipe();
    }
    if (!hittable)
    {
        // A mark left by a hit that changed nothing must not steal the push of a later one.
        hitOrigin = {};
        return;
    }
    armed = false;
    hittable = false;
    // Ends arming, countdown and fuse alike. An Arm left waiting would set armed and hittable
    // again on a knocked-out bomb.
    StopAllRoutines();
    timer = {};
    if (animator)
    {
        animator->SetTrigger("pushed");
    }
    if (ManagerScript::instance != nullptr && deathClip)
    {
        ManagerScript::instance->PlayShortSound(deathClip, false);
    }
    CutAttackSound();
    SetCounter("");
    if (dmgVfx)
    {
        GetEngine().Instantiate(*dmgVfx.Get(), transform().GetPosition(), transform().GetRotation());
    }
    engine::RunEvents::Post(GetEngine(), "skullKnockout", gameObject().name);
    engine::Vec2 dir{0.0f, 0.0f};
    if (contact)
    {
        dir = player ? player->dashDir : engine::Vec2{0.0f, 0.0f};
    }
    else if (hitOrigin.x != kVeryDeadlyMark)
    {
        // An unmarked hit without contact pushes the bomb back toward its origin. With origin (0,
        // 0) and the body at (3, 4), home is (-3, -4), dir is (-0.6, -0.8) and the force is (-300,
        // -400). A bomb already at its origin gets no push.
        engine::Vec2 home = origin - (rb ? rb->GetPosition() : Position());
        dir = home.Length() > kTinyDirection ? home.Normalized() : engine::Vec2{0.0f, 0.0f};
    }
    else
    {
        hitOrigin = {};
    }
    if (rb)
    {
        rb->AddForce(dir * kPushForce, engine::ForceMode2D::Force);
    }
}

void SkullbombScript::Death()
{
    if (deathVfx)
    {
        GetEngine().Instantiate(*deathVfx.Get(), transform().GetPosition(), transform().GetRotation());
    }
    gameObject().SetActive(false);
}

void SkullbombScript::Wipe()
{
    StopAllRoutines();
    armed = false;
    hittable = false;
    timer = {};
    CutAttackSound();
    SetCounter("");
    if (nova)
    {
        // The nova's object is destroyed here, whereas Dmg only wipes it and keeps it for later
        // spawns.
        GetEngine().Destroy(nova->gameObject());
    }
    gameObject().SetActive(false);
}

void SkullbombScript::SetCounter(const std::string& text)
{
    if (counter)
    {
        counter->SetText(text);
    }
}

engine::Vec2 SkullbombScript::Position() const
{
    if (rb)
    {
        return rb->GetPosition();
    }
    engine::Vec3 p = transform().GetPosition();
    return {p.x, p.y};
}

bool SkullbombScript::PlayerPosition(engine::Vec2& out) const
{
    // Without a player, out stays untouched, so callers must check the result before they read it.
    if (!player)
    {
        return false;
    }
    engine::Vec3 p = player->transform().GetPosition();
    out = {p.x, p.y};
    return true;
}

void SkullbombScript::CutAttackSound()
{
    if (attackSource)
    {
        GetEngine().Destroy(attackSource->gameObject());
    }
    // Forgetting the source lets this be called repeatedly, as Spawn, Dmg and Wipe do, without
    // destroying the same object twice.
    attackSource = nullptr;
}

} // namespace game
