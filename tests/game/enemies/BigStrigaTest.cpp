// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/MinionAiScript.h"
#include "game/ShiftFixture.h"
#include "game/enemies/EnemyFixture.h"
#include "hazards/BigStrigaScript.h"
#include "hazards/BulletScript.h"
#include "hazards/BulletSpreadPoolScript.h"
#include "hazards/BulletSpreadScript.h"
#include "hazards/ElectroWipeScript.h"
#include "hazards/ScrapBarrageScript.h"
#include "hazards/SkullbombScript.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/RunEvents.h"

// The boss in a level built in code: the director (whose one haunting enemy a "ghost" dog summon brings
// out), the camera, two minions, two skeleton walls with a hologram each, three skull bombs, three scrap
// drops and a spread pool of two, each wall, spread and drop with one real bullet.
namespace game::test
{
namespace
{

// One controller serves the boss and the holograms, so the list holds the triggers of both; "cast"
// is the one checked on the holograms.
constexpr const char* kBossTriggers[] = {"dogs", "march", "skull", "smash", "bomb", "stun", "end", "cast"};

// Builds a controller with a single Idle state and no transitions. Nothing consumes a trigger, so
// one that the boss sets stays set and can be read with IsTriggerSet long afterwards; a test that
// wants it cleared must call ResetTrigger.
std::string BossControllerJson()
{
    std::string params;
    for (const char* t : kBossTriggers)
    {
        // The separator goes in front of each entry but the first, so the list has no trailing
        // comma, which JSON would reject.
        params += std::string(params.empty() ? "" : ", ") + R"({"name": ")" + t + R"(", "type": "trigger"})";
    }
    return R"({"format": "repairshift-anim", "version": 1, "parameters": [)" + params +
           R"(], "clips": {"idle": {"length": 1.0}}, "states": [{"name": "Idle", "clip": "idle"}]})";
}

// Wires a complete boss fight in code and keeps raw pointers next to the references held by the
// boss, so that tests can drive a part directly and read back what the boss did to it. What the
// boss did is mostly read from the run's event list, in the order it was recorded.
struct BossRoom
{
    ShiftLevel level{3, 1};
    // Bound to the engine inside level, so level has to stay declared above it: members are
    // initialised in declaration order.
    engine::Engine& e = level.engine;
    std::shared_ptr<const engine::AnimatorController> controller;
    BigStrigaScript* boss = nullptr;
    engine::Animator* bossAnimator = nullptr;
    std::vector<MinionAiScript*> minions;
    std::vector<BulletSpreadScript*> walls;
    std::vector<engine::Animator*> holos;
    std::vector<SkullbombScript*> skulls;
    std::vector<ScrapBarrageScript*> scraps;
    BulletSpreadPoolScript* pool = nullptr;
    engine::GameObject* cracks = nullptr;

    /// countdown: wendigoCountdown; skullCount: how many bombs the boss holds.
    explicit BossRoom(int countdown = 0, int skullCount = 3)
    {
        auto parsed =
            engine::AnimatorController::Parse(engine::Json::parse(BossControllerJson()), "boss.json");
        // EXPECT and not ASSERT, because googletest's fatal assertions return from the function
        // and cannot be used in a constructor.
        EXPECT_TRUE(parsed);
        controller = parsed.Value();

        engine::GameObject& b = e.CreateObject("Boss");
        b.transform().SetPosition(engine::Vec3{0.0f, 2.5f, 0.0f});
        bossAnimator = &b.AddComponent<engine::Animator>();
        bossAnimator->SetController(controller);
        boss = &b.AddComponent<BigStrigaScript>();
        boss->animator = engine::Ref<engine::Animator>(bossAnimator);
        boss->rotation = engine::Ref<RotationScript>(level.director);
        boss->playerTransform = engine::Ref<engine::GameObject>(level.player->gameObject());
        // Chooses how the fight is driven: the tests with 0 get the timed rotation, while those
        // with -1, 2 or 5 wait for the animation's calls.
        boss->wendigoCountdown = countdown;

        // Index 0 is the left side and index 1 the right: minions at x -3 and 3, walls at x -6 and
        // 6. The hologram of the same index belongs to that wall.
        for (int i = 0; i < 2; ++i)
        {
            engine::GameObject& m = e.CreateObject("Minion " + std::to_string(i));
            m.AddComponent<engine::Rigidbody2D>().fixedRotation = true;
            auto* minion = &m.AddComponent<MinionAiScript>();
            minion->origin = {-3.0f + 6.0f * static_cast<float>(i), 1.0f};
            minions.push_back(minion);
            boss->minions.emplace_back(minion);

            walls.push_back(
                &Spread("Wall " + std::to_string(i), {-6.0f + 12.0f * static_cast<float>(i), 0.0f}));
            boss->skeliWalls.emplace_back(walls.back());
            engine::GameObject& h = e.CreateObject("Holo " + std::to_string(i));
            holos.push_back(&h.AddComponent<engine::Animator>());
            holos.back()->SetController(controller);
            // Starts disabled so that a test can tell from IsEnabled that a march switched it on.
            holos.back()->SetEnabled(false);
            boss->holoTransform.emplace_back(h);
            boss->holoAnimator.emplace_back(holos.back());
        }
        for (int i = 0; i < skullCount; ++i)
        {
            engine::GameObject& s = e.CreateObject("Skull " + std::to_string(i));
            auto& body = s.AddComponent<engine::Rigidbody2D>();
            body.linearDrag = 50.0f;
            skulls.push_back(&s.AddComponent<SkullbombScript>());
            skulls.back()->rb = engine::Ref<engine::Rigidbody2D>(body);
            skulls.back()->origin = {static_cast<float>(i), 1.0f};
            boss->skulls.emplace_back(skulls.back());
            // Put away last, after its body and origin are set. ActiveSkulls counts active
            // objects, so a bomb left on here would count as already summoned.
            s.SetActive(false);
        }
        for (int i = 0; i < 3; ++i)
        {
            engine::GameObject& s = e.CreateObject("Scrap " + std::to_string(i));
            scraps.push_back(&s.AddComponent<ScrapBarrageScript>());
            scraps.back()->dropTime = 5.0f;
            boss->scrapBarrage.emplace_back(scraps.back());
            s.SetActive(false);
        }
        engine::GameObject& p = e.CreateObject("Pool");
        pool = &p.AddComponent<BulletSpreadPoolScript>();
        // The bursts are tied to the pool only by being its children; nothing here fills
        // allSpreads, which the smash test later reads by index. The bullets reach their spread's
        // allBullets in the same way.
        Spread("Burst 0", {0.0f, 0.0f}, &p);
        Spread("Burst 1", {0.0f, 0.0f}, &p);
        boss->spreadPool = engine::Ref<BulletSpreadPoolScript>(pool);
        cracks = &e.CreateObject("Cracks");
        cracks->SetActive(false);
        boss->glassCracks = engine::Ref<engine::GameObject>(*cracks);

        // Every clip has its own name because Asked finds a sound by name in the event list.
        // Position matters too: the smash roar, for instance, is entry 2 of bigClips, and a test
        // replaces it there.
        boss->phaseClip = {level.Clip("phaseStart"), level.Clip("phaseEnd"), level.Clip("phaseNext")};
        boss->dogClip = {level.Clip("dogCallGhost"), level.Clip("dogGhost"), level.Clip("dogCallMinions"),
                         level.Clip("dogMinions")};
        boss->minionClip = {level.Clip("marchCall"), level.Clip("skullCall")};
        boss->skullClip = {level.Clip("skulls")};
        boss->skeliSummonClip = {level.Clip("skeliSummon")};
        boss->skeliChargeClip = {level.Clip("skeliCharge")};
        boss->bigClips = {level.Clip("bigStart"), level.Clip("bigSummon"), level.Clip("bigSmash"),
                          level.Clip("bigFirstSmash"), level.Clip("bigScream")};
        boss->bigslamClip = {level.Clip("slam")};
        boss->bigcannonClip = {level.Clip("cannon")};
        boss->targetMarkClip = level.Clip("targetMark");

        level.Prefs().SetInt("mode", 1);
        // Comes after the wiring and the mode, so the components start with their references in
        // place. The player's inputs are unblocked only once the level has begun.
        level.Begin();
        level.player->inputsBlocked = false;
    }

