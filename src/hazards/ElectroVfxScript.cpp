// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/ElectroVfxScript.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace game
{

// Shows a spark at a slightly scattered point and parks it again by timer. Discharge raises a flag
// around the activation, which Awake reads to tell a real showing from the object's creation.
void ElectroVfxScript::Describe(engine::Fields& f)
{
    f("animator", animator);
}

void ElectroVfxScript::Awake()
{
    if (!animator)
    {
        animator = GetComponent<engine::Animator>();
    }
    if (!discharging)
    {
        gameObject().SetActive(false);
    }
}

void ElectroVfxScript::Discharge(engine::Vec3 place, std::string trigger)
{
    float a = GetEngine().random.Range(-0.1f, 0.1f);
    float b = GetEngine().random.Range(-0.1f, 0.1f);
    transform().SetPosition({place.x + a, place.y + b, 0.0f});
    discharging = true;
    // If this activation is what runs Awake, the flag must already be set, or Awake would switch
    // the object straight off again.
    gameObject().SetActive(true);
    discharging = false;
    if (animator)
    {
        animator->SetTrigger(trigger);
    }
    // A spark fired again before it ended shows afresh for its whole time.
    CancelInvoke(&ElectroVfxScript::AnimationEnd);
    Invoke(&ElectroVfxScript::AnimationEnd, kLifetime);
}

void ElectroVfxScript::AnimationEnd()
{
    gameObject().SetActive(false);
}

} // namespace game
