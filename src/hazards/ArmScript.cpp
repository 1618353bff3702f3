// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/ArmScript.h"

#include "platform/physics/Collider2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "player/PlayerScript.h"

namespace game
{

void ArmScript::Describe(engine::Fields& f)
{
    f("deathVfx", deathVfx);
}

void ArmScript::OnTriggerEnter2D(engine::Collider2D& other)
{
    engine::GameObject& toucher = other.gameObject();
    if (broken || !toucher.CompareTag("Player"))
    {
        return;
    }
    const PlayerScript* player = toucher.GetComponentInParent<PlayerScript>();
    if (player == nullptr || player->superDash != 2 || player->inputsBlocked)
    {
        return;
    }
    // Two of the player's colliders may touch in one step; the arm breaks once.
    broken = true;
    if (deathVfx)
    {
        GetEngine().Instantiate(*deathVfx.Get(), transform().GetPosition(), transform().GetRotation());
    }
    engine::RunEvents::Post(GetEngine(), "break", gameObject().name);
    GetEngine().Destroy(gameObject());
}

} // namespace game
