// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "enemies/MinionAiScript.h"
#include "enemies/MinionDeathScript.h"
#include "game/enemies/EnemyFixture.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collision2D.h"
#include "platform/scene/RunEvents.h"
#include "player/HitboxScript.h"

// A minion built in the scene (no seeker, so it does not walk), its hitbox beside it, a burst template,
// and, for a Striga's minion, a summoner standing in for Striga.
namespace game::test
{
namespace
{

// A bare burst without art. "@.:Animator" points the script at the Animator on its own object, so
// the two components have to stay together.
constexpr const char* kBurst = R"({"root": {"name": "Burst", "components": [
    {"type": "Animator"}, {"type": "MinionDeathScript", "a": "@.:Animator"}]}})";

// Builds one minion with everything it refers to by path. `striga` switches between the two kinds
// of owner: with it the minion gets a movingSummoner and a spawnTime of 1, without it the minion
// appears at `origin`.
struct MinionRoom : EnemyRoom
{
    MinionAiScript* minion = nullptr;
    engine::Rigidbody2D* body = nullptr;

    /// A minion (of a summoner at `summoner` when `striga`, else of the final boss with origin `origin`),
    /// the player at `player`, and `more` objects.
    MinionRoom(bool striga, engine::Vec2 origin, engine::Vec2 player, const std::string& more = "",
               unsigned seed = 1)
        : EnemyRoom(false)
    {
        // Seeded before the room is loaded, so that rooms with the same seed draw the same random
        // numbers from the start.
        GetEngine().random.Seed(seed);
        EXPECT_TRUE(AddTemplate("minion-burst", kBurst));
        // This piece brings its own trailing comma because it goes in front of the player, while
        // `more` goes last and gets its comma when the room is put together.
        std::string summoner =
            R"({"name": "Striga", "position": [0, 0], "components": [{"type": "ProbeGhost"}]},)";
        // The minion is placed far off at (-6, -4), so a test can tell that Spawn moved it. Its
        // own collider starts disabled, and the body and hitbox are children with colliders of
        // their own, which matters to the overlap test below.
        std::string minionJson =
            R"({"name": "Minion", "layer": "Hazard", "tag": "Deadly", "position": [-6, -4],
            "components": [
            {"type": "MinionAiScript", "playerTransform": "@Player", "dashMask": ["Player", "Wall"],
             "deathVfx": "minion-burst", "hitbox": "@Minion/Hitbox:HitboxScript", "dashPower": 300,
             "origin": [)" +
            std::to_string(origin.x) + ", " + std::to_string(origin.y) + "]" +
            (striga ? R"(, "movingSummoner": "@Striga:ProbeGhost", "spawnTime": 1)" : "") +
            R"(},
            {"type": "Rigidbody2D", "linearDrag": 2, "fixedRotation": true},
            {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true, "enabled": false}],
            "children": [{"name": "Body", "layer": "Enemy", "components": [{"type": "CircleCollider2D", "radius": 0.2}]},
                         {"name": "Hitbox", "layer": "Enemy", "components": [{"type": "HitboxScript"},
                             {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true}]},
                         {"name": "Sprite"}]})";
        EXPECT_TRUE(Room((striga ? summoner : std::string()) + EnemyRoom::Player(player) + "," + minionJson +
                         (more.empty() ? "" : "," + more)));
        minion = Find<MinionAiScript>("Minion");
        body = Object("Minion").GetComponent<engine::Rigidbody2D>();
    }

    // Adds up events since the room was made. With an empty `detail` the name alone decides.
    int Count(const std::string& name, const std::string& detail = "")
    {
        const auto& all = Events().Events();
        return static_cast<int>(std::count_if(all.begin(), all.end(),
                                              [&](const engine::RunEvents::Event& e) {
                                                  return e.name == name &&
                                                         (detail.empty() || e.detail == detail);
                                              }));
    }
    // Counts the burst objects among the active roots. The minion is switched off rather than
    // turned into its burst, so it does not show up here.
    int Bursts()
    {
        int n = 0;
        for (engine::GameObject* o : GetEngine().Roots())
        {
            n += o->activeInHierarchy() && o->GetComponent<MinionDeathScript>() != nullptr ? 1 : 0;
        }
        return n;
    }
    // Hands the minion a made-up collision, so the speed is exact and no wall is needed. The
    // factors 0.6 and -0.8 form a unit vector: a speed of 5 gives (3, -4), whose length is 5
    // again.
    void Crash(float speed)
    {
        engine::Collision2D hit;
        hit.relativeVelocity = {0.6f * speed, -0.8f * speed};
        minion->OnCollisionEnter2D(hit);
    }
};

