// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <set>

#include <climits>
#include <gtest/gtest.h>

#include "ShiftFixture.h"

namespace game::test
{
namespace
{
// Drives the director of a level through small complete levels: which parts a defect asks for, how
// long a repair may take, how many generators are broken at once, and what a win, an expiry or a
// hit does. A test sets preferences and director fields, calls Begin() so that starting components
// see them, then calls the director directly or lets time pass with Run(). Results are read from
// director fields, animator triggers, sounds and the time scale. A drone hit holds later level
// events back until ReleaseDroneHit(). Sorted() takes a copy, so bags can be compared without
// regard to order.
std::vector<int> Sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}
} // namespace

// Checks the time limit against both of its inputs. Each case gets a level of its own, so neither
// the stored mode nor the repair count carries over to the next one.
TEST(RotationScript, RepairTimeFollowsTheModeAndTheRepairsSoFar)
{
    struct Case
    {
        int mode;
        int repairsBefore;
        float expected;
    };
    // Mode 0 stays at 99 s whatever the count. Modes 1 and 2 start at 40 s and 30 s and lose one
    // second per earlier repair, so three repairs give 40 - 3 = 37 and 30 - 3 = 27.
    for (Case c : {Case{0, 0, 99.0f}, Case{0, 3, 99.0f}, Case{1, 0, 40.0f}, Case{1, 3, 37.0f},
                   Case{2, 0, 30.0f}, Case{2, 3, 27.0f}})
    {
        ShiftLevel level;
        level.Prefs().SetInt("mode", c.mode);
        level.Begin();
        // The count is written straight into the director, which spares the test three real
        // repairs. It has to be in place before DefectCreator, since the limit is expected to be
        // fixed when the defect is made.
        level.director->repairCount = c.repairsBefore;
        level.director->DefectCreator();
        EngineScript* broken = level.BrokenGenerator();
        // ASSERT stops the test here, because the next check reads through the pointer.
        ASSERT_NE(broken, nullptr) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(broken->requiredTime, c.expected)
            << "mode " << c.mode << ", repairs " << c.repairsBefore;
        // The broken generator leaves the list of working ones: three were built, so two remain.
        EXPECT_EQ(level.director->goodEngines.size(), 2u);
        EXPECT_EQ(level.director->defectCount, 1);
    }
}

// Nothing is stored under "mode" before the first frame, so this covers a first start of the game.
// Drone state 0 means the drone is there and can take a hit.
TEST(RotationScript, ModeThatWasNeverStoredPlaysAsModeZero)
{
    ShiftLevel level;
    level.Begin();
    EXPECT_EQ(level.director->difficulty, 0.0f);
    EXPECT_EQ(level.director->droneState, 0);
}

// From issue 12: a stored mode outside 0..2 was used as given, and mode 7 ended chapter 1 in game over.
TEST(RotationScript, StoredModeOutsideItsRangePlaysAsTheNearestMode)
{
    struct Case
    {
        int stored;
        float difficulty;
        float repairTime;
        int droneState;
    };
    // Values above the range play as mode 2 and values below it as mode 0. The two integer limits
    // are included so that any arithmetic done on the value before it is limited would show up as
    // well.
    for (Case c : {Case{7, 2.0f, 30.0f, 2}, Case{INT_MAX, 2.0f, 30.0f, 2}, Case{-1, 0.0f, 99.0f, 0},
                   Case{INT_MIN, 0.0f, 99.0f, 0}})
    {
        ShiftLevel level;
        level.Prefs().SetInt("mode", c.stored);
        level.Begin();
        EXPECT_EQ(level.director->difficulty, c.difficulty) << "mode " << c.stored;
        EXPECT_EQ(level.director->droneState, c.droneState) << "mode " << c.stored;
        // The difficulty field alone does not prove enough: the repair time, 30 s or 99 s, shows
        // that the limited mode also reaches the defects made later.
        level.director->DefectCreator();
        ASSERT_NE(level.BrokenGenerator(), nullptr) << "mode " << c.stored;
        EXPECT_FLOAT_EQ(level.BrokenGenerator()->requiredTime, c.repairTime) << "mode " << c.stored;
    }
}

// Guards the lower end of the time limit, where a short base time meets many repairs.
TEST(RotationScript, RepairTimeNeverReachesZeroWhateverTheContent)
{
    ShiftLevel level;
    level.Prefs().SetInt("mode", 2);
    // In the first test mode 2 lies 10 s below mode 1 and each repair takes off one second. Plain
    // subtraction of both from this base would give 12 - 10 - 5 = -3, so a positive result needs a
    // lower bound. The exact bound is left open here.
    level.director->baseTime = 12.0f;
    level.Begin();
    level.director->repairCount = 5;
    level.director->DefectCreator();
    ASSERT_NE(level.BrokenGenerator(), nullptr);
    EXPECT_GT(level.BrokenGenerator()->requiredTime, 0.0f);
}

