// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "shift/RotationScript.h"

#include <algorithm>
#include <string>

#include "enemies/GhostAiScript.h"
#include "hazards/BigStrigaScript.h"
#include "hazards/ElectroWipeScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "platform/scene/Transform.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "shift/CameraScript.h"
#include "shift/EngineScript.h"
#include "shift/UpscaleAnimatorScript.h"

// Design notes
//
// Deferral during the drone-hit overlay. One event is held in delayState and a later one replaces an
// earlier one, with one exception: a haunting intro never replaces a held generator expiry or final repair.
// Both of those have already stopped their generator's countdown, so dropping one would leave the level
// with nothing that can ever end it; the intro, on the other hand, no longer matters once the level ends.
//
// Content limits. An empty part bag, a cap above the number of generators, an empty haunting list and a
// repair time that would reach zero are content faults. The director logs them and takes a safe path (no
// defect, no spawn, a short but positive time) instead of indexing out of range.

namespace game
{

namespace
{
/// The shortest repair time the director hands out when content would give less.
constexpr float kShortestRepairTime = 1.0f;
} // namespace

void RotationScript::Describe(engine::Fields& f)
{
    f("blackout", blackout)("goodEngines", goodEngines)("junkPool", junkPool)("junkPoolOverride",
                                                                              junkPoolOverride);
    f("scoreText", scoreText)("capText", capText)("boss", boss)("playerScript", playerScript);
    f("upscaleAniScript", upscaleAniScript)("camScript", camScript)("waveSprite", waveSprite);
    f("droneState", droneState)("droneAnimator", droneAnimator)("dmgAudio", dmgAudio);
    f("droneRepairAudio", droneRepairAudio)("victoryClip", victoryClip)("electroWipeClip", electroWipeClip);
    f("droneDeathClip", droneDeathClip)("bigStriga", bigStriga)("dashTutorial", dashTutorial)("dashText",
                                                                                              dashText);
    f("dashCount", dashCount)("electroWipe", electroWipe)("repairGoal", repairGoal)("doubleAfter",
                                                                                    doubleAfter);
    f("twoGenAfter", twoGenAfter)("threeGenAfter", threeGenAfter)("baseTime", baseTime)("hasIntro", hasIntro);
    f("calmLevel", calmLevel)("defectCap", defectCap)("soloHaunt", soloHaunt)("repairCount", repairCount);
    f("defectCount", defectCount)("randomDefect", randomDefect)("gameEnded", gameEnded);
    f("totalEngines", totalEngines)("difficulty", difficulty)("delayState", delayState);
    f("locationDelay", locationDelay)("deadDelay", deadDelay)("mcontrols", mcontrols)("xFlipDelay",
                                                                                      xFlipDelay);
    f("aniDelay", aniDelay);
}

void RotationScript::Start()
{
    locationDelay = engine::Ref<engine::GameObject>(gameObject());
    xFlipDelay = 1;
    aniDelay = droneAnimator;

    engine::Preferences* prefs = Store();
    difficulty = static_cast<float>(ManagerScript::StoredMode(prefs, 0));
    if (difficulty == 2.0f)
    {
        droneState = 2;
        if (droneAnimator)
        {
            droneAnimator->gameObject().SetActive(false);
        }
    }

    totalEngines = static_cast<int>(goodEngines.size());
    blackout = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());

    if (scoreText)
    {
        scoreText->SetText(std::to_string(repairCount));
    }
    if (capText)
    {
        capText->SetText("   / " + std::to_string(repairGoal));
    }

    ManagerScript* manager = ManagerScript::instance;
    if (boss.size() == 3 && manager != nullptr && manager->introReady)
    {
        if (dashTutorial)
        {
            dashTutorial->SetActive(true);
        }
        dashCount = 1;
        UpdateDashText();
    }
}

engine::Preferences* RotationScript::Store() const
{
    if (ManagerScript* manager = ManagerScript::instance)
    {
        return manager->Prefs();
    }
    // A level run without a manager (a test or a tool) still reads the engine's store.
    auto* system = GetEngine().GetSystem<engine::PreferencesSystem>();
    return system != nullptr ? &system->Store() : nullptr;
}

void RotationScript::GameStarter()
{
    StartRoutine(Rotation());
}

void RotationScript::DashCounter()
{
    // Outside the tutorial the counter has nothing left to count.
    if (dashCount >= 5)
    {
        return;
    }
    int done = dashCount;
    dashCount = done + 1;
    if (done == 4)
    {
        if (ManagerScript* manager = ManagerScript::instance)
        {
            manager->introReady = false;
        }
        if (dashTutorial)
        {
            dashTutorial->SetActive(false);
        }
        return;
    }
    UpdateDashText();
}

