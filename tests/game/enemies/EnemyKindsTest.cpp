// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>

#include <gtest/gtest.h>

#include "enemies/DoppelAiScript.h"
#include "enemies/FireballScript.h"
#include "enemies/NikitaAiScript.h"
#include "game/enemies/EnemyFixture.h"
#include "hazards/BulletScript.h"
#include "hazards/BulletSpreadPoolScript.h"
#include "hazards/BulletSpreadScript.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/RunEvents.h"
#include "player/PlayerScript.h"
#include "shift/RotationScript.h"

// The Doppel and Nikita from their real templates, in a tiny room.
namespace game::test
{
namespace
{

/// A template placed as the chapters place it, wired to the player and, when there is one, the director.
std::string Placed(const std::string& name, const std::string& tmpl, const std::string& script,
                   engine::Vec2 at, const std::string& more = "")
{
    // `more` is spliced inside the script's component object, right after playerTransform, so it
    // has to begin with a comma, as in `, "waveReady": true`. Names and values go in unescaped, so
    // a quote or backslash in one would break the JSON.
    return R"({"name": ")" + name + R"(", "template": ")" + tmpl + R"(", "position": [)" +
           std::to_string(at.x) + ", " + std::to_string(at.y) +
           R"(], "overrides": {"Ghost": {"components": [{"type": ")" + script +
           R"(", "playerTransform": "@Player")" + more + "}]}}}";
}

// References find this object by name and component type, as "@Director:RotationScript" does in
// the snap test, so renaming it here means changing those strings too.
const char* kDirector = R"({"name": "Director", "components": [{"type": "RotationScript"}]})";

// Checks that the snap opens and closes at different distances: below 2 it opens, beyond 4 it
// closes, and in between it keeps the state it had.
TEST(Doppel, OpensNearerThanTwoAndClosesBeyondFour)
{
    EnemyRoom w(true);
    // A wall between them keeps the snap's sweep blind, so only the distance rule acts.
    ASSERT_TRUE(w.Room(EnemyRoom::Player({3, 0}) + "," +
                       Placed("Doppel", "doppel", "DoppelAiScript", {0, 0}) + "," +
                       EnemyRoom::Wall("Wall", {1.0f, 0}, {0.1f, 4})));
    auto* doppel = w.Find<DoppelAiScript>("Doppel/Ghost");
    doppel->Spawn();
    w.Seconds(1.2); // the spawn wait
    auto* rb = w.Object("Doppel/Ghost").GetComponent<engine::Rigidbody2D>();
    struct Step
    {
        float playerX;
        bool open;
    };
    // The steps depend on one another, so their order matters. At 2.0 the snap stays shut because
    // the limit is strict, 1.99 opens it, 4.0 and 3.0 leave it open, 4.01 closes it, and the last
    // 2.0 finds it still shut. A player at 3.0 alone would prove nothing without the step that
    // opened it.
    for (Step s : {Step{2.0f, false}, Step{1.99f, true}, Step{4.0f, true}, Step{3.0f, true},
                   Step{4.01f, false}, Step{2.0f, false}})
    {
        // The Doppel may have moved during the wait or the step before. Putting it back at the
        // origin, at rest, makes playerX the distance that the next frame measures.
        rb->SetPosition({0, 0});
        rb->SetVelocity({0, 0});
        w.MovePlayer({s.playerX, 0});
        w.Frames(1);
        EXPECT_EQ(doppel->IsSnapReady(), s.open) << "player at " << s.playerX;
    }
}

TEST(Doppel, SnapLandsOnThePlayerAndReportsTheHitOpenOrNot)
{
    EnemyRoom w(true);
    ASSERT_TRUE(w.Room(std::string(kDirector) + "," + EnemyRoom::Player({1.0f, 0}) + "," +
                       Placed("Doppel", "doppel", "DoppelAiScript", {0, 0},
                              R"(, "rotationScript": "@Director:RotationScript")")));
    auto* doppel = w.Find<DoppelAiScript>("Doppel/Ghost");
    doppel->Spawn();
    // The player already stands at distance 1, inside the opening distance of 2, yet the snap is
    // shut right after Spawn. The hit below therefore comes from a snap that opened during the
    // run.
    ASSERT_FALSE(doppel->IsSnapReady());
    // This has to be an ASSERT: if no hit came within two seconds, the search below would return
    // end() and reading its source would be undefined.
    ASSERT_TRUE(w.RunUntil(
        [&]
        {
            for (const auto& e : w.Events().Events())
            {
                if (e.name == "hit")
                {
                    return true;
                }
            }
            return false;
        },
        2.0));
    const auto& events = w.Events().Events();
    auto hit = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.name == "hit"; });
    EXPECT_EQ(hit->source, "Doppel");
    // Read without running another frame, so this is where the Doppel was when the hit was
    // reported, not where it went afterwards.
    engine::Vec2 at = w.Object("Doppel/Ghost").GetComponent<engine::Rigidbody2D>()->GetPosition();
    EXPECT_NEAR(at.x, 1.0f, 0.05f) << "landed on the player";
}

