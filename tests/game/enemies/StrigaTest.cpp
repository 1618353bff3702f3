// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/MinionAiScript.h"
#include "enemies/PhaseScript.h"
#include "enemies/StrigaAiScript.h"
#include "enemies/ThrowableScript.h"
#include "game/enemies/EnemyFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/RunEvents.h"
#include "services/ManagerScript.h"

// Striga in a tiny room built in code: a director that records hits, a player, three shards, the
// afterimage and, when a test asks, minions of her own.
namespace game::test
{
namespace
{

// Stands in for the minions' death effect. The "@.:Animator" reference points to the animator on
// the same object.
const char* kBurst = R"({"root": {"name": "Burst", "components": [
    {"type": "Animator"}, {"type": "MinionDeathScript", "a": "@.:Animator"}]}})";

// A hand-written Striga with no dash power and no move speed, so she keeps to the origin until she
// warps. Distances in the tests can therefore be read straight from the player's coordinates.
struct StrigaRoom : EnemyRoom
{
    StrigaAiScript* striga = nullptr;
    PhaseScript* phase = nullptr;

    /// The player at playerAt, Striga at the origin with `minions` minions; `more` goes into her component.
    explicit StrigaRoom(engine::Vec2 playerAt, int minions = 0, const std::string& more = "")
    {
        // The burst template and the sound clips are registered before Room loads the objects that
        // name them.
        EXPECT_TRUE(AddTemplate("minion-burst", kBurst));
        AddSoundManager();
        for (const char* c : {"throw", "cast", "mark", "warp", "summon"})
        {
            Clip(c);
        }
        // The two strings grow together: shardRefs fills Striga's projectile list, pool holds the
        // objects those references name. Pool entries start with a comma because they follow Ghost
        // and Phase in the children list, while references get one from the second entry on.
        std::string shardRefs;
        std::string pool;
        for (int i = 0; i < 3; ++i)
        {
            std::string n = "Shard " + std::to_string(i);
            shardRefs += std::string(i ? ", " : "") + "\"@Striga/" + n + ":ThrowableScript\"";
            pool += R"(, {"name": ")" + n + R"(", "tag": "Deadly", "layer": "Bullet", "components": [
                {"type": "ThrowableScript", "speed": 6},
                {"type": "Rigidbody2D", "bodyType": "Dynamic", "fixedRotation": true},
                {"type": "CircleCollider2D", "radius": 0.1}]})";
        }
        std::string minionRefs;
        // With no minions the loop adds nothing and her list is written as an empty array, which
        // one summon case relies on.
        for (int i = 0; i < minions; ++i)
        {
            std::string n = "Minion " + std::to_string(i);
            minionRefs += std::string(i ? ", " : "") + "\"@Striga/" + n + ":MinionAiScript\"";
            pool += R"(, {"name": ")" + n + R"(", "layer": "Hazard", "tag": "Deadly", "components": [
                {"type": "MinionAiScript", "playerTransform": "@Player", "dashMask": ["Player", "Wall"],
                 "deathVfx": "minion-burst", "movingSummoner": "@Striga/Ghost:StrigaAiScript", "spawnTime": 0.5},
                {"type": "Rigidbody2D", "linearDrag": 2, "fixedRotation": true},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true, "enabled": false}],
                "children": [{"name": "Body", "layer": "Enemy", "components": [{"type": "CircleCollider2D", "radius": 0.2}]},
                             {"name": "Sprite"}]})";
        }
        // The text of `more` lands directly after the last property of her component, so it has to
        // begin with a comma of its own. An attackRange of 2.2 decides which player positions
        // count as in reach in the tests below.
        std::string ghost =
            R"({"name": "Striga", "children": [{"name": "Ghost", "layer": "Hazard", "tag": "Deadly",
            "components": [
            {"type": "StrigaAiScript", "playerTransform": "@Player", "rotationScript": "@Director:RotationScript",
             "spriteTransform": "@Striga/Ghost/Sprite", "dashMask": ["Player", "Wall", "Machine"],
             "dashPower": 0, "moveSpeed": 0, "spawnTime": 0.5, "attackRange": 2.2,
             "projectileArrayB": [)" +
            shardRefs + R"(], "minions": [)" + minionRefs + R"(], "phaser": "@Striga/Phase:PhaseScript",
             "throwClip": ["throw"], "cannonClip": ["cast"], "markClip": "mark", "teleportClip": "warp",
             "dogSummon": "summon")" +
            more + R"(},
            {"type": "Rigidbody2D", "linearDrag": 40, "fixedRotation": true},
            {"type": "CircleCollider2D", "radius": 0.4, "isTrigger": true, "enabled": false}],
            "children": [{"name": "Body", "layer": "Enemy", "components": [{"type": "CircleCollider2D", "radius": 0.35}]},
                         {"name": "Sprite"}]},
            {"name": "Phase", "components": [{"type": "PhaseScript", "phaseSprite": "@Striga/Phase/Image:SpriteRenderer",
                "spriteTransform": "@Striga/Phase/Image"}],
             "children": [{"name": "Image", "components": [{"type": "SpriteRenderer"}]}]})" +
            pool + "]}";
        EXPECT_TRUE(Room(R"({"name": "Director", "components": [{"type": "RotationScript"}]},)" +
                         EnemyRoom::Player(playerAt) + "," + ghost + "," +
                         EnemyRoom::Wall("East", {7.5f, 0}, {0.5f, 10})));
        striga = Find<StrigaAiScript>("Striga/Ghost");
        phase = Find<PhaseScript>("Striga/Phase");
    }

    // Leaving detail empty counts the events of that name whatever their detail.
    int Count(const std::string& name, const std::string& detail = "")
    {
        const auto& ev = Events().Events();
        return static_cast<int>(std::count_if(
            ev.begin(), ev.end(),
            [&](const auto& e) { return e.name == name && (detail.empty() || e.detail == detail); }));
    }
    // Lists the details of Striga's moves in the order they were logged. The source filter keeps
    // moves logged by other objects out of the sequence.
    std::vector<std::string> Moves()
    {
        std::vector<std::string> out;
        for (const auto& e : Events().Events())
        {
            if (e.name == "move" && e.source == "Striga")
            {
                out.push_back(e.detail);
            }
        }
        return out;
    }
    engine::Vec2 StrigaAt() { return striga->transform().GetPosition().xy(); }
};

