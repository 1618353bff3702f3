// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/DogoAiScript.h"
#include "hazards/BigStrigaScript.h"
#include "hazards/BulletScript.h"
#include "hazards/BulletSpreadScript.h"
#include "hazards/ElectroWipeScript.h"
#include "menus/CutsceneScript.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "player/PlayerScript.h"
#include "shift/CameraScript.h"
#include "shift/RotationScript.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

// The two boss chapters as the game loads them: the boss each director starts, in the mode its chapter
// needs, and the electro wipe only where the drone's loss is to clear the arena.

namespace app
{
namespace
{
using engine::test::LogCapture;

class BossRun : public game::test::TestWorld
{
public:
    // The mode is stored before a test can load its chapter, so the scene comes up with it already
    // in place.
    explicit BossRun(int mode) : TestWorld(game::test::WorldOptions::AsTheGame())
    {
        Sprites().SetStrict(true);
        Prefs().SetInt("mode", mode);
    }

    /// One short step on the stick, as a player takes it: the shift and the boss start.
    void FirstStep()
    {
        // The stick is pushed fully right for 0.3 s and then centred, so the player does not walk
        // on through the rest of the test. A failed ASSERT here leaves only this helper; the
        // calling test carries on.
        engine::VirtualInput pad(*engine.GetSystem<engine::InputSystem>());
        ASSERT_TRUE(pad.SetVector("<Gamepad>/leftStick", {1.0f, 0.0f}));
        engine.RunSeconds(0.3);
        ASSERT_TRUE(pad.SetVector("<Gamepad>/leftStick", {0.0f, 0.0f}));
    }