    /// A spread of one bullet flying up.
    BulletSpreadScript& Spread(const std::string& name, engine::Vec2 at, engine::GameObject* parent = nullptr)
    {
        // With a null parent the spread stands on its own, as the walls do; the bursts pass the
        // pool object.
        engine::GameObject& s = e.CreateObject(name, parent);
        s.transform().SetPosition(engine::Vec3{at.x, at.y, 0.0f});
        auto& spread = s.AddComponent<BulletSpreadScript>();
        engine::GameObject& bullet = e.CreateObject("Bullet", &s);
        bullet.tag = "Deadly";
        bullet.AddComponent<engine::Rigidbody2D>();
        bullet.AddComponent<engine::CircleCollider2D>().radius = 0.1f;
        auto& script = bullet.AddComponent<BulletScript>();
        script.bulletDir = {0.0f, 1.0f};
        script.speed = 1.0f;
        return spread;
    }
    static bool Flying(const BulletSpreadScript& s)
    {
        // Looks at the first bullet only, which is enough for spreads built with one bullet. An
        // empty list or an unset reference gives false, since the tests before the call cut it
        // short.
        return !s.allBullets.empty() && s.allBullets[0] && s.allBullets[0]->IsInFlight();
    }
    void MovePlayer(float x, float y = -1.0f)
    {
        level.player->transform().SetPosition(engine::Vec3{x, y, 0.0f});
    }

