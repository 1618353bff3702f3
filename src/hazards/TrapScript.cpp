// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/TrapScript.h"

#include "platform/anim/Animator.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "services/ManagerScript.h"
#include "shift/RotationScript.h"

namespace game
{

// Runs a one-shot trap through two routines. Start launches Setup, which takes the sprite, waits,
// sets set and enables the collider; the player's touch then launches Activation, which snaps,
// waits, tests the distance and destroys the object. The flags set, snapped and checked record
// these stages for the query methods.
void TrapScript::Describe(engine::Fields& f)
{
    f("animator", animator)("rotationScript", rotationScript)("trapSprite", trapSprite);
    f("randomSprite", randomSprite)("trapCollider", trapCollider)("soundArray", soundArray);
    f("playerReporter", playerReporter);
}

void TrapScript::Start()
{
    StartRoutine(Setup());
}

engine::Routine TrapScript::Setup()
{
    co_await engine::Wait{kLookDelay};
    if (trapSprite && randomSprite)
    {
        trapSprite->sprite = randomSprite;
    }
    co_await engine::Wait{kArmDelay};
    // Must precede enabling the collider, because OnTriggerEnter2D ignores touches while set is
    // false and would miss a player already standing there.
    set = true;
    if (trapCollider)
    {
        // A player already standing on it meets the trigger as it comes on, and the trap snaps at once.
        trapCollider->SetEnabled(true);
    }
}

void TrapScript::OnTriggerEnter2D(engine::Collider2D& other)
{
    if (set && other.gameObject().CompareTag("Player"))
    {
        StartRoutine(Activation(engine::Ref<engine::GameObject>(&other.gameObject())));
    }
}

engine::Routine TrapScript::Activation(engine::Ref<engine::GameObject> playerTransform)
{
    // Disarms before the first wait, so stepping off and on again cannot start a second snap.
    set = false;
    snapped = true;
    engine::RunEvents::Post(GetEngine(), "trap snap",
                            playerReporter.empty() ? gameObject().name : playerReporter);
    if (animator)
    {
        animator->SetTrigger("activate");
    }
    if (!soundArray.empty() && ManagerScript::instance != nullptr)
    {
        int r = GetEngine().random.Range(0, static_cast<int>(soundArray.size()));
        ManagerScript::instance->PlayShortSound(soundArray[static_cast<std::size_t>(r)], false);
    }
    co_await engine::Wait{kSnapTime};
    // The player is tested again because the object may be gone after the wait. The comparison is
    // strict: 0.9 away is caught, exactly 1.0 is not.
    if (playerTransform && rotationScript &&
        (playerTransform->transform().GetPosition() - transform().GetPosition()).Length() < kCatchDistance)
    {
        engine::RunEvents::SetHitReporter(GetEngine(),
                                          playerReporter.empty() ? gameObject().name : playerReporter);
        rotationScript->Gameover(playerTransform->transform(), true, 1);
    }
    // Set whether or not anyone was caught, which ends IsClosing; the closed trap then stays 0.8 s
    // more, about 1.1 s after the snap in all.
    checked = true;
    co_await engine::Wait{kFadeTime};
    GetEngine().Destroy(gameObject());
}

float TrapScript::ArmedRadius() const
{
    return set ? Radius() : 0.0f;
}

float TrapScript::Radius() const
{
    return trapCollider ? trapCollider->radius : 0.0f;
}

} // namespace game