TEST(RotationScript, FirstDefectsWantOnePartUntilDoubleAfter)
{
    // Five generators, because nothing is repaired in this test and each of the five defects needs
    // a working one to break.
    ShiftLevel level(5);
    level.director->doubleAfter = 3;
    // Twelve parts are enough for the three single wants and two double wants, 3 + 2 * 2 = 7
    // draws, so an empty bag cannot be the reason for a missing second part.
    level.director->junkPool = {1, 1, 1, 2, 2, 2, 4, 4, 4, 5, 5, 5};
    level.Begin();
    for (int i = 0; i < 5; ++i)
    {
        level.director->DefectCreator();
        const auto& d = level.director->randomDefect;
        // Index i is also the number of defects made before this one. With doubleAfter at 3,
        // defects 1 to 3 have i = 0, 1, 2 and want one part; defects 4 and 5 want two.
        if (i < 3)
        {
            // The code 10 in the second slot stands for "no second part". It is not a part code
            // and does not occur in the bag.
            EXPECT_EQ(d[1], 10) << "defect " << i + 1 << " wants one part";
        }
        else
        {
            EXPECT_NE(d[1], 10) << "defect " << i + 1 << " wants two parts";
            EXPECT_NE(d[0], d[1]) << "a defect never wants the same part twice";
        }
    }
}

// Parts in the override queue are handed out from the front before the bag is touched. The codes
// in the queue and in the bag differ, so the result shows which of the two a part came from.
TEST(RotationScript, OverrideQueueIsUsedFirstInOrder)
{
    ShiftLevel level;
    level.director->junkPoolOverride = {5, 1};
    level.director->junkPool = {2, 4};
    level.Begin();
    level.director->DefectCreator();
    EXPECT_EQ(level.director->randomDefect, (std::array<int, 2>{5, 1}));
    EXPECT_TRUE(level.director->junkPoolOverride.empty());
    // Compared in sorted order, so the test does not depend on how the bag arranges its parts.
    EXPECT_EQ(Sorted(level.director->junkPool), (std::vector<int>{2, 4})) << "the bag is untouched";
    EXPECT_EQ(level.BrokenGenerator()->want, (std::array<int, 2>{5, 1})) << "the generator copies the wants";
}

// A defect must not want the same part twice. The second draw is repeated when it equals the
// first, and the rejected part returns to the bag only after that, so the redraw cannot pick it up
// again.
TEST(RotationScript, DuplicateIsRedrawnAndGoesBackOnlyAfterTheRedraw)
{
    {
        // Deterministic: the queue hands out 2 twice, the redraw can only come from the bag.
        ShiftLevel level;
        level.director->junkPoolOverride = {2, 2};
        level.director->junkPool = {4};
        level.Begin();
        level.director->DefectCreator();
        EXPECT_EQ(level.director->randomDefect, (std::array<int, 2>{2, 4}));
        // The 4 was used for the redraw and the rejected 2 was put back. It came from the queue
        // but ends up in the bag.
        EXPECT_EQ(level.director->junkPool, (std::vector<int>{2}));
    }
    {
        // Content whose bag holds nothing but the duplicate: the redraw finds the bag empty (the duplicate
        // is not back yet), so the defect wants one part instead of drawing the same code forever.
        ShiftLevel level;
        level.director->junkPoolOverride = {2, 2};
        level.director->junkPool.clear();
        level.Begin();
        level.director->DefectCreator();
        // The first 2 stays in slot 0, and slot 1 falls back to 10, the code for no second part.
        EXPECT_EQ(level.director->randomDefect, (std::array<int, 2>{2, 10}));
        EXPECT_EQ(level.director->junkPool, (std::vector<int>{2}));
    }
    // A bag of 2, 2, 4: whatever the draws, the defect wants 2 and 4 and one 2 is left in the bag.
    for (std::uint64_t seed = 1; seed <= 24; ++seed)
    {
        ShiftLevel level;
        level.engine.random.Seed(seed);
        level.director->junkPool = {2, 2, 4};
        level.Begin();
        level.director->DefectCreator();
        // The order of the two wants depends on the seed, so they are sorted before comparing.
        std::vector<int> wants{level.director->randomDefect[0], level.director->randomDefect[1]};
        EXPECT_EQ(Sorted(wants), (std::vector<int>{2, 4})) << "seed " << seed;
        EXPECT_EQ(level.director->junkPool, (std::vector<int>{2})) << "seed " << seed;
    }
}