void RotationScript::UpdateDashText()
{
    if (!dashText)
    {
        return;
    }
    ManagerScript* manager = ManagerScript::instance;
    std::string before = manager != nullptr ? ManagerScript::Line(manager->menuTxt, 20) : std::string();
    std::string after = manager != nullptr ? ManagerScript::Line(manager->menuTxt, 21) : std::string();
    dashText->SetText(before + " " + std::to_string(dashCount - 1) + " / 4 " + after);
}

engine::Routine RotationScript::Rotation()
{
    if (!calmLevel)
    {
        co_await engine::Wait{0.5};
        if (bigStriga)
        {
            bigStriga->BossStart();
        }
        else
        {
            GhostIntro();
        }
    }
    while (!gameEnded && defectCount < repairGoal)
    {
        co_await engine::Wait{0.5};
        if (BrokenCount() < defectCap)
        {
            DefectCreator();
        }
        co_await engine::Wait{2.5};
    }
}

int RotationScript::BrokenCount() const
{
    return totalEngines - static_cast<int>(goodEngines.size());
}

float RotationScript::RepairTime() const
{
    if (difficulty == 0.0f)
    {
        return kEndlessRepairTime;
    }
    float time = baseTime - static_cast<float>(repairCount) - kRepairSecondsPerDifficulty * difficulty +
                 kRepairSecondsPerDifficulty;
    if (time < kShortestRepairTime)
    {
        engine::Log::Warn("director",
                          "repair time " + std::to_string(time) + " s is not positive; baseTime is too low");
        time = kShortestRepairTime;
    }
    return time;
}

void RotationScript::DefectCreator()
{
    // A rotation step that was already under way when the level ended breaks nothing more.
    if (gameEnded)
    {
        return;
    }
    // A generator destroyed with its scene part no longer counts as working.
    std::erase_if(goodEngines, [](const engine::Ref<EngineScript>& e) { return !e; });
    if (goodEngines.empty())
    {
        engine::Log::Warn("director", "no working generator to break; defectCap exceeds the generators");
        return;
    }
    if (junkPool.empty() && junkPoolOverride.empty())
    {
        engine::Log::Warn("director", "the part bag is empty; no defect made");
        return;
    }
    int index = GetEngine().random.Range(0, static_cast<int>(goodEngines.size()));
    EngineScript* generator = goodEngines[static_cast<std::size_t>(index)].Get();
    goodEngines.erase(goodEngines.begin() + index);

    randomDefect[0] = RandomizedWant();
    if (defectCount < doubleAfter)
    {
        randomDefect[1] = kNoPart;
    }
    else
    {
        randomDefect[1] = RandomizedWant();
    }
    if (randomDefect[0] == randomDefect[1] && randomDefect[1] != kNoPart)
    {
        DuplicateRemover();
    }
    ++defectCount;
    Report("defect", generator->gameObject().name + " wants " + std::to_string(randomDefect[0]) + " " +
                         std::to_string(randomDefect[1]));

    generator->DefectStart(randomDefect, RepairTime());
    if (camScript)
    {
        camScript->Shakedown(0.2f, 0.2f);
    }
}

int RotationScript::RandomizedWant()
{
    if (!junkPoolOverride.empty())
    {
        int code = junkPoolOverride.front();
        junkPoolOverride.erase(junkPoolOverride.begin());
        return code;
    }
    if (junkPool.empty())
    {
        // Only the second slot can meet an empty bag (DefectCreator checks before the first draw); the
        // defect then wants a single part.
        engine::Log::Warn("director", "the part bag ran empty during a draw");
        return kNoPart;
    }
    int index = GetEngine().random.Range(0, static_cast<int>(junkPool.size()));
    int code = junkPool[static_cast<std::size_t>(index)];
    junkPool.erase(junkPool.begin() + index);
    return code;
}

void RotationScript::Report(const char* event, std::string detail) const
{
    engine::RunEvents::Post(GetEngine(), event, gameObject().name, std::move(detail));
}

void RotationScript::Decide(const char* outcome) const
{
    if (auto* run = GetEngine().GetSystem<engine::RunEvents>())
    {
        run->Decide(outcome, gameObject().name);
    }
}

void RotationScript::DuplicateRemover()
{
    // The duplicate goes back only after the redraw, so the redraw cannot hand it out again at once. Each
    // redraw takes one code out of the bag, so the recursion ends at the latest when the bag is empty.
    int kept = randomDefect[1];
    randomDefect[1] = RandomizedWant();
    if (randomDefect[1] == randomDefect[0])
    {
        DuplicateRemover();
    }
    junkPool.push_back(kept);
}