// Melee and shatter take turns even when a warp comes between them. The player starts 1.5 away, in
// reach, leaves to 6 away to force the warp, and then returns.
TEST(Striga, MeleeFirstThenShatterInTurnWhateverTimeLiesBetween)
{
    StrigaRoom w({1.5f, 0});
    w.striga->Spawn();
    ASSERT_TRUE(w.RunUntil([&] { return w.Moves().size() >= 1; }, 2.0));
    EXPECT_EQ(w.Moves(), std::vector<std::string>{"melee"}) << "the first action in reach after a spawn";
    EXPECT_TRUE(w.striga->IsSpecialReady());
    // The player leaves for a while (Striga warps after it), then comes back in reach.
    w.MovePlayer({-6.0f, 0});
    ASSERT_TRUE(w.RunUntil([&] { return w.Count("move", "teleport") == 1; }, 5.0));
    // She has landed at x = -6, so x = -4.8 is 1.2 away: outside the half unit of the landing
    // strike and inside the attack range of 2.2.
    w.MovePlayer({-4.8f, 0}); // off the landing spot, still in reach
    ASSERT_TRUE(w.RunUntil([&] { return w.Count("move", "shatter") == 1; }, 4.0));
    ASSERT_TRUE(w.RunUntil([&] { return w.Count("move", "melee") == 2; }, 4.0));
    // Moves also contains the warp and what followed it, so just the two in-reach attacks are kept
    // for the comparison.
    std::vector<std::string> inReach;
    for (const auto& m : w.Moves())
    {
        if (m == "melee" || m == "shatter")
        {
            inReach.push_back(m);
        }
    }
    EXPECT_EQ(inReach, (std::vector<std::string>{"melee", "shatter", "melee"}));
    EXPECT_EQ(w.Count("sound played", "cast"), 1);
    EXPECT_EQ(w.Count("sound played", "mark"), 2) << "the drop marks sound twice per shatter";
    EXPECT_EQ(w.Count("hit"), 0);
}

