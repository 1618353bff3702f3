// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/FireballScript.h"

#include "hazards/BulletSpreadPoolScript.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "services/ManagerScript.h"

namespace game
{

// Ends a thrown projectile's flight on its first collision, whatever it met: the burst is lit at
// the current position, one random impact sound plays, and Destruction comes last.
void FireballScript::Describe(engine::Fields& f)
{
    ThrowableScript::Describe(f);
    f("spreadPoolScript", spreadPoolScript)("soundClip", soundClip);
}

void FireballScript::OnCollisionEnter2D(const engine::Collision2D& /*collision*/)
{
    if (spreadPoolScript)
    {
        spreadPoolScript->Ignite(transform().GetPosition());
    }
    if (!soundClip.empty() && ManagerScript::instance != nullptr)
    {
        // The check for an empty list comes first, because r is used directly as an index.
        int r = GetEngine().random.Range(0, static_cast<int>(soundClip.size()));
        ManagerScript::instance->PlayShortSound(soundClip[static_cast<std::size_t>(r)], false);
    }
    Destruction();
}

} // namespace game
