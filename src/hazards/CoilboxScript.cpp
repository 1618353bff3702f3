// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/CoilboxScript.h"

#include "hazards/ShockwaveScript.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "services/ManagerScript.h"

namespace game
{

void CoilboxScript::Describe(engine::Fields& f)
{
    f("shock", shock)("animator", animator)("audible", audible)("soundClip", soundClip)("index", index);
}

void CoilboxScript::Start()
{
    engine::Vec3 at = transform().GetPosition();
    // Taken once at start, so a box moved later would still send its waves from the old place. A
    // box at y 3 emits at y 2.73.
    origin = {at.x, at.y - kOriginDrop};
}

void CoilboxScript::BoilWave()
{
    if (shock)
    {
        shock->Emit({origin.x, origin.y, 0.0f}, true, {0.0f, -1.0f});
    }
}

void CoilboxScript::SoundPlay()
{
    if (!audible)
    {
        return;
    }
    // The hum alternates between its first two clips; content with fewer plays what it has.
    if (index >= 0 && index < static_cast<int>(soundClip.size()) && ManagerScript::instance != nullptr)
    {
        ManagerScript::instance->PlayShortSound(soundClip[static_cast<std::size_t>(index)], false);
    }
    // Starting from 0 this runs 0, 1, 0, 1. It steps even when no clip was played, so with a
    // single clip every second event is silent; an inaudible box returns earlier and keeps its
    // index.
    index = index == 1 ? 0 : index + 1;
}

void CoilboxScript::WipeEvent()
{
    if (animator)
    {
        animator->SetTrigger("off");
    }
    // Independent of the animator, so the wave ends even on a box without one.
    if (shock)
    {
        shock->Destruction();
    }
}

} // namespace game
