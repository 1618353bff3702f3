// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/ScrapBarrageScript.h"

#include "hazards/BulletSpreadScript.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "platform/scene/Transform.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"

namespace game
{

// Marks a spot, waits dropTime, then lands an impact there that can catch the player, sets off the
// nova's spread and plays a random clip. Aim starts one Drop routine per call and counts it in
// pendingDrops, which IsMarked reads and OnDisable clears. Destruction and Wipe both cut a pending
// drop short and park the object, but differ in what becomes of the nova.
void ScrapBarrageScript::Describe(engine::Fields& f)
{
    f("nova", nova)("animator", animator)("player", player)("dropTime", dropTime)("impactClip", impactClip);
}

void ScrapBarrageScript::Aim(engine::Vec2 target)
{
    transform().SetPosition(engine::Vec3{target.x, target.y, 0.0f});
    gameObject().SetActive(true);
    if (animator)
    {
        animator->SetTrigger("spawn");
    }
    // A count rather than a flag, since Aim may be called again before an impact: two calls give
    // 2, the first impact leaves 1, and the spot still reads as marked.
    ++pendingDrops;
    StartRoutine(Drop());
}

bool ScrapBarrageScript::IsMarked() const
{
    return pendingDrops > 0 && gameObject().activeInHierarchy();
}

void ScrapBarrageScript::OnDisable()
{
    // Hidden, its pending impacts are cancelled with its routines.
    pendingDrops = 0;
}

engine::Routine ScrapBarrageScript::Drop()
{
    co_await engine::Wait{static_cast<double>(dropTime)};
    pendingDrops = pendingDrops > 0 ? pendingDrops - 1 : 0;
    // The position is read at impact, not kept from Aim; the catch test and the nova both use this
    // one reading.
    engine::Vec3 at = transform().GetPosition();
    if (player && (player->transform().GetPosition().xy() - at.xy()).Length() < kCatchDistance)
    {
        // The drop is a child of its barrage ("Scrap Drop 0"); that name says which one caught the player.
        engine::Transform* barrage = transform().GetParent();
        // The reporter is set before Gameover so that the name is in place when the run ends.
        engine::RunEvents::SetHitReporter(GetEngine(),
                                          barrage ? barrage->gameObject().name : gameObject().name);
        player->Gameover();
    }
    if (nova)
    {
        nova->Spread(at);
    }
    engine::RunEvents::Post(GetEngine(), "move", gameObject().name, "scrap");
    if (!impactClip.empty() && ManagerScript::instance != nullptr)
    {
        // The upper bound is exclusive: three clips give an index from 0 to 2.
        int r = GetEngine().random.Range(0, static_cast<int>(impactClip.size()));
        ManagerScript::instance->PlayShortSound(impactClip[static_cast<std::size_t>(r)], false);
    }
}

void ScrapBarrageScript::Destruction(bool perma)
{
    if (!gameObject().activeSelf())
    {
        return;
    }
    if (nova)
    {
        // A permanent end hides the nova at once; otherwise the nova's own Wipe deals with it.
        if (perma)
        {
            nova->gameObject().SetActive(false);
        }
        else
        {
            nova->Wipe();
        }
    }
    StopAllRoutines();
    gameObject().SetActive(false);
}

void ScrapBarrageScript::Wipe()
{
    if (!gameObject().activeSelf())
    {
        return;
    }
    if (nova)
    {
        // Unlike Destruction, this removes the nova's object for good.
        GetEngine().Destroy(nova->gameObject());
    }
    StopAllRoutines();
    gameObject().SetActive(false);
}

} // namespace game