// Covers the two reasons for making no defect. In both cases the call must return without counting
// a defect or taking a generator off the list.
TEST(RotationScript, EmptyBagOrNoWorkingGeneratorMakesNoDefect)
{
    ShiftLevel level(1);
    level.director->junkPool.clear();
    level.Begin();
    level.director->DefectCreator();
    EXPECT_EQ(level.director->defectCount, 0);
    EXPECT_EQ(level.director->goodEngines.size(), 1u);

    // Refilling the bag makes the same call succeed, which shows that the failed attempt left the
    // director in a usable state.
    level.director->junkPool = {1, 2, 4};
    level.director->DefectCreator();
    EXPECT_EQ(level.director->defectCount, 1);
    level.director->DefectCreator(); // the only generator is already broken
    EXPECT_EQ(level.director->defectCount, 1);
}

// The thresholds say after how many repairs the cap may be 2 or 3, but one repair raises it by at
// most one step.
TEST(RotationScript, CapRisesOneStepPerRepair)
{
    struct Case
    {
        int twoAfter;
        int threeAfter;
        std::vector<int> capAfterEachRepair;
    };
    // With both thresholds at 0 the cap still goes 2, then 3, and stays there. With 2 and 3 it
    // stays 1 after the first repair and then follows the count. With 1 and 99 the third step is
    // out of reach, so the cap rests at 2.
    for (const Case& c : {Case{0, 0, {2, 3, 3}}, Case{2, 3, {1, 2, 3}}, Case{1, 99, {2, 2, 2}}})
    {
        ShiftLevel level(4);
        level.director->twoGenAfter = c.twoAfter;
        level.director->threeGenAfter = c.threeAfter;
        level.director->calmLevel = false;
        level.Begin();
        for (std::size_t i = 0; i < c.capAfterEachRepair.size(); ++i)
        {
            level.director->DefectCreator();
            // Each pass repairs its generator before the next defect, so exactly one is broken
            // here and the lookup has one possible answer.
            EngineScript* g = level.BrokenGenerator();
            // A repair takes two calls in this order: ScoreUpdate counts it, and RepairFinished
            // puts the generator back among the working ones.
            level.director->ScoreUpdate(g->transform(), g->animator.Get(), g->xFlip);
            level.director->RepairFinished(*g);
            EXPECT_EQ(level.director->defectCap, c.capAfterEachRepair[i])
                << "after repair " << i + 1 << " with twoGenAfter " << c.twoAfter;
        }
    }
}

// Lets the director's own routine make the defects instead of calling DefectCreator. The goal is
// 2, and the cap is raised by hand so that cap and goal can be tested apart.
TEST(RotationScript, RotationBreaksOnARhythmWithinTheCapAndStopsAtTheGoal)
{
    ShiftLevel level(3);
    level.director->repairGoal = 2;
    level.Begin();
    level.director->GameStarter();
    // The two runs bracket the 0.5 s mark: nothing at 0.45 s, one defect by 0.55 s.
    level.Run(0.45);
    EXPECT_EQ(level.director->defectCount, 0);
    level.Run(0.1);
    EXPECT_EQ(level.director->defectCount, 1) << "the first defect of a calm level comes after 0.5 s";
    level.Run(3.0);
    EXPECT_EQ(level.director->defectCount, 1) << "cap 1: no second defect while one generator is broken";
    level.director->defectCap = 2;
    level.Run(3.0);
    EXPECT_EQ(level.director->defectCount, 2);
    // A cap of 3 with a third generator still working leaves the goal as the one thing that can
    // stop a third defect.
    level.director->defectCap = 3;
    level.Run(6.0);
    EXPECT_EQ(level.director->defectCount, 2) << "the level makes repairGoal defects, no more";
}

