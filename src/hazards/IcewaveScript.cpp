// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/IcewaveScript.h"

#include "enemies/StrigaAiScript.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

// Design notes
//
// The pool of waves wraps around, so a wave can be thrown again while it flies. Adding the new kick to the
// old speed and running a second drop of spikes beside the first would double both; a throw of a flying
// wave therefore stops it first and starts it over from the new origin.

namespace game
{

void IcewaveScript::Describe(engine::Fields& f)
{
    f("speed", speed)("spikePool", spikePool)("rb", rb)("wait", wait);
}

void IcewaveScript::Awake()
{
    if (!rb)
    {
        rb = GetComponent<engine::Rigidbody2D>();
    }
    if (!thrown)
    {
        gameObject().SetActive(false);
    }
}

void IcewaveScript::Throw(engine::Vec3 origin, engine::Vec2 dir)
{
    Destruction();
    transform().SetPosition(engine::Vec3{origin.x, origin.y, 0.0f});
    thrown = true;
    gameObject().SetActive(true);
    StartRoutine(Discharging());
    if (rb)
    {
        rb->SetPosition(origin.xy());
        rb->SetVelocity({0.0f, 0.0f});
        rb->AddForce(dir * speed, engine::ForceMode2D::Impulse);
    }
}

engine::Routine IcewaveScript::Discharging()
{
    co_await engine::Wait{static_cast<double>(wait)};
    for (int i = 0; i < kSpikes; ++i)
    {
        int k = GetEngine().random.Range(kGapMin, kGapEnd);
        co_await engine::Wait{k * 0.01};
        if (spikePool)
        {
            engine::Vec2 at = rb ? rb->GetPosition() : transform().GetPosition().xy();
            spikePool->SpawnIce(at);
        }
    }
    Destruction();
}

void IcewaveScript::OnCollisionEnter2D(const engine::Collision2D& /*collision*/)
{
    Destruction();
}

void IcewaveScript::Destruction()
{
    if (!gameObject().activeSelf())
    {
        return;
    }
    StopAllRoutines();
    if (rb)
    {
        rb->SetVelocity({0.0f, 0.0f});
    }
    gameObject().SetActive(false);
}

bool IcewaveScript::IsFlying() const
{
    return gameObject().activeInHierarchy();
}

} // namespace game