TEST(Minion, BurstsOnlyOnACollisionFasterThanTwoAfterItsFirstDash)
{
    struct Case
    {
        float speed;
        bool dashed;
        bool bursts;
    };
    // The limit is strict: 2.0 leaves the minion whole and 2.01 bursts it. The third case is much
    // faster, yet does nothing because no dash has come before it.
    for (Case c : {Case{2.0f, true, false}, Case{2.01f, true, true}, Case{5.0f, false, false}})
    {
        SCOPED_TRACE(c.speed);
        // Only a player within touch range starts the dash at once.
        MinionRoom room(false, {1.0f, 0.0f}, c.dashed ? engine::Vec2{1.3f, 0.0f} : engine::Vec2{5.0f, 3.0f});
        room.minion->Spawn();
        EXPECT_EQ(room.minion->available, 0);
        if (c.dashed)
        {
            // Waits for the dash event and not for a fixed time, so the collision is delivered
            // once the immortality has ended.
            ASSERT_TRUE(room.RunUntil([&] { return room.Count("move", "dash") > 0; }, 2.0));
            EXPECT_FALSE(room.minion->IsImmortal());
        }
        else
        {
            room.Frames(1);
            EXPECT_TRUE(room.minion->IsImmortal());
        }
        room.Crash(c.speed);
        EXPECT_EQ(!room.minion->gameObject().activeSelf(), c.bursts);
        EXPECT_EQ(room.minion->available, c.bursts ? 1 : 0);
        EXPECT_EQ(room.Count("kill"), c.bursts ? 1 : 0);
    }
}

TEST(Minion, ABossMinionIsHitableAtOnceAStrigaMinionNotDuringItsSpawnWait)
{
    MinionRoom boss(false, {-2.0f, 1.0f}, {3.0f, 3.0f});
    boss.minion->Spawn();
    EXPECT_EQ(boss.body->GetPosition(), (engine::Vec2{-2.0f, 1.0f}));
    // The hitbox holds its target as an IVulnerable, so the minion is cast to that interface
    // before the pointers are compared.
    EXPECT_EQ(boss.Object("Minion/Hitbox").GetComponent<HitboxScript>()->Target(),
              static_cast<IVulnerable*>(boss.minion));
    // Struck without a frame in between, because the boss's minion has no spawn wait that would
    // shield it.
    boss.minion->Attacked({1.0f, 0.0f});
    EXPECT_FALSE(boss.minion->gameObject().activeSelf());
    EXPECT_EQ(boss.minion->available, 1);
    boss.Frames(1);
    EXPECT_EQ(boss.Bursts(), 1);
    // A second blow, a crash and the boss's discharge on a burst minion change nothing.
    boss.minion->Attacked({});
    boss.minion->Death();
    boss.Frames(1);
    EXPECT_EQ(boss.Bursts(), 1);
    EXPECT_EQ(boss.Count("kill"), 1);

    // The same blow is tried twice around the one-second spawn wait: at 0.5 s it has no effect, at
    // 1.1 s it bursts the minion.
    MinionRoom striga(true, {}, {3.0f, 3.0f});
    striga.minion->Spawn();
    striga.Seconds(0.5);
    striga.minion->Attacked({1.0f, 0.0f});
    EXPECT_TRUE(striga.minion->gameObject().activeSelf());
    striga.Seconds(0.6);
    striga.minion->Attacked({1.0f, 0.0f});
    EXPECT_FALSE(striga.minion->gameObject().activeSelf());
    // Burst and available again, it can be sent out once more.
    striga.minion->Spawn();
    EXPECT_TRUE(striga.minion->gameObject().activeSelf());
    EXPECT_EQ(striga.minion->available, 0);
}

