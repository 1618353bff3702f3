// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/BoilerScript.h"

#include "hazards/BulletSpreadScript.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "services/ManagerScript.h"

namespace game
{

void BoilerScript::Describe(engine::Fields& f)
{
    f("spreadScript", spreadScript)("animator", animator)("soundClip", soundClip)("index", index);
}

void BoilerScript::BoilWave()
{
    if (spreadScript)
    {
        spreadScript->Spread(transform().GetPosition());
    }
}

void BoilerScript::BoilerStartup()
{
    // With no clips there is no index to reset to, so the event ends here and leaves the index as
    // it stands.
    if (soundClip.empty())
    {
        return;
    }
    // An index the content set out of range starts the round again.
    if (index < 0 || index >= static_cast<int>(soundClip.size()))
    {
        index = 0;
    }
    if (ManagerScript::instance != nullptr)
    {
        ManagerScript::instance->PlayShortSound(soundClip[static_cast<std::size_t>(index)], false);
    }
    // The turn passes even when no manager is there to play the clip. Wrapping straight away keeps
    // the stored index on a real clip: with three clips, 2 becomes 3 and then 0.
    ++index;
    if (index >= static_cast<int>(soundClip.size()))
    {
        index = 0;
    }
}

void BoilerScript::WipeEvent()
{
    if (animator)
    {
        animator->SetTrigger("off");
    }
    // Checked apart from the animator, so a boiler without one still ends its bullets.
    if (spreadScript)
    {
        spreadScript->Wipe();
    }
}

} // namespace game
