// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/DoppelAiScript.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "services/ManagerScript.h"

namespace game
{

// Turns the player's distance into an open or closed state and, when InRangeAction runs, puts the
// body on the player and reports the hit at once. Update changes the state only while the ghost is
// not busy. GrindAudio remembers the sound source it started, so that opening and snapping can
// both cut it off through GrindEnd.
void DoppelAiScript::Describe(engine::Fields& f)
{
    GhostAiScript::Describe(f);
    f("grindClip", grindClip)("openClip", openClip)("closeClip", closeClip);
}

void DoppelAiScript::Update()
{
    if (busy)
    {
        return;
    }
    // The gap between the two distances stops flicker: at 3 units an open ghost stays open and a
    // closed one stays closed.
    float d = (PlayerPosition() - BodyPosition()).Length();
    if (d < kOpenDistance && !snapReady)
    {
        if (animator)
        {
            animator->SetTrigger("isReady");
        }
        PlayRandomShort(openClip);
        snapReady = true;
        GrindEnd();
    }
    else if (d > kCloseDistance && snapReady)
    {
        if (animator)
        {
            animator->SetTrigger("isUnready");
        }
        snapReady = false;
    }
}

void DoppelAiScript::InRangeAction()
{
    if (animator)
    {
        animator->SetTrigger("isAttacking");
    }
    GrindEnd();
    PlayRandomShort(closeClip);
    engine::Vec2 target = PlayerPosition();
    if (rb)
    {
        rb->SetPosition(target);
    }
    else
    {
        transform().SetPosition(target);
    }
    ReportHit();
    StartRoutine(PostAction(kSnapRecovery));
}

void DoppelAiScript::GrindAudio()
{
    isGrinding = true;
    if (grindClip.empty())
    {
        return;
    }
    if (grindIndex >= static_cast<int>(grindClip.size()))
    {
        grindIndex = 0;
    }
    engine::AudioSource* source =
        ManagerScript::instance != nullptr
            ? ManagerScript::instance->PlayShortSound(grindClip[static_cast<std::size_t>(grindIndex)], false)
            : nullptr;
    grindSource = source;
    // With three clips the index runs 0, 1, 2, then 0 again.
    ++grindIndex;
    if (grindIndex >= static_cast<int>(grindClip.size()))
    {
        grindIndex = 0;
    }
}

void DoppelAiScript::GrindEnd()
{
    // A repeated call with no new grind in between ends here.
    if (!isGrinding)
    {
        return;
    }
    isGrinding = false;
    if (grindSource)
    {
        GetEngine().Destroy(grindSource->gameObject());
    }
    grindSource.Reset();
}

float DoppelAiScript::DangerReach() const
{
    // The base value only switches the reach on or off; an exorcised ghost stays at 0.
    return GhostAiScript::DangerReach() > 0.0f ? attackRange + attackWidth : 0.0f;
}

} // namespace game