// Shared room for the Nikita and fireball tests. Nikita stays unspawned here, so a test can choose
// between letting her act and throwing her fireball by hand.
struct NikitaRoom : EnemyRoom
{
    NikitaAiScript* nikita = nullptr;
    // `more` goes into Nikita's script component and lets a test preset one of its fields. The
    // checks are EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow.
    explicit NikitaRoom(const std::string& more = "") : EnemyRoom(true)
    {
        // The player straight below Nikita, in reach.
        EXPECT_TRUE(Room(EnemyRoom::Player({0, -1.2f}) + "," +
                         Placed("Nikita", "nikita", "NikitaAiScript", {0, 0.2f}, more) + "," +
                         EnemyRoom::Wall("Floor", {0, -4.5f}, {16, 1})));
        nikita = Find<NikitaAiScript>("Nikita/Ghost");
    }
};

// Follows one full cycle by the clock, counted from Spawn: the fireball action has begun by 1.1 s,
// the ball is in the air at 1.55 s, the wave is building at 2.9 s and has burst by 3.8 s. Changing
// one wait shifts all the later checks.
TEST(Nikita, AlternatesFireballAndFlameWaveAndAimsTheBirdDown)
{
    NikitaRoom w;
    auto* fireball = w.Find<FireballScript>("Nikita/Fireball");
    w.nikita->Spawn();
    w.Seconds(1.1); // spawn wait, then the first in-range action starts
    // waveReady names the next action, not the current one: it turns true when the fireball is
    // chosen and false again when the wave is.
    EXPECT_TRUE(w.nikita->waveReady) << "the fireball came first";
    w.Seconds(0.45);
    EXPECT_TRUE(fireball->IsInFlight());
    // Angles run counterclockwise from the right, so the direction (0, -1) is 270 degrees.
    EXPECT_NEAR(w.Object("Nikita/Ghost/Hologram").transform().GetRotation(), 270.0f, 0.01f)
        << "aimed straight down";
    w.Seconds(1.35); // the recovery ends: the flame wave
    EXPECT_FALSE(w.nikita->waveReady);
    EXPECT_TRUE(w.nikita->IsWaveBuilding());
    EXPECT_GT(w.nikita->DangerReach(), w.nikita->attackRange) << "the build-up reads as a wider danger";
    w.Seconds(0.9);
    EXPECT_FALSE(w.nikita->IsWaveBuilding());
    auto* wave = w.Find<BulletSpreadPoolScript>("Nikita/Flame Wave");
    // The pool's index moves on by one per ignition, so 1 means that it was set off once.
    EXPECT_EQ(wave->spreadIndex, 1) << "the wave burst";
}

TEST(Nikita, WaveReadyInTheSceneStartsWithTheFlameWave)
{
    NikitaRoom w(R"(, "waveReady": true)");
    w.nikita->Spawn();
    // The same wait as in the alternation test, so it is the first action that is seen here. The
    // preset flag has been used up by it, which leaves the fireball as the next one.
    w.Seconds(1.1);
    EXPECT_FALSE(w.nikita->waveReady);
    EXPECT_TRUE(w.nikita->IsWaveBuilding());
}

