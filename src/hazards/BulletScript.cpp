// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/BulletScript.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"

namespace game
{

namespace
{

constexpr float kTinyDirection = 0.00001f;

} // namespace

void BulletScript::Describe(engine::Fields& f)
{
    ProjectileScript::Describe(f);
    f("bulletDir", bulletDir)("spritePool", spritePool)("bulletSprite", bulletSprite)("deathVfx", deathVfx);
    f("deathrattle", deathrattle)("audible", audible);
}

void BulletScript::PostAwake()
{
    // Kept in local space because the spread moves to a new origin for each burst; the bullet has
    // to return to its place relative to the spread, not to a point in the room.
    baseOrigin = transform().GetLocalPosition();
}

void BulletScript::PostAnim()
{
    ProjectileScript::PostAnim();
    transform().SetLocalPosition(baseOrigin);
}

void BulletScript::Cast()
{
    if (bulletSprite && !spritePool.empty())
    {
        int r = GetEngine().random.Range(0, static_cast<int>(spritePool.size()));
        bulletSprite->sprite = spritePool[static_cast<std::size_t>(r)];
    }
    MarkLaunched();
    // A death effect splits the cast in two: with one, Spawn holds the launch back until the
    // arming time is over; without one, the bullet is launched before Cast returns.
    if (deathVfx)
    {
        if (bulletColl)
        {
            // The tag may still be "Deadly" from the last flight. With the collider off during
            // activation, the bullet touches nobody until Spawn has changed the tag and switched
            // the collider on again.
            bulletColl->SetEnabled(false);
        }
        gameObject().SetActive(true);
        if (animator)
        {
            animator->SetTrigger("fire");
        }
        StartRoutine(Spawn());
        return;
    }
    gameObject().SetActive(true);
    if (animator)
    {
        animator->SetTrigger("fire");
    }
    ClearTrail();
    Launch();
}

engine::Routine BulletScript::Spawn()
{
    gameObject().tag = "Untagged";
    if (bulletColl)
    {
        bulletColl->SetEnabled(true);
    }
    co_await engine::Wait{kArmSeconds};
    gameObject().tag = "Deadly";
    // Must follow the tag change: a contact renewed earlier would still meet the player as
    // "Untagged".
    RefreshCollider();
    if (animator)
    {
        animator->SetTrigger("idle");
    }
    Launch();
}

void BulletScript::Launch()
{
    // Only the heading of bulletDir counts, its length does not: (3, 4) at speed 10 gives an
    // impulse of (6, 8). A direction of practically zero length has no heading to normalize, so
    // such a bullet gets no push.
    if (rb && bulletDir.Length() > kTinyDirection)
    {
        rb->AddForce(bulletDir.Normalized() * speed, engine::ForceMode2D::Impulse);
    }
}

void BulletScript::RefreshCollider()
{
    if (bulletColl)
    {
        bulletColl->SetEnabled(false);
        bulletColl->SetEnabled(true);
    }
}

void BulletScript::Destruction()
{
    // A spread's Wipe calls this on its parked bullets too; without the active check each of them
    // would leave an effect and perhaps a sound.
    if (deathVfx && gameObject().activeInHierarchy())
    {
        engine::Vec3 at = transform().GetPosition();
        GetEngine().Instantiate(*deathVfx.Get(), at, transform().GetRotation());
        if (audible && !deathrattle.empty() && ManagerScript::instance != nullptr)
        {
            int r = GetEngine().random.Range(0, static_cast<int>(deathrattle.size()));
            ManagerScript::instance->PlayShortCommonSound(deathrattle[static_cast<std::size_t>(r)]);
        }
    }
    ProjectileScript::Destruction();
}

void BulletScript::OnTriggerEnter2D(engine::Collider2D& other)
{
    if (!deathVfx || !other.gameObject().CompareTag("Player"))
    {
        return;
    }
    PlayerScript* player = other.gameObject().GetComponentInParent<PlayerScript>();
    if (player != nullptr && player->superDash == 2 && !player->inputsBlocked)
    {
        // The collider is on while the bullet arms, so the strike can come during that wait.
        // Stopping the routine keeps Spawn from resuming and launching a bullet that has already
        // ended.
        StopAllRoutines();
        Destruction();
    }
}

} // namespace game