/// The direction a Striga's minion flies in a step after its spawn from a summoner at the origin.
engine::Vec2 ThrowDirection(const std::string& walls, unsigned seed)
{
    // The player is far off at (6, 4), so it is the throw and not a dash that sets the direction.
    // The seed decides the random part: calls with equal seeds differ only by `walls`.
    MinionRoom room(true, {}, {6.0f, 4.0f}, walls, seed);
    room.minion->Spawn();
    // The summoner stands at the origin, and Spawn has to put the minion there before the first
    // frame moves it.
    EXPECT_LT(room.body->GetPosition().Length(), 0.001f);
    room.Frames(1);
    engine::Vec2 v = room.body->GetVelocity();
    // Makes sure that there is a velocity at all, as a direction taken from a zero vector would
    // mean nothing.
    EXPECT_GT(v.Length(), 0.1f);
    return v.Normalized();
}

TEST(Minion, AStrigaMinionIsThrownAwayFromAWallWithinHalfAUnit)
{
    // The wall's face is 0.3 from the summoner: a look along any direction with x at least 0.6 meets it.
    // A minion that just misses it may still fly into the wall, so only the ones that see it are compared.
    std::string wall = EnemyRoom::Wall("Wall", {5.3f, 0.0f}, {10.0f, 20.0f});
    int intoTheWallInTheOpen = 0;
    for (unsigned seed = 1; seed <= 16; ++seed)
    {
        SCOPED_TRACE(seed);
        // The same seed is used with and without the wall, so both minions draw the same direction
        // and any difference is the wall's doing.
        engine::Vec2 open = ThrowDirection("", seed);
        engine::Vec2 walled = ThrowDirection(wall, seed);
        if (open.x >= 0.6f)
        {
            ++intoTheWallInTheOpen;
            // A direction that meets the wall is turned right round, both parts of it: (0.8, 0.6)
            // in the open becomes (-0.8, -0.6).
            EXPECT_NEAR(walled.x, -open.x, 0.02f);
            EXPECT_NEAR(walled.y, -open.y, 0.02f);
        }
        // Holds for all the seeds, including those that missed the wall and keep their direction.
        EXPECT_LT(walled.x, 0.6f);
    }
    // Had none of the sixteen seeds pointed at the wall, the comparison above would never have run
    // and the test would pass without testing anything.
    EXPECT_GT(intoTheWallInTheOpen, 0);
}

TEST(Minion, PushesOffWhatItOverlapsButNotOffItsOwnColliders)
{
    MinionRoom alone(false, {1.0f, 1.0f}, {6.0f, 4.0f});
    alone.minion->Spawn();
    alone.Frames(2);
    // The minion's body and hitbox children lie on top of it all the time. An exact zero shows
    // that they are left out of the overlap; otherwise it would push against itself.
    EXPECT_EQ(alone.minion->LastPush(), (engine::Vec2{}));

    // Set 0.05 to the right of the minion's spawn point so that the two overlap. As a trigger it
    // is not solid, so the physics does not push them apart and LastPush is the script's work
    // alone.
    std::string crate = R"({"name": "Crate", "position": [1.05, 1.0], "components": [
        {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true}]})";
    MinionRoom crowded(false, {1.0f, 1.0f}, {6.0f, 4.0f}, crate);
    crowded.minion->Spawn();
    crowded.Frames(1);
    engine::Vec2 at = crowded.body->GetPosition();
    engine::Vec2 push = crowded.minion->LastPush();
    EXPECT_LT(push.x, 0.0f);
    // The push is the offset from the crate times 0.8 of moveSpeed. From the spawn point that is
    // (1.0 - 1.05) * 0.8 = -0.04 times moveSpeed, to the left. The tolerance allows for the minion
    // having moved within the frame.
    EXPECT_NEAR(push.x, (at.x - 1.05f) * crowded.minion->moveSpeed * 0.8f, 0.05f);
    EXPECT_NEAR(push.y, (at.y - 1.0f) * crowded.minion->moveSpeed * 0.8f, 0.05f);
}

