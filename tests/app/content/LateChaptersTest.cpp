// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/GhostAiScript.h"
#include "enemies/MinionAiScript.h"
#include "hazards/ArmSummonScript.h"
#include "hazards/ScrapBarrageScript.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "player/PlayerScript.h"
#include "shift/RotationScript.h"
#include "shift/UpscaleAnimatorScript.h"
#include "support/HookBound.h"
#include "support/SceneComponents.h"
#include "support/TestWorld.h"

// Chapters 10 (the storm) and 12 (the hardest night) as content: their shift values, their ghosts in
// order, the super dash only in the hardest night, arms only in the storm, and everything wiped at the
// end. The arm summoner and the ghosts have their own tests; this checks what the scenes put together.
namespace app
{
namespace
{

using game::test::AllInScene;
using game::test::Bound;

TEST(LateChapters, TheStormAndTheHardestNightHaveTheirValuesGhostsArmsAndWipe)
{
    // The ghosts are listed in the order of the director's boss list, since they are compared
    // index by index. An armSpots of 0 means the chapter must have no arm summoner at all.
    struct Case
    {
        int scene;
        int goal;
        float baseTime;
        int superDash;
        std::vector<std::string> ghosts;
        std::size_t armSpots;
    };
    const std::vector<Case> cases = {
        {10, 11, 56.0f, 0, {"Zmora", "Striga"}, 3},
        {12, 12, 48.0f, 1, {"Striga", "Zmora", "Dogo", "Doppel"}, 0},
    };
    for (const Case& c : cases)
    {
        // Adds the chapter number to every failure in this pass, so the checks below need not
        // repeat it.
        SCOPED_TRACE("chapter " + std::to_string(c.scene));
        game::test::TestWorld w(game::test::WorldOptions::AsTheGame());
        // Written before the scene loads, so the mode is in place for whatever reads it during
        // loading.
        w.Prefs().SetInt("mode", 1);
        ASSERT_TRUE(w.GetEngine().LoadSceneNow(c.scene).Ok());
        auto directors = AllInScene<game::RotationScript>(w.GetEngine());
        ASSERT_EQ(directors.size(), 1u);
        const game::RotationScript& d = *directors[0];
        EXPECT_EQ(d.repairGoal, c.goal);
        EXPECT_EQ(d.doubleAfter, 3);
        EXPECT_EQ(d.defectCap, 2);
        // The threshold has to lie beyond the goal: with a goal of 11 it must be at least 12, so
        // the shift is won before it can be reached.
        EXPECT_GT(d.threeGenAfter, d.repairGoal)
            << "never three broken at once: two ghosts keep the player busy";
        EXPECT_FLOAT_EQ(d.baseTime, c.baseTime);
        EXPECT_FALSE(d.calmLevel);
        ASSERT_TRUE(d.playerScript);
        EXPECT_EQ(d.playerScript->superDash, c.superDash);
        auto* overlay = w.GetEngine().FindObjectOfType<game::UpscaleAnimatorScript>();
        ASSERT_NE(overlay, nullptr);

        // Both lists are indexed with the same i below, so a difference in length must stop the
        // test here.
        ASSERT_EQ(d.boss.size(), c.ghosts.size());
        for (std::size_t i = 0; i < c.ghosts.size(); ++i)
        {
            ASSERT_TRUE(d.boss[i]);
            const game::GhostAiScript& ghost = *d.boss[i];
            // The script sits on a child object; the ghost's name is that of the parent.
            EXPECT_EQ(ghost.gameObject().transform().GetParent()->gameObject().name, c.ghosts[i]);
            EXPECT_EQ(ghost.rotationScript.Get(), &d);
            // Despite its name, playerTransform refers to the player's game object, so that is the
            // address compared.
            EXPECT_EQ(ghost.playerTransform.Get(), &d.playerScript->gameObject());
            // The wipe reaches only what is bound to the overlay's event, so a ghost added to a
            // chapter needs this binding as well as its place in the boss list.
            EXPECT_TRUE(Bound(overlay->wipeEvent, &ghost, "WipeEvent")) << c.ghosts[i] << " is not exorcised";
        }

        // What the ghosts send out hunts and catches this chapter's player.
        for (const game::MinionAiScript* m : AllInScene<game::MinionAiScript>(w.GetEngine()))
        {
            EXPECT_EQ(m->playerTransform.Get(), &d.playerScript->gameObject()) << m->gameObject().Path();
        }
        for (const game::ScrapBarrageScript* b : AllInScene<game::ScrapBarrageScript>(w.GetEngine()))
        {
            EXPECT_EQ(b->player.Get(), d.playerScript.Get()) << b->gameObject().Path();
        }
        auto summoners = AllInScene<game::ArmSummonScript>(w.GetEngine());
        // For chapter 12 this count is the whole check, as the loop below then has nothing to
        // visit.
        EXPECT_EQ(summoners.size(), c.armSpots);
        for (const game::ArmSummonScript* s : summoners)
        {
            // The arm is tested only for being set, while the director must be this scene's own.
            EXPECT_TRUE(s->arm && s->rotationScript.Get() == &d) << s->gameObject().Path();
            EXPECT_TRUE(Bound(overlay->wipeEvent, s, "WipeEvent")) << s->gameObject().Path();
        }
        EXPECT_EQ(w.GetEngine().FindByPath("Electro Wipe"), nullptr)
            << "the electro wipe belongs to boss levels";
        // No frame is run before this point, so the checks above read the scene as loading left
        // it. These two frames let the scripts run, so that complaints from their first updates
        // reach the log check.
        w.Frames(2);
        EXPECT_TRUE(w.log.lines.empty()) << w.log.All();
    }
}

} // namespace
} // namespace app
