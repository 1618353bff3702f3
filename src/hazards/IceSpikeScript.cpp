// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/IceSpikeScript.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "player/PlayerScript.h"

// Design notes
//
// The pool wraps around, so a spike can be handed out again while it still stands. Left running, its old
// stand would go on beside the new one and crack the new spike early, and a lethal hitbox would come
// along to the new spot before the spike had risen there. A new spawn therefore ends the old stand (and
// a crack under way) and switches the hitbox off: every spawn is one clean rise, stand and crack.

namespace game
{

void IceSpikeScript::Describe(engine::Fields& f)
{
    f("hitbox", hitbox)("spikeSprite", spikeSprite)("animator", animator);
}

void IceSpikeScript::Awake()
{
    if (!spawning)
    {
        if (hitbox)
        {
            hitbox->SetEnabled(false);
        }
        gameObject().SetActive(false);
    }
}

void IceSpikeScript::Spawn(engine::Vec2 target, engine::SpriteRef randomSprite)
{
    float a = GetEngine().random.Range(-kScatter, kScatter);
    float b = GetEngine().random.Range(-kScatter, kScatter);
    engine::Vec2 at{target.x + a, target.y + b};
    StopRoutine(lifespanRoutine);
    StopRoutine(crackRoutine);
    cracking = false;
    if (hitbox)
    {
        hitbox->SetEnabled(false);
    }
    transform().SetPosition(engine::Vec3{at.x, at.y, 0.0f});
    if (auto* body = GetComponent<engine::Rigidbody2D>())
    {
        body->SetPosition(at);
    }
    if (spikeSprite && randomSprite)
    {
        spikeSprite->sprite = randomSprite;
    }
    spawning = true;
    gameObject().SetActive(true);
    spawning = false;
    if (animator)
    {
        animator->SetTrigger("spawn");
    }
    lifespanRoutine = StartRoutine(Lifespan());
}

engine::Routine IceSpikeScript::Lifespan()
{
    co_await engine::Wait{kRise};
    if (hitbox)
    {
        // A player already standing on the spot meets the hitbox as it comes on.
        hitbox->SetEnabled(true);
    }
    co_await engine::Wait{kStand};
    if (!cracking)
    {
        crackRoutine = StartRoutine(Crack());
    }
}

void IceSpikeScript::OnTriggerEnter2D(engine::Collider2D& other)
{
    if (!other.gameObject().CompareTag("Player") || !IsLethal())
    {
        return;
    }
    if (auto* player = other.gameObject().GetComponentInParent<PlayerScript>())
    {
        engine::RunEvents::SetHitReporter(GetEngine(), gameObject().name);
        player->Gameover();
    }
    crackRoutine = StartRoutine(Crack());
}

engine::Routine IceSpikeScript::Crack()
{
    // A spike cracks once: a touch during the crack, or the end of the stand after a touch, does nothing.
    if (!hitbox || !hitbox->IsEnabled())
    {
        co_return;
    }
    hitbox->SetEnabled(false);
    cracking = true;
    if (animator)
    {
        animator->SetTrigger("crack");
    }
    co_await engine::Wait{kCrack};
    StopRoutine(lifespanRoutine);
    cracking = false;
    gameObject().SetActive(false);
}

bool IceSpikeScript::IsLethal() const
{
    return gameObject().activeInHierarchy() && hitbox && hitbox->IsEnabled();
}

float IceSpikeScript::MarkedRadius() const
{
    if (!gameObject().activeInHierarchy() || cracking || !hitbox)
    {
        return 0.0f;
    }
    engine::Vec3 s = hitbox->gameObject().transform().GetLossyScale();
    return hitbox->radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

} // namespace game