// The player stands straight below her, which is a heading of 270 degrees. The three shards should
// then fly at 270, 275 and 265, in the order of her projectile list.
TEST(Striga, MeleeShardsFlyAlongTheAimAndFiveDegreesEitherSide)
{
    StrigaRoom w({0, -1.5f});
    w.striga->Spawn();
    ASSERT_TRUE(w.RunUntil([&] { return w.Count("move", "melee") == 1; }, 2.0));
    w.Seconds(0.3);
    std::vector<float> headings;
    for (int i = 0; i < 3; ++i)
    {
        auto* body = w.Object("Striga/Shard " + std::to_string(i)).GetComponent<engine::Rigidbody2D>();
        // A body at rest has no meaningful heading, so each shard must really be moving before its
        // angle is taken.
        ASSERT_GT(body->GetVelocity().Length(), 1.0f) << "shard " << i << " flies";
        headings.push_back(engine::HeadingDegrees(body->GetVelocity()));
    }
    EXPECT_NEAR(headings[0], 270.0f, 0.5f);
    EXPECT_NEAR(headings[1], 275.0f, 0.5f);
    EXPECT_NEAR(headings[2], 265.0f, 0.5f);
}

// The strike needs a distance strictly below 0.5: a step of 0.45 is still hit, exactly 0.5 is not.
// The coordinates 5.25 and 1.75 and the step 0.5 are exact in binary, so the border case does not
// hang on rounding.
TEST(Striga, WarpLandsOnThePlayerAndHitsOnlyAPlayerStillWithinHalfAUnit)
{
    struct Case
    {
        float stepAway;
        bool hit;
    };
    for (Case c : {Case{0.0f, true}, Case{0.45f, true}, Case{0.5f, false}, Case{1.5f, false}})
    {
        SCOPED_TRACE(c.stepAway);
        StrigaRoom w({5.25f, 1.75f});
        w.striga->Spawn();
        ASSERT_TRUE(w.RunUntil([&] { return w.striga->IsWarping(); }, 5.0));
        // Exact comparison is intended: she takes over the player's position and does not merely
        // come near it.
        EXPECT_EQ(w.StrigaAt().x, 5.25f);
        EXPECT_EQ(w.StrigaAt().y, 1.75f);
        EXPECT_FLOAT_EQ(w.striga->DangerReach(), StrigaAiScript::kCheckDistance);
        EXPECT_TRUE(w.striga->IsBusy() && w.striga->IsStrikePending()) << "busy, yet a strike is coming";
        double landed = w.GetEngine().time.time;
        // The player moves after she has landed, so the landing spot is already fixed and the step
        // becomes the distance the strike measures.
        w.MovePlayer({5.25f, 1.75f + c.stepAway});
        ASSERT_TRUE(w.RunUntil([&] { return !w.striga->IsWarping(); }, 1.0));
        // The strike comes 0.6 s after the landing. The tolerance of 0.02 is a little more than
        // one frame of 1/60 s, as both ends are noticed on frame borders.
        EXPECT_NEAR(w.GetEngine().time.time - landed, 0.6, 0.02);
        EXPECT_EQ(w.Count("hit"), c.hit ? 1 : 0);
        EXPECT_FALSE(w.striga->IsStrikePending());
    }
}