    /// The boss's summons so far, in order: "ghost", "dogs", "march", "skull".
    std::vector<std::string> Summons()
    {
        // Takes the detail of each "bossSummon" event. The event is recorded per summon and not
        // per creature, so one "dogs" stands for both minions.
        std::vector<std::string> out;
        for (const auto& ev : level.world.Events().Events())
        {
            if (ev.name == "bossSummon")
            {
                out.push_back(ev.detail);
            }
        }
        return out;
    }
    /// Run times at which the named clip was asked for (played or refused).
    std::vector<double> Asked(const std::string& clip)
    {
        std::vector<double> out;
        for (const auto& ev : level.world.Events().Events())
        {
            if ((ev.name == "sound played" || ev.name == "sound refused") && ev.detail == clip)
            {
                out.push_back(ev.time);
            }
        }
        return out;
    }
    int Count(const std::string& name)
    {
        const auto& all = level.world.Events().Events();
        return static_cast<int>(std::count_if(
            all.begin(), all.end(), [&](const engine::RunEvents::Event& ev) { return ev.name == name; }));
    }
    double Now() const { return e.time.unscaledTime; }
    // Counts bombs whose own object is active, so summoning a bomb that is already out does not
    // raise the number.
    int ActiveSkulls() const
    {
        return static_cast<int>(std::count_if(skulls.begin(), skulls.end(),
                                              [](const SkullbombScript* s)
                                              { return s->gameObject().activeSelf(); }));
    }
};

using Names = std::vector<std::string>;

// Follows the timed rotation over four cycles of 7.6 s with two summons each. The index picks the
// pair: 0 is dogs then march, 1 is skull then dogs, 2 is march then skull, after which it wraps to
// 0. The waits add up to run times of 1.5, 2.0, 4.0, 5.0, 15.5, 23.1 and 30.7 s, so changing one
// of them shifts every check after it.
TEST(BigStriga, RoutineModeRunsTheSummonOrderCycleByCycle)
{
    BossRoom room;
    EXPECT_FALSE(room.bossAnimator->IsEnabled()) << "still until the fight begins";
    room.boss->BossStart();
    EXPECT_TRUE(room.bossAnimator->IsEnabled());
    EXPECT_FALSE(room.boss->IsAnimationMode());
    EXPECT_EQ(room.Asked("phaseStart").size(), 1u);

    room.level.Run(1.5);
    EXPECT_TRUE(room.bossAnimator->IsTriggerSet("dogs")) << "the first cycle opens with the dogs pose";
    EXPECT_TRUE(room.Summons().empty()) << "the pose holds 0.8 s before the summon";
    room.level.Run(0.5); // t = 2.0
    EXPECT_EQ(room.Summons(), Names{"ghost"}) << "counter at 0: the director's haunting enemy";
    EXPECT_EQ(room.level.ghosts[0]->spawns, 1);
    // The counter leaves 0 here, yet the timed cycles below carry on: the way the fight is driven
    // is settled at BossStart and does not change with the counter.
    EXPECT_EQ(room.boss->wendigoCountdown, -1);
    EXPECT_EQ(room.Asked("dogCallGhost").size(), 1u);
    room.level.Run(2.0); // t = 4.0: march fired at 3.6, on the left with the player at x 0
    EXPECT_EQ(room.Summons(), (Names{"ghost", "march"}));
    EXPECT_TRUE(BossRoom::Flying(*room.walls[0]));
    EXPECT_FALSE(BossRoom::Flying(*room.walls[1]));
    EXPECT_TRUE(room.holos[0]->IsEnabled());
    EXPECT_TRUE(room.holos[0]->IsTriggerSet("cast"));
    // Hologram 0 is mirrored to match the side of the march: -1 for the left wall here, 1 for the
    // right wall in the third cycle.
    EXPECT_EQ(room.boss->holoTransform[0]->transform().GetLocalScale().x, -1.0f);
    EXPECT_EQ(room.boss->summonIndex, 0) << "advanced only at the cycle's end";
    room.level.Run(1.0);
    EXPECT_EQ(room.boss->summonIndex, 1);
    EXPECT_TRUE(room.Asked("phaseNext").empty()) << "the first cycle has no start call";

    // Second cycle (from 7.6 s): skull, then dogs, now the minions, who have never been out.
    room.MovePlayer(3.0f);
    // From 5.0 to 15.5 s, past the end of the second cycle at 15.2 s. That cycle has no march, so
    // the player's move to x 3 first shows in the third one.
    room.level.Run(10.5); // t = 15.5
    EXPECT_EQ(room.Summons(), (Names{"ghost", "march", "skull", "dogs"}));
    EXPECT_EQ(room.Asked("phaseNext").size(), 1u);
    EXPECT_EQ(room.Asked("dogCallMinions").size(), 1u);
    EXPECT_EQ(room.level.ghosts[0]->spawns, 1) << "GhostIntro only once";
    EXPECT_EQ(room.minions[0]->available, 0);
    EXPECT_EQ(room.minions[1]->available, 0);
    EXPECT_EQ(room.ActiveSkulls(), 1);
    EXPECT_EQ(room.boss->summonIndex, 2);

    // Third cycle: march (now on the right) and skull.
    room.level.Run(7.6); // t = 23.1
    EXPECT_EQ(room.Summons(), (Names{"ghost", "march", "skull", "dogs", "march", "skull"}));
    EXPECT_TRUE(BossRoom::Flying(*room.walls[1]));
    EXPECT_EQ(room.boss->holoTransform[0]->transform().GetLocalScale().x, 1.0f);
    EXPECT_EQ(room.boss->summonIndex, 0);

    // Fourth cycle starts at index 0, but the minions are still out: march and skull instead of dogs.
    room.level.Run(7.6);
    // Two more than after the third cycle. The blocked dogs are replaced by the pair of index 2,
    // and the index then goes on from there, so it wraps to 0 again instead of reaching 1.
    EXPECT_EQ(room.Summons().size(), 8u);
    EXPECT_EQ(room.Summons()[6], "march");
    EXPECT_EQ(room.Summons()[7], "skull");
    EXPECT_EQ(room.boss->summonIndex, 0);
    // One end call per cycle: four cycles of 7.6 s end at 30.4 s, just before the present 30.7 s.
    EXPECT_EQ(room.Asked("phaseEnd").size(), 4u);
}

// Covers the choice of the pair without the timers. With a minion out, indices 0 and 1 both fall
// back to march and skull and leave the index at 0; with the minions back, index 0 goes to 1, 1
// goes to 2 and 2 wraps to 0.
TEST(BigStriga, DogsComeOnlyWhenEveryMinionIsBack)
{
    struct Case
    {
        int index;
        bool minionOut;
        Names summons;
        int indexAfter;
    };
    for (const Case& c : {Case{0, true, {"march", "skull"}, 0}, Case{1, true, {"march", "skull"}, 0},
                          Case{0, false, {"dogs", "march"}, 1}, Case{1, false, {"skull", "dogs"}, 2},
                          Case{2, false, {"march", "skull"}, 0}})
    {
        SCOPED_TRACE(std::to_string(c.index) + (c.minionOut ? " out" : " back"));
        BossRoom room(-1);
        room.boss->summonIndex = c.index;
        if (c.minionOut)
        {
            // One minion of the two is sent out, which must be enough to hold the dogs back. An
            // available value of 0 means out, 1 means back.
            room.minions[1]->Spawn();
            ASSERT_EQ(room.minions[1]->available, 0);
        }
        // A counter of -1 (past the ghost) runs on the animation, which calls the paired summon.
        room.boss->BossStart();
        // Makes both summons within the call, with no pose to wait for, so the results are read
        // without running a frame.
        room.boss->AniDoubleSummon();
        EXPECT_EQ(room.Summons(), c.summons);
        EXPECT_EQ(room.boss->summonIndex, c.indexAfter);
    }
}

// The counter is lowered by each dog summon and the ghost comes when it stands at 0. From 2, five
// calls see 2, 1, 0, -1 and -2, giving dogs, dogs, ghost, dogs, dogs and leaving -3. Below 0 the
// ghost does not come again.
TEST(BigStriga, TheDogCounterBringsTheGhostOnceAfterItsMinionSummons)
{
    BossRoom room(2);
    room.boss->BossStart();
    EXPECT_TRUE(room.boss->IsAnimationMode());
    EXPECT_EQ(room.Asked("bigStart").size(), 1u);
    room.level.Run(1.0);
    EXPECT_TRUE(room.Summons().empty()) << "the animation, not a timer, drives this mode";
    Names dogs;
    for (int i = 0; i < 5; ++i)
    {
        // Every minion back before each summon, so the dogs are not skipped.
        for (MinionAiScript* m : room.minions)
        {
            // Death is what makes a minion available again. Without it the second summon would
            // find the pair still out.
            m->Death();
        }
        room.boss->DogSummoner();
    }
    EXPECT_EQ(room.Summons(), (Names{"dogs", "dogs", "ghost", "dogs", "dogs"}));
    EXPECT_EQ(room.level.ghosts[0]->spawns, 1);
    EXPECT_EQ(room.boss->wendigoCountdown, -3);
    EXPECT_EQ(room.Asked("dogMinions").size(), 4u);
    EXPECT_EQ(room.Asked("dogGhost").size(), 1u);
}

// In this mode a march fires both walls wherever the player stands, and a skull summon takes two
// bombs in turn. With three bombs the first summon brings out 0 and 1 and the second 2 and 0, so
// two and then three are active. With one bomb both turns fall on the same bomb, and with none the
// summon is still recorded.
TEST(BigStriga, PairedSummonsFireEveryWallAndTwoSkullsInTurn)
{
    struct Case
    {
        int skullCount;
        std::vector<int> activeAfterEach; // skull bombs out after each paired skull summon
    };
    for (const Case& c : {Case{3, {2, 3, 3}}, Case{4, {2, 4, 4}}, Case{1, {1, 1, 1}}, Case{0, {0, 0, 0}}})
    {
        SCOPED_TRACE(c.skullCount);
        BossRoom room(5, c.skullCount);
        room.boss->BossStart();
        // Index 2 keeps the dogs out of the case, so neither the minions nor the counter of 5 has
        // a part in the result.
        room.boss->summonIndex = 2; // march and skull
        room.boss->AniDoubleSummon();
        EXPECT_EQ(room.Summons(), (Names{"march", "skull"}));
        EXPECT_TRUE(BossRoom::Flying(*room.walls[0]) && BossRoom::Flying(*room.walls[1]))
            << "all walls at once";
        EXPECT_TRUE(room.holos[0]->IsTriggerSet("cast") && room.holos[1]->IsTriggerSet("cast"));
        EXPECT_EQ(room.boss->holoTransform[0]->transform().GetLocalScale().x, 1.0f) << "no flip";
        EXPECT_EQ(room.Asked("bigSummon").size(), 1u);
        for (std::size_t i = 0; i < c.activeAfterEach.size(); ++i)
        {
            // The paired summon above already brought out the first two bombs, so round 0 only
            // checks and the later rounds summon.
            if (i > 0)
            {
                room.boss->SummonSkullDuo();
            }
            EXPECT_EQ(room.ActiveSkulls(), c.activeAfterEach[i]) << "summon " << i;
            EXPECT_GE(room.boss->skullIndex, 0);
            // With no bombs the bound becomes 1, which forces the index to stay 0 and rules out a
            // wrap by a count of zero.
            EXPECT_LT(room.boss->skullIndex, std::max(1, c.skullCount))
                << "the index wraps by the skull count";
        }
    }
}

TEST(BigStriga, RoutineSkullsGoInTurnAndKnowThePlayer)
{
    BossRoom room(0, 3);
    for (SkullbombScript* s : room.skulls)
    {
        // The fixture does not set this reference, so a match proves that the boss passed its own
        // player on.
        EXPECT_EQ(s->player.Get(), room.level.player) << "the boss hands its player to its bombs";
    }
    for (ScrapBarrageScript* s : room.scraps)
    {
        EXPECT_EQ(s->player.Get(), room.level.player);
    }
    EXPECT_EQ(room.minions[0]->playerTransform.Get(), &room.level.player->gameObject());
    room.boss->BossStart();
    room.boss->summonIndex = 2;
    // Cycles of march and skull, with the minions kept out so the order stays there.
    room.minions[0]->Spawn();
    // Four cycles, each with one skull summon in the timed rotation. Three bombs serve them as 0,
    // 1, 2 and 0 again, which leaves the index at 1.
    room.level.Run(4 * 7.6);
    Names spawned;
    for (const auto& ev : room.level.world.Events().Events())
    {
        if (ev.name == "skullSpawn")
        {
            spawned.push_back(ev.source);
        }
    }
    EXPECT_EQ(spawned, (Names{"Skull 0", "Skull 1", "Skull 2", "Skull 0"}));
    EXPECT_EQ(room.boss->skullIndex, 1);
}

// The rotation step either smashes, moving the boss towards the player, or bombards from where it
// stands. The expected positions fit the player's x less 1, held between -2 and 2: 3.0 gives 2.0,
// 1.5 gives 0.5, and -3.9 would give -4.9 but stops at -2.0.
TEST(BigStriga, SmashInReachBombardmentBeyondIt)
{
    struct Case
    {
        float playerX;
        bool smash;
        float bossX;
    };
    for (Case c : {Case{3.0f, true, 2.0f}, Case{1.5f, true, 0.5f}, Case{-3.9f, true, -2.0f},
                   Case{4.0f, false, 0.5f}, Case{-4.0f, false, 0.5f}})
    {
        SCOPED_TRACE(c.playerX);
        BossRoom room(2);
        // Off centre on purpose for the cases: the player at -3.9 is 4.4 away from the boss and is
        // smashed, while the one at 4.0 is 3.5 away and is not. The reach is therefore measured
        // from x 0 and not from the boss.
        room.boss->transform().SetPosition(engine::Vec3{0.5f, 2.5f, 0.0f});
        room.boss->BossStart();
        room.MovePlayer(c.playerX);
        room.boss->AniBossRotation();
        EXPECT_EQ(room.bossAnimator->IsTriggerSet("smash"), c.smash);
        EXPECT_EQ(room.bossAnimator->IsTriggerSet("bomb"), !c.smash);
        // In the bombardment cases this is the starting 0.5, so a boss that moves before
        // bombarding fails.
        EXPECT_FLOAT_EQ(room.boss->transform().GetPosition().x, c.bossX);
        EXPECT_FLOAT_EQ(room.boss->transform().GetPosition().y, 2.5f);
        EXPECT_EQ(room.Count("bossSmash"), c.smash ? 1 : 0);
        EXPECT_EQ(room.Count("bossBombard"), c.smash ? 0 : 1);
        EXPECT_EQ(room.Asked(c.smash ? "bigSmash" : "cannon").size(), 1u);
    }
}

// Checks that a drop aims at where the player is when its own turn comes. The player is moved
// after each aim, so drops that shared one position taken at the start would land on x 6 three
// times instead of on 6, 5 and 4.
TEST(BigStriga, BombardmentAimsEachDropInTurnAtThePlayer)
{
    BossRoom room(2);
    room.boss->BossStart();
    room.MovePlayer(6.0f, 1.0f);
    const double start = room.Now();
    room.boss->AniBossRotation();
    // The value -1 marks a drop not yet seen. It makes the block below record a drop once, on the
    // first check that finds it active, and not again on later frames.
    std::vector<double> aims(room.scraps.size(), -1.0);
    bool done = room.level.world.RunUntil(
        [&]
        {
            for (std::size_t i = 0; i < room.scraps.size(); ++i)
            {
                if (aims[i] < 0.0 && room.scraps[i]->gameObject().activeSelf())
                {
                    aims[i] = room.Now() - start;
                    engine::Vec3 at = room.scraps[i]->transform().GetPosition();
                    EXPECT_FLOAT_EQ(at.x, 6.0f - static_cast<float>(i));
                    EXPECT_FLOAT_EQ(at.y, 1.0f);
                }
            }
            // Moves the player in the gap between two aims: to x 5 once drop 0 is placed and to x
            // 4 once drop 1 is. The 0.3 s between aims leaves many frames for the move to take
            // effect.
            if (aims[0] >= 0.0 && aims[1] < 0.0)
            {
                room.MovePlayer(5.0f, 1.0f);
            }
            else if (aims[1] >= 0.0 && aims[2] < 0.0)
            {
                room.MovePlayer(4.0f, 1.0f);
            }
            return aims.back() >= 0.0;
        },
        3.0);
    ASSERT_TRUE(done);
    // A tolerance of one and a half frames, 25 ms, since an aim is only noticed at a frame
    // boundary. Aims are due at 1.0, 1.3 and 1.6 s.
    const double frame = 1.5 / 60.0;
    for (std::size_t i = 0; i < aims.size(); ++i)
    {
        EXPECT_NEAR(aims[i], 1.0 + 0.3 * static_cast<double>(i), frame) << "drop " << i;
    }
    // The last mark sound is due at 1.9 s, 0.3 s after the last aim, so the run must go on past
    // the moment the loop above stopped.
    room.level.Run(1.0);
    std::vector<double> marks = room.Asked("targetMark");
    ASSERT_EQ(marks.size(), 3u);
    for (std::size_t i = 0; i < marks.size(); ++i)
    {
        // Each mark sounds 0.3 s after its own drop was aimed. The tolerance is doubled because
        // the aim and the sound can each be late by a fraction of a frame.
        EXPECT_NEAR(marks[i] - start, 1.3 + 0.3 * static_cast<double>(i), 2 * frame) << "mark " << i;
    }
}

TEST(BigStriga, OnlyTheFirstSmashCracksTheGlassAndEverySmashBurstsOnTheFloorLine)
{
    BossRoom room(2);
    room.boss->BossStart();
    room.boss->transform().SetPosition(engine::Vec3{-2.0f, 2.5f, 0.0f});
    room.boss->AniSmashKill();
    EXPECT_TRUE(room.cracks->activeSelf());
    EXPECT_FALSE(room.boss->firstRotation);
    EXPECT_TRUE(room.level.camera->shakeActive);
    BulletSpreadScript* first = room.pool->allSpreads[0].Get();
    EXPECT_TRUE(BossRoom::Flying(*first));
    // The burst takes its x from the boss and its y from the floor line: -2 and not the boss's own
    // 2.5.
    EXPECT_FLOAT_EQ(first->transform().GetPosition().x, -2.0f);
    EXPECT_FLOAT_EQ(first->transform().GetPosition().y, -2.0f);
    // Hidden by hand, so that cracks shown again by the second smash would be seen.
    room.cracks->SetActive(false);
    room.boss->AniRecovery();
    EXPECT_FLOAT_EQ(room.boss->transform().GetPosition().x, 0.0f);
    room.boss->AniSmashKill();
    EXPECT_FALSE(room.cracks->activeSelf()) << "the cracks come once";
    EXPECT_EQ(room.Asked("bigFirstSmash").size(), 1u);
    EXPECT_EQ(room.Asked("slam").size(), 2u);
    EXPECT_TRUE(BossRoom::Flying(*room.pool->allSpreads[1])) << "the next burst of the pool";
    room.boss->LastScream();
    EXPECT_TRUE(room.level.LongPlayed("bigScream"));
}

// A wipe must both clear what is out and cancel what is pending. It is set off 0.2 s into the
// march pose, 0.6 s before the march would fire, so a routine that kept running would show up as
// an extra summon.
TEST(BigStriga, ElectroWipeClearsTheArenaAndStopsTheRoutineMidSummon)
{
    BossRoom room(0);
    room.boss->BossStart();
    room.level.Run(2.0); // the ghost is out, the march pose is held
    // Kept through the stun: the rotation that starts again later opens with the march because of
    // this value.
    room.boss->summonIndex = 2;
    room.skulls[0]->Spawn();
    room.minions[0]->Spawn();
    room.scraps[0]->Aim({1.0f, 1.0f});
    room.level.Run(1.0); // t = 3.0: march pose since 2.8
    ASSERT_TRUE(room.bossAnimator->IsTriggerSet("march"));
    room.bossAnimator->ResetTrigger("march");

    engine::GameObject& w = room.e.CreateObject("Wipe");
    auto& wipe = w.AddComponent<ElectroWipeScript>();
    wipe.boss = engine::Ref<BigStrigaScript>(room.boss);
    // The test calls only the wipe; the stun, the minions, the bombs and the scrap below are
    // reached through the wipe's reference to the boss.
    wipe.Activate(1.0f, -1.0f);

    EXPECT_TRUE(room.bossAnimator->IsTriggerSet("stun"));
    EXPECT_EQ(room.minions[0]->available, 1) << "the minion burst";
    EXPECT_FALSE(room.minions[0]->gameObject().activeSelf());
    EXPECT_FALSE(room.skulls[0]->armed);
    // One bomb of the three was out, so one knockout is recorded; bombs that are put away do not
    // add to it.
    EXPECT_EQ(room.Count("skullKnockout"), 1);
    EXPECT_FALSE(room.scraps[0]->gameObject().activeSelf());
    // Longer than two full cycles, so a rotation that had merely been delayed would still be
    // caught.
    room.level.Run(20.0);
    EXPECT_EQ(room.Summons(), Names{"ghost"}) << "the march never fires, and no cycle follows";
    EXPECT_FALSE(BossRoom::Flying(*room.walls[0]) || BossRoom::Flying(*room.walls[1]));
    EXPECT_EQ(room.Count("skullExplode"), 0);

    // The end of the stun clip brings the timed rotation back, once however often it is called.
    room.boss->AniStunEnd();
    // Called twice in a row, because a second rotation running beside the first would record the
    // march twice within the next 2 s.
    room.boss->AniStunEnd();
    room.level.Run(2.0);
    EXPECT_EQ(room.Summons(), (Names{"ghost", "march"})) << "one rotation, not two side by side";
    room.boss->WipeEvent();
    EXPECT_TRUE(room.bossAnimator->IsTriggerSet("end"));
    room.boss->AniStunEnd();
    // More than one whole cycle, so a restarted rotation would have summoned by now.
    room.level.Run(10.0);
    EXPECT_EQ(room.Summons().size(), 2u) << "nothing starts again after the level's end";
}

TEST(BigStriga, ElectroWipeCutsTheBossVoiceStillPlaying)
{
    BossRoom room(2);
    // Five seconds long and placed in the smash entry, so when the sound is gone after about 0.2 s
    // it was cut and did not run out by itself.
    room.boss->bigClips[2] = room.level.world.Clip("longRoar", 5.0);
    room.boss->BossStart();
    // At x 0 the player is in reach, so the rotation step smashes and plays the replaced clip.
    room.MovePlayer(0.0f);
    room.boss->AniBossRotation();
    ASSERT_NE(room.boss->currentBigAudio.Get(), nullptr) << "the smash roar is the boss's current sound";
    room.level.Run(0.1);
    ASSERT_EQ(room.level.ShortCopies("longRoar"), 1);
    room.boss->ElectroWipe();
    room.level.Run(0.1);
    EXPECT_EQ(room.boss->currentBigAudio.Get(), nullptr);
    EXPECT_EQ(room.level.ShortCopies("longRoar"), 0) << "the roar stopped";
    // A second wipe finds no sound left to cut.
    room.boss->ElectroWipe();
    room.level.Run(0.1);
}

// The wipe's boss reference is left unset. Activate must still place and show the wipe, and the
// frames run afterwards must get by without a boss too.
TEST(BigStriga, AnElectroWipeWithoutABossOnlyShows)
{
    ShiftLevel level;
    level.Begin();
    engine::GameObject& w = level.engine.CreateObject("Wipe");
    auto& wipe = w.AddComponent<ElectroWipeScript>();
    wipe.Activate(2.0f, 1.0f);
    EXPECT_TRUE(w.activeSelf());
    EXPECT_FLOAT_EQ(w.transform().GetPosition().x, 2.0f);
    level.Run(0.5);
}

// Brings out a bit of everything and then ends the level. Unlike the electro wipe, which leaves
// the boss able to go on after its stun, this also switches off the walls, the holograms and the
// burst pool.
TEST(BigStriga, LevelEndWipePutsAwayEverythingTheBossBrought)
{
    BossRoom room(2);
    room.boss->BossStart();
    room.boss->summonIndex = 0;
    room.boss->AniDoubleSummon(); // dogs and march
    room.boss->SummonSkullDuo();
    // Beyond the reach of 4, so the step below starts a bombardment. Its first aim is due 1.0 s
    // later, and the 2 s run after the wipe would reveal a drop that was still coming.
    room.MovePlayer(5.0f);
    room.boss->AniBossRotation(); // a bombardment
    ASSERT_TRUE(room.minions[0]->gameObject().activeSelf());
    // Placed by hand because the bombardment has not aimed yet; it gives the wipe a drop that is
    // already out to put away.
    room.scraps[1]->Aim({0.0f, 0.0f});
    room.boss->WipeEvent();
    room.level.Run(2.0);
    EXPECT_FALSE(room.scraps[0]->gameObject().activeSelf()) << "the bombardment stopped before its first aim";
    for (MinionAiScript* m : room.minions)
    {
        EXPECT_FALSE(m->gameObject().activeSelf());
    }
    EXPECT_EQ(room.ActiveSkulls(), 0);
    for (BulletSpreadScript* w : room.walls)
    {
        EXPECT_FALSE(w->gameObject().activeSelf());
    }
    for (const auto& h : room.boss->holoTransform)
    {
        EXPECT_FALSE(h->activeSelf());
    }
    EXPECT_FALSE(room.scraps[1]->gameObject().activeSelf());
    EXPECT_FALSE(room.pool->gameObject().activeSelf());
    EXPECT_TRUE(room.bossAnimator->IsTriggerSet("end"));
    room.boss->ElectroWipe();
    EXPECT_FALSE(room.bossAnimator->IsTriggerSet("stun")) << "a wipe after the end changes nothing";
}

// The boss's own templates and controllers, with the real skulls, minions, scrap and walls. The player
// stands on a layer nothing meets, so no skeleton or minion hit freezes the level while the boss is watched.
struct BossArena : EnemyRoom
{
    BigStrigaScript* boss = nullptr;
    engine::Animator* animator = nullptr;

