// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ShiftFixture.h"
#include "platform/scene/RunEvents.h"

namespace game::test
{
namespace
{
/// Plays one repair as the player would: aim at the broken generator, reveal, pick up what it wants and
/// hand it over. Returns false when no generator broke in time.
bool RepairOne(ShiftLevel& level)
{
    EngineScript* g = nullptr;
    // Gives up after 600 frames with g still null, so a rotation that produces no defect makes the
    // caller's ASSERT_TRUE fail instead of hanging the test.
    for (int frame = 0; frame < 600 && g == nullptr; ++frame)
    {
        level.engine.RunFrames(1);
        EngineScript* broken = level.BrokenGenerator();
        // A broken generator is accepted once its box collider is enabled. Until then the loop
        // keeps stepping frames, because that collider is what the player gets as its target
        // below.
        if (broken != nullptr && broken->boxCollider->IsEnabled())
        {
            g = broken;
        }
    }
    if (g == nullptr)
    {
        return false;
    }
    PlayerScript& p = *level.player;
    // The target is set by hand in place of real aiming. Collider and script must belong to the
    // same generator, and both must be in place before the first confirm.
    p.target = g->boxCollider;
    p.targetScript = engine::Ref<engine::Component>(*g);
    g->Highlight(true);
    // This confirm does the reveal and the one after the loop does the handover, so the want list
    // is read between the two.
    p.InputConfirm();
    for (int code : g->want)
    {
        // An entry of 10 is not picked up: a want list of {10, 3} leads to the single call
        // JunkPickup(3).
        if (code != 10)
        {
            p.JunkPickup(code);
        }
    }
    g->Highlight(true);
    p.InputConfirm();
    g->Highlight(false);
    p.target.Reset();
    return true;
}
} // namespace

// Walks the director through its thresholds with a goal of 3 repairs: the defect cap goes to 2
// after the first settled repair and to 3 after the second, and the third repair ends the game at
// once, with no further frames run.
TEST(ShiftLoop, ACalmShiftFromFirstDefectToVictory)
{
    ShiftLevel level(3, 2);
    level.Prefs().SetInt("mode", 1);
    level.director->repairGoal = 3;
    level.director->doubleAfter = 1;
    level.Begin();
    level.player->inputsBlocked = false;
    level.director->GameStarter();

    ASSERT_TRUE(RepairOne(level));
    EXPECT_EQ(level.director->repairCount, 1);
    EXPECT_EQ(level.ghosts[0]->spawns, 0) << "a calm level wakes its ghost when the repair has settled";
    // The ghost count is 0 right after the repair and 1 after this wait, so the wake-up is
    // delayed. Checking both sides of the delay catches a ghost that comes too early as well as
    // one that does not come.
    level.Run(2.1);
    EXPECT_EQ(level.ghosts[0]->spawns, 1);
    EXPECT_EQ(level.director->defectCap, 2);

    ASSERT_TRUE(RepairOne(level));
    level.Run(2.1);
    EXPECT_EQ(level.ghosts[1]->spawns, 1) << "the others come out after the next settled repair";
    EXPECT_EQ(level.director->defectCap, 3);

    ASSERT_TRUE(RepairOne(level));
    EXPECT_TRUE(level.director->gameEnded);
    EXPECT_EQ(level.director->repairCount, 3);
    EXPECT_EQ(level.overlay->lastCommand, "genFix");
    EXPECT_EQ(level.engine.time.timeScale, 0.0f);
    // This is a running total, not the number broken now: with three generators and one of them
    // just repaired, at most two could still be broken.
    EXPECT_EQ(level.director->defectCount, 3);
    EXPECT_EQ(level.player->hand, (std::array<int, 2>{0, 0}));
}

// Four generators in mode 1 and nobody delivering: defects come 0.5 s after the start and then on the 3 s
// rhythm up to the cap, and the first generator expires after exactly its repair time in 0.2 s ticks.
TEST(ShiftLoop, UntendedShiftInModeOneEndsWhenTheFirstGeneratorExpires)
{
    ShiftLevel level(4, 0);
    engine::RunEvents& run = level.world.Events();
    level.Prefs().SetInt("mode", 1);
    level.director->baseTime = 20.0f;
    level.director->defectCap = 2;
    level.Begin();
    // Read after Begin and just before GameStarter, so the defect times below count from the start
    // of the rotation and not from the loading of the level.
    double start = level.engine.time.unscaledTime;
    level.director->GameStarter();
    // Long enough for the whole story: the first defect at 0.5 s plus 20 s of repair time ends the
    // shift at about 20.5 s.
    level.Run(30.0);

    std::vector<double> defects;
    // Stays at -1 if no generator dies, which puts the later difference near -1.5 instead of 20
    // and fails the check.
    double gameover = -1.0;
    for (const auto& e : run.Events())
    {
        if (e.name == "defect")
        {
            defects.push_back(e.time - start);
        }
        if (e.name == "genDeath")
        {
            gameover = e.time - start;
        }
    }
    // Without the cap, the 3 s rhythm would add a third defect at about 6.5 s, well before the
    // end.
    ASSERT_EQ(defects.size(), 2u) << "the cap of 2 holds while nothing is repaired";
    EXPECT_NEAR(defects[0], 0.5, 1.0 / 60.0 + 1e-6);
    EXPECT_NEAR(defects[1] - defects[0], 3.0, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(run.Outcome(), "gameover");
    // Repair time in mode 1 is baseTime minus the repairs so far: 20 s, that is 100 ticks of 0.2 s.
    EXPECT_NEAR(gameover - defects[0], 20.0, 2.0 / 60.0);
    EXPECT_EQ(level.director->repairCount, 0);
    EXPECT_EQ(level.engine.time.timeScale, 0.0f);
}

TEST(UpscaleAnimatorScript, CommandShowsTheTargetMirroredAndEndsTheIntroLoop)
{
    ShiftLevel level;
    engine::GameObject& flip = level.engine.CreateObject("Flip");
    // The y scale of 0.7 differs from 1 so that a command that overwrites the whole scale, and not
    // just the sign of x, is noticed.
    flip.transform().SetLocalScale({1.0f, 0.7f, 1.0f});
    engine::GameObject& handle = level.engine.CreateObject("Handle");
    level.overlay->flipSprite = engine::Ref<engine::GameObject>(flip);
    level.overlay->handle = engine::Ref<engine::GameObject>(handle);
    level.Begin();
    level.overlay->inIntro = true;
    level.overlay->Activator("genDeath", level.gens[2]->transform(), -1);
    EXPECT_FALSE(level.overlay->inIntro);
    EXPECT_EQ(flip.transform().GetLocalScale().x, -1.0f);
    EXPECT_EQ(flip.transform().GetLocalScale().y, 0.7f);
    EXPECT_EQ(handle.transform().GetPosition().x, level.gens[2]->transform().GetPosition().x);
    EXPECT_TRUE(ShiftLevel::Triggered(level.overlay->GetComponent<engine::Animator>(), "genDeath"));
}

TEST(CameraScript, ShakeStaysWithinItsAmountAndNeverDrifts)
{
    ShiftLevel level;
    engine::Transform& cam = level.camera->gameObject().transform();
    // The rest position is set before Begin and is not the origin, so a shake that ends at zero
    // instead of at the rest position fails.
    cam.SetLocalPosition({1.0f, 2.0f, -10.0f});
    level.Begin();
    level.camera->Shakedown(0.2f, 0.2f);
    float largest = 0.0f;
    // Six frames lie inside the 0.2 s shake. The largest distance is kept because a single frame
    // could happen to land near the rest position.
    for (int frame = 0; frame < 6; ++frame)
    {
        level.engine.RunFrames(1);
        largest = std::max(largest, engine::Vec3::Distance(cam.GetLocalPosition(), {1.0f, 2.0f, -10.0f}));
    }
    EXPECT_LE(largest, 0.2f + 1e-5f);
    EXPECT_GT(largest, 0.0f);
    level.camera->Shakedown(0.2f, 0.2f); // restarts from the rest position
    level.Run(0.3);
    EXPECT_FALSE(level.camera->shakeActive);
    // Exact comparison is intended: the end of the shake must restore the rest position itself. If
    // the restart had taken the displaced position as its rest, these values would be slightly
    // off.
    EXPECT_EQ(cam.GetLocalPosition().x, 1.0f);
    EXPECT_EQ(cam.GetLocalPosition().y, 2.0f);
    EXPECT_EQ(cam.GetLocalPosition().z, -10.0f);
}

TEST(RotationScript, NewDefectShakesTheCamera)
{
    ShiftLevel level;
    level.Begin();
    level.director->DefectCreator();
    EXPECT_TRUE(level.camera->shakeActive);
}

TEST(ShiftComponents, ContentCanMakeTheComponentsAndCallTheirOperationsByName)
{
    ShiftLevel level;
    for (const char* type : {"RotationScript", "EngineScript", "PlayerScript", "HitboxScript"})
    {
        EXPECT_NE(level.engine.Registry().Find(type), nullptr) << type;
    }
    level.Begin();
    EXPECT_TRUE(level.director->CallOperation("GameStarter"));
    // Just past the first defect at 0.5 s and well before the next one 3 s later, so the count
    // must be exactly 1.
    level.Run(0.6);
    EXPECT_EQ(level.director->defectCount, 1) << "GameStarter bound in content starts the rotation";
    EXPECT_TRUE(level.player->CallOperation("Gameover"));
    // The call goes to the player but the effect is read on the director, so this also covers the
    // link between the two.
    EXPECT_EQ(level.director->droneState, 1);
    EXPECT_FALSE(level.director->CallOperation("NoSuchOperation"));
}

TEST(ShiftComponents, LevelContentSetsTheDirectorAndGeneratorValuesByName)
{
    ShiftLevel level;
    engine::LoadContext context;
    context.engine = &level.engine;
    engine::Json director = engine::Json::parse(R"({"repairGoal": 6, "doubleAfter": 99, "twoGenAfter": 3,
        "threeGenAfter": 99, "baseTime": 45.5, "hasIntro": true, "calmLevel": false, "defectCap": 2,
        "junkPool": [1, 2, 4], "junkPoolOverride": [4], "dashCount": 5})");
    engine::Fields directorFields(director, context);
    level.director->Describe(directorFields);
    // A key that no field reads leaves the visited set smaller than the JSON object, so a misspelt
    // or dropped field name is caught even when its value is not compared below.
    EXPECT_EQ(directorFields.Visited().size(), director.size()) << "every key has a field";
    EXPECT_EQ(level.director->repairGoal, 6);
    EXPECT_EQ(level.director->doubleAfter, 99);
    EXPECT_EQ(level.director->twoGenAfter, 3);
    EXPECT_EQ(level.director->baseTime, 45.5f);
    EXPECT_TRUE(level.director->hasIntro);
    EXPECT_FALSE(level.director->calmLevel);
    EXPECT_EQ(level.director->junkPool, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(level.director->junkPoolOverride, (std::vector<int>{4}));

    engine::Json generator = engine::Json::parse(R"({"xFlip": -1, "redBats": true, "timerTic": 0.25,
        "emptyBarPosition": -1.2, "filledBarScale": 2.4, "nextSparkTime": 4})");
    engine::Fields generatorFields(generator, context);
    level.gens[0]->Describe(generatorFields);
    EXPECT_EQ(generatorFields.Visited().size(), generator.size());
    EXPECT_EQ(level.gens[0]->xFlip, -1);
    EXPECT_TRUE(level.gens[0]->redBats);
    EXPECT_EQ(level.gens[0]->timerTic, 0.25f);
    EXPECT_EQ(level.gens[0]->nextSparkTime, 4);

    engine::Json player =
        engine::Json::parse(R"({"inputsBlocked": true, "superDash": 1, "dashDir": [1, 0]})");
    engine::Fields playerFields(player, context);
    level.player->Describe(playerFields);
    EXPECT_EQ(playerFields.Visited().size(), player.size());
    EXPECT_EQ(level.player->superDash, 1);
    EXPECT_EQ(level.player->dashDir.x, 1.0f);
    // The same context served the director, the generator and the player, so this one check covers
    // errors from all three reads.
    EXPECT_TRUE(context.errors.empty());
}

} // namespace game::test