// Samples the flight at its start, after 0.1 s and after 0.25 s. In the middle both position and
// alpha must lie strictly between their end values, and by the last sample the image has arrived
// and switched itself off.
TEST(Striga, TheAfterimageFliesFromTheOldPlaceToThePlayerFadingOut)
{
    StrigaRoom w({4.0f, 0});
    w.striga->Spawn();
    ASSERT_TRUE(w.RunUntil([&] { return w.striga->IsWarping(); }, 5.0));
    ASSERT_TRUE(w.phase->IsPhasing());
    auto* image = w.Find<engine::SpriteRenderer>("Striga/Phase/Image");
    float x0 = w.phase->transform().GetPosition().x;
    EXPECT_LT(x0, 1.0f) << "starts where Striga stood";
    w.Seconds(0.1);
    float xMid = w.phase->transform().GetPosition().x;
    EXPECT_GT(xMid, x0);
    EXPECT_LT(xMid, 4.0f);
    EXPECT_GT(image->color.a, 0.2f);
    EXPECT_LT(image->color.a, 0.8f);
    w.Seconds(0.15);
    EXPECT_FALSE(w.phase->gameObject().activeSelf()) << "gone once it has arrived";
    EXPECT_NEAR(w.phase->transform().GetPosition().x, 4.0f, 1e-4f);

    // A flight time of zero lands at once instead of dividing by zero.
    w.phase->SetTimeToMove(0.0f);
    // The first argument is the destination, the second the start and the third the scale handed
    // to the image. The results are read before a frame has run, so Phase itself must place the
    // image when the time is zero.
    w.phase->Phase({1.0f, 1.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}, {-1.0f, 1.0f, 1.0f});
    EXPECT_EQ(w.phase->transform().GetPosition(), (engine::Vec3{1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(image->transform().GetLocalScale().x, -1.0f) << "faces as Striga did";
    // Position and alpha are final at once, but switching off is given up to two frames.
    w.Frames(2);
    EXPECT_FALSE(w.phase->gameObject().activeSelf());
}

// A single minion that is not back holds up the whole summon, while an empty list counts as
// everyone being back. The player is 5 away, out of reach, so each case goes through a warp first.
TEST(Striga, SummonsOnlyWhenEveryMinionIsBackAndAnEmptyListStillSounds)
{
    struct Case
    {
        int minions;
        bool oneStillOut;
        int summonSounds;
    };
    for (Case c : {Case{0, false, 1}, Case{2, false, 1}, Case{2, true, 0}})
    {
        // Packs the case into one number for the failure message: 0, 20 and 21 for the three
        // cases.
        SCOPED_TRACE(c.minions * 10 + c.oneStillOut);
        StrigaRoom w({5.0f, 0}, c.minions);
        std::vector<MinionAiScript*> minions;
        for (int i = 0; i < c.minions; ++i)
        {
            minions.push_back(w.Find<MinionAiScript>("Striga/Minion " + std::to_string(i)));
        }
        if (c.oneStillOut)
        {
            // Marks just the second minion as not back, so the first one, which is ready, must
            // stay in as well.
            minions[1]->available = 0;
        }
        w.striga->Spawn();
        ASSERT_TRUE(w.RunUntil([&] { return w.striga->IsWarping(); }, 5.0));
        ASSERT_TRUE(w.RunUntil([&] { return !w.striga->IsWarping(); }, 1.0));
        w.Frames(1);
        EXPECT_EQ(w.Count("sound played", "summon"), c.summonSounds);
        // The warp sounds in all three cases, which shows that a missing summon was held back and
        // not simply never reached.
        EXPECT_EQ(w.Count("sound played", "warp"), 1);
        for (MinionAiScript* m : minions)
        {
            // All the minions come out together or none does. The one marked unavailable was not
            // spawned, so it too reads as not out.
            EXPECT_EQ(m->IsOut(), c.summonSounds == 1) << m->gameObject().name;
        }
    }
}

// The wipe is called once a minion is out, so that there is something to put away, and its effects
// on minion and Striga are read at once without running a frame.
TEST(Striga, WipePutsEverythingAwayAndExorcises)
{
    StrigaRoom w({5.0f, 0}, 1);
    w.striga->Spawn();
    ASSERT_TRUE(w.RunUntil([&] { return w.Count("move", "summon") == 1; }, 6.0));
    auto* minion = w.Find<MinionAiScript>("Striga/Minion 0");
    ASSERT_TRUE(minion->IsOut());
    w.striga->WipeEvent();
    EXPECT_FALSE(minion->IsOut());
    EXPECT_EQ(minion->available, 0) << "a wiped minion is not released";
    EXPECT_TRUE(w.striga->IsExorcised());
    EXPECT_EQ(w.striga->DangerReach(), 0.0f);
    // Moves made before the wipe stay in the log, so their number is kept here and must be
    // unchanged 3 s later, even with the player moved.
    int moves = static_cast<int>(w.Moves().size());
    w.MovePlayer({0.5f, 0});
    w.Seconds(3.0);
    EXPECT_EQ(static_cast<int>(w.Moves().size()), moves) << "no move after the exorcism";
}

} // namespace
} // namespace game::test