    // The tmpl argument is spliced into the JSON as the template's name, so both variants of the
    // boss share this room. The overrides connect the template's boss to this room's director and
    // player, and the probe in the director's boss list is the haunting enemy that a ghost summon
    // brings out.
    explicit BossArena(const std::string& tmpl) : EnemyRoom(WorldOptions::AsTheGame())
    {
        EXPECT_TRUE(Room(R"({"name": "Director", "components": [{"type": "RotationScript",
                "boss": ["@Probe:ProbeGhost"]}]},
            {"name": "Player", "tag": "Player", "layer": "UI", "position": [0, -3], "components": [
                {"type": "PlayerScript", "rotationScript": "@Director:RotationScript"},
                {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true}]},)" +
                         Probe({6.0f, -3.0f}) + "," + Grid() + R"(,
            {"name": "Wipe", "components": [{"type": "ElectroWipeScript", "boss": "@Arena/Boss:BigStrigaScript"}]},
            {"name": "Arena", "template": ")" +
                         tmpl + R"(", "overrides": {"Boss": {"components": [{"type": "BigStrigaScript",
                "rotation": "@Director:RotationScript", "playerTransform": "@Player"}]}}})"));
        // A failed load or a wrong template name shows up as a null boss, which is why the tests
        // assert on it before starting the fight.
        boss = Find<BigStrigaScript>("Arena/Boss");
        animator = Find<engine::Animator>("Arena/Boss");
    }
    Names Summons()
    {
        Names out;
        for (const auto& ev : Events().Events())
        {
            if (ev.name == "bossSummon")
            {
                out.push_back(ev.detail);
            }
        }
        return out;
    }
    int Count(const std::string& name)
    {
        const auto& all = Events().Events();
        return static_cast<int>(std::count_if(
            all.begin(), all.end(), [&](const engine::RunEvents::Event& ev) { return ev.name == name; }));
    }
    bool WallFlying(const std::string& wall)
    {
        auto* spread = Find<BulletSpreadScript>("Arena/" + wall);
        // One flying bullet is enough: unlike BossRoom's walls, those of the template are not
        // limited to a single bullet here.
        return std::any_of(spread->allBullets.begin(), spread->allBullets.end(),
                           [](const engine::Ref<BulletScript>& b) { return b && b->IsInFlight(); });
    }
};

