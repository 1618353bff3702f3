// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bot/EmptyChapterOne.h"
#include "app/bot/LethalDangers.h"
#include "app/bot/RoomView.h"
#include "enemies/AiScript.h"
#include "enemies/StrigaAiScript.h"
#include "hazards/IcewaveScript.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

// What the bot's room view makes of ice coming up and of an enemy that stands busy with a strike still to
// come, over the real chapter 1 without its own enemies.
namespace app
{
namespace
{

/// An enemy that stands busy, and says whether its strike is still to come.
class PendingStrikeScript final : public game::AiScript
{
public:
    // A fixed half unit, the same with and without a strike pending, so the reach cannot be what
    // makes the two passes of the test differ.
    float DangerReach() const override { return 0.5f; }
    bool IsStrikePending() const override { return pending; }
    // Raises the flag inherited from AiScript. Nothing in this class lowers it again, so the enemy
    // counts as busy through both looks.
    void Hold() { busy = true; }
    bool pending = false;
};

struct IceWorld : test::EmptyChapterOne
{
    // The type has to be known by name before a scene text can ask for it, so it is registered in
    // the constructor, ahead of any Load a test makes.
    IceWorld()
    {
        GetEngine().Registry().Register<PendingStrikeScript>("PendingStrikeScript").Base<game::AiScript>();
    }
};

TEST(RoomView, IceIsLethalFromTheMomentItStartsToRiseUntilItCracks)
{
    IceWorld w;
    // The witch's array holds this one spike, so it is the one SpawnIce has to bring up. The
    // spike's collider is also its hitbox and starts disabled.
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Witch", "components": [{"type": "StrigaAiScript", "iceSpikeArray": ["@Spike:IceSpikeScript"]}]},
        {"name": "Spike", "layer": "Hazard", "components": [
            {"type": "IceSpikeScript", "hitbox": "@Spike:CircleCollider2D"},
            {"type": "Rigidbody2D", "fixedRotation": true},
            {"type": "CircleCollider2D", "radius": 0.26, "isTrigger": true, "enabled": false}]}]})"));
    w.Frames(1);
    engine::Engine& e = w.GetEngine();
    auto* witch = e.FindByPath("Witch")->GetComponent<game::StrigaAiScript>();
    RoomView room;
    ASSERT_TRUE(room.Look(e));
    // The same point is asked before and after SpawnIce; the zero here shows that the later count
    // comes from the spike and not from the chapter's own room.
    EXPECT_EQ(test::LethalDangersAt(room, {3.0f, 2.0f}), 0) << "a parked spike is nothing";
    witch->SpawnIce({3.0f, 2.0f});
    w.Frames(1);
    ASSERT_TRUE(room.Look(e));
    EXPECT_EQ(test::LethalDangersAt(room, {3.0f, 2.0f}), 1) << "its ground is kept off while it rises";
    // The two waits close in on the crack: about 4.0 s after SpawnIce the spike must still be
    // lethal, about 4.3 s after it harmless. A change to the spike's timing that moves the crack
    // out of that gap fails one of the two checks.
    w.Seconds(4.0);
    ASSERT_TRUE(room.Look(e));
    EXPECT_GE(test::LethalDangersAt(room, {3.0f, 2.0f}), 1) << "and while it stands";
    w.Seconds(0.3);
    ASSERT_TRUE(room.Look(e));
    EXPECT_EQ(test::LethalDangersAt(room, {3.0f, 2.0f}), 0) << "a cracking spike is harmless";
}

TEST(RoomView, AFlyingIceWaveKeepsTheBotOffTheStretchAheadOfIt)
{
    IceWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Wave", "layer": "Bullet", "components": [
        {"type": "IcewaveScript", "speed": 5, "wait": 0.3, "rb": "@Wave:Rigidbody2D"},
        {"type": "Rigidbody2D", "fixedRotation": true}, {"type": "CircleCollider2D", "radius": 0.15}]}]})"));
    w.Frames(1);
    auto* wave = w.GetEngine().FindByPath("Wave")->GetComponent<game::IcewaveScript>();
    RoomView room;
    ASSERT_TRUE(room.Look(w.GetEngine()));
    EXPECT_EQ(test::LethalDangersAt(room, {1.5f, 2.0f}), 0) << "a parked wave is nothing";
    wave->Throw({0.0f, 2.0f, 0.0f}, {1.0f, 0.0f});
    // At speed 5 the wave needs 0.3 s to cover the 1.5 units to the first point asked about.
    // Unless a frame lasts 0.15 s or more it cannot be there yet, so a danger at that point has to
    // come from looking ahead, not from the wave's own 0.15 radius.
    w.Frames(2);
    ASSERT_TRUE(room.Look(w.GetEngine()));
    EXPECT_GE(test::LethalDangersAt(room, {1.5f, 2.0f}), 1) << "ahead of it";
    EXPECT_EQ(test::LethalDangersAt(room, {1.5f, 3.0f}), 0) << "beside its way";
    EXPECT_EQ(test::LethalDangersAt(room, {-1.5f, 2.0f}), 0) << "behind it";
}

TEST(RoomView, ABusyEnemyWhoseStrikeIsStillToComeIsNotResting)
{
    // Each pass builds its own world and view, so nothing kept from the first can colour the
    // second; the pending flag is the one thing that differs.
    for (bool pending : {false, true})
    {
        SCOPED_TRACE(pending);
        IceWorld w;
        ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Warper", "position": [2, 1],
            "components": [{"type": "PendingStrikeScript"}]}]})"));
        auto* enemy = w.GetEngine().FindByPath("Warper")->GetComponent<PendingStrikeScript>();
        w.Frames(1);
        enemy->gameObject().SetActive(true);
        enemy->Hold();
        enemy->pending = pending;
        // One view looks twice, 0.2 s apart, and the dangers read below are those of the second
        // look.
        RoomView room;
        ASSERT_TRUE(room.Look(w.GetEngine()));
        w.Seconds(0.2);
        ASSERT_TRUE(room.Look(w.GetEngine()));
        const RoomView::Danger* seen = nullptr;
        for (const RoomView::Danger& d : room.dangers)
        {
            // The enemy is recognised by place: a danger that is not lethal and whose box lies
            // within 0.01 of (2, 1), where the scene text put it. The pointer leads into
            // room.dangers, so it is used before the view looks again.
            if (!d.lethal && RoomView::DistanceToBox({2.0f, 1.0f}, d.extent) < 0.01f)
            {
                seen = &d;
            }
        }
        ASSERT_NE(seen, nullptr);
        // Busy in both passes, the enemy may count as resting only in the first: pending false
        // expects resting true, pending true expects resting false.
        EXPECT_EQ(seen->resting, !pending);
    }
}

} // namespace
} // namespace app
