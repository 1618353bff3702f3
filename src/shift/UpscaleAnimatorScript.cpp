// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "shift/UpscaleAnimatorScript.h"

#include "platform/anim/Animator.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "platform/scene/Transform.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "shift/RotationScript.h"
#include "shift/TransitionScript.h"

namespace game
{

// Plays the overlay scenes that interrupt the shift and lets the game go again afterwards.
// Activator() prepares texts, facing and position for a command, then fires the animator trigger
// of the same name; the methods after it are called back by name. Of these, Victory() and
// UnlockTime() set the time scale back to 1, while Transition() hands over to the door.
void UpscaleAnimatorScript::Describe(engine::Fields& f)
{
    f("animator", animator)("tranScript", tranScript)("flipSprite", flipSprite)("handle", handle);
    f("genAnim", genAnim)("screenAnim", screenAnim)("playerScript", playerScript)("scoreObject", scoreObject);
    f("droneHit", droneHit)("gameoverClip", gameoverClip)("ghostIntroAudio", ghostIntroAudio);
    f("wipeEvent", wipeEvent)("inIntro", inIntro)("ghostTier", ghostTier)("tierNumber", tierNumber);
    f("mcontrols", mcontrols)("reasonText", reasonText)("genDeathLine", genDeathLine);
    f("charaDeathLine", charaDeathLine);
}

void UpscaleAnimatorScript::Start()
{
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (animator)
    {
        // Every overlay scene plays while the game time is frozen; on game time none would ever end.
        animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    }
}

void UpscaleAnimatorScript::Activator(const std::string& command, engine::Transform& target, int xFlip)
{
    lastCommand = command;
    engine::RunEvents::Post(GetEngine(), command, gameObject().name, target.gameObject().name);
    ManagerScript* manager = ManagerScript::instance;
    if (command == "introStart")
    {
        if (mcontrols)
        {
            mcontrols->SetActive(false);
        }
        if (ghostTier && manager != nullptr)
        {
            ghostTier->SetText(ManagerScript::Line(manager->menuTxt, tierNumber));
        }
        if (manager != nullptr)
        {
            manager->PlayLongSound(ghostIntroAudio);
            manager->MusicMuffle(20);
        }
    }
    if (command == "introEnd" && mcontrols)
    {
        mcontrols->SetActive(true);
    }
    if ((command == "genDeath" || command == "charaDeath") && reasonText && manager != nullptr)
    {
        reasonText->SetText(
            ManagerScript::Line(manager->menuTxt, command == "genDeath" ? genDeathLine : charaDeathLine));
    }
    // Cleared by every command; only IntroLoop() sets it again.
    inIntro = false;
    if (flipSprite)
    {
        engine::Transform& flip = flipSprite->transform();
        // Only x carries the facing: a scale of (1, 2, 1) with xFlip -1 becomes (-1, 2, 0).
        flip.SetLocalScale({static_cast<float>(xFlip), flip.GetLocalScale().y, 0.0f});
    }
    if (handle)
    {
        handle->transform().SetPosition(target.GetPosition());
    }
    if (animator)
    {
        // The command doubles as the trigger name, so a new command needs a trigger spelled the
        // same in the animator.
        animator->SetTrigger(command);
    }
}

// Leaves the time scale alone: the door moves on real time, and Starter() sets the scale to 1 once
// a door is open.
void UpscaleAnimatorScript::Transition()
{
    if (tranScript)
    {
        tranScript->Transition();
    }
}

// Unlike UnlockTime(), this touches neither the player's input block nor the music, and replays no
// held-back event.
void UpscaleAnimatorScript::Victory()
{
    engine::RunEvents::Post(GetEngine(), "release", gameObject().name, "Victory");
    GetEngine().time.timeScale = 1.0f;
    if (genAnim)
    {
        genAnim->SetTrigger("fixed");
    }
    if (screenAnim)
    {
        screenAnim->SetTrigger("genFix");
    }
    wipeEvent.Invoke();
    if (scoreObject)
    {
        scoreObject->SetActive(false);
    }
}

// The order matters: droneHit has to be false before AntiDronebug() runs, as the director holds
// events back during the drone hit.
void UpscaleAnimatorScript::UnlockTime()
{
    engine::RunEvents::Post(GetEngine(), "release", gameObject().name, "UnlockTime");
    GetEngine().time.timeScale = 1.0f;
    ManagerScript* manager = ManagerScript::instance;
    if (manager != nullptr)
    {
        manager->AudioPause(false);
    }
    if (droneHit)
    {
        // The drone hit never muffled the music, so there is nothing to bring back.
        droneHit = false;
    }
    else if (manager != nullptr)
    {
        manager->MusicMuffle(10);
    }
    if (playerScript)
    {
        playerScript->inputsBlocked = false;
        if (playerScript->rotationScript)
        {
            // Stays last because a replayed game over or victory freezes the game again; setting
            // the time scale to 1 after it would undo that freeze.
            playerScript->rotationScript->AntiDronebug();
        }
    }
}

void UpscaleAnimatorScript::IntroLoop()
{
    inIntro = true;
}

void UpscaleAnimatorScript::GameoverAudio()
{
    if (ManagerScript* manager = ManagerScript::instance)
    {
        manager->PlayLongSound(gameoverClip);
    }
}

} // namespace game
