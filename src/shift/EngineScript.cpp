// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "shift/EngineScript.h"

#include <algorithm>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "platform/scene/Transform.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "shift/RotationScript.h"

namespace game
{

// Runs one generator through breaking, asking for parts, taking them and settling or expiring.
// DefectStart stores the wanted parts and starts two routines: Break, which opens the generator to
// the player, and Countdown, which calls Tick until the time is up. Interaction first reveals the
// parts and then passes to Deliver, with the wanting flag telling the two stages apart. A full
// delivery stops the countdown and starts Break again, which ends in PostRepair and hands the
// generator back to the director. The director is told of a repair through ScoreUpdate and of an
// expiry through Gameover.
void EngineScript::Describe(engine::Fields& f)
{
    f("animator", animator)("highlight", highlight)("junk", junk)("checkerSprite", checkerSprite);
    f("junkAnimator", junkAnimator)("barfillTransform", barfillTransform)("timerText", timerText);
    f("secondBubble", secondBubble)("boxCollider", boxCollider)("uiObject", uiObject)("sparks", sparks);
    f("rotationScript", rotationScript)("sparkAnimator", sparkAnimator)("playerScript", playerScript);
    f("timerTic", timerTic)("emptyBarPosition", emptyBarPosition)("filledBarScale", filledBarScale);
    f("nextSparkTime", nextSparkTime)("sparkIndex", sparkIndex)("xFlip", xFlip)("redBats", redBats);
    f("want", want)("requiredTime", requiredTime)("timePassed", timePassed)("interactible", interactible);
    f("wanting", wanting)("sparkTrigger", sparkTrigger)("sparkTimer", sparkTimer)("dmgClip", dmgClip);
    f("exploClip", exploClip)("viewClip", viewClip)("repairClip", repairClip)("lateClip", lateClip);
    f("insertClip", insertClip)("lateSource", lateSource)("isLate", isLate)("soundSide", soundSide);
}

void EngineScript::Awake()
{
    SetSparks(false);
}

void EngineScript::Start()
{
    // Effects that play on their own activation may have started after Awake; a working generator is calm.
    SetSparks(false);
    // A negative xFlip gives side 0 and a positive one side 1; soundSide then indexes the
    // two-entry clip arrays, so it must stay within 0 and 1.
    soundSide = xFlip >= 0 ? xFlip : 0;
    // A scene may face a generator with another positive value; the sound side is still 0 or 1.
    soundSide = std::min(soundSide, 1);
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

void EngineScript::SetSparks(bool playing)
{
    for (const auto& spark : sparks)
    {
        if (!spark)
        {
            continue;
        }
        if (playing)
        {
            spark->Play();
        }
        else
        {
            spark->Stop();
        }
    }
}

void EngineScript::ShowPart(std::size_t bubble, int code)
{
    if (!junk[bubble] || !playerScript)
    {
        return;
    }
    const auto& images = playerScript->junkSpriteArray;
    // A code with no entry in the player's image list leaves the bubble's present sprite in place.
    if (code >= 0 && static_cast<std::size_t>(code) < images.size())
    {
        junk[bubble]->sprite = images[static_cast<std::size_t>(code)];
    }
}

void EngineScript::Highlight(bool active)
{
    bool value = active;
    // Before the reveal any approach makes the generator interactible. Afterwards a hand must hold
    // one of the wanted parts. An unused slot cannot match an empty hand, because kNoPart is 10
    // and kEmptyHand is 0.
    if (wanting && active)
    {
        value = false;
        if (playerScript)
        {
            for (int code : want)
            {
                for (int held : playerScript->hand)
                {
                    value = value || code == held;
                }
            }
        }
    }
    // The renderer is touched only when the state changes, so repeated calls with the same result
    // do nothing.
    if (value != interactible)
    {
        if (highlight)
        {
            highlight->SetEnabled(value);
        }
        interactible = value;
    }
}

void EngineScript::DefectStart(std::array<int, 2> randomWant, float time)
{
    timePassed = 0.0f;
    requiredTime = time;
    StartRoutine(Countdown());
    want = randomWant;
    // The first bubble shows image 0 and the second stays hidden until the first interaction, so
    // the player does not yet see which parts are wanted.
    ShowPart(0, 0);
    if (secondBubble)
    {
        secondBubble->SetActive(false);
    }
    if (animator)
    {
        animator->SetTrigger("break");
    }
    if (ManagerScript* manager = ManagerScript::instance)
    {
        manager->PlayShortSound(dmgClip[static_cast<std::size_t>(soundSide)], false);
    }
    SetSparks(true);
    StartRoutine(Break(true));
}

engine::Routine EngineScript::Break(bool broken)
{
    if (broken)
    {
        co_await engine::Wait{0.5};
        if (boxCollider)
        {
            boxCollider->SetEnabled(true);
        }
        if (uiObject)
        {
            uiObject->SetActive(true);
        }
    }
    else
    {
        // During these 2 s wanting is still true while both slots hold kNoPart, so Highlight finds
        // no match and the generator cannot be used.
        co_await engine::Wait{2.0};
        PostRepair();
        if (sparkAnimator)
        {
            sparkAnimator->SetTrigger("end");
        }
        if (uiObject)
        {
            uiObject->SetActive(false);
        }
    }
}

engine::Routine EngineScript::Countdown()
{
    bool running = true;
    while (running)
    {
        double tick = static_cast<double>(timerTic);
        // The wait comes before the tick, so the first time is charged one timerTic after the
        // defect starts.
        co_await engine::Wait{tick};
        running = Tick();
    }
}

bool EngineScript::Tick()
{
    ++sparkTimer;
    // Spark animations are spaced in ticks, not seconds. After each one the interval grows by a
    // random gap, and falls back to 3 once it would reach 15: from 5 with a gap of 4 it becomes 9,
    // while from 12 with a gap of 3 it becomes 3.
    if (sparkTimer == nextSparkTime)
    {
        sparkTimer = 0;
        if (sparkAnimator)
        {
            sparkAnimator->SetTrigger(sparkTrigger[static_cast<std::size_t>(sparkIndex)]);
        }
        sparkIndex = (sparkIndex + 1) % 3;
        int gap = GetEngine().random.Range(2, 6);
        nextSparkTime = nextSparkTime + gap < 15 ? nextSparkTime + gap : 3;
    }
    // With the endless time timePassed stays at 0, so the ratio below never reaches 1 and only a
    // completed repair ends the countdown.
    if (requiredTime != kEndlessRepairTime)
    {
        timePassed += timerTic;
    }
    // requiredTime has to be above zero for this division; the director hands out at least 1 s.
    float ratio = std::clamp(timePassed / requiredTime, 0.0f, 1.0f);
    if (barfillTransform)
    {
        engine::Transform& bar = barfillTransform->transform();
        engine::Vec3 position = bar.GetLocalPosition();
        engine::Vec3 scale = bar.GetLocalScale();
        // The bar shrinks and shifts together. With the default fields, half the time gone gives a
        // height position of -0.45 and a height scale of 0.9.
        bar.SetLocalPosition({position.x, ratio * emptyBarPosition, 0.0f});
        bar.SetLocalScale({scale.x, (1.0f - ratio) * filledBarScale, 0.0f});
    }
    int remaining = static_cast<int>(requiredTime - timePassed);
    ManagerScript* manager = ManagerScript::instance;
    // The cast drops the fraction, so remaining is 3 for several ticks, from just under 4 s down
    // to 3 s. isLate keeps the warning sound to the first of them.
    if (remaining == 3 && !isLate)
    {
        lateSource = manager != nullptr ? engine::Ref<engine::AudioSource>(manager->PlayShortSound(
                                              lateClip[static_cast<std::size_t>(soundSide)], false))
                                        : engine::Ref<engine::AudioSource>();
        isLate = true;
    }
    if (timerText)
    {
        // Easy mode's countdown stands still; a frozen "99" read like a broken timer.
        timerText->SetText(requiredTime == kEndlessRepairTime && manager != nullptr
                               ? ManagerScript::Line(manager->menuTxt, kEndlessMarkLine)
                               : std::to_string(remaining));
    }
    if (ratio < 1.0f)
    {
        return true;
    }
    if (manager != nullptr)
    {
        manager->PlayLongSound(exploClip[static_cast<std::size_t>(soundSide)]);
    }
    if (rotationScript)
    {
        rotationScript->Gameover(transform(), false, xFlip);
    }
    return false;
}

void EngineScript::Interaction()
{
    if (!interactible)
    {
        return;
    }
    if (!wanting)
    {
        if (want[1] != kNoPart && secondBubble)
        {
            secondBubble->SetActive(true);
        }
        // The second slot is handled only when it wants something, so a single-part defect leaves
        // the second bubble alone.
        std::size_t slots = want[1] != kNoPart ? 2 : 1;
        for (std::size_t i = 0; i < slots; ++i)
        {
            if (want[i] == kBattery && redBats)
            {
                // The upper bound is exclusive, so the draw gives 2 or 3: a plain battery may turn
                // red at the reveal.
                want[i] = GetEngine().random.Range(kBattery, kRedBattery + 1);
            }
            ShowPart(i, want[i]);
            if (junkAnimator[i])
            {
                junkAnimator[i]->SetTrigger("appear");
            }
            if (animator)
            {
                animator->SetTrigger("repair");
            }
        }
        wanting = true;
        engine::RunEvents::Post(GetEngine(), "reveal", gameObject().name,
                                "wants " + std::to_string(want[0]) + " " + std::to_string(want[1]));
        if (ManagerScript* manager = ManagerScript::instance)
        {
            manager->PlayShortSound(viewClip[static_cast<std::size_t>(soundSide)], false);
        }
    }
    else
    {
        Deliver();
    }
    // wanting or the slots may just have changed, so the highlight is worked out again: right
    // after a reveal it stays on only if the player already carries a wanted part.
    Highlight(true);
}

void EngineScript::Deliver()
{
    ManagerScript* manager = ManagerScript::instance;
    for (std::size_t i = 0; i < 2; ++i)
    {
        // want[i] is tested on every pass because a delivery sets it to kNoPart; that ends the
        // search, so one slot never takes parts from both hands.
        for (std::size_t h = 0; h < 2 && want[i] != kNoPart && playerScript; ++h)
        {
            if (playerScript->hand[h] != want[i])
            {
                continue;
            }
            if (junk[i])
            {
                junk[i]->sprite = checkerSprite;
            }
            if (junkAnimator[i])
            {
                junkAnimator[i]->SetTrigger("appear");
            }
            // The clips lie in two runs of five, one per sound side, ordered by part code: part 2
            // on side 1 gives 2 + 5 - 1 = 6. This is read before a red battery is turned into a
            // plain one, so the red one has its own clip.
            int clipIndex = want[i] + 5 * soundSide - 1;
            if (manager != nullptr && clipIndex >= 0 && clipIndex < static_cast<int>(insertClip.size()))
            {
                manager->PlayShortSound(insertClip[static_cast<std::size_t>(clipIndex)], false);
            }
            // The red battery goes back into the bag as a plain one.
            if (want[i] == kRedBattery)
            {
                want[i] = kBattery;
            }
            // The draw took this code out of the bag; putting it back lets later defects ask for
            // it again.
            if (rotationScript)
            {
                rotationScript->junkPool.push_back(want[i]);
            }
            engine::RunEvents::Post(GetEngine(), "delivery", gameObject().name,
                                    "part " + std::to_string(playerScript->hand[h]) + " from hand " +
                                        std::to_string(h));
            want[i] = kNoPart;
            playerScript->JunkDeposit(static_cast<int>(h));
        }
    }

    // With a slot still open the countdown and sparks carry on, and the player has to come back
    // with the other part.
    if (want[0] != kNoPart || want[1] != kNoPart)
    {
        if (animator)
        {
            animator->SetTrigger("repair");
        }
        return;
    }
    SetSparks(false);
    if (boxCollider)
    {
        boxCollider->SetEnabled(false);
    }
    if (rotationScript)
    {
        rotationScript->ScoreUpdate(transform(), animator.Get(), xFlip);
    }
    // This ends the countdown, so a repaired generator cannot expire. It has to come before
    // Break(false) is started, or it would stop the settling routine too.
    StopAllRoutines();
    StartRoutine(Break(false));
    if (manager != nullptr)
    {
        manager->PlayShortSound(repairClip[static_cast<std::size_t>(soundSide)], false);
    }
    if (isLate)
    {
        isLate = false;
        // The warning sound may still be playing after the repair, so its object is destroyed;
        // clearing isLate lets the next defect warn again.
        if (lateSource)
        {
            GetEngine().Destroy(lateSource->gameObject());
        }
    }
}

void EngineScript::PostRepair()
{
    ShowPart(0, 0);
    // Clearing wanting makes the next defect begin with a reveal. It is done before RepairFinished
    // puts the generator back among those the director can break.
    wanting = false;
    if (rotationScript)
    {
        rotationScript->RepairFinished(*this);
    }
}

} // namespace game