// Repairs the same generator twice with a goal of 2, so the effects of an ordinary repair and of
// the winning one can be compared side by side.
TEST(RotationScript, VictoryAtTheGoalFreezesAndHandsOverToTheOverlay)
{
    ShiftLevel level;
    level.director->repairGoal = 2;
    level.Begin();
    // Cleared first, so that the later check for blocked inputs proves the victory blocked them.
    level.player->inputsBlocked = false;
    EngineScript* g = level.gens[1];
    level.director->ScoreUpdate(g->transform(), g->animator.Get(), -1);
    EXPECT_EQ(level.director->repairCount, 1);
    EXPECT_EQ(level.director->scoreText->GetText(), "1");
    EXPECT_TRUE(ShiftLevel::Triggered(g->animator.Get(), "fixed"));
    EXPECT_FALSE(level.director->gameEnded);
    // No animation transition consumes the trigger, so the one set by the first repair would still
    // be there and break the check after the second.
    ShiftLevel::ClearTriggers(g->animator.Get());

    level.director->ScoreUpdate(g->transform(), g->animator.Get(), -1);
    EXPECT_EQ(level.director->repairCount, 2);
    EXPECT_TRUE(level.director->gameEnded);
    EXPECT_FALSE(ShiftLevel::Triggered(g->animator.Get(), "fixed")) << "the overlay marks the winner later";
    EXPECT_EQ(level.overlay->lastCommand, "genFix");
    EXPECT_EQ(level.overlay->genAnim.Get(), g->animator.Get());
    EXPECT_EQ(level.engine.time.timeScale, 0.0f);
    EXPECT_TRUE(level.player->inputsBlocked);
    // The last argument of ScoreUpdate is the side, -1 or 1, and it ends up as the horizontal
    // scale that mirrors the wave.
    EXPECT_EQ(level.director->waveSprite->transform().GetLocalScale().x, -1.0f);
    EXPECT_TRUE(level.LongPlayed("victory"));
    EXPECT_TRUE(level.manager->backgroundSoundDisabled);

    level.director->ScoreUpdate(g->transform(), g->animator.Get(), 1);
    EXPECT_EQ(level.director->repairCount, 2) << "repairs after the end are ignored";
}

// Wins with the second repair and then sends the calls that can still arrive late: the end of that
// repair and a request for another defect.
TEST(RotationScript, NothingBreaksOrComesOutAfterTheLevelHasEnded)
{
    ShiftLevel level(3, 2);
    level.director->repairGoal = 2;
    level.Begin();
    level.director->DefectCreator();
    EngineScript* first = level.BrokenGenerator();
    level.director->ScoreUpdate(first->transform(), first->animator.Get(), 1);
    level.director->RepairFinished(*first);
    // Shows that one ghost is out and the rest are due at the next repair. Without this state the
    // later check that ghost 1 stays away would prove nothing.
    ASSERT_TRUE(level.director->soloHaunt);
    level.director->DefectCreator();
    EngineScript* last = level.BrokenGenerator();
    level.director->ScoreUpdate(last->transform(), last->animator.Get(), 1);
    ASSERT_TRUE(level.director->gameEnded);

    // With time running, only the ended state of the level can hold the ghosts and defects back,
    // not the freeze.
    level.engine.time.timeScale = 1.0f; // the victory scene lets game time run again
    level.director->RepairFinished(*last);
    EXPECT_EQ(level.director->goodEngines.size(), 3u) << "the generator is back on the list";
    EXPECT_EQ(level.ghosts[1]->spawns, 0) << "but the others stay away";
    level.director->DefectCreator();
    EXPECT_EQ(level.director->defectCount, 2);
    EXPECT_EQ(level.BrokenGenerator(), nullptr);
}

// The key is made from the manager's nextLevel and an "H", here "4H". The shared counter goes up
// only when that key is new.
TEST(RotationScript, HardModeWinStoresTheChapterKeyAndCountOnce)
{
    ShiftLevel level;
    level.Prefs().SetInt("mode", 2);
    level.Prefs().SetInt("hardCount", 2);
    level.director->repairGoal = 1;
    level.Begin();
    level.manager->nextLevel = 4;
    EngineScript* g = level.gens[0];
    for (int win = 0; win < 2; ++win)
    {
        // Undoes the end of the level so that the same chapter can be won a second time. The count
        // goes from 2 to 3 at the first win and must stay 3 at the second.
        level.director->gameEnded = false;
        level.director->repairCount = 0;
        level.director->ScoreUpdate(g->transform(), g->animator.Get(), 1);
        EXPECT_TRUE(level.director->gameEnded);
    }
    EXPECT_EQ(level.Prefs().GetInt("4H", 0), 1);
    EXPECT_EQ(level.Prefs().GetInt("hardCount", 0), 3);
}

// From issue 12: a stored count of INT_MAX overflowed at the next hard-mode win (UBSan stopped the run).
TEST(RotationScript, HardModeWinWithACountBeyondTheChaptersStaysInRange)
{
    // One value far above the range, one at its upper end and one below it. The first two end at
    // 13. The negative one is taken as 0, so this win makes it 1.
    for (int stored : {INT_MAX, 13, -8})
    {
        ShiftLevel level;
        level.Prefs().SetInt("mode", 2);
        level.Prefs().SetInt("hardCount", stored);
        level.director->repairGoal = 1;
        level.Begin();
        level.manager->nextLevel = 2;
        // The win is scored without an animator, so this also covers a null one at the goal.
        level.director->ScoreUpdate(level.gens[0]->transform(), nullptr, 1);
        EXPECT_TRUE(level.director->gameEnded);
        EXPECT_EQ(level.Prefs().GetInt("hardCount", 0), stored < 0 ? 1 : 13) << "stored " << stored;
    }
}

