// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/ThunderScript.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"

namespace game
{

// Bolt returns without touching anything if no place is set. Otherwise it moves the object,
// activates it and only then sets the trigger, so the animator's object is already active.
void ThunderScript::Describe(engine::Fields& f)
{
    f("animator", animator)("location", location);
}

void ThunderScript::Bolt()
{
    // Content with fewer than three places strikes among those it has.
    int spots = std::min(kStrikeSpots, static_cast<int>(location.size()));
    if (spots <= 0)
    {
        return;
    }
    // r indexes location directly, so this relies on Range leaving out its upper bound: with two
    // places, r is 0 or 1.
    int r = GetEngine().random.Range(0, spots);
    engine::Vec2 at = location[static_cast<std::size_t>(r)];
    transform().SetPosition({at.x, at.y, 0.0f});
    gameObject().SetActive(true);
    if (!animator)
    {
        animator = GetComponent<engine::Animator>();
    }
    if (animator)
    {
        animator->SetTrigger("activate");
    }
    engine::RunEvents::Post(GetEngine(), "move", gameObject().name, "bolt");
}

} // namespace game
