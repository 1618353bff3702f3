// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/BulletSpreadScript.h"

#include "hazards/BulletScript.h"
#include "platform/scene/GameObject.h"

namespace game
{

void BulletSpreadScript::Start()
{
    Gather();
}

void BulletSpreadScript::Gather()
{
    if (gathered)
    {
        return;
    }
    gathered = true;
    std::vector<BulletScript*> found;
    gameObject().GetComponentsInChildren<BulletScript>(found);
    allBullets.assign(found.begin(), found.end());
    for (const auto& bullet : allBullets)
    {
        bullet->PostAnim();
    }
}

void BulletSpreadScript::Spread(engine::Vec3 origin)
{
    // A spread used in the frame it was made has not started yet; its bullets must be known first.
    Gather();
    transform().SetPosition(origin);
    for (const auto& bullet : allBullets)
    {
        if (bullet)
        {
            bullet->Cast();
        }
    }
}

engine::Routine BulletSpreadScript::TimedSpread()
{
    for (std::size_t i = 0; i < allBullets.size(); ++i)
    {
        if (allBullets[i])
        {
            allBullets[i]->Cast();
        }
        co_await engine::Wait{kBulletGap};
    }
}

void BulletSpreadScript::WallSpread()
{
    Gather();
    StartRoutine(TimedSpread());
}

void BulletSpreadScript::Wipe()
{
    for (const auto& bullet : allBullets)
    {
        if (bullet)
        {
            bullet->Destruction();
        }
    }
    StopAllRoutines();
}

} // namespace game
