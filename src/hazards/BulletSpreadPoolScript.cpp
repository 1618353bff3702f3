// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/BulletSpreadPoolScript.h"

#include "hazards/BulletSpreadScript.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace game
{

void BulletSpreadPoolScript::Describe(engine::Fields& f)
{
    f("spreadIndex", spreadIndex);
}

void BulletSpreadPoolScript::Start()
{
    Gather();
}

void BulletSpreadPoolScript::Gather()
{
    if (gathered)
    {
        return;
    }
    // Set before the search, so a pool that finds nothing searches and warns only once.
    gathered = true;
    std::vector<BulletSpreadScript*> found;
    gameObject().GetComponentsInChildren<BulletSpreadScript>(found);
    allSpreads.assign(found.begin(), found.end());
    if (allSpreads.empty())
    {
        engine::Log::Warn("hazards",
                          gameObject().Path() + ": a bullet spread pool without spreads fires nothing");
    }
}

void BulletSpreadPoolScript::Ignite(engine::Vec3 origin)
{
    // Covers a call that arrives before Start has run.
    Gather();
    if (allSpreads.empty())
    {
        return;
    }
    // Wrapping happens here rather than after the increment, so spreadIndex may rest one past the
    // end: with three spreads the calls use 0, 1, 2, leave 3, and the next call turns it into 0.
    // An out-of-range value from the content is caught the same way.
    if (spreadIndex >= static_cast<int>(allSpreads.size()) || spreadIndex < 0)
    {
        spreadIndex = 0;
    }
    if (const auto& spread = allSpreads[static_cast<std::size_t>(spreadIndex)])
    {
        spread->Spread(origin);
    }
    // A spread that no longer exists still uses up its turn.
    ++spreadIndex;
}

void BulletSpreadPoolScript::WipeEvent()
{
    for (const auto& spread : allSpreads)
    {
        if (spread)
        {
            spread->Wipe();
        }
    }
}

} // namespace game