TEST(Nikita, ExorcismEndsTheFireballAndStopsActing)
{
    NikitaRoom w;
    auto* fireball = w.Find<FireballScript>("Nikita/Fireball");
    w.nikita->Spawn();
    // Late enough for the ball to have left Nikita: the alternation test already finds it in
    // flight at 1.55 s.
    w.Seconds(1.6);
    ASSERT_TRUE(fireball->IsInFlight());
    w.nikita->WipeEvent();
    w.Seconds(0.5);
    EXPECT_FALSE(fireball->IsInFlight()) << "its hit played out and it parked";
    EXPECT_EQ(w.nikita->DangerReach(), 0.0f);
    // Starting an action changes waveReady, so the flag serves as the trace of one. With Nikita
    // still acting, the wave has started by 2.9 s after the spawn; this run goes on to 4.1 s.
    bool waveBefore = w.nikita->waveReady;
    w.Seconds(2.0);
    EXPECT_EQ(w.nikita->waveReady, waveBefore) << "no more actions";
}

TEST(Projectiles, FireballEndsOnAWallAndBurstsThere)
{
    NikitaRoom w;
    auto* fireball = w.Find<FireballScript>("Nikita/Fireball");
    auto* burst = w.Find<BulletSpreadPoolScript>("Nikita/Fireball Burst");
    ASSERT_FALSE(fireball->IsInFlight()) << "parked at creation";
    // Nikita was not spawned, so this throw is the only thing that sets the ball off and the burst
    // index can be tied to it.
    fireball->Throw({0, 0, 0}, {0, -1});
    EXPECT_NEAR(w.Object("Nikita/Fireball/Sprite").transform().GetRotation(), 270.0f, 0.01f);
    auto* rb = w.Object("Nikita/Fireball").GetComponent<engine::Rigidbody2D>();
    // Checked before a frame runs, so neither drag nor a contact has altered the speed yet. At 8
    // units a second the 4 units down to the floor take about half a second, well inside the 1.5 s
    // limit below.
    EXPECT_NEAR(rb->GetVelocity().y, -8.0f, 1e-4f) << "impulse 8 along a unit direction";
    // It flies through the player's trigger and meets the floor wall at y = -4.
    ASSERT_TRUE(w.RunUntil([&] { return burst->spreadIndex == 1; }, 1.5)) << "burst where it hit";
    // Either state is accepted at this moment: already parked, or still counted as in flight but
    // lying still until destructTime is over.
    EXPECT_FALSE(fireball->IsInFlight() && rb->GetVelocity().Length() > 0.01f) << "rests where it struck";
    w.Seconds(0.4);
    EXPECT_FALSE(fireball->IsInFlight()) << "parked destructTime after the hit";
    auto* spread = w.Find<BulletSpreadScript>("Nikita/Fireball Burst/Spread 0");
    // The ball's centre stops a little above the floor's face at -4, hence a target of -3.8 with
    // room for its size and the step in which it hit.
    EXPECT_NEAR(spread->transform().GetPosition().y, -3.8f, 0.3f) << "the burst was set off at the wall";
}

TEST(Projectiles, NikitasOneFireballThrownAgainInFlightStartsAfresh)
{
    NikitaRoom w;
    auto* fireball = w.Find<FireballScript>("Nikita/Fireball");
    auto* rb = w.Object("Nikita/Fireball").GetComponent<engine::Rigidbody2D>();
    w.nikita->Spawn();
    // Still flying sideways into open floor when Nikita throws it down at the player.
    fireball->Throw({0, 0, 0}, {1, 0});
    // The sideways throw has no downward speed, so a y velocity below -1 marks the moment when
    // Nikita's own throw has replaced it.
    ASSERT_TRUE(w.RunUntil([&] { return rb->GetVelocity().y < -1.0f; }, 2.0));
    EXPECT_NEAR(rb->GetVelocity().x, 0.0f, 1e-3f) << "the old flight does not carry over";
    // Were the old motion kept, x would still show the sideways speed; a doubled impulse would
    // give -16 here.
    EXPECT_NEAR(rb->GetVelocity().y, -8.0f, 1e-3f) << "one kick, not two";
}

