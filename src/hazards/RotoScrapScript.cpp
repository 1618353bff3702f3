// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/RotoScrapScript.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

// Design notes
//
// The spin-up is an acceleration over game time, not a fixed step per frame: a step per frame would spin
// the scrap twice as fast on a 120 Hz screen as on a 60 Hz one, and keep spinning it up while the game is
// paused (frames still run, with no game time), so that it came out of a pause at a wild speed. At 60
// frames a second both come to the same half a radian per second per frame.

namespace game
{

void RotoScrapScript::Describe(engine::Fields& f)
{
    f("speed", speed)("radius", radius)("angle", angle)("anim", anim)("spritePool", spritePool);
    f("scrapSprite", scrapSprite);
}

void RotoScrapScript::ReCast(engine::Vec2 target)
{
    if (scrapSprite && !spritePool.empty())
    {
        int r = GetEngine().random.Range(0, static_cast<int>(spritePool.size()));
        scrapSprite->sprite = spritePool[static_cast<std::size_t>(r)];
    }
    center = target;
    tempAngle = angle;
    tempSpeed = speed;
    tempRadius = radius;
    // It comes out on its spiral, not at the centre: the centre is where Striga lands on the player, and a
    // physics step runs before the first frame moves the scrap out, so one placed there hits at once.
    transform().SetPosition(engine::Vec3{center.x + std::cos(tempAngle) * tempRadius,
                                         center.y + std::sin(tempAngle) * tempRadius, 0.0f});
    gameObject().SetActive(true);
    if (anim)
    {
        anim->SetTrigger("recast");
    }
}

void RotoScrapScript::Update()
{
    float dt = GetEngine().time.deltaTime;
    transform().SetPosition(engine::Vec3{center.x + std::cos(tempAngle) * tempRadius,
                                         center.y + std::sin(tempAngle) * tempRadius, 0.0f});
    tempSpeed += kSpinUp * dt;
    tempAngle += dt * tempSpeed;
    tempRadius -= dt * kShrink;
}

} // namespace game
