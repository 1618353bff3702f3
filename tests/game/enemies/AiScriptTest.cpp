// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <cmath>

#include <gtest/gtest.h>

#include "game/enemies/EnemyFixture.h"
#include "platform/path/PathSystem.h"

// The pathing enemy base and the haunting-enemy base: range test, path keeping, the busy rule, the chase
// cooldown and the triple throw, on a probe ghost in a tiny room.
namespace game::test
{
namespace
{

struct RangeCase
{
    const char* what;
    engine::Vec2 player;
    bool wall;
    bool inRange;
};

class RangeTest : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(RangeTest, SweepSeesThePlayerOnlyInReachAndInSight)
{
    const RangeCase& c = GetParam();
    EnemyRoom w;
    // The wall stands between the enemy at the origin and the player, close to the player.
    std::string wall = c.wall ? "," + EnemyRoom::Wall("Wall", {c.player.x * 0.6f, 0.0f}, {0.1f, 3.0f}) : "";
    ASSERT_TRUE(w.Room(EnemyRoom::Player(c.player) + "," + EnemyRoom::Probe({0, 0}) + wall));
    auto* probe = w.Find<ProbeGhost>("Probe");
    probe->recovery = -1.0f;
    // Parked, so nothing else runs the test; the range test itself does not need the enemy out.
    EXPECT_EQ(probe->playerInRange(), c.inRange) << c.what;
    EXPECT_EQ(probe->actions, c.inRange ? 1 : 0) << c.what;
    EXPECT_EQ(probe->Busy(), c.inRange) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RangeTest,
    ::testing::Values(RangeCase{"touching distance, even behind a wall", {0.5f, 0.0f}, true, true},
                      RangeCase{"in reach, open floor", {2.5f, 0.0f}, false, true},
                      RangeCase{"in reach, behind a wall", {2.5f, 0.0f}, true, false},
                      RangeCase{"beyond the sweep", {3.6f, 0.0f}, false, false},
                      RangeCase{"diagonal, in reach", {1.6f, -1.6f}, false, true}));

TEST(AiScript, FailedPathKeepsTheOldPathAndWaypoint)
{
    EnemyRoom w;
    ASSERT_TRUE(w.Room(EnemyRoom::Player({5, 0}) + "," + EnemyRoom::Probe({-5, 0}) + "," +
                       EnemyRoom::Wall("Pillar", {0, 0}, {1, 4}) + "," + EnemyRoom::Grid()));
    auto* probe = w.Find<ProbeGhost>("Probe");
    probe->recovery = -1.0f;
    probe->Spawn();
    ASSERT_TRUE(w.RunUntil([&] { return probe->GetPath().size() >= 3; }, 1.0)) << "a path around the pillar";
    std::vector<engine::Vec2> before = probe->GetPath();
    int waypoint = probe->GetCurrentWaypoint();
    // Without a grid every request fails; the player moves, so a good answer would differ.
    w.Paths().GetService().ClearGrid();
    w.MovePlayer({5, 3});
    w.Seconds(0.5);
    EXPECT_EQ(probe->GetPath(), before);
    EXPECT_GE(probe->GetCurrentWaypoint(), waypoint);
}

TEST(AiScript, BusyEnemyIsNotPushedAlongItsPath)
{
    EnemyRoom w;
    ASSERT_TRUE(w.Room(EnemyRoom::Player({6, 0}) + "," + EnemyRoom::Probe({-6, 0}, R"(, "spawnTime": 1.0)") +
                       "," + EnemyRoom::Grid()));
    auto* probe = w.Find<ProbeGhost>("Probe");
    auto* rb = w.Object("Probe").GetComponent<engine::Rigidbody2D>();
    probe->Spawn();
    ASSERT_TRUE(w.RunUntil([&] { return !probe->GetPath().empty(); }, 0.5));
    w.Seconds(0.5);
    ASSERT_TRUE(probe->Busy()) << "still in its spawn wait";
    EXPECT_FLOAT_EQ(rb->GetPosition().x, -6.0f);
    EXPECT_FLOAT_EQ(rb->GetVelocity().x, 0.0f);
    w.Seconds(1.0);
    EXPECT_FALSE(probe->Busy());
    EXPECT_GT(rb->GetPosition().x, -6.0f) << "walks once the wait is over";
}

// A walker that should walk and stands still must not stand for good: a shift where the player waits
// where no path leads would never end.
TEST(AiScript, WalkerLeftOnAFinishedPathByFailingRequestsHeadsForThePlayer)
{
    EnemyRoom w;
    ASSERT_TRUE(
        w.Room(EnemyRoom::Player({5, 0}) + "," + EnemyRoom::Probe({-5, 0}) + "," + EnemyRoom::Grid()));
    auto* probe = w.Find<ProbeGhost>("Probe");
    probe->recovery = -1.0f;
    probe->Spawn();
    ASSERT_TRUE(w.RunUntil([&] { return !probe->GetPath().empty(); }, 1.0));
    // From here every request fails and the player stands out of reach of the old path's end.
    w.Paths().GetService().ClearGrid();
    w.MovePlayer({5, 4.5f});
    bool straightWhileWalking = false;
    ASSERT_TRUE(w.RunUntil(
        [&]
        {
            if (probe->GetCurrentWaypoint() < static_cast<int>(probe->GetPath().size()))
            {
                straightWhileWalking = straightWhileWalking || probe->IsHeadingStraight();
            }
            return probe->GetCurrentWaypoint() >= static_cast<int>(probe->GetPath().size());
        },
        6.0))
        << "walks the old path to its end";
    EXPECT_FALSE(straightWhileWalking) << "a walker that moves keeps to its path";
    EXPECT_EQ(probe->actions, 0) << "the old path ends out of reach";
    EXPECT_TRUE(w.RunUntil([&] { return probe->actions > 0; }, 4.0))
        << "it walks on to the player and strikes";
}

TEST(AiScript, WalkerWithNoPathToAPlayerOffTheGridHeadsForThePlayer)
{
    EnemyRoom w;
    // The player stands beyond the grid's edge, further than any snap reaches: every request fails and no
    // path ever arrives.
    ASSERT_TRUE(
        w.Room(EnemyRoom::Player({12, 0}) + "," + EnemyRoom::Probe({6, 0}) + "," + EnemyRoom::Grid()));
    auto* probe = w.Find<ProbeGhost>("Probe");
    auto* rb = w.Object("Probe").GetComponent<engine::Rigidbody2D>();
    probe->recovery = -1.0f;
    probe->Spawn();
    w.Seconds(0.8);
    EXPECT_TRUE(probe->GetPath().empty());
    EXPECT_FLOAT_EQ(rb->GetPosition().x, 6.0f) << "stands while its stall is still short";
    EXPECT_TRUE(w.RunUntil([&] { return probe->actions > 0; }, 6.0));
}

TEST(GhostAiScript, CooldownFiresOnTheTenthTickThenEveryTenFromTwo)
{
    EnemyRoom w;
    // A wall keeps the player out of sight, so every chase tick passes without an action.
    ASSERT_TRUE(w.Room(EnemyRoom::Player({2, 0}) + "," +
                       EnemyRoom::Probe({-2, 0}, R"(, "generalCooldown": 0.5)") + "," +
                       EnemyRoom::Wall("Wall", {0, 0}, {0.2f, 6})));
    auto* probe = w.Find<ProbeGhost>("Probe");
    double start = w.GetEngine().time.time;
    probe->Spawn();
    w.Seconds(3.5);
    EXPECT_EQ(probe->actions, 0);
    // A designer's 0.5 only shortens the first countdown (three ticks); later ones count ten ticks from 2.
    ASSERT_EQ(probe->outOfRange, 2);
    EXPECT_NEAR(probe->outOfRangeTimes[0] - start, 0.63, 0.06);
    double gap = probe->outOfRangeTimes[1] - probe->outOfRangeTimes[0];
    EXPECT_GE(gap, 1.99);
    EXPECT_LE(gap, 2.2) << "ten ticks of 0.2 s, each a whole number of frames";
}

TEST(GhostAiScript, TenSubtractionsOfTheTicFromTwoEndBelowZero)
{
    // The tenth tick is the one that fires: the 32-bit sum stays above zero after nine.
    float cooldown = 2.0f;
    int ticks = 0;
    while (cooldown > 0.0f)
    {
        cooldown -= 0.2f;
        ++ticks;
    }
    EXPECT_EQ(ticks, 10);
}

TEST(GhostAiScript, TripleThrowFansAroundTheDirection)
{
    struct Case
    {
        engine::Vec2 dir;
        float multiplier;
        float first, second, third;
    };
    for (const Case& c :
         {Case{{1, 0}, 1.0f, 0, 10, 350}, Case{{1, 0}, 0.5f, 0, 5, 355}, Case{{0, -2}, 1.0f, 270, 280, 260}})
    {
        EnemyRoom w;
        ASSERT_TRUE(w.Room(EnemyRoom::Player({6, 0}) + "," + EnemyRoom::Probe({-6, 0})));
        auto* probe = w.Find<ProbeGhost>("Probe");
        probe->Spawn();
        probe->StartRoutine(probe->TripleThrow(c.dir, c.multiplier));
        ASSERT_EQ(probe->throws.size(), 1u) << "the first at once";
        w.Seconds(0.1);
        ASSERT_EQ(probe->throws.size(), 3u);
        auto angle = [](engine::Vec2 v)
        {
            float a = std::atan2(v.y, v.x) * engine::kRadToDeg;
            return a < 0.0f ? a + 360.0f : a;
        };
        EXPECT_NEAR(angle(probe->throws[0]), c.first, 0.01f);
        EXPECT_NEAR(angle(probe->throws[1]), c.second, 0.01f);
        EXPECT_NEAR(angle(probe->throws[2]), c.third, 0.01f);
        EXPECT_NEAR(probe->throws[1].Length(), 1.0f, 1e-5f) << "later throws are unit vectors";
    }
}

TEST(AiScript, EnemyPlacedInactiveStillSpawnsAndStaysOut)
{
    EnemyRoom w;
    std::string probe = EnemyRoom::Probe({-6, 0});
    probe.insert(1, R"("active": false, )");
    ASSERT_TRUE(w.Room(EnemyRoom::Player({6, 0}) + "," + probe));
    auto* ghost = w.Find<ProbeGhost>("Probe");
    EXPECT_EQ(ghost->DangerReach(), 0.0f) << "waiting";
    ghost->Spawn();
    w.Frames(3);
    EXPECT_TRUE(ghost->IsOut()) << "its first Start must not park it again";
    EXPECT_GT(ghost->DangerReach(), 0.0f);
    ghost->WipeEvent();
    EXPECT_EQ(ghost->DangerReach(), 0.0f) << "exorcised";
}

} // namespace
} // namespace game::test