// Mode 1 reaches the goal like any other mode but must leave both hard-mode entries absent, not
// merely at 0, which is why HasKey is used instead of GetInt.
TEST(RotationScript, WinOutsideHardModeStoresNoHardKey)
{
    ShiftLevel normal;
    normal.Prefs().SetInt("mode", 1);
    normal.director->repairGoal = 1;
    normal.Begin();
    normal.manager->nextLevel = 5;
    normal.director->ScoreUpdate(normal.gens[0]->transform(), nullptr, 1);
    EXPECT_TRUE(normal.director->gameEnded);
    EXPECT_FALSE(normal.Prefs().HasKey("5H"));
    EXPECT_FALSE(normal.Prefs().HasKey("hardCount"));
}

TEST(RotationScript, GeneratorThatRunsOutOfTimeEndsTheLevel)
{
    ShiftLevel level;
    level.Prefs().SetInt("mode", 1);
    // Mode 1 uses the base time as it is when there are no repairs yet, so the limit is 1 s. The
    // runs stop at 0.9 s and 1.2 s, one on each side of it.
    level.director->baseTime = 1.0f;
    level.Begin();
    level.director->DefectCreator();
    EngineScript* g = level.BrokenGenerator();
    level.Run(0.9);
    EXPECT_FALSE(level.director->gameEnded);
    level.Run(0.3);
    EXPECT_TRUE(level.director->gameEnded);
    EXPECT_EQ(level.overlay->lastCommand, "genDeath");
    EXPECT_EQ(level.engine.time.timeScale, 0.0f);
    EXPECT_TRUE(level.director->GetComponent<engine::SpriteRenderer>()->IsEnabled()) << "blackout shown";
    // The fixture names its explosion clips after their side, so the expected name is rebuilt from
    // the generator's soundSide.
    EXPECT_TRUE(level.LongPlayed("explo" + std::to_string(g->soundSide)));
    EXPECT_TRUE(level.manager->backgroundSoundDisabled);
    EXPECT_TRUE(level.player->inputsBlocked);
}

// In mode 2 the level starts in drone state 2, drone gone, so no hit is absorbed.
TEST(RotationScript, ModeTwoSendsTheDroneAwaySoTheFirstHitEndsTheLevel)
{
    ShiftLevel level;
    level.Prefs().SetInt("mode", 2);
    level.Begin();
    EXPECT_EQ(level.director->droneState, 2);
    EXPECT_FALSE(level.drone->gameObject().activeSelf());

    level.player->Gameover();
    EXPECT_TRUE(level.director->gameEnded);
    EXPECT_EQ(level.overlay->lastCommand, "charaDeath");
    EXPECT_FALSE(level.overlay->droneHit);
    EXPECT_FALSE(level.controls->activeSelf()) << "on-screen controls hidden";
    EXPECT_TRUE(level.director->GetComponent<engine::SpriteRenderer>()->IsEnabled());
    // Which of the two hit sounds is played is left open, so either one passes.
    EXPECT_TRUE(level.LongPlayed("hit0") || level.LongPlayed("hit1"));
}

// Follows the drone through its states in mode 1: 0 is ready, 1 is hit and being destroyed, 2 is
// gone. The test uses one level throughout because each step depends on the state the last one
// left.
TEST(RotationScript, DroneTakesOneHitThenIsGoneForAWhile)
{
    ShiftLevel level;
    level.Prefs().SetInt("mode", 1);
    level.Begin();
    // Cleared so that the check after the hit shows that the hit blocked the inputs.
    level.player->inputsBlocked = false;

    level.player->dashing = true;
    level.player->Gameover();
    EXPECT_EQ(level.director->droneState, 0) << "a hit while dashing is ignored";
    EXPECT_EQ(level.engine.time.timeScale, 1.0f);
    EXPECT_TRUE(level.LongSounds().empty()) << "an ignored hit makes no sound";
    level.player->dashing = false;

    level.player->Gameover();
    EXPECT_EQ(level.director->droneState, 1);
    EXPECT_TRUE(level.overlay->droneHit);
    EXPECT_EQ(level.overlay->lastCommand, "droneDeath");
    EXPECT_EQ(level.engine.time.timeScale, 0.0f);
    EXPECT_TRUE(level.player->inputsBlocked);
    EXPECT_FALSE(level.director->gameEnded);

    // Two seconds of real time pass while game time stands still, so the death trigger must not be
    // set yet.
    level.Run(2.0); // the overlay plays on real time; the drone routine waits for game time
    EXPECT_FALSE(ShiftLevel::Triggered(level.drone, "death"));
    level.ReleaseDroneHit();
    level.Run(0.1);
    EXPECT_TRUE(ShiftLevel::Triggered(level.drone, "death"));
    // 0.1 + 0.5 = 0.6 s of game time since the release, still inside the 0.81 s. The next 0.3 s
    // bring it to 0.9 s, past the end of that window.
    level.Run(0.5);
    level.player->Gameover();
    EXPECT_FALSE(level.director->gameEnded) << "a second hit within 0.81 s is ignored";
    EXPECT_EQ(level.director->droneState, 1);
    level.Run(0.3);
    EXPECT_EQ(level.director->droneState, 2);
    // Now 8.9 s after the release. The drone was destroyed at about 0.81 s, so it is due at about
    // 0.81 + 8.7 = 9.51 s and is still gone.
    level.Run(8.0);
    EXPECT_EQ(level.director->droneState, 2) << "mode 1: the drone is back only after 8.7 s";
    level.player->Gameover();
    EXPECT_TRUE(level.director->gameEnded) << "a hit without the drone ends the level";
    EXPECT_EQ(level.overlay->lastCommand, "charaDeath");
}

