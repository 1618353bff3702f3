// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "enemies/MinionAiScript.h"
#include "enemies/PhaseScript.h"
#include "enemies/StrigaAiScript.h"
#include "game/enemies/EnemyFixture.h"
#include "hazards/IceSpikeScript.h"
#include "hazards/IcewaveScript.h"
#include "hazards/RotoScrapScript.h"
#include "platform/scene/RunEvents.h"

// The game's own Striga template, placed as chapter 6 places it: her warp with its afterimage and whirl,
// the frost nova, the ice waves and the spikes they raise, and her minions.
namespace game::test
{
namespace
{

// Loads the striga template and overrides little more than her position and the references that
// point at objects of this room. Her other values come from the template, so the tests notice when
// its content changes.
struct StrigaContentRoom : EnemyRoom
{
    StrigaAiScript* striga = nullptr;

    StrigaContentRoom() : EnemyRoom(WorldOptions::AsTheGame())
    {
        // Each key is a path below the Striga object. This first entry has no leading comma, the
        // ones appended in the loops bring their own. At x = -4 she stands 7 units from the player
        // at x = 3, so the first test sees her warp.
        std::string overrides =
            R"("Ghost": {"position": [-4, 0], "components": [{"type": "StrigaAiScript", "playerTransform": "@Player",
                "rotationScript": "@Director:RotationScript"}]})";
        for (int i = 0; i < 3; ++i)
        {
            overrides +=
                R"(, "Minion )" + std::to_string(i) +
                R"(/Ghost": {"components": [{"type": "MinionAiScript", "playerTransform": "@Player"}]})";
        }
        for (int i = 0; i < 2; ++i)
        {
            overrides +=
                R"(, "Scrap Drop )" + std::to_string(i) +
                R"(/Drop": {"components": [{"type": "ScrapBarrageScript", "player": "@Player:PlayerScript"}]})";
        }
        // EXPECT is used because a GoogleTest ASSERT returns from the function, which a
        // constructor does not allow. A failed load therefore carries on, and the first test
        // checks the striga pointer itself.
        EXPECT_TRUE(Room(
            R"({"name": "Manager", "template": "manager", "components": [{"type": "ManagerScript", "mainMenu": false}]},
            {"name": "Director", "components": [{"type": "RotationScript"}]},
            {"name": "Player", "tag": "Player", "layer": "Player", "position": [3, 0], "components": [
                {"type": "PlayerScript", "rotationScript": "@Director:RotationScript"},
                {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true}]},)" +
            EnemyRoom::Grid() + "," + EnemyRoom::Wall("East", {7.5f, 0}, {0.5f, 10}) + "," +
            EnemyRoom::Wall("West", {-7.5f, 0}, {0.5f, 10}) + "," +
            R"({"name": "Striga", "template": "striga", "overrides": {)" + overrides + "}}"));
        striga = Find<StrigaAiScript>("Striga/Ghost");
    }
    // An empty detail matches events with any detail. The count covers the whole log since the
    // room was built.
    int Count(const std::string& name, const std::string& detail = "")
    {
        const auto& ev = Events().Events();
        return static_cast<int>(std::count_if(
            ev.begin(), ev.end(),
            [&](const auto& e) { return e.name == name && (detail.empty() || e.detail == detail); }));
    }
    // Collects the T components below the object and counts those active in the hierarchy, so one
    // under a switched-off parent does not count as live.
    template <class T> int Live(const std::string& under)
    {
        std::vector<T*> all;
        Object(under).GetComponentsInChildren<T>(all, true);
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [](T* t) { return t->gameObject().activeInHierarchy(); }));
    }
    // An empty slot counts as not whirling: the conditional applies to the whole "t && active"
    // test, so the object is not touched when the reference is empty.
    int Whirling()
    {
        int n = 0;
        for (const auto& t : striga->rotoScrap)
        {
            n += t && t->gameObject().activeInHierarchy() ? 1 : 0;
        }
        return n;
    }
};

// Follows one warp from start to aftermath. The order of the steps matters: afterimage and
// whirling scrap are checked while she is still warping, sounds, minions and ice waves one frame
// after the warp has ended.
TEST(StrigaContent, AWarpLeavesAnAfterimageWhirlsScrapThenRaisesIceAndSummons)
{
    StrigaContentRoom w;
    ASSERT_NE(w.striga, nullptr);
    // A zero before the spawn proves that the spikes counted at the end were raised by the waves.
    EXPECT_EQ(w.Live<IceSpikeScript>("Striga/Ice Spikes"), 0) << "the spikes park themselves";
    w.striga->Spawn();
    ASSERT_TRUE(w.RunUntil([&] { return w.striga->IsWarping(); }, 6.0));
    EXPECT_TRUE(w.Find<PhaseScript>("Striga/Phase")->IsPhasing());
    EXPECT_EQ(w.Whirling(), 3) << "scrap whirls round the landing";
    // Two units is beyond the half unit the landing strike reaches, which is why no hit is
    // expected below.
    w.MovePlayer({3.0f, 2.0f}); // steps off the landing spot
    ASSERT_TRUE(w.RunUntil([&] { return !w.striga->IsWarping(); }, 1.0));
    w.Frames(1);
    // Out of everything's way, so no hit freezes the game while the ice comes up.
    w.MovePlayer({0.0f, 40.0f});
    EXPECT_EQ(w.Whirling(), 0);
    EXPECT_EQ(w.Count("hit"), 0);
    EXPECT_EQ(w.Count("sound played", "strigaSummon"), 1);
    EXPECT_EQ(w.Count("sound played", "strigaTeleport"), 1);
    int out = 0;
    for (const auto& m : w.striga->minions)
    {
        out += m && m->IsOut() ? 1 : 0;
    }
    EXPECT_EQ(out, 3) << "all three minions come out of her";
    int flying = 0;
    for (const auto& wave : w.striga->projectileArray)
    {
        flying += wave && wave->IsFlying() ? 1 : 0;
    }
    EXPECT_EQ(flying, 3) << "the nova sends the ice waves";
    // Polled for up to 1.5 s, since the spikes come up while the waves travel and not all in one
    // frame.
    ASSERT_TRUE(w.RunUntil([&] { return w.Live<IceSpikeScript>("Striga/Ice Spikes") >= 10; }, 1.5))
        << "the waves raise their spikes";
}

// The player stands 1.5 units from her, in reach, so she attacks without warping first. The melee
// comes before the shatter, and the test waits for them in that order.
TEST(StrigaContent, InReachSheLungesThenCastsTwoMarkedDrops)
{
    StrigaContentRoom w;
    w.MovePlayer({-2.5f, 0.0f});
    w.striga->Spawn();
    ASSERT_TRUE(w.RunUntil([&] { return w.Count("move", "melee") == 1; }, 3.0));
    w.Seconds(0.5);
    EXPECT_GE(w.Count("hit"), 1) << "the shard fan catches a player who stands in it";
    // The waits below need game time to pass at its normal rate, so the time scale is put back
    // after the hit before the next move is awaited.
    w.GetEngine().time.timeScale = 1.0f; // past the drone's overlay
    ASSERT_TRUE(w.RunUntil([&] { return w.Count("move", "shatter") == 1; }, 3.0));
    // Off the spot the player held when the shatter was cast, before the scrap comes down.
    w.MovePlayer({-2.5f, 1.5f});
    w.Seconds(1.2);
    EXPECT_GE(w.Count("move", "scrap"), 1) << "the scrap lands where it was marked";
}

} // namespace
} // namespace game::test
