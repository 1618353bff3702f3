// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "shift/UpscaleAnimatorScript.h"

#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game
{

void UpscaleAnimatorScript::Describe(engine::Fields& f)
{
    f("animator", animator)("flipSprite", flipSprite)("handle", handle)("genAnim", genAnim)("droneHit", droneHit);
    f("inIntro", inIntro);
}

void UpscaleAnimatorScript::Start()
{
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

void UpscaleAnimatorScript::Activator(const std::string& command, engine::Transform& target, int xFlip)
{
    lastCommand = command;
    inIntro = false;
    if (flipSprite)
    {
        engine::Transform& flip = flipSprite->transform();
        flip.SetLocalScale({static_cast<float>(xFlip), flip.GetLocalScale().y, 0.0f});
    }
    if (handle)
    {
        handle->transform().SetPosition(target.GetPosition());
    }
    if (animator)
    {
        animator->SetTrigger(command);
    }
}

} // namespace game