// The mode 0 counterpart: the way back takes 2.7 s instead of 8.7 s, and the drone must then be
// able to absorb a hit again.
TEST(RotationScript, DroneComesBackInModeZero)
{
    ShiftLevel level;
    level.Begin();
    level.player->Gameover();
    level.ReleaseDroneHit();
    level.Run(0.9);
    EXPECT_EQ(level.director->droneState, 2);
    // 0.9 + 2.4 = 3.3 s after the release, just short of the return at about 0.81 + 2.7 = 3.51 s.
    level.Run(2.4);
    EXPECT_EQ(level.director->droneState, 2);
    // Steps frame by frame so that the loop stops on the frame of the return, while the flash and
    // the short sound are still there to be checked. The limit of 60 frames, one second, keeps a
    // drone that never returns from hanging the test.
    for (int frame = 0; frame < 60 && level.director->droneState != 0; ++frame)
    {
        level.engine.RunFrames(1);
    }
    EXPECT_EQ(level.director->droneState, 0) << "mode 0: back 2.7 s after it was destroyed";
    EXPECT_LT(level.engine.time.time, 3.8);
    EXPECT_TRUE(ShiftLevel::Triggered(level.drone, "start"));
    EXPECT_TRUE(ShiftLevel::Triggered(level.holo, "appear"));
    EXPECT_EQ(level.player->bodyparts[0]->material, engine::MaterialKind::WhiteFlash) << "the player flashes";
    EXPECT_EQ(level.ShortCopies("droneRepair"), 1);
    level.Run(0.2);
    EXPECT_EQ(level.player->bodyparts[0]->material, engine::MaterialKind::Default);

    level.player->Gameover();
    EXPECT_EQ(level.director->droneState, 1) << "the returned drone takes the next hit";
    EXPECT_FALSE(level.director->gameEnded);
}

// An event that arrives during the overlay is kept in delayState: 0 for none, 1 for an intro, 2
// for a lost level, 3 for a win. Here a generator expires while the overlay is showing.
TEST(RotationScript, ExpiryDuringTheDroneHitOverlayEndsTheLevelAfterIt)
{
    ShiftLevel level;
    level.Prefs().SetInt("mode", 1);
    level.Begin();
    EngineScript* g = level.gens[1];
    level.player->Gameover();
    level.director->Gameover(g->transform(), false, -1);
    EXPECT_FALSE(level.director->gameEnded);
    EXPECT_EQ(level.director->delayState, 2);

    level.ReleaseDroneHit();
    EXPECT_EQ(level.director->delayState, 0);
    EXPECT_TRUE(level.director->gameEnded);
    EXPECT_EQ(level.overlay->lastCommand, "genDeath");
    // The release lets time run before it replays the held event. The replay must freeze it again,
    // so a time scale of 0 also proves that order.
    EXPECT_EQ(level.engine.time.timeScale, 0.0f);
}