TEST(Spreads, PoolOfThreeIgnitedFiveTimesWraps)
{
    EnemyRoom w;
    std::string pool =
        R"({"name": "Pool", "components": [{"type": "BulletSpreadPoolScript"}], "children": [)";
    for (int s = 0; s < 3; ++s)
    {
        pool += std::string(s ? "," : "") + R"({"name": "S)" + std::to_string(s) +
                R"(", "components": [{"type": "BulletSpreadScript"}], "children": [
            {"name": "B", "layer": "Bullet", "tag": "Deadly", "components": [
                {"type": "BulletScript", "bulletDir": [0, 0]}, {"type": "Rigidbody2D"},
                {"type": "CircleCollider2D", "radius": 0.1}]}]})";
    }
    pool += "]}";
    ASSERT_TRUE(w.Room(EnemyRoom::Player({6, 0}) + "," + pool));
    auto* p = w.Find<BulletSpreadPoolScript>("Pool");
    ASSERT_EQ(p->allSpreads.size(), 3u);
    std::vector<int> used;
    for (int i = 0; i < 5; ++i)
    {
        // A different x for each ignition, 10 to 14, tells the spread just moved from those still
        // lying where earlier ignitions left them. Small whole numbers are exact in a float, so
        // comparing with == works.
        engine::Vec3 at{10.0f + static_cast<float>(i), 1.0f, 0.0f};
        p->Ignite(at);
        for (int s = 0; s < 3; ++s)
        {
            if (p->allSpreads[static_cast<std::size_t>(s)]->transform().GetPosition().x == at.x)
            {
                used.push_back(s);
            }
        }
    }
    EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 0, 1}));
    auto* bullet = w.Find<BulletScript>("Pool/S0/B");
    EXPECT_TRUE(bullet->IsInFlight()) << "a bullet with no direction is cast";
    w.Frames(5);
    // The first spread was used at x = 10 and again by the fourth ignition, at 13, so its bullet
    // has to be at the later place.
    EXPECT_NEAR(bullet->transform().GetPosition().x, 13.0f, 1e-4f) << "but does not move";
    p->WipeEvent();
    w.Seconds(0.4);
    EXPECT_FALSE(bullet->IsInFlight());
    EXPECT_NEAR(bullet->transform().GetLocalPosition().x, 0.0f, 1e-4f) << "parked back at its place";
}

TEST(Spreads, DeathEffectBulletBreaksOnlyUnderAStrikingPlayer)
{
    // The two runs differ in inputsBlocked alone, and each gets a new world so that no puff or
    // broken bullet carries over.
    for (bool blocked : {false, true})
    {
        TestWorld w(WorldOptions::AsTheGame());
        w.AddTemplate("puff", R"({"root": {"name": "Puff"}})");
        ASSERT_TRUE(w.Load(R"({"objects": [
            {"name": "PlayerRig", "template": "player", "position": [3, 0]},
            {"name": "Spread", "components": [{"type": "BulletSpreadScript"}], "children": [
                {"name": "B", "layer": "Bullet", "components": [
                    {"type": "BulletScript", "bulletDir": [1, 0], "deathVfx": "puff"}, {"type": "Rigidbody2D"},
                    {"type": "CircleCollider2D", "radius": 0.2}]}]}]})"));
        w.Frames(1);
        auto* player = w.GetEngine().FindByPath("PlayerRig/Player")->GetComponent<PlayerScript>();
        auto* spread = w.GetEngine().FindByPath("Spread")->GetComponent<BulletSpreadScript>();
        auto* bullet = w.GetEngine().FindByPath("Spread/B")->GetComponent<BulletScript>();
        spread->Spread({0, 0, 0});
        EXPECT_EQ(bullet->gameObject().tag, "Untagged") << "harmless while it arms";
        player->superDash = 2;
        player->inputsBlocked = blocked;
        // The player is moved onto the bullet after the spread was cast, so they meet while the
        // bullet is still arming.
        player->GetComponent<engine::Rigidbody2D>()->SetPosition({0, 0});
        w.Seconds(0.2);
        bool puffed = w.GetEngine().Find("Puff(Clone)") != nullptr || w.GetEngine().Find("Puff") != nullptr;
        if (blocked)
        {
            EXPECT_FALSE(puffed);
            EXPECT_TRUE(bullet->IsInFlight());
            // Brings the time since the cast to 1.2 s, past the one second of arming.
            w.Seconds(1.0);
            EXPECT_EQ(bullet->gameObject().tag, "Deadly") << "armed after its second";
        }
        else
        {
            EXPECT_TRUE(puffed) << "the death effect spawned";
            // By now 1.4 s have passed since the cast. An unbroken bullet would be armed, so one
            // that is not in flight shows that the strike ended it for good.
            w.Seconds(1.2);
            EXPECT_FALSE(bullet->IsInFlight()) << "broken, never launched";
        }
    }
}

} // namespace
} // namespace game::test