TEST(Minion, TheBurstShowsOneOfThreeLooksAndGoesAfterASecond)
{
    std::set<int> looks;
    // The look is random, so a dozen seeds are tried to make all three turn up, and the set drops
    // the repeats.
    for (unsigned seed = 1; seed <= 12; ++seed)
    {
        EnemyRoom room;
        room.GetEngine().random.Seed(seed);
        ASSERT_TRUE(room.AddTemplate("minion-burst", kBurst));
        ASSERT_TRUE(room.Room(R"({"name": "Spot"})"));
        engine::GameObject& burst = room.GetEngine().Instantiate(
            *room.GetEngine().Templates().Get("minion-burst").Value(), engine::Vec3{1.0f, 2.0f, 0.0f});
        room.Frames(1);
        auto* script = burst.GetComponent<MinionDeathScript>();
        ASSERT_NE(script, nullptr);
        looks.insert(script->Look());
        // Turns false when the burst destroys itself, so the object can be asked about after it is
        // gone. It has to be there after 0.9 s and gone 0.2 s later.
        engine::Ref<engine::GameObject> alive(&burst);
        room.Seconds(0.9);
        EXPECT_TRUE(alive);
        room.Seconds(0.2);
        EXPECT_FALSE(alive);
    }
    // Comparing whole sets checks both ways: no look is missing and none lies outside 1 to 3.
    EXPECT_EQ(looks, (std::set<int>{1, 2, 3}));
}

TEST(Minion, TheGamesBurstPlaysTheLookItPicked)
{
    WorldOptions options;
    // Loads the art for this test, because it checks the game's own "minion_burst" template and
    // its animation states, not the bare "minion-burst" from above.
    options.art = true;
    for (unsigned seed = 1; seed <= 6; ++seed)
    {
        TestWorld w(options);
        w.GetEngine().random.Seed(seed);
        auto burst = w.GetEngine().Templates().Get("minion_burst");
        ASSERT_TRUE(burst.Ok());
        engine::GameObject& copy = w.GetEngine().Instantiate(*burst.Value(), engine::Vec3{0.0f, 0.0f, 0.0f});
        w.Frames(2);
        int look = copy.GetComponent<MinionDeathScript>()->Look();
        // The state's name is made from the number: look 2 has to be playing "Burst2". A look
        // without a state of that name would fail here.
        EXPECT_TRUE(copy.GetComponent<engine::Animator>()->IsInState("Burst" + std::to_string(look))) << look;
        engine::Ref<engine::GameObject> alive(&copy);
        w.Seconds(1.1);
        EXPECT_FALSE(alive);
        EXPECT_TRUE(w.log.lines.empty()) << w.log.All();
    }
}

TEST(Minion, ItsSoundsAndTheScrapLandingRenderFromTheirRecipes)
{
    WorldOptions options;
    options.sounds = true;
    TestWorld w(options);
    for (const char* name : {"minionDash0", "minionDash1", "minionBurst0", "minionBurst1", "minionBurst2",
                             "scrapImpact0", "scrapImpact1"})
    {
        // Find gives null for a sound that is not in the library, so a renamed or dropped recipe
        // is reported by its name.
        EXPECT_NE(w.Audio().GetLibrary().Find(name), nullptr) << name;
    }
    EXPECT_TRUE(w.log.lines.empty()) << w.log.All();
}

} // namespace
} // namespace game::test
