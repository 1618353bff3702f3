// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShiftFixture.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/HitboxScript.h"
#include "player/IHighlightable.h"
#include "player/IVulnerable.h"

namespace game::test
{
namespace
{
/// An enemy that records the blows it takes.
class StrikeLog final : public engine::Component, public IVulnerable
{
public:
    std::vector<engine::Vec2> blows;
    void Attacked(engine::Vec2 dir) override { blows.push_back(dir); }
};

/// A target that counts its highlights and interactions.
class Operated final : public engine::Component, public IHighlightable
{
public:
    int interactions = 0;
    bool lit = false;
    void Highlight(bool active) override { lit = active; }
    void Interaction() override { ++interactions; }
};

/// A player body and an enemy hitbox in a physics world, 3 m apart.
struct Arena
{
    // Declared first because the references below are initialised from its engine and its player,
    // in the order of declaration.
    ShiftLevel level;
    engine::GameObject& enemy = level.engine.CreateObject("Enemy");
    StrikeLog& log = enemy.AddComponent<StrikeLog>();
    engine::GameObject& box = level.engine.CreateObject("Hitbox", &enemy);
    HitboxScript& hitbox = box.AddComponent<HitboxScript>();
    engine::GameObject& body = level.player->gameObject();

    Arena()
    {
        // The box reaches 0.5 m from the enemy and the player's circle has a radius of 0.3 m, so
        // at 3 m there is a gap of 2.2 m and no contact at the start. As a trigger the box reports
        // contacts without pushing the body out.
        auto& trigger = box.AddComponent<engine::BoxCollider2D>();
        trigger.size = {1.0f, 1.0f};
        trigger.SetTrigger(true);
        auto& rb = body.AddComponent<engine::Rigidbody2D>();
        // Without gravity the body stays where a test puts it, so contacts begin and end only
        // through Touch and Leave.
        rb.gravityScale = 0.0f;
        body.AddComponent<engine::CircleCollider2D>().radius = 0.3f;
        body.transform().SetPosition(engine::Vec2{-3.0f, 0.0f});
        enemy.transform().SetPosition(engine::Vec2{0.0f, 0.0f});
        level.Begin();
    }
    /// Moves obj into the hitbox and runs a few physics steps.
    void Touch(engine::GameObject& obj)
    {
        obj.transform().SetPosition(engine::Vec2{0.0f, 0.0f});
        level.engine.RunFrames(3, 0.02);
    }
    void Leave(engine::GameObject& obj)
    {
        obj.transform().SetPosition(engine::Vec2{-3.0f, 0.0f});
        level.engine.RunFrames(3, 0.02);
    }
    engine::GameObject& Toucher(const std::string& tag)
    {
        engine::GameObject& o = level.engine.CreateObject("Toucher " + tag);
        o.tag = tag;
        // Starts on the far side of the hitbox from the player, so it touches neither until a test
        // moves it.
        o.transform().SetPosition(engine::Vec2{3.0f, 0.0f});
        o.AddComponent<engine::Rigidbody2D>().gravityScale = 0.0f;
        o.AddComponent<engine::CircleCollider2D>().radius = 0.3f;
        return o;
    }
};
} // namespace

TEST(HitboxScript, OnlyAStrikingPlayerOrAVeryDeadlyTouchHitsTheEnemy)
{
    struct Case
    {
        const char* what;
        int superDash;
        bool inputsBlocked;
        bool dashing;
        bool strikes;
    };
    // Only a superDash of 2 with free inputs strikes. The plain dash shows that dashing alone is
    // not enough, and 1 and 3 show that the states before and after the burst do not count. Each
    // case gets a new arena, so no contact or blow carries over.
    for (const Case& c :
         {Case{"super-dash burst", 2, false, true, true},
          Case{"burst with inputs blocked", 2, true, true, false}, Case{"plain dash", 0, false, true, false},
          Case{"glide after a super dash", 3, false, false, false},
          Case{"armed, walking", 1, false, false, false}})
    {
        Arena a;
        a.hitbox.SetTarget(&a.log);
        a.level.player->superDash = c.superDash;
        a.level.player->inputsBlocked = c.inputsBlocked;
        a.level.player->dashing = c.dashing;
        a.level.player->dashDir = {0.6f, -0.8f};
        a.Touch(a.body);
        ASSERT_EQ(a.log.blows.size(), c.strikes ? 1u : 0u) << c.what;
        if (c.strikes)
        {
            // The blow carries the player's dashDir unchanged.
            EXPECT_FLOAT_EQ(a.log.blows[0].x, 0.6f);
            EXPECT_FLOAT_EQ(a.log.blows[0].y, -0.8f);
        }
    }
}

TEST(HitboxScript, VeryDeadlyStrikesWithoutDirectionAndOtherTagsDoNothing)
{
    Arena a;
    a.hitbox.SetTarget(&a.log);
    engine::GameObject& deadly = a.Toucher("Deadly");
    a.Touch(deadly);
    // The toucher before this one stays inside the hitbox, and so does this one. The single blow
    // at the end therefore also shows that their lasting contacts add nothing when the third
    // arrives.
    engine::GameObject& plain = a.Toucher("Untagged");
    a.Touch(plain);
    EXPECT_TRUE(a.log.blows.empty());
    engine::GameObject& very = a.Toucher("veryDeadly");
    a.Touch(very);
    ASSERT_EQ(a.log.blows.size(), 1u);
    // A blow from a touch has no dash behind it, so receivers of Attacked must cope with a zero
    // direction, for example before they normalise it.
    EXPECT_EQ(a.log.blows[0].x, 0.0f);
    EXPECT_EQ(a.log.blows[0].y, 0.0f);
}

TEST(HitboxScript, StrikesOncePerContactAndNeverBeforeTheEnemyAssignedItself)
{
    Arena a;
    a.level.player->superDash = 2;
    a.level.player->inputsBlocked = false;
    a.Touch(a.body);
    EXPECT_TRUE(a.log.blows.empty()) << "no target yet";
    // A strike belongs to the start of a contact. The body has to leave first, or the next Touch
    // would continue the old contact instead of beginning one.
    a.Leave(a.body);

    a.hitbox.SetTarget(&a.log);
    a.Touch(a.body);
    a.level.engine.RunFrames(10, 0.02);
    EXPECT_EQ(a.log.blows.size(), 1u) << "a lasting contact strikes once";
    a.Leave(a.body);
    a.Touch(a.body);
    EXPECT_EQ(a.log.blows.size(), 2u);

    // Target() has to turn null once the enemy component is destroyed, although the hitbox object
    // lives on. The reference a.log is dead from here on, so its blows are counted before.
    a.level.engine.Destroy(a.log); // the enemy is gone, its hitbox object stays
    a.level.engine.RunFrames(1);
    EXPECT_EQ(a.hitbox.Target(), nullptr);
}

TEST(PlayerScript, DeadlyContactReportsAHitThatTheDirectorWeighs)
{
    Arena a;
    engine::GameObject& hazard = a.level.engine.CreateObject("Hazard");
    hazard.tag = "Deadly";
    hazard.transform().SetPosition(engine::Vec2{-3.0f, 3.0f});
    auto& zone = hazard.AddComponent<engine::BoxCollider2D>();
    zone.SetTrigger(true);
    a.level.engine.RunFrames(2, 0.02);

    a.level.player->dashing = true;
    a.body.transform().SetPosition(engine::Vec2{-3.0f, 3.0f});
    a.level.engine.RunFrames(3, 0.02);
    EXPECT_EQ(a.level.director->droneState, 0) << "a Deadly contact while dashing is ignored";
    // Leaves the hazard while still dashing, so that the next move begins a new contact with
    // dashing off.
    a.body.transform().SetPosition(engine::Vec2{-3.0f, -3.0f});
    a.level.engine.RunFrames(3, 0.02);

    a.level.player->dashing = false;
    a.body.transform().SetPosition(engine::Vec2{-3.0f, 3.0f});
    a.level.engine.RunFrames(3, 0.02);
    EXPECT_EQ(a.level.director->droneState, 1) << "the drone takes the hit";
    EXPECT_EQ(a.level.overlay->lastCommand, "droneDeath");
}

TEST(PlayerScript, HandsFillAlternatelyAndADepositedSlotIsRefilledFirst)
{
    ShiftLevel level;
    level.Begin();
    PlayerScript& p = *level.player;
    // JunkPickup takes a part number and JunkDeposit a slot. The slots are filled in turn: 1 goes
    // to slot 0, 4 to slot 1, and 5 to slot 0 again in place of the 1. After slot 1 is emptied, 2
    // goes there, which leaves slot 0 as the one filled longer ago, and oldSlot names it.
    p.JunkPickup(1);
    p.JunkPickup(4);
    EXPECT_EQ(p.hand, (std::array<int, 2>{1, 4}));
    EXPECT_EQ(p.handSprite[0]->sprite.name, "front1");
    EXPECT_EQ(p.handSprite[1]->sprite.name, "back4");
    p.JunkPickup(5);
    EXPECT_EQ(p.hand, (std::array<int, 2>{5, 4})) << "a third part replaces the first slot";
    p.JunkDeposit(1);
    EXPECT_EQ(p.hand, (std::array<int, 2>{5, 0}));
    // An empty hand is drawn with sprite number 0, so the slot's value can be used directly in the
    // sprite name.
    EXPECT_EQ(p.handSprite[1]->sprite.name, "back0");
    p.JunkPickup(2);
    EXPECT_EQ(p.hand, (std::array<int, 2>{5, 2})) << "the slot just emptied is filled next";
    EXPECT_EQ(p.oldSlot, 0);
}

TEST(PlayerScript, TurningKeepsEachPartInTheSameHandOfTheCharacter)
{
    ShiftLevel level;
    level.Begin();
    PlayerScript& p = *level.player;
    p.JunkPickup(1);
    p.JunkPickup(4);
    p.Turnaround(-1.0f);
    EXPECT_EQ(p.spriteTransform->transform().GetLocalScale().x, -1.0f);
    // array maps a slot to the hand that draws it. Facing left mirrors the sprite, so slot 0 moves
    // to handSprite[1] and slot 1 to handSprite[0]. Only the drawing is swapped: hand keeps its
    // order, so code that delivers by slot need not know the facing.
    EXPECT_EQ(p.array, (std::array<int, 2>{1, 0}));
    EXPECT_EQ(p.handSprite[1]->sprite.name, "back1") << "slot 0 is now drawn by the back hand";
    EXPECT_EQ(p.handSprite[0]->sprite.name, "front4");
    EXPECT_EQ(p.hand, (std::array<int, 2>{1, 4}));
    p.Turnaround(1.0f);
    EXPECT_EQ(p.handSprite[0]->sprite.name, "front1");
    EXPECT_EQ(p.handSprite[1]->sprite.name, "back4");
}

TEST(PlayerScript, PickUpFlashesTheBodyOnce)
{
    ShiftLevel level;
    level.Begin();
    PlayerScript& p = *level.player;
    p.JunkPickup(2);
    EXPECT_EQ(p.bodyparts[0]->material, engine::MaterialKind::WhiteFlash);
    level.Run(0.05);
    p.JunkPickup(4); // a second flash during the first changes nothing
    // The time is now 0.12 s after the first pick-up. Had the second one restarted the flash, it
    // would last until 0.15 s and the body would still be white here. The check at 0.22 s rules
    // out a second flash queued behind the first.
    level.Run(0.07);
    EXPECT_EQ(p.bodyparts[0]->material, engine::MaterialKind::Default) << "the first flash ends after 0.1 s";
    level.Run(0.1);
    EXPECT_EQ(p.bodyparts[0]->material, engine::MaterialKind::Default);
}

TEST(PlayerScript, ConfirmReachesTheTargetOnlyWhenThereIsOneAndInputsAreFree)
{
    ShiftLevel level;
    engine::GameObject& machine = level.engine.CreateObject("Machine");
    auto& operated = machine.AddComponent<Operated>();
    auto& collider = machine.AddComponent<engine::BoxCollider2D>();
    level.Begin();
    PlayerScript& p = *level.player;
    // Set without a collider in target, to show that targetScript alone does not make a confirm
    // count.
    p.targetScript = engine::Ref<engine::Component>(operated);

    p.inputsBlocked = false;
    p.InputConfirm();
    EXPECT_EQ(operated.interactions, 0) << "no target";
    p.target = engine::Ref<engine::Collider2D>(collider);
    p.inputsBlocked = true;
    p.InputConfirm();
    EXPECT_EQ(operated.interactions, 0) << "inputs blocked";
    p.inputsBlocked = false;
    p.InputConfirm();
    EXPECT_EQ(operated.interactions, 1);
}

TEST(PlayerScript, ConfirmAtABrokenGeneratorRevealsThenDelivers)
{
    ShiftLevel level;
    level.Begin();
    EngineScript& g = *level.gens[0];
    // Removes an entry from the working list before the defect starts, as the director does,
    // because the generator is put back after its repair.
    level.director->goodEngines.erase(level.director->goodEngines.begin());
    g.DefectStart({4, 10}, 40.0f);
    level.Run(0.6);
    PlayerScript& p = *level.player;
    p.inputsBlocked = false;
    p.target = g.boxCollider;
    p.targetScript = engine::Ref<engine::Component>(g);
    g.Highlight(true);
    p.InputConfirm();
    EXPECT_TRUE(g.wanting);
    p.JunkPickup(4);
    // After the reveal the empty-handed player could not interact. Highlighting again with part 4
    // in hand makes the generator interactible, so the second confirm delivers.
    g.Highlight(true);
    p.InputConfirm();
    EXPECT_EQ(p.hand[0], 0);
    EXPECT_EQ(level.director->repairCount, 1);
}

} // namespace game::test
