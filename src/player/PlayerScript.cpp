// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "player/PlayerScript.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/IHighlightable.h"
#include "shift/RotationScript.h"

namespace game
{

void PlayerScript::Describe(engine::Fields& f)
{
    f("spriteTransform", spriteTransform)("junkSpriteArray", junkSpriteArray);
    f("backhandSpriteArray", backhandSpriteArray)("fronthandSpriteArray", fronthandSpriteArray);
    f("hand", hand)("handSprite", handSprite)("inputsBlocked", inputsBlocked)("rotationScript", rotationScript);
    f("bodyparts", bodyparts)("whiteMaterial", whiteMaterial)("dashing", dashing)("superDash", superDash);
    f("dashDir", dashDir)("droneHolo", droneHolo)("inMenu", inMenu)("inCutscene", inCutscene);
    f("oldSlot", oldSlot)("array", array);
}

void PlayerScript::Start()
{
    if (!bodyparts.empty() && bodyparts[0])
    {
        spriteMaterial = bodyparts[0]->material;
    }
    hand = {0, 0};
    array = {0, 1};
    handspriteArray = {fronthandSpriteArray, backhandSpriteArray};
}

void PlayerScript::OnTriggerEnter2D(engine::Collider2D& other)
{
    if (other.gameObject().CompareTag("Deadly"))
    {
        Gameover();
    }
}

IHighlightable* PlayerScript::TargetHighlightable() const
{
    return dynamic_cast<IHighlightable*>(targetScript.Get());
}

void PlayerScript::InputConfirm()
{
    if (!target || inputsBlocked)
    {
        return;
    }
    if (IHighlightable* h = TargetHighlightable())
    {
        h->Interaction();
    }
}

void PlayerScript::ShowSlot(int slot)
{
    int renderer = array[static_cast<std::size_t>(slot)];
    const auto& sprites = handspriteArray[static_cast<std::size_t>(renderer)];
    const auto& shown = handSprite[static_cast<std::size_t>(renderer)];
    int code = hand[static_cast<std::size_t>(slot)];
    if (shown && code >= 0 && static_cast<std::size_t>(code) < sprites.size())
    {
        shown->sprite = sprites[static_cast<std::size_t>(code)];
    }
}

void PlayerScript::JunkPickup(int food)
{
    hand[static_cast<std::size_t>(oldSlot)] = food;
    ShowSlot(oldSlot);
    oldSlot = oldSlot + 1 > 1 ? 0 : oldSlot + 1;
    StartRoutine(MaterialSwapper());
}

void PlayerScript::JunkDeposit(int slot)
{
    if (slot < 0 || slot > 1)
    {
        return;
    }
    hand[static_cast<std::size_t>(slot)] = 0;
    ShowSlot(slot);
    oldSlot = slot;
}

void PlayerScript::ArraySwapper()
{
    std::swap(array[0], array[1]);
}

void PlayerScript::Turnaround(float scale)
{
    if (spriteTransform)
    {
        spriteTransform->transform().SetLocalScale({scale, 1.0f, 1.0f});
    }
    ArraySwapper();
    ShowSlot(0);
    ShowSlot(1);
}

void PlayerScript::Gameover()
{
    if (rotationScript)
    {
        rotationScript->Gameover(transform(), true, 1);
    }
}

engine::Routine PlayerScript::MaterialSwapper()
{
    bool alreadyWhite = !bodyparts.empty() && bodyparts[0] && bodyparts[0]->material == whiteMaterial;
    if (alreadyWhite)
    {
        co_await engine::Wait{0.1};
        co_return;
    }
    for (const auto& part : bodyparts)
    {
        if (part)
        {
            part->material = whiteMaterial;
        }
    }
    co_await engine::Wait{0.1};
    for (const auto& part : bodyparts)
    {
        if (part)
        {
            part->material = spriteMaterial;
        }
    }
}

} // namespace game