// The goal is 2, so the first repair counts at once during the overlay and the second one, which
// would win, is held.
TEST(RotationScript, GoalReachedDuringTheDroneHitOverlayCountsAfterIt)
{
    ShiftLevel level;
    level.director->repairGoal = 2;
    level.Begin();
    EngineScript* g = level.gens[0];
    level.player->Gameover();
    level.director->ScoreUpdate(g->transform(), g->animator.Get(), 1);
    EXPECT_EQ(level.director->repairCount, 1) << "a repair that does not reach the goal is never held back";
    level.director->ScoreUpdate(g->transform(), g->animator.Get(), -1);
    // A held win does not add to the count yet. The replay adds it, so counting here too would
    // make it 3.
    EXPECT_EQ(level.director->repairCount, 1);
    EXPECT_EQ(level.director->delayState, 3);
    EXPECT_FALSE(level.director->gameEnded);

    level.ReleaseDroneHit();
    EXPECT_EQ(level.director->repairCount, 2);
    EXPECT_TRUE(level.director->gameEnded);
    EXPECT_EQ(level.overlay->lastCommand, "genFix");
    // The animator and the side -1 given to the held call must survive until the replay. The first
    // repair used side 1, so a mix-up would show in the wave.
    EXPECT_EQ(level.overlay->genAnim.Get(), g->animator.Get());
    EXPECT_EQ(level.director->waveSprite->transform().GetLocalScale().x, -1.0f);
}

// Only one event can be held at a time, so the three blocks check which one wins. A level end has
// priority over an intro in either order of arrival.
TEST(RotationScript, HeldIntroIsReplayedAndNeverDisplacesAHeldLevelEnd)
{
    {
        ShiftLevel level;
        level.Begin();
        level.player->Gameover();
        level.director->GhostIntro();
        EXPECT_EQ(level.director->delayState, 1);
        EXPECT_EQ(level.ghosts[0]->spawns, 0);
        level.ReleaseDroneHit();
        EXPECT_EQ(level.ghosts[0]->spawns, 1);
        EXPECT_TRUE(level.director->soloHaunt);
    }
    {
        // An expiry held back first must still end the level, even if an intro comes after it.
        ShiftLevel level;
        level.Begin();
        level.player->Gameover();
        level.director->Gameover(level.gens[0]->transform(), false, 1);
        level.director->GhostIntro();
        EXPECT_EQ(level.director->delayState, 2);
        level.ReleaseDroneHit();
        EXPECT_TRUE(level.director->gameEnded);
        EXPECT_EQ(level.overlay->lastCommand, "genDeath");
    }
    {
        // A later level end replaces a held intro.
        ShiftLevel level;
        level.Begin();
        level.player->Gameover();
        level.director->GhostIntro();
        level.director->Gameover(level.gens[0]->transform(), false, 1);
        EXPECT_EQ(level.director->delayState, 2);
    }
}

// Three ghosts in a calm level: the first repair brings out ghost 0 alone with its intro, the
// second brings out the remaining two. soloHaunt is true only between those repairs.
TEST(RotationScript, HauntingComesOutAtTheFirstRepairOfACalmLevelThenTheOthers)
{
    ShiftLevel level(3, 3);
    level.director->hasIntro = true;
    level.director->calmLevel = true;
    level.Begin();
    // Set after the first frame on purpose. With three ghosts and introReady already true at the
    // start, the level would open the dash tutorial.
    level.manager->introReady = true;
    level.player->inputsBlocked = false;
    level.director->DefectCreator();
    EngineScript* g = level.BrokenGenerator();
    level.director->ScoreUpdate(g->transform(), g->animator.Get(), 1);
    level.director->RepairFinished(*g);
    EXPECT_EQ(level.ghosts[0]->spawns, 1);
    EXPECT_TRUE(level.ghosts[0]->gameObject().activeSelf());
    EXPECT_TRUE(level.director->soloHaunt);
    EXPECT_EQ(level.overlay->lastCommand, "introStart");
    EXPECT_EQ(level.engine.time.timeScale, 0.0f);
    EXPECT_TRUE(level.player->inputsBlocked);
    // The intro uses up introReady, so it is not shown again at the next repair.
    EXPECT_FALSE(level.manager->introReady);
    EXPECT_EQ(level.ghosts[1]->spawns, 0);

    // Stands in for the end of the intro overlay, which is not played here.
    level.engine.time.timeScale = 1.0f;
    level.director->DefectCreator();
    g = level.BrokenGenerator();
    level.director->ScoreUpdate(g->transform(), g->animator.Get(), 1);
    level.director->RepairFinished(*g);
    EXPECT_FALSE(level.director->soloHaunt);
    // Still 1: the ghost that is already out is not spawned a second time.
    EXPECT_EQ(level.ghosts[0]->spawns, 1);
    EXPECT_EQ(level.ghosts[1]->spawns, 1);
    EXPECT_EQ(level.ghosts[2]->spawns, 1);
}

