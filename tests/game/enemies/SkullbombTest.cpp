// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "game/ShiftFixture.h"
#include "hazards/BulletScript.h"
#include "hazards/BulletSpreadScript.h"
#include "hazards/SkullbombScript.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/RunEvents.h"
#include "player/PlayerScript.h"
#include "shift/RotationScript.h"

namespace game::test
{
namespace
{

/// A level with one skull bomb spawned from (0, 0), its nova of one bullet, and the player far off to the
/// right on a solid circle the bomb's trigger can meet.
struct SkullRoom
{
    ShiftLevel level{3, 0};
    SkullbombScript* bomb = nullptr;
    BulletScript* bullet = nullptr;
    engine::TextLabel* label = nullptr;
    engine::Rigidbody2D* playerBody = nullptr;

    // Wires the bomb by hand in place of its template, then starts the level last. Every reference
    // on the bomb is set before level.Begin(), and the skull is already inactive by then, so a
    // test has nothing running until it calls Spawn.
    SkullRoom()
    {
        engine::Engine& e = level.engine;
        engine::GameObject& p = level.player->gameObject();
        playerBody = &p.AddComponent<engine::Rigidbody2D>();
        // A kinematic body is not moved by forces or contacts, so the player stays exactly where
        // MovePlayer last put it.
        playerBody->bodyType = engine::RigidbodyType2D::Kinematic;
        p.AddComponent<engine::CircleCollider2D>().radius = 0.3f;
        p.transform().SetPosition(engine::Vec3{8.0f, 0.0f, 0.0f});

        engine::GameObject& skull = e.CreateObject("Skull");
        skull.transform().SetPosition(engine::Vec3{0.0f, 0.0f, 0.0f});
        auto& body = skull.AddComponent<engine::Rigidbody2D>();
        // Heavy drag keeps the drift to a crawl, so a far player stays out of its trigger range.
        body.linearDrag = 50.0f;
        body.fixedRotation = true;
        auto& hit = skull.AddComponent<engine::CircleCollider2D>();
        hit.radius = 0.4f;
        hit.isTrigger = true;
        bomb = &skull.AddComponent<SkullbombScript>();
        bomb->rb = engine::Ref<engine::Rigidbody2D>(body);
        bomb->player = engine::Ref<PlayerScript>(level.player);
        bomb->spriteTransform = engine::Ref<engine::GameObject>(e.CreateObject("Sprite", &skull));
        label = &e.CreateObject("Counter", &skull).AddComponent<engine::TextLabel>();
        bomb->counter = engine::Ref<engine::TextLabel>(label);
        bomb->attackClip = {level.Clip("skullFuse")};
        bomb->deathClip = level.Clip("skullPop");

        // The nova is a root object, not a child of the skull, so switching the skull on and off
        // does not switch the bullet with it.
        engine::GameObject& nova = e.CreateObject("Nova");
        auto* spread = &nova.AddComponent<BulletSpreadScript>();
        engine::GameObject& b = e.CreateObject("Bullet", &nova);
        b.tag = "Deadly";
        b.AddComponent<engine::Rigidbody2D>();
        b.AddComponent<engine::CircleCollider2D>().radius = 0.1f;
        bullet = &b.AddComponent<BulletScript>();
        // The bullet is aimed straight up while the tests keep the player to the bomb's right.
        // That way a change of droneState points to the blast and not to the burst.
        bullet->bulletDir = {0.0f, 1.0f};
        bullet->speed = 3.0f;
        bomb->nova = engine::Ref<BulletSpreadScript>(spread);
        skull.SetActive(false);

        level.Prefs().SetInt("mode", 1);
        level.Begin();
        // A blocked player does not strike, as the StrikeBlocked case below shows, so the block
        // has to be lifted after Begin for the other cases to work.
        level.player->inputsBlocked = false;
    }

