// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bot/EmptyChapterOne.h"
#include "app/bot/LethalDangers.h"
#include "app/bot/RoomView.h"
#include "enemies/AiScript.h"
#include "hazards/ScrapBarrageScript.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

// What the bot's room view makes of what a summoner sends, with the game's own minion and scrap drop over
// the real chapter 1 without its own enemies: a minion's crouch before its dash, and a scrap drop's mark.
namespace app
{
namespace
{

struct SummonsWorld : test::EmptyChapterOne
{
    const RoomView::Danger* EnemyAt(const RoomView& room, engine::Vec2 at)
    {
        for (const RoomView::Danger& d : room.dangers)
        {
            if (!d.lethal && RoomView::DistanceToBox(at, d.extent) < 0.05f)
            {
                return &d;
            }
        }
        return nullptr;
    }
};

TEST(RoomView, AMinionsCrouchIsAThreatOutToItsDashNotARest)
{
    SummonsWorld w;
    // The player stands where the chapter puts it; the minion comes out beside it, in reach.
    engine::Engine& e = w.GetEngine();
    RoomView room;
    ASSERT_TRUE(room.Look(e));
    engine::Vec2 player = room.player;
    engine::Vec2 origin = player + engine::Vec2{-1.2f, 0.0f};
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Minion 0", "template": "minion", "overrides": {"Ghost":
        {"components": [{"type": "MinionAiScript", "playerTransform": "@PlayerRig/Player", "origin": [)" +
                       std::to_string(origin.x) + ", " + std::to_string(origin.y) + "]}]}}}]}"));
    w.Frames(1);
    auto* minion = e.FindByPath("Minion 0/Ghost")->GetComponent<game::AiScript>();
    minion->Spawn();
    auto* animator = minion->GetComponent<engine::Animator>();
    ASSERT_TRUE(w.RunUntil([&] { return animator->IsInState("Attack"); }, 2.0));
    ASSERT_TRUE(minion->IsBusy());
    ASSERT_TRUE(room.Look(e));
    const RoomView::Danger* d = w.EnemyAt(room, minion->gameObject().transform().GetPosition().xy());
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->resting) << "crouched to dash, not recovering";
    EXPECT_GE(d->reach, minion->DangerReach());
    EXPECT_GT(d->reach, minion->attackRange) << "the crouch reaches as far as the dash";
}

TEST(RoomView, AScrapDropsMarkIsLethalGroundUntilItLands)
{
    SummonsWorld w;
    engine::Engine& e = w.GetEngine();
    ASSERT_TRUE(
        w.Load(R"({"objects": [{"name": "Scrap Drop 0", "template": "scrap_drop", "overrides": {"Drop":
        {"components": [{"type": "ScrapBarrageScript", "player": "@PlayerRig/Player:PlayerScript"}]}}}]})"));
    w.Frames(1);
    auto* drop = e.FindByPath("Scrap Drop 0/Drop")->GetComponent<game::ScrapBarrageScript>();
    const engine::Vec2 spot{5.0f, -2.0f};
    RoomView room;
    ASSERT_TRUE(room.Look(e));
    EXPECT_EQ(test::LethalDangersAt(room, spot), 0) << "nothing aimed yet";
    drop->Aim(spot);
    w.Frames(1);
    ASSERT_TRUE(room.Look(e));
    const float catchAt = game::ScrapBarrageScript::kCatchDistance * 0.9f;
    EXPECT_GT(test::LethalDangersAt(room, spot + engine::Vec2{catchAt, 0.0f}), 0)
        << "the whole catch is kept off";
    EXPECT_EQ(test::LethalDangersAt(room, spot + engine::Vec2{1.2f, 0.0f}), 0);
    w.Seconds(drop->dropTime);
    ASSERT_TRUE(room.Look(e));
    EXPECT_FALSE(drop->IsMarked());
    // Its shards fly out of the spot; the spot itself is only landed scrap.
    EXPECT_EQ(test::LethalDangersAt(room, spot), 0) << "landed scrap is only scrap";
}

} // namespace
} // namespace app
