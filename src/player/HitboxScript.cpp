// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "player/HitboxScript.h"

#include "platform/core/Math.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "player/IVulnerable.h"
#include "player/PlayerScript.h"

namespace game
{

void HitboxScript::Describe(engine::Fields& f)
{
    f("target", target);
}

IVulnerable* HitboxScript::Target() const
{
    return dynamic_cast<IVulnerable*>(target.Get());
}

void HitboxScript::SetTarget(engine::Component* enemy)
{
    target = engine::Ref<engine::Component>(enemy);
}

void HitboxScript::OnTriggerEnter2D(engine::Collider2D& other)
{
    // An enemy that has not spawned yet has not assigned itself: nothing to strike.
    IVulnerable* enemy = Target();
    if (enemy == nullptr)
    {
        return;
    }
    engine::GameObject& toucher = other.gameObject();
    if (toucher.CompareTag("Player"))
    {
        // The contact may come from a child collider of the player; its script sits on the body's object.
        PlayerScript* player = toucher.GetComponentInParent<PlayerScript>();
        if (player != nullptr && player->superDash == 2 && !player->inputsBlocked)
        {
            enemy->Attacked(player->dashDir);
        }
    }
    else if (toucher.CompareTag("veryDeadly"))
    {
        enemy->Attacked(engine::Vec2{});
    }
}

} // namespace game