// A level that is not calm does not wait for a repair. The enemy comes at 0.5 s and the first
// defect at 1 s, so the runs stop at 0.45, 0.55 and 1.05 s.
TEST(RotationScript, RestlessLevelBringsTheGhostOrTheBossOutAfterHalfASecond)
{
    {
        ShiftLevel level;
        level.director->calmLevel = false;
        level.Begin();
        level.director->GameStarter();
        level.Run(0.45);
        EXPECT_EQ(level.ghosts[0]->spawns, 0);
        level.Run(0.1);
        EXPECT_EQ(level.ghosts[0]->spawns, 1);
        EXPECT_EQ(level.engine.time.timeScale, 1.0f) << "no intro without hasIntro";
        EXPECT_EQ(level.director->defectCount, 0);
        level.Run(0.5);
        EXPECT_EQ(level.director->defectCount, 1) << "the first defect comes 1 s after the start";
    }

    // The same start with a boss set: the ghosts are now left to the boss, so the director must
    // not spawn ghost 0.
    ShiftLevel boss;
    boss.director->calmLevel = false;
    auto& striga = boss.engine.CreateObject("Boss").AddComponent<BigStrigaScript>();
    boss.director->bigStriga = engine::Ref<BigStrigaScript>(striga);
    boss.Begin();
    boss.director->GameStarter();
    boss.Run(0.55);
    EXPECT_TRUE(striga.IsStarted());
    EXPECT_EQ(boss.ghosts[0]->spawns, 0) << "the boss brings the ghosts itself";
}

// The list of haunting enemies is empty although hasIntro and introReady ask for an intro. The
// routine has to get past the missing enemy and still make its defect at 1 s.
TEST(RotationScript, LevelWithoutHauntingEnemiesRunsItsIntroWithoutThem)
{
    ShiftLevel level(3, 0);
    level.director->calmLevel = false;
    level.director->hasIntro = true;
    level.Begin();
    level.manager->introReady = true;
    level.director->GameStarter();
    level.Run(1.1);
    EXPECT_EQ(level.engine.time.timeScale, 1.0f) << "no intro freezes a level with nobody to introduce";
    EXPECT_FALSE(level.director->soloHaunt);
    EXPECT_EQ(level.director->defectCount, 1) << "the shift goes on";
}

// The counter starts at 1 and runs one ahead of the dashes shown: 1 reads "0 / 4" and 4 reads "3 /
// 4". The value 5 means the tutorial is over or was never opened.
TEST(RotationScript, DashTutorialCountsFourDashesInALevelWithThreeGhosts)
{
    {
        ShiftLevel level(3, 3);
        // Has to be set before the first frame, since the tutorial is opened at the start.
        level.manager->introReady = true;
        level.Begin();
        const std::string before = ManagerScript::Line(level.manager->menuTxt, 20);
        const std::string after = ManagerScript::Line(level.manager->menuTxt, 21);
        EXPECT_TRUE(level.director->dashTutorial->activeSelf());
        EXPECT_EQ(level.director->dashCount, 1);
        EXPECT_EQ(level.director->dashText->GetText(), before + " 0 / 4 " + after);
        for (int d = 1; d <= 3; ++d)
        {
            level.director->DashCounter();
            EXPECT_EQ(level.director->dashText->GetText(),
                      before + " " + std::to_string(d) + " / 4 " + after);
        }
        // The fourth dash: the counter goes from 4 to 5, the panel closes and introReady is used
        // up.
        level.director->DashCounter();
        EXPECT_EQ(level.director->dashCount, 5);
        EXPECT_FALSE(level.director->dashTutorial->activeSelf());
        EXPECT_FALSE(level.manager->introReady);
        level.director->DashCounter();
        EXPECT_EQ(level.director->dashCount, 5) << "nothing more to count after the tutorial";
    }
    // Each pair lacks one of the two conditions, three ghosts or introReady, so neither is enough
    // by itself.
    for (auto [ghosts, ready] : {std::pair{2, true}, std::pair{3, false}})
    {
        ShiftLevel other(3, ghosts);
        other.manager->introReady = ready;
        other.Begin();
        EXPECT_FALSE(other.director->dashTutorial->activeSelf()) << ghosts << " ghosts, introReady " << ready;
        EXPECT_EQ(other.director->dashCount, 5);
    }
}

// Checks the state the first frame leaves behind. The count and the goal are two separate labels.
TEST(RotationScript, StartShowsTheCountAndTheGoal)
{
    ShiftLevel level;
    level.director->repairGoal = 9;
    level.Begin();
    EXPECT_EQ(level.director->scoreText->GetText(), "0");
    EXPECT_EQ(level.director->capText->GetText(), "   / 9");
    // Taken from the working list, which the fixture fills before the first frame.
    EXPECT_EQ(level.director->totalEngines, 3);
    // The place and animator kept for a held event start out as the director's own object and the
    // drone's animator, so they are set before any event has been held.
    EXPECT_EQ(level.director->locationDelay.Get(), &level.director->gameObject());
    EXPECT_EQ(level.director->aniDelay.Get(), level.drone);
}

} // namespace game::test
