// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/ProjectileScript.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/GameObject.h"

namespace game
{

// Runs a projectile's cycle between parked and flying. A solid contact calls Destruction, which
// stops the body and schedules PostAnim; PostAnim deactivates the object and readies its collider
// for the next shot. ParkNow skips the delay.
void ProjectileScript::Describe(engine::Fields& f)
{
    f("speed", speed)("animator", animator)("destructTime", destructTime)("trail", trail);
}

void ProjectileScript::Awake()
{
    bulletColl = GetComponent<engine::Collider2D>();
    rb = GetComponent<engine::Rigidbody2D>();
    animator = GetComponent<engine::Animator>();
    PostAwake();
}

void ProjectileScript::PostAwake()
{
    if (!launched)
    {
        PostAnim();
    }
}

void ProjectileScript::PostAnim()
{
    gameObject().SetActive(false);
    if (bulletColl)
    {
        bulletColl->SetEnabled(true);
    }
}

void ProjectileScript::OnCollisionEnter2D(const engine::Collision2D& /*collision*/)
{
    Destruction();
}

void ProjectileScript::Destruction()
{
    ClearTrail();
    // Already parked: there is no flight to end and no park to schedule.
    if (!gameObject().activeInHierarchy())
    {
        return;
    }
    if (animator)
    {
        animator->SetTrigger("hit");
    }
    if (bulletColl)
    {
        // Off while the hit plays, so it makes no further contacts; PostAnim turns it on again.
        bulletColl->SetEnabled(false);
    }
    if (rb)
    {
        rb->SetVelocity({0.0f, 0.0f});
    }
    Invoke(&ProjectileScript::PostAnim, destructTime);
}

bool ProjectileScript::IsInFlight() const
{
    // Stays true through the hit animation, since the object is deactivated only on parking.
    return gameObject().activeInHierarchy();
}

void ProjectileScript::ParkNow()
{
    CancelInvoke(&ProjectileScript::PostAnim);
    if (rb)
    {
        rb->SetVelocity({0.0f, 0.0f});
    }
    PostAnim();
}

void ProjectileScript::ClearTrail()
{
    if (trail)
    {
        trail->Clear();
    }
}

} // namespace game