// Plays the real loop animation after a single BossStart. The test makes no summon or smash call
// itself, so a summon, smash or recovery missing from the content leaves one of the waits below to
// time out.
TEST(BigStrigaContent, TheLoopSummonsInPairsSmashesOrBombardsAndComesBackFromTheStun)
{
    BossArena arena("big_striga_loop");
    ASSERT_NE(arena.boss, nullptr);
    EXPECT_EQ(arena.boss->wendigoCountdown, 2);
    EXPECT_FALSE(arena.animator->IsEnabled());
    arena.boss->BossStart();
    ASSERT_TRUE(arena.RunUntil([&] { return arena.Summons().size() >= 2; }, 3.0));
    // With the counter at 2 the first dogs are the minions and not the ghost, and the counter then
    // stands at 1.
    EXPECT_EQ(arena.Summons(), (Names{"dogs", "march"}));
    EXPECT_EQ(arena.boss->wendigoCountdown, 1);
    EXPECT_EQ(arena.Find<MinionAiScript>("Arena/Minion 0/Ghost")->available, 0);
    EXPECT_TRUE(arena.WallFlying("Skeleton Wall Left") && arena.WallFlying("Skeleton Wall Right"));

    // The player below the boss, in reach: a smash, its fists, its burst on the floor line, the cracks.
    ASSERT_TRUE(arena.RunUntil([&] { return arena.Count("bossSmash") == 1; }, 7.0));
    // The smash event marks the start of the move, so the fists, the cracks and the burst are
    // looked for a little later, when the blow lands.
    ASSERT_TRUE(arena.RunUntil([&] { return arena.Object("Arena/Boss/Fists").activeSelf(); }, 1.5));
    EXPECT_TRUE(arena.Object("Arena/Glass Cracks").activeSelf());
    auto* burst = arena.Find<BulletSpreadScript>("Arena/Smash Bursts/Burst 0");
    EXPECT_TRUE(burst->allBullets[0]->IsInFlight());
    EXPECT_FLOAT_EQ(burst->transform().GetPosition().y, BigStrigaScript::kSmashFloorY);
    ASSERT_TRUE(arena.RunUntil([&] { return arena.animator->IsInState("Loop"); }, 2.0));
    EXPECT_FALSE(arena.Object("Arena/Boss/Fists").activeSelf());

    // Next turn: the player far to the right is bombarded instead.
    arena.MovePlayer({6.0f, -3.0f});
    ASSERT_TRUE(arena.RunUntil([&] { return arena.Count("bossBombard") == 1; }, 9.0));
    // Two pairs by now: the loop summons again before it turns to the player a second time.
    EXPECT_EQ(arena.Summons().size(), 4u);
    ASSERT_TRUE(arena.RunUntil(
        [&] { return arena.Find<ScrapBarrageScript>("Arena/Scrap 0/Drop")->IsMarked(); }, 1.5));
    EXPECT_NEAR(arena.Object("Arena/Scrap 0/Drop").transform().GetPosition().x, 6.0f, 0.01f);

    // The drone dies: the arena is cleared, the boss is stunned, and the loop comes back.
    arena.Find<ElectroWipeScript>("Wipe")->Activate(6.0f, -3.0f);
    // Gives the animator time to act on the stun trigger and change state; right after Activate
    // the trigger may be set while the old state still plays.
    arena.Frames(2);
    EXPECT_TRUE(arena.animator->IsInState("Stun"));
    EXPECT_FALSE(arena.Find<ScrapBarrageScript>("Arena/Scrap 0/Drop")->IsMarked());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(arena.Find<MinionAiScript>("Arena/Minion " + std::to_string(i) + "/Ghost")->available, 1);
    }
    // Together with the wait below this brackets the stun: it lasts longer than 2.5 s and is over
    // by about 3.5 s.
    arena.Seconds(2.5);
    EXPECT_TRUE(arena.animator->IsInState("Stun"));
    ASSERT_TRUE(arena.RunUntil([&] { return arena.animator->IsInState("Loop"); }, 1.0));
    ASSERT_TRUE(arena.RunUntil([&] { return arena.Summons().size() >= 6; }, 4.0)) << "the loop summons again";
    // An empty log shows that the template's references and animation ran through the whole fight
    // without a message.
    EXPECT_TRUE(arena.log.lines.empty()) << arena.log.All();
}

