// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/ThrowableScript.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

namespace game
{

void ThrowableScript::Describe(engine::Fields& f)
{
    ProjectileScript::Describe(f);
    f("spriteRotator", spriteRotator);
}

void ThrowableScript::Throw(engine::Vec3 origin, engine::Vec2 dir)
{
    transform().SetPosition(origin);
    ClearTrail();
    float theta = engine::HeadingDegrees(dir);
    if (spriteRotator)
    {
        spriteRotator->transform().SetRotation(theta);
    }
    MarkLaunched();
    gameObject().SetActive(true);
    if (animator)
    {
        animator->SetTrigger("fire");
    }
    if (rb)
    {
        // The body takes the transform's place when it enters the world; a body already flying is moved
        // here, so the kick starts from the thrower.
        rb->SetPosition({origin.x, origin.y});
        rb->AddForce(dir * speed, engine::ForceMode2D::Impulse);
    }
}

} // namespace game
