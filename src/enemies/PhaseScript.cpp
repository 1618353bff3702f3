// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/PhaseScript.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

// Design notes
//
// The flight advances by the frame time over the flight time. A flight time of zero would divide by zero
// and put the afterimage at infinity (and a NaN opacity); it lands at once instead, which is what a flight
// that takes no time means.

namespace game
{

void PhaseScript::Describe(engine::Fields& f)
{
    f("phaseSprite", phaseSprite)("spriteTransform", spriteTransform);
}

void PhaseScript::Awake()
{
    if (!phasing)
    {
        gameObject().SetActive(false);
    }
}

void PhaseScript::Phase(engine::Vec3 target, engine::Vec3 origin, engine::Vec3 localScale)
{
    transform().SetPosition(origin);
    if (spriteTransform)
    {
        spriteTransform->transform().SetLocalScale(localScale);
    }
    StopAllRoutines();
    phasing = true;
    gameObject().SetActive(true);
    StartRoutine(MoveToPosition(target));
}

bool PhaseScript::IsPhasing() const
{
    return phasing && gameObject().activeInHierarchy();
}

engine::Routine PhaseScript::MoveToPosition(engine::Vec3 target)
{
    engine::Vec3 p0 = transform().GetPosition();
    float t = 0.0f;
    while (true)
    {
        t = timeToMove > 0.0f ? t + GetEngine().time.deltaTime / timeToMove : 1.0f;
        float along = engine::Clamp(t, 0.0f, 1.0f);
        if (phaseSprite)
        {
            phaseSprite->color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f - along};
        }
        transform().SetPosition(p0 + (target - p0) * along);
        co_await engine::NextFrame{};
        if (t >= 1.0f)
        {
            break;
        }
    }
    phasing = false;
    gameObject().SetActive(false);
}

} // namespace game