    // Counts events by exact name over the whole log. The log is not cleared between steps, so 1
    // means "once since the room was built", not "once since the last Run".
    int Count(const std::string& name)
    {
        const auto& all = level.world.Events().Events();
        return static_cast<int>(std::count_if(
            all.begin(), all.end(), [&](const engine::RunEvents::Event& ev) { return ev.name == name; }));
    }
    void MovePlayer(engine::Vec2 to) { playerBody->SetPosition(to); }
    engine::Vec2 BombAt() const { return bomb->rb->GetPosition(); }
};

// Follows one undisturbed life on a running clock: arming ends at 0.7 s, "0" shows from 9.7 s,
// time is up at 10.7 s and the blast comes at 11.1 s. The checks fall at 0.4, 0.8, 9.75, 10.75,
// 11.15 and 12.25 s, some just 0.05 s after a change, so altering one Run shifts all the checks
// after it.
TEST(Skullbomb, CountsDownFromNineThenExplodesWithItsBurst)
{
    SkullRoom room;
    room.bomb->Spawn();
    EXPECT_TRUE(room.bomb->gameObject().activeSelf());
    EXPECT_TRUE(room.bomb->hittable) << "hittable while it arms";
    room.level.Run(0.4);
    EXPECT_FALSE(room.bomb->armed);
    EXPECT_EQ(room.label->GetText(), "") << "no countdown while arming";
    room.level.Run(0.4); // t = 0.8: armed at 0.7
    EXPECT_TRUE(room.bomb->armed);
    EXPECT_EQ(room.label->GetText(), "9");
    room.level.Run(8.95); // t = 9.75: nine seconds after arming
    EXPECT_EQ(room.label->GetText(), "0");
    EXPECT_GT(room.BombAt().x, 0.05f) << "drifts toward the player";
    // The player stands at x = 8 and sets the bomb off within 1.5, that is from x = 6.5 on.
    // Staying below 6 shows that the countdown ran out by itself.
    EXPECT_LT(room.BombAt().x, 6.0f);
    EXPECT_EQ(room.Count("skullExplode"), 0);
    room.level.Run(1.0); // t = 10.75: out of time at 10.7, blast 0.4 s later
    EXPECT_FALSE(room.bomb->armed);
    EXPECT_EQ(room.label->GetText(), "") << "emptied by the explosion";
    EXPECT_EQ(room.Count("skullExplode"), 0) << "the fuse is still burning";
    room.level.Run(0.4);
    EXPECT_EQ(room.Count("skullExplode"), 1);
    EXPECT_FALSE(room.bomb->hittable);
    EXPECT_TRUE(room.bullet->IsInFlight()) << "the nova bursts from the bomb";
    EXPECT_EQ(room.level.director->droneState, 0) << "a far player is not hit";
    room.level.Run(1.1);
    EXPECT_FALSE(room.bomb->gameObject().activeSelf());
    EXPECT_EQ(room.Count("skullExplode"), 1) << "never twice";
}

// Both gaps lie inside the 1.5 that sets the bomb off, but just 0.8 lies inside the blast's reach
// of 1. The two distances are thus told apart: 1.3 triggers the explosion and still leaves the
// player unhurt.
TEST(Skullbomb, BlastHitsOnlyAPlayerWithinOneUnit)
{
    struct Case
    {
        float gap;
        bool hit;
    };
    for (Case c : {Case{0.8f, true}, Case{1.3f, false}})
    {
        SCOPED_TRACE(c.gap);
        SkullRoom room;
        room.bomb->Spawn();
        room.level.Run(3.0);
        ASSERT_TRUE(room.bomb->armed);
        const std::string shown = room.label->GetText();
        // Placed relative to where the bomb is now, because it has been drifting toward the player
        // for 3 s.
        room.MovePlayer(room.BombAt() + engine::Vec2{c.gap, 0.0f});
        // Long enough for the bomb to notice the player, yet shorter than the 0.4 s fuse. The
        // blast therefore falls in the next Run, at 0.5 s in total.
        room.level.Run(0.1);
        EXPECT_FALSE(room.bomb->armed) << "a player within 1.5 sets it off at once";
        EXPECT_EQ(room.label->GetText(), "") << "the countdown stopped";
        room.level.Run(0.4);
        EXPECT_EQ(room.Count("skullExplode"), 1);
        EXPECT_TRUE(room.bullet->IsInFlight()) << "the burst fires either way";
        EXPECT_EQ(room.level.director->droneState, c.hit ? 1 : 0);
        if (!c.hit)
        {
            // The clock goes from 3.5 s to 12.5 s, past 11.1 s, when the first countdown would
            // have brought its own blast.
            room.level.Run(9.0);
            EXPECT_EQ(room.Count("skullExplode"), 1) << "the stopped countdown never explodes it again";
        }
    }
}

// Three ways to knock out an armed bomb, and one near miss. Each kind gets a fresh room, goes
// through the same checks for a knockout, and then differs just in the push it expects.
TEST(Skullbomb, KnockedOutBeforeItExplodes)
{
    enum class Hit
    {
        StrikeInFuse,
        VeryDeadly,
        Wipe,
        StrikeBlocked
    };
    for (Hit kind : {Hit::StrikeInFuse, Hit::VeryDeadly, Hit::Wipe, Hit::StrikeBlocked})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        SkullRoom room;
        // The origin is the point the Wipe case is pushed toward, so it must differ from the
        // bomb's place at the time of the hit.
        room.bomb->origin = {0.0f, 0.0f};
        room.bomb->Spawn();
        room.level.Run(2.0);
        ASSERT_TRUE(room.bomb->armed);
        // Shift the bomb off its spawn point so a push toward it has a direction to show.
        room.bomb->rb->SetPosition({2.0f, 2.0f});
        room.level.Run(0.05);
        engine::Vec2 before = room.BombAt();
        switch (kind)
        {
        case Hit::StrikeInFuse:
        case Hit::StrikeBlocked:
            // Both strike cases share this setup and differ in inputsBlocked alone, so that flag
            // decides between a knockout and an explosion.
            room.level.player->superDash = 2;
            room.level.player->dashDir = {0.0f, 1.0f};
            room.level.player->inputsBlocked = kind == Hit::StrikeBlocked;
            // The player overlaps the bomb from the side (radii 0.3 and 0.4, centres 0.3 apart)
            // while dashing upward. A push away from the player would show in x, a push along the
            // dash shows in y.
            room.MovePlayer(before + engine::Vec2{0.3f, 0.0f});
            break;
        case Hit::VeryDeadly:
        {
            engine::GameObject& crusher = room.level.engine.CreateObject("Crusher");
            crusher.tag = "veryDeadly";
            crusher.transform().SetPosition(engine::Vec3{before.x, before.y, 0.0f});
            crusher.AddComponent<engine::CircleCollider2D>().radius = 0.2f;
            break;
        }
        case Hit::Wipe:
            room.bomb->Dmg(false);
            break;
        }
        room.level.Run(0.1);
        if (kind == Hit::StrikeBlocked)
        {
            // Together with the 0.1 s above this makes 0.6 s, enough for the 0.4 s fuse to burn
            // down. The continue then skips the knockout checks, which do not apply here.
            room.level.Run(0.5);
            EXPECT_EQ(room.Count("skullKnockout"), 0) << "a blocked player does not strike";
            EXPECT_EQ(room.Count("skullExplode"), 1) << "so the close player sets it off";
            continue;
        }
        EXPECT_EQ(room.Count("skullKnockout"), 1);
        EXPECT_FALSE(room.bomb->armed);
        EXPECT_FALSE(room.bomb->hittable);
        EXPECT_EQ(room.label->GetText(), "");
        engine::Vec2 moved = room.BombAt() - before;
        switch (kind)
        {
        case Hit::StrikeInFuse:
            EXPECT_GT(moved.y, 0.05f) << "flies off along the dash";
            EXPECT_NEAR(moved.x, 0.0f, 0.05f);
            EXPECT_EQ(room.level.ShortCopies("skullFuse"), 0) << "the explosion sound is cut off";
            break;
        case Hit::VeryDeadly:
            EXPECT_LT(moved.Length(), 0.05f) << "knocked out without a push";
            // Bomb and crusher both sit near x = 2, so a zero cannot be mistaken for the position
            // of either.
            EXPECT_EQ(room.bomb->hitOrigin.x, 0.0f) << "the mark is cleared";
            break;
        case Hit::Wipe:
            // From about (2, 2) toward the origin (0, 0) both components must shrink.
            EXPECT_LT(moved.x, -0.05f) << "pushed back toward its spawn point";
            EXPECT_LT(moved.y, -0.05f);
            break;
        default:
            break;
        }
        // Runs to about 14.15 s after the spawn, well past the 11.1 s at which an undisturbed bomb
        // explodes.
        room.level.Run(12.0);
        EXPECT_EQ(room.Count("skullExplode"), 0) << "no blast, the countdown is gone";
        EXPECT_FALSE(room.bullet->IsInFlight()) << "no burst";
        EXPECT_EQ(room.level.director->droneState, 0);
    }
}

// Spawns the bomb a second time 5 s into its first life. A countdown left over from the first
// spawn would show as a wrong number on the label or as an early or second explosion.
TEST(Skullbomb, RespawningAnActiveSkullLeavesNoOldCountdown)
{
    SkullRoom room;
    room.bomb->origin = {-1.0f, 0.0f};
    room.bomb->Spawn();
    room.level.Run(5.0);
    ASSERT_TRUE(room.bomb->armed);
    room.bomb->Spawn();
    // Read with no frame in between, so Spawn itself must have moved the body.
    EXPECT_NEAR(room.BombAt().x, -1.0f, 1e-4f) << "back at its origin";
    EXPECT_FALSE(room.bomb->armed) << "arming again";
    EXPECT_EQ(room.label->GetText(), "");
    room.level.Run(0.8);
    EXPECT_EQ(room.label->GetText(), "9") << "the count starts over";
    // The first countdown would have run out 5.7 s after the second spawn.
    room.level.Run(9.0);
    EXPECT_EQ(room.label->GetText(), "0");
    EXPECT_EQ(room.Count("skullExplode"), 0);
    // This reaches 11.8 s after the second spawn, past its blast at 11.1 s.
    room.level.Run(2.0);
    EXPECT_EQ(room.Count("skullExplode"), 1) << "one explosion, from the second countdown";
}

// Unlike Dmg, Wipe plays no knockout: the bomb is inactive within 0.1 s and its nova reference is
// empty. The bomb object itself remains and can still be read.
TEST(Skullbomb, WipeEndsTheBombAndItsNova)
{
    SkullRoom room;
    room.bomb->Spawn();
    room.level.Run(2.0);
    room.bomb->Wipe();
    room.level.Run(0.1);
    EXPECT_FALSE(room.bomb->gameObject().activeSelf());
    EXPECT_FALSE(room.bomb->nova) << "the nova is gone for good";
    room.level.Run(10.0);
    EXPECT_EQ(room.Count("skullExplode"), 0);
}

// Checks the real template instead of the hand-built room. SkullRoom wires no animator, so the
// ending driven by the animation is covered here.
TEST(Skullbomb, TemplateCountsOnItsLabelAndItsAnimationEndsAKnockedOutBomb)
{
    TestWorld w(WorldOptions::AsTheGame());
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "PlayerRig", "template": "player", "position": [6, 0]},
        {"name": "Bomb", "template": "skull_bomb"}]})"));
    w.Frames(1);
    auto* bomb = w.GetEngine().FindByPath("Bomb/Skull")->GetComponent<SkullbombScript>();
    auto* player = w.GetEngine().FindByPath("PlayerRig/Player")->GetComponent<PlayerScript>();
    ASSERT_NE(bomb, nullptr);
    ASSERT_TRUE(bomb->nova && bomb->counter && bomb->animator && bomb->rb && bomb->spriteTransform);
    // Asserted, not just expected, because the next line indexes both clips.
    ASSERT_EQ(bomb->attackClip.size(), 2u);
    EXPECT_TRUE(bomb->deathClip && bomb->attackClip[0] && bomb->attackClip[1]) << "its sounds exist";
    EXPECT_FALSE(bomb->gameObject().activeSelf()) << "pooled inactive";
    EXPECT_GE(bomb->counter->fontSize, 32.0f) << "readable on a phone";
    bomb->player = engine::Ref<PlayerScript>(player);
    // Ten units from the player at x = 6, far outside the 1.5 that would set the bomb off during
    // the wait.
    bomb->origin = {-4.0f, 0.0f};
    bomb->Spawn();
    w.Seconds(1.0);
    EXPECT_EQ(bomb->counter->GetText(), "9");
    bomb->Dmg(false);
    EXPECT_FALSE(bomb->hittable);
    w.Seconds(1.5);
    EXPECT_FALSE(bomb->gameObject().activeSelf()) << "its animation calls Death after the push";
}

} // namespace
} // namespace game::test