// The same arena with the template whose boss runs on its timers. It checks that the stun
// interrupts the rotation, that the rotation comes back by itself once the stun clip is over, and
// that the end of the level stops it for good.
TEST(BigStrigaContent, TheTimedRotationStartsOverAfterTheStunAndEndsWithTheLevel)
{
    BossArena arena("big_striga");
    ASSERT_NE(arena.boss, nullptr);
    arena.boss->BossStart();
    ASSERT_TRUE(arena.RunUntil([&] { return arena.Summons().size() >= 2; }, 4.5));
    EXPECT_EQ(arena.Summons(), (Names{"ghost", "march"}));
    EXPECT_TRUE(arena.Find<ProbeGhost>("Probe")->IsOut()) << "the first dog summon brings the haunting enemy";
    EXPECT_TRUE(arena.WallFlying("Skeleton Wall Left")) << "the player stands at x 0: the left wall";
    EXPECT_FALSE(arena.WallFlying("Skeleton Wall Right"));
    arena.Frames(3);
    EXPECT_TRUE(arena.Object("Arena/Hologram 0/Image").activeSelf()) << "the hologram shows with its wall";
    EXPECT_EQ(arena.Object("Arena/Hologram 0").transform().GetLocalScale().x, -1.0f);

    arena.Find<ElectroWipeScript>("Wipe")->Activate(0.0f, -3.0f);
    arena.Frames(2);
    EXPECT_TRUE(arena.animator->IsInState("Stun"));
    arena.Seconds(0.5);
    EXPECT_FALSE(arena.WallFlying("Skeleton Wall Left")) << "the wipe ends the wall";
    // Still inside the stun, with about 2.5 s gone since the wipe, so a rotation that ignored it
    // would have summoned here.
    arena.Seconds(2.0);
    EXPECT_EQ(arena.Summons().size(), 2u) << "nothing while stunned";
    ASSERT_TRUE(arena.RunUntil([&] { return arena.Summons().size() >= 3; }, 3.0))
        << "the rotation starts over";
    // The wipe came before the first cycle had ended, so the index is still 0 and the pair opens
    // with dogs again. The ghost has already taken the counter below 0, which makes them the
    // minions this time.
    EXPECT_EQ(arena.Summons()[2], "dogs") << "the interrupted cycle's order, now with the minions";

    arena.boss->WipeEvent();
    arena.Frames(2);
    EXPECT_TRUE(arena.animator->IsInState("End"));
    EXPECT_FALSE(arena.Object("Arena/Skeleton Wall Left").activeSelf());
    EXPECT_FALSE(arena.Object("Arena/Minion 0/Ghost").activeSelf());
    // Longer than a whole cycle, so the unchanged count below means that the rotation has ended
    // and is not just between two summons.
    arena.Seconds(10.0);
    EXPECT_EQ(arena.Summons().size(), 3u);
    EXPECT_TRUE(arena.log.lines.empty()) << arena.log.All();
}

} // namespace
} // namespace game::test