void RotationScript::RepairFinished(EngineScript& customer)
{
    goodEngines.emplace_back(customer);
    if (defectCap == 2 && repairCount >= threeGenAfter)
    {
        defectCap = 3;
    }
    else if (defectCap == 1 && repairCount >= twoGenAfter)
    {
        defectCap = 2;
    }
    // The settling repair may finish after victory (the overlay lets game time run again): the arena has
    // been cleared by then, so no enemy comes back out.
    if (gameEnded)
    {
        return;
    }
    // The first repair's settling ends 2 s after it, by which time a second repair may already have
    // counted; the first haunting enemy still comes out then, not never.
    if (calmLevel && !hauntBegun && repairCount >= 1)
    {
        GhostIntro();
        return;
    }
    if (soloHaunt && boss.size() >= 2)
    {
        soloHaunt = false;
        for (std::size_t i = 1; i < boss.size(); ++i)
        {
            if (boss[i])
            {
                boss[i]->Spawn();
            }
        }
    }
}

bool RotationScript::OverlayHoldsDroneHit() const
{
    return upscaleAniScript && upscaleAniScript->droneHit;
}

void RotationScript::GhostIntro()
{
    if (gameEnded)
    {
        return;
    }
    if (OverlayHoldsDroneHit())
    {
        if (delayState == 0 || delayState == 1)
        {
            delayState = 1;
        }
        return;
    }
    if (boss.empty() || !boss[0])
    {
        // Nothing to bring out: no intro either, so the game is never frozen waiting for one.
        engine::Log::Warn("director", "the level has no haunting enemy to bring out");
        return;
    }
    ManagerScript* manager = ManagerScript::instance;
    if (manager != nullptr && manager->introReady && hasIntro)
    {
        manager->introReady = false;
        if (playerScript)
        {
            playerScript->inputsBlocked = true;
        }
        if (upscaleAniScript)
        {
            upscaleAniScript->Activator("introStart", transform(), 1);
        }
        Freeze();
    }
    soloHaunt = true;
    hauntBegun = true;
    boss[0]->Spawn();
}

void RotationScript::ScoreUpdate(engine::Transform& gen, engine::Animator* genAnim, int xFlip)
{
    if (gameEnded)
    {
        return;
    }
    if (OverlayHoldsDroneHit() && repairCount + 1 == repairGoal)
    {
        delayState = 3;
        locationDelay = engine::Ref<engine::GameObject>(gen.gameObject());
        aniDelay = engine::Ref<engine::Animator>(genAnim);
        xFlipDelay = xFlip;
        return;
    }
    ++repairCount;
    if (auto* run = GetEngine().GetSystem<engine::RunEvents>())
    {
        run->AddRepair();
        run->Record("repair", gen.gameObject().name);
    }
    if (scoreText)
    {
        scoreText->SetText(std::to_string(repairCount));
    }
    if (repairCount != repairGoal)
    {
        if (genAnim != nullptr)
        {
            genAnim->SetTrigger("fixed");
        }
        return;
    }

    ManagerScript* manager = ManagerScript::instance;
    engine::Preferences* prefs = Store();
    if (difficulty == 2.0f && manager != nullptr && prefs != nullptr)
    {
        std::string key = std::to_string(manager->nextLevel) + "H";
        if (prefs->GetInt(key, 0) == 0)
        {
            prefs->SetInt(key, 1);
            const int hardCount = ManagerScript::StoredHardCount(prefs);
            prefs->SetInt("hardCount", std::min(hardCount + 1, ManagerScript::kLastChapter));
        }
    }
    if (waveSprite)
    {
        waveSprite->transform().SetLocalScale({static_cast<float>(xFlip), 1.0f, 1.0f});
    }
    if (playerScript)
    {
        playerScript->inputsBlocked = true;
    }
    gameEnded = true;
    Decide("victory");
    if (manager != nullptr)
    {
        manager->PlayLongSound(victoryClip);
    }
    if (upscaleAniScript)
    {
        upscaleAniScript->Activator("genFix", gen, 1);
        upscaleAniScript->genAnim = engine::Ref<engine::Animator>(genAnim);
    }
    if (manager != nullptr)
    {
        manager->AudioPause(true);
        manager->AudioRemoveAll();
    }
    Freeze();
}

