// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "shift/AparatusScript.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "platform/scene/Transform.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"

namespace game
{

// Runs a machine that forges a part and hands it to the player. Interaction starts forging or
// gives out the finished part, depending on junkReady. StartForging turns the collider off and
// starts the Forging routine, whose ticks fill the bar until Forged marks the part ready and turns
// the collider on again. A kEndlessPart machine keeps its part ready after a pick-up and only
// waits with its collider off until Ready is called.
void AparatusScript::Describe(engine::Fields& f)
{
    f("animator", animator)("boxCollider", boxCollider)("want", want)("junkSprite", junkSprite);
    f("hourglass", hourglass)("hourglassAnimator", hourglassAnimator)("barfillTransform", barfillTransform);
    f("highlights", highlights)("aparatusHlight", aparatusHlight)("junkHlight", junkHlight);
    f("hintBubble", hintBubble)("playerScript", playerScript)("timerTic", timerTic);
    f("emptyBarPosition", emptyBarPosition)("filledBarScale", filledBarScale)("requiredTime", requiredTime);
    f("junk", junk)("wanting", wanting)("junkReady", junkReady)("timePassed", timePassed);
    f("interactible", interactible)("startClipArray", startClipArray)("endClipArray", endClipArray);
    f("pickupClipArray", pickupClipArray);
}

void AparatusScript::Start()
{
    // A component on the same object replaces the reference set through the fields; without one,
    // that reference stays.
    if (auto* own = GetComponent<engine::Animator>())
    {
        animator = engine::Ref<engine::Animator>(own);
    }
    if (auto* own = GetComponent<engine::BoxCollider2D>())
    {
        boxCollider = engine::Ref<engine::BoxCollider2D>(own);
    }
}

void AparatusScript::Play(const std::vector<engine::AudioClipRef>& clips) const
{
    ManagerScript* manager = ManagerScript::instance;
    // Parts count from 1 and clips from 0, so part 3 plays clip 2. A part number of 0 or less, or
    // one past the list, plays nothing.
    int index = junk - 1;
    if (manager != nullptr && index >= 0 && index < static_cast<int>(clips.size()))
    {
        manager->PlayShortSound(clips[static_cast<std::size_t>(index)], false);
    }
}

void AparatusScript::SetCollider(bool on)
{
    if (boxCollider)
    {
        boxCollider->SetEnabled(on);
    }
}

void AparatusScript::Highlight(bool active)
{
    bool value = active;
    if (wanting && active)
    {
        // While the machine waits for a part, it lights up only if one of the two hands holds that
        // part. Interaction tests the same flag, so a player without the part cannot start it.
        value = playerScript && (playerScript->hand[0] == want || playerScript->hand[1] == want);
    }
    if (value == interactible)
    {
        return;
    }
    for (const auto& outline : highlights)
    {
        if (outline)
        {
            outline->SetEnabled(value);
        }
    }
    interactible = value;
}

void AparatusScript::JunkStateUpdate(bool shown)
{
    if (junkSprite)
    {
        junkSprite->SetEnabled(shown);
    }
    junkReady = shown;
    // The two highlight objects are opposites: the machine's shows while there is no part to take,
    // the part's while there is.
    if (aparatusHlight)
    {
        aparatusHlight->SetActive(!shown);
    }
    if (junkHlight)
    {
        junkHlight->SetActive(shown);
    }
}

void AparatusScript::Interaction()
{
    // The collider is off while the machine forges or the coil machine re-arms. The player may still hold
    // it as its target until its next query, and a confirm in that window must not take a second part.
    bool busy = boxCollider && !boxCollider->IsEnabled();
    if (!interactible || busy)
    {
        return;
    }
    if (junkReady)
    {
        PickUp();
    }
    else
    {
        StartForging();
    }
}

void AparatusScript::PickUp()
{
    if (junk == kEndlessPart)
    {
        if (animator)
        {
            animator->SetTrigger("activate");
        }
        Play(startClipArray);
        // junkReady stays set, so the collider alone blocks a second pick-up until Ready turns it
        // back on.
        SetCollider(false);
    }
    else
    {
        JunkStateUpdate(false);
        if (want != kNoPart)
        {
            if (hintBubble)
            {
                hintBubble->SetActive(true);
            }
            // With its part gone, the machine asks for its ingredient again before it can forge
            // the next one.
            wanting = true;
        }
    }
    engine::RunEvents::Post(GetEngine(), "pick-up", gameObject().name, "part " + std::to_string(junk));
    if (playerScript)
    {
        playerScript->JunkPickup(junk);
    }
    Play(pickupClipArray);
    // Must follow the change to wanting and the pick-up, because the highlight is now judged by
    // what the hands hold after both.
    Highlight(true);
}

void AparatusScript::StartForging()
{
    engine::RunEvents::Post(GetEngine(), "forge start", gameObject().name, "part " + std::to_string(junk));
    if (animator)
    {
        animator->SetTrigger("activate");
    }
    Play(startClipArray);
    SetCollider(false);
    Highlight(false);
    if (hourglass)
    {
        hourglass->SetActive(true);
    }
    if (hourglassAnimator)
    {
        hourglassAnimator->SetTrigger("appear");
    }
    StartRoutine(Forging());
    if (want == kNoPart)
    {
        return;
    }
    // A machine whose scene starts it without waiting forges its first part for free; only a part that is
    // really in a hand is taken, so nothing else the player carries is lost.
    if (playerScript)
    {
        if (playerScript->hand[0] == want)
        {
            // Only one hand is emptied, even if both hold the wanted part.
            playerScript->JunkDeposit(0);
        }
        else if (playerScript->hand[1] == want)
        {
            playerScript->JunkDeposit(1);
        }
    }
    if (hintBubble)
    {
        hintBubble->SetActive(false);
    }
    // The need is met, so once the part is ready even an empty-handed player can take it.
    wanting = false;
}

engine::Routine AparatusScript::Forging()
{
    bool running = true;
    while (running)
    {
        double tick = static_cast<double>(timerTic);
        co_await engine::Wait{tick};
        running = Tick();
    }
}

bool AparatusScript::Tick()
{
    // Adds the nominal tick, not measured time: with a tick of 0.1 and a required time of 2, each
    // tick fills a twentieth of the bar.
    timePassed += timerTic;
    // A forging time of zero or less finishes at the first tick instead of never.
    float ratio = requiredTime > 0.0f ? std::clamp(timePassed / requiredTime, 0.0f, 1.0f) : 1.0f;
    if (barfillTransform)
    {
        engine::Transform& bar = barfillTransform->transform();
        engine::Vec3 position = bar.GetLocalPosition();
        engine::Vec3 scale = bar.GetLocalScale();
        // Position and scale move together: at a ratio of 0.25 the bar sits at 0.75 of
        // emptyBarPosition with 0.25 of filledBarScale, and at 1 it reaches position 0 at full
        // scale.
        bar.SetLocalPosition({position.x, (1.0f - ratio) * emptyBarPosition, 0.0f});
        bar.SetLocalScale({scale.x, ratio * filledBarScale, 0.0f});
    }
    if (ratio < 1.0f)
    {
        return true;
    }
    Forged();
    return false;
}

void AparatusScript::Forged()
{
    // Reset here so that the next forging starts from an empty bar.
    timePassed = 0.0f;
    if (hourglass)
    {
        hourglass->SetActive(false);
    }
    if (barfillTransform)
    {
        engine::Transform& bar = barfillTransform->transform();
        engine::Vec3 scale = bar.GetLocalScale();
        bar.SetLocalScale({scale.x, 0.0f, 0.0f});
    }
    JunkStateUpdate(true);
    if (animator)
    {
        animator->SetTrigger("finish");
    }
    Play(endClipArray);
    // Undoes the switch-off in StartForging. junkReady is set by now, so the next confirm takes
    // the part instead of forging again.
    SetCollider(true);
}

void AparatusScript::Ready()
{
    // Ends the wait that PickUp begins on a kEndlessPart machine.
    SetCollider(true);
}

} // namespace game
