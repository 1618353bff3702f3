// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "shift/TransitionScript.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"

namespace game
{

void TransitionScript::Describe(engine::Fields& f)
{
    f("playerScript", playerScript)("animator", animator)("doorCloseSound", doorCloseSound);
    f("doorOpenSound", doorOpenSound);
}

void TransitionScript::Start()
{
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (animator)
    {
        // The door moves while the game time is frozen; on game time it would never open.
        animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    }
    ManagerScript* manager = ManagerScript::instance;
    if (manager != nullptr && manager->firstTransition)
    {
        if (animator)
        {
            animator->SetTrigger("noDoor");
        }
        manager->firstTransition = false;
        Starter();
    }
}

void TransitionScript::Transition()
{
    engine::RunEvents::Post(GetEngine(), "door closing", gameObject().name);
    if (animator)
    {
        animator->SetTrigger("gameover");
    }
    if (ManagerScript* manager = ManagerScript::instance)
    {
        manager->PlayLongSound(doorCloseSound);
    }
}

void TransitionScript::Starter()
{
    engine::RunEvents::Post(GetEngine(), "door open", gameObject().name);
    if (ManagerScript* manager = ManagerScript::instance)
    {
        manager->backgroundSoundDisabled = false;
    }
    GetEngine().time.timeScale = 1.0f;
    if (playerScript)
    {
        playerScript->inputsBlocked = false;
    }
}

void TransitionScript::PlayOpen()
{
    engine::RunEvents::Post(GetEngine(), "door opening", gameObject().name);
    if (ManagerScript* manager = ManagerScript::instance)
    {
        manager->PlayLongSound(doorOpenSound);
    }
}

void TransitionScript::Loader()
{
    engine::RunEvents::Post(GetEngine(), "door closed", gameObject().name);
    if (ManagerScript* manager = ManagerScript::instance)
    {
        manager->Reload();
        return;
    }
    // A scene started on its own (a test run, a tool) has no manager to say what comes next. Playing the
    // scene again beats leaving the player in front of a shut door for good.
    engine::Log::Warn("door", "no game manager; the scene starts again");
    GetEngine().LoadScene(GetEngine().GetActiveScene());
}

} // namespace game
