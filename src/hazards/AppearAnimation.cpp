// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/AppearAnimation.h"

#include "platform/anim/Animator.h"

namespace game
{

// Looks the animator up when none is wired, keeps it for later activations, and sends no trigger
// if there is still none.
void AppearAnimation::Describe(engine::Fields& f)
{
    f("animator", animator);
}

void AppearAnimation::OnEnable()
{
    if (!animator)
    {
        animator = GetComponent<engine::Animator>();
    }
    if (animator)
    {
        animator->SetTrigger("appear");
    }
}

} // namespace game