    // Bound once the base class is built, so GetEngine is ready to be called. The member shares
    // its name with the namespace, but names such as engine::InputSystem still resolve, because a
    // name in front of :: is looked up only among namespaces and types.
    engine::Engine& engine = GetEngine();
};

// What one chapter is expected to load with. The portrait is compared with the second entry of the
// cutscene and the caption with its last.
struct BossCase
{
    int scene;
    // Zero also stands for a boss without a dog of its own: the test then skips the wendogo checks
    // and expects animation mode to be off.
    int countdown;
    bool electroWipe;
    bool superDash;
    const char* portrait;
    const char* caption;
};

TEST(BossChapters, EachDirectorStartsItsBossInTheChaptersMode)
{
    // Chapter 7 runs the timed rotation and has no electro wipe (it would end that rotation for good);
    // chapter 13 runs on the boss's own loop, its one haunting enemy the dog the boss holds.
    const std::vector<BossCase> cases = {{7, 0, false, true, "portrait_boss", "49"},
                                         {13, 2, true, true, "portrait_dawn", "51"}};
    for (const BossCase& c : cases)
    {
        // Made before the world, so messages from building it and loading the scene are caught
        // too.
        LogCapture log;
        BossRun run(1);
        engine::Status loaded = run.engine.LoadSceneNow(c.scene);
        ASSERT_TRUE(loaded) << "scene " << c.scene << ": " << loaded.GetError().Message();
        run.engine.RunFrames(2);
        auto* director = run.engine.FindObjectOfType<game::RotationScript>();
        ASSERT_NE(director, nullptr);
        ASSERT_TRUE(director->bigStriga) << "scene " << c.scene << " is a boss chapter";
        game::BigStrigaScript& boss = *director->bigStriga;
        EXPECT_EQ(boss.wendigoCountdown, c.countdown) << "scene " << c.scene;
        EXPECT_EQ(boss.rotation.Get(), director) << "scene " << c.scene;
        // Asserted, not just expected, because boss[0] is read straight afterwards. Chapter 7 has
        // its one entry as well, though its boss is not asked for a dog.
        ASSERT_EQ(director->boss.size(), 1u) << "scene " << c.scene;
        ASSERT_TRUE(director->boss[0]) << "scene " << c.scene;
        if (c.countdown != 0)
        {
            ASSERT_TRUE(boss.wendogo);
            // The cast makes this a comparison of GhostAiScript pointers: it asks whether both
            // references lead to the same object, not merely to two dogs alike.
            EXPECT_EQ(static_cast<game::GhostAiScript*>(boss.wendogo.Get()), director->boss[0].Get())
                << "the dog the boss holds is the chapter's haunting enemy";
        }
        EXPECT_EQ(static_cast<bool>(director->electroWipe), c.electroWipe) << "scene " << c.scene;
        // Chapter 7 has no wipe to follow, so the link back to the boss is checked only where the
        // wipe exists.
        if (director->electroWipe)
        {
            EXPECT_EQ(director->electroWipe->boss.Get(), &boss);
        }
        ASSERT_TRUE(director->playerScript);
        EXPECT_EQ(director->playerScript->superDash == 1, c.superDash) << "scene " << c.scene;
        auto* camera = run.engine.FindObjectOfType<game::CameraScript>();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->music.name, "underTheme") << "scene " << c.scene << " plays the boss's track";
        // The story waits parked until the victory.
        game::CutsceneScript* cutscene = nullptr;
        // Found by name among the root objects only. If the cutscene were moved under another
        // object, the pointer would stay null and the ASSERT below would stop the test.
        for (engine::GameObject* root : run.engine.Roots())
        {
            if (root->name == "Cutscene")
            {
                cutscene = root->GetComponent<game::CutsceneScript>();
            }
        }
        ASSERT_NE(cutscene, nullptr);
        // The exact size guards the two reads below: index 1, and back(), which is index 5 of the
        // six.
        ASSERT_EQ(cutscene->sceneArray.size(), 6u);
        EXPECT_EQ(cutscene->sceneArray[1].sceneSprite.name, c.portrait) << "scene " << c.scene;
        EXPECT_EQ(cutscene->sceneArray.back().type, c.caption) << "scene " << c.scene;
        // Checked before the first step, so it covers building the world, loading and the two
        // frames, and not what the running fight may log.
        EXPECT_TRUE(log.lines.empty()) << "scene " << c.scene << ":\n" << log.All();

        // The first step starts the boss, not a haunting intro.
        run.FirstStep();
        run.engine.RunSeconds(1.0);
        EXPECT_TRUE(boss.IsStarted()) << "scene " << c.scene;
        // A started boss is not enough: countdown 0 in chapter 7 must leave animation mode off,
        // countdown 2 in chapter 13 must turn it on.
        EXPECT_EQ(boss.IsAnimationMode(), c.countdown != 0) << "scene " << c.scene;
    }
}

TEST(BossChapters, TheDronesLossStunsTheLoopingBossWhichThenGoesBackToItsLoop)
{
    BossRun run(1);
    engine::Status loaded = run.engine.LoadSceneNow(13);
    ASSERT_TRUE(loaded) << loaded.GetError().Message();
    run.engine.RunFrames(2);
    // The director and the animator are held as Refs, not raw pointers, so that after the overlay
    // has run the test can ask whether they still lead to anything before using them.
    engine::Ref<game::RotationScript> director(run.engine.FindObjectOfType<game::RotationScript>());
    ASSERT_TRUE(director);
    ASSERT_TRUE(director->bigStriga && director->bigStriga->animator);
    engine::Ref<engine::Animator> animator = director->bigStriga->animator;
    run.FirstStep();
    run.engine.RunSeconds(1.0);
    // The starting point has to be certain: without it, finding Loop at the end would not show
    // that the boss came back to it.
    ASSERT_TRUE(animator->IsInState("Loop"));

    // A hit that costs the drone, reported as every enemy reports one.
    ASSERT_TRUE(director->playerScript);
    // Called directly, so the test need not wait for an enemy to land a hit. Despite the method's
    // name, the run must go on: gameEnded is still expected to be false at the end.
    director->Gameover(director->playerScript->gameObject().transform(), true, 1);
    // The drone-hit overlay holds the game; the wipe has already gone off where the player stood.
    run.engine.RunSeconds(3.0);
    ASSERT_TRUE(director && animator);
    EXPECT_TRUE(animator->IsInState("Stun")) << animator->GetCurrentStateName();
    // This brings the time since the hit to 6.5 s. The stun must show at 3.0 s and be over by now,
    // so a much longer stun or overlay fails here.
    run.engine.RunSeconds(3.5);
    EXPECT_TRUE(animator->IsInState("Loop"))
        << "the stun leads back into the loop, not " << animator->GetCurrentStateName();
    EXPECT_FALSE(director->gameEnded);
}

TEST(BossChapters, TheSmashMarksWhereTheFistsComeDownFromItsWindUp)
{
    BossRun run(0);
    ASSERT_TRUE(run.engine.LoadSceneNow(13));
    run.engine.RunFrames(2);
    auto* director = run.engine.FindObjectOfType<game::RotationScript>();
    ASSERT_TRUE(director != nullptr && director->bigStriga);
    engine::Ref<game::BigStrigaScript> boss(director->bigStriga.Get());
    engine::GameObject& body = boss->gameObject();
    engine::GameObject* mark = nullptr;
    engine::GameObject* fists = nullptr;
    // Only direct children of the boss are searched. Each conditional keeps the earlier find when
    // the name does not match, so one pass collects both objects in whatever order they hang
    // there.
    for (engine::Transform* child : body.transform().GetChildren())
    {
        mark = child->gameObject().name == "Smash Mark" ? &child->gameObject() : mark;
        fists = child->gameObject().name == "Fists" ? &child->gameObject() : fists;
    }
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(fists, nullptr);
    EXPECT_TRUE(mark->CompareTag("Deadly")) << "the bot keeps off what the mark announces";
    run.FirstStep();
    run.engine.RunSeconds(0.5);
    EXPECT_FALSE(mark->activeSelf()) << "no mark before a smash";

    // The player stands in the boss's reach: the smash it chooses shows the mark first, then the fists.
    boss->AniBossRotation();
    // Asked for directly, so that the smash does not depend on when the boss's own loop would come
    // to it.
    bool markedBeforeFists = false;
    bool fistsCameDown = false;
    // Goes frame by frame because the order of the two matters, and ends on the first frame that
    // shows the fists or after 120 frames without them.
    for (int frame = 0; frame < 120 && !fistsCameDown; ++frame)
    {
        run.engine.RunFrames(1);
        // Once set, this stays set. It needs a frame with the mark on and the fists still off; if
        // both came on in the same frame it would stay false and the test would fail.
        markedBeforeFists = markedBeforeFists || (mark->activeSelf() && !fists->activeSelf());
        fistsCameDown = fists->activeSelf();
        if (fistsCameDown)
        {
            EXPECT_TRUE(mark->activeSelf()) << "the mark stays until the fists lift";
        }
    }
    EXPECT_TRUE(markedBeforeFists);
    EXPECT_TRUE(fistsCameDown);
    run.engine.RunSeconds(2.0);
    EXPECT_FALSE(mark->activeSelf()) << "the mark goes with the fists";
}

TEST(BossChapters, SkeletonWallsMarchAcrossTheRoomInsteadOfCrumblingWhereTheyStart)
{
    for (int scene : {7, 13})
    {
        BossRun run(0);
        ASSERT_TRUE(run.engine.LoadSceneNow(scene));
        run.engine.RunFrames(2);
        auto* director = run.engine.FindObjectOfType<game::RotationScript>();
        ASSERT_TRUE(director != nullptr && director->bigStriga);
        game::BigStrigaScript& boss = *director->bigStriga;
        ASSERT_EQ(boss.skeliWalls.size(), 2u);
        // The starting places are noted before the march is called, in the order of skeliWalls, so
        // startX[w] belongs to wall w in the loop below.
        std::vector<float> startX;
        for (const auto& wall : boss.skeliWalls)
        {
            ASSERT_TRUE(wall);
            startX.push_back(wall->transform().GetPosition().x);
        }
        boss.SummonMarchDuo();
        run.engine.RunSeconds(1.2);
        for (std::size_t w = 0; w < boss.skeliWalls.size(); ++w)
        {
            int marching = 0;
            for (const auto& bullet : boss.skeliWalls[w]->allBullets)
            {
                // An empty reference is passed over before anything is read through it. Distance
                // is taken either way from the wall's starting x, so the direction of the march
                // does not matter: from a wall that began at x = 8, a skeleton at 6.4 counts (1.6
                // away) and one at 6.6 does not (1.4).
                if (bullet && bullet->gameObject().activeSelf() &&
                    std::fabs(bullet->transform().GetPosition().x - startX[w]) > 1.5f)
                {
                    ++marching;
                }
            }
            // Counted for each wall on its own, so one wall's marchers cannot make up for another
            // whose skeletons stayed behind or were switched off.
            EXPECT_GE(marching, 2) << "scene " << scene << ", wall " << w
                                   << ": its skeletons should be on their way";
        }
    }
}

} // namespace
} // namespace app