void RotationScript::Gameover(engine::Transform& location, bool dead, int xFlip)
{
    // Whoever reported this hit named itself just before; take the name now so it cannot stick to a later
    // hit, and say in the run's events what became of the hit.
    std::string reporter;
    if (dead)
    {
        if (auto* run = GetEngine().GetSystem<engine::RunEvents>())
        {
            reporter = run->TakeReporter();
        }
    }
    auto hit = [&](const char* verdict)
    {
        if (auto* run = GetEngine().GetSystem<engine::RunEvents>())
        {
            run->Record("hit", reporter, verdict);
        }
    };
    if (gameEnded)
    {
        if (dead)
        {
            hit("ignored: shift over");
        }
        return;
    }
    ManagerScript* manager = ManagerScript::instance;
    if (dead)
    {
        if (playerScript && playerScript->dashing)
        {
            hit("ignored: dashing");
            return;
        }
        if (droneState == 1)
        {
            hit("ignored: drone down");
            return;
        }
        if (manager != nullptr && !dmgAudio.empty())
        {
            int pick = GetEngine().random.Range(0, static_cast<int>(dmgAudio.size()));
            manager->PlayLongSound(dmgAudio[static_cast<std::size_t>(pick)]);
        }
        hit(droneState == 0 ? "counted: drone lost" : "counted: shift over");
    }
    else if (OverlayHoldsDroneHit())
    {
        delayState = 2;
        locationDelay = engine::Ref<engine::GameObject>(location.gameObject());
        deadDelay = false;
        xFlipDelay = xFlip;
        return;
    }

    Freeze();
    if (manager != nullptr)
    {
        manager->AudioPause(true);
    }
    if (playerScript)
    {
        playerScript->inputsBlocked = true;
    }

    if (!dead)
    {
        if (blackout)
        {
            blackout->SetEnabled(true);
        }
        gameEnded = true;
        Decide("gameover");
        if (manager != nullptr)
        {
            manager->AudioRemoveAll();
        }
        if (upscaleAniScript)
        {
            upscaleAniScript->Activator("genDeath", location, xFlip);
        }
        return;
    }
    if (droneState == 0)
    {
        if (upscaleAniScript)
        {
            upscaleAniScript->droneHit = true;
        }
        droneState = 1;
        Report("drone lost");
        StartRoutine(DroneRoutine());
        if (upscaleAniScript && playerScript)
        {
            upscaleAniScript->Activator("droneDeath", playerScript->transform(), 1);
        }
        return;
    }
    // droneState 2: no drone left to take the hit.
    if (blackout)
    {
        blackout->SetEnabled(true);
    }
    gameEnded = true;
    Decide("gameover");
    if (manager != nullptr)
    {
        manager->AudioRemoveAll();
    }
    if (upscaleAniScript)
    {
        upscaleAniScript->Activator("charaDeath", location, 1);
    }
    if (mcontrols)
    {
        mcontrols->SetActive(false);
    }
}

void RotationScript::Freeze()
{
    GetEngine().time.timeScale = 0.0f;
}

engine::Routine RotationScript::DroneRoutine()
{
    co_await engine::Wait{0.01};
    if (droneAnimator)
    {
        droneAnimator->SetTrigger("death");
    }
    ManagerScript* manager = ManagerScript::instance;
    if (electroWipe)
    {
        if (manager != nullptr)
        {
            manager->PlayShortSound(electroWipeClip, false);
        }
        if (playerScript)
        {
            engine::Vec3 at = playerScript->transform().GetPosition();
            electroWipe->Activate(at.x, at.y);
        }
    }
    co_await engine::Wait{0.3};
    manager = ManagerScript::instance;
    if (manager != nullptr)
    {
        manager->PlayShortSound(droneDeathClip, false);
    }
    co_await engine::Wait{0.5};
    ++droneState;
    double absence = 6.0 * static_cast<double>(difficulty) + 2.7;
    co_await engine::Wait{absence};
    if (droneAnimator)
    {
        droneAnimator->SetTrigger("start");
    }
    if (playerScript && playerScript->droneHolo)
    {
        playerScript->droneHolo->SetTrigger("appear");
    }
    manager = ManagerScript::instance;
    if (manager != nullptr)
    {
        manager->PlayShortSound(droneRepairAudio, false);
    }
    if (playerScript)
    {
        playerScript->StartRoutine(playerScript->MaterialSwapper());
    }
    droneState = 0;
    Report("drone back");
}

void RotationScript::AntiDronebug()
{
    int held = delayState;
    delayState = 0;
    engine::Transform& where = locationDelay ? locationDelay->transform() : transform();
    switch (held)
    {
    case 1:
        GhostIntro();
        break;
    case 2:
        Gameover(where, deadDelay, xFlipDelay);
        break;
    case 3:
        ScoreUpdate(where, aniDelay.Get(), xFlipDelay);
        break;
    default:
        break;
    }
}

} // namespace game
