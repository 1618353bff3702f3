// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/StrigaAiScript.h"
#include "game/enemies/EnemyFixture.h"
#include "hazards/IceSpikeScript.h"
#include "hazards/IcewaveScript.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/RunEvents.h"

// Ice in a small scene: a parked Striga that owns a pool of spikes with two looks, one ice wave, a
// player the director counts hits for, and a wall.
namespace game::test
{
namespace
{

// Builds a small ice scene from JSON and steps it to check when spikes rise, hit, crack and go,
// and how the wave drops them. The spike tests call SpawnIce on the Striga; the wave tests call
// Throw, and the wave takes its spikes from that same Striga. Spikes are parked and used again, so
// a spike's active flag tells whether it stands, while hits are read from the event log.
struct IceRoom : EnemyRoom
{
    StrigaAiScript* striga = nullptr;
    IcewaveScript* wave = nullptr;
    std::vector<IceSpikeScript*> spikes;

    // The default player position lies away from the ice in these tests; a test that wants a hit
    // passes its own.
    explicit IceRoom(int spikeCount, engine::Vec2 playerAt = {-5.0f, -3.0f})
    {
        std::string refs;
        std::string pool;
        // Builds two strings in step: refs lists the spikes for the Striga's array, pool creates
        // the objects. Both use the same name, so each reference finds its spike.
        for (int i = 0; i < spikeCount; ++i)
        {
            std::string n = "Spike " + std::to_string(i);
            refs += std::string(i ? ", " : "") + "\"@Ice/" + n + ":IceSpikeScript\"";
            // Each entry starts with a comma because it follows the wave in the list of children.
            // The collider starts disabled, so a spike cannot touch anything before its script
            // turns the hitbox on.
            pool += R"(, {"name": ")" + n + R"(", "layer": "Hazard", "components": [
                {"type": "IceSpikeScript", "hitbox": "@Ice/)" +
                    n + R"(:CircleCollider2D",
                 "spikeSprite": "@Ice/)" +
                    n + R"(/Image:SpriteRenderer"},
                {"type": "Rigidbody2D", "fixedRotation": true},
                {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true, "enabled": false}],
                "children": [{"name": "Image", "components": [{"type": "SpriteRenderer"}]}]})";
        }
        // The tests below rely on the wave's speed of 5 and wait of 0.3 given here, so a change to
        // either has to be carried over to their numbers.
        EXPECT_TRUE(Room(
            R"({"name": "Director", "components": [{"type": "RotationScript"}]},
            {"name": "Player", "tag": "Player", "layer": "Player", "position": [)" +
            std::to_string(playerAt.x) + ", " + std::to_string(playerAt.y) + R"(], "components": [
                {"type": "PlayerScript", "rotationScript": "@Director:RotationScript"},
                {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true}]},
            {"name": "Striga", "components": [{"type": "StrigaAiScript", "iceSpikeArray": [)" +
            refs + R"(], "spriteArray": ["flame_0", "fireball_0"]}]},
            {"name": "Ice", "components": [{"type": "IceSpikePool"}], "children": [{"name": "Wave", "layer": "Bullet",
                "components": [{"type": "IcewaveScript", "speed": 5, "wait": 0.3, "spikePool": "@Striga:StrigaAiScript",
                               "rb": "@Ice/Wave:Rigidbody2D"},
                {"type": "Rigidbody2D", "fixedRotation": true}, {"type": "CircleCollider2D", "radius": 0.15}]})" +
            pool + "]}," + EnemyRoom::Wall("East", {7.5f, 0}, {0.5f, 10})));
        striga = Find<StrigaAiScript>("Striga");
        wave = Find<IcewaveScript>("Ice/Wave");
        // Kept in pool order, so spikes[i] is the object named "Spike i".
        for (int i = 0; i < spikeCount; ++i)
        {
            spikes.push_back(Find<IceSpikeScript>("Ice/Spike " + std::to_string(i)));
        }
    }
    int Hits()
    {
        const auto& ev = Events().Events();
        return static_cast<int>(
            std::count_if(ev.begin(), ev.end(), [](const auto& e) { return e.name == "hit"; }));
    }
    // A spike that is cracking still counts, since it stays active until the crack is over.
    int Standing()
    {
        return static_cast<int>(std::count_if(
            spikes.begin(), spikes.end(), [](IceSpikeScript* s) { return s->gameObject().activeSelf(); }));
    }
};

TEST(IceSpike, UnderThePlayerItHitsOnceItHasRisenThenCracksAway)
{
    IceRoom w(1, {1.0f, 1.0f});
    IceSpikeScript* spike = w.spikes[0];
    EXPECT_FALSE(spike->gameObject().activeSelf()) << "parked at its creation";
    w.striga->SpawnIce({1.0f, 1.0f});
    EXPECT_TRUE(spike->gameObject().activeSelf());
    EXPECT_GT(spike->MarkedRadius(), 0.2f) << "the rising spike marks its ground";
    // With the 0.1 s further down, this puts the hit between 0.17 and 0.27 s after the spawn.
    w.Seconds(0.17);
    EXPECT_FALSE(spike->IsLethal());
    EXPECT_EQ(w.Hits(), 0) << "harmless while it rises";
    w.Seconds(0.1);
    EXPECT_EQ(w.Hits(), 1);
    EXPECT_FALSE(spike->IsLethal()) << "cracks at once after the hit";
    w.GetEngine().time.timeScale = 1.0f; // the drone's overlay froze the game; the test lets it run on
    // A cracking spike no longer marks its ground, although it is still to be seen.
    EXPECT_EQ(spike->MarkedRadius(), 0.0f);
    w.Seconds(0.3);
    EXPECT_TRUE(spike->gameObject().activeSelf()) << "the crack takes 0.4 s";
    // Now 0.45 s after the hit check, past the 0.4 s that the crack takes.
    w.Seconds(0.15);
    EXPECT_FALSE(spike->gameObject().activeSelf());
    // The player has not moved, so this shows that one spike hits only once.
    EXPECT_EQ(w.Hits(), 1);
    const std::string look = spike->spikeSprite->sprite.name;
    // Either look will do, so the test does not depend on which one was picked.
    EXPECT_TRUE(look == "flame_0" || look == "fireball_0") << "one of the two looks there are: " << look;
}

TEST(IceSpike, UntouchedItCracksAt4point2AndIsGoneAt4point6)
{
    struct Check
    {
        double at;
        bool lethal;
        bool standing;
    };
    IceRoom w(1);
    w.striga->SpawnIce({2.0f, 0.0f});
    double t0 = w.GetEngine().time.time;
    // The checks come in pairs around each change: the rise between 0.1 and 0.25, the crack at 4.2
    // and the end at 4.6. They must stay in rising order, because the clock only runs forward.
    for (Check c : {Check{0.1, false, true}, Check{0.25, true, true}, Check{4.15, true, true},
                    Check{4.25, false, true}, Check{4.55, false, true}, Check{4.65, false, false}})
    {
        // Steps whole frames and may overshoot by one, about 0.017 s, which stays inside the 0.05
        // s margin around 4.2 and 4.6.
        while (w.GetEngine().time.time - t0 < c.at)
        {
            w.Frames(1);
        }
        EXPECT_EQ(w.spikes[0]->IsLethal(), c.lethal) << c.at;
        EXPECT_EQ(w.spikes[0]->gameObject().activeSelf(), c.standing) << c.at;
    }
    EXPECT_EQ(w.Hits(), 0);
}

TEST(IceSpike, HandedOutAgainWhileStandingItRisesAfreshAndLivesOneFullSpan)
{
    // With a single spike in the pool, the second SpawnIce has to take the one that is still
    // standing.
    IceRoom w(1);
    w.striga->SpawnIce({2.0f, 0.0f});
    w.Seconds(3.0);
    ASSERT_TRUE(w.spikes[0]->IsLethal());
    w.striga->SpawnIce({-2.0f, 2.0f});
    EXPECT_FALSE(w.spikes[0]->IsLethal()) << "no lethal hitbox comes along to the new spot before it rises";
    // The tolerance allows the spike to stand slightly off the spot that was asked for.
    EXPECT_NEAR(w.spikes[0]->transform().GetPosition().x, -2.0f, 0.11f);
    // 4.5 s after the first spawn, so past its crack at 4.2, but only 1.5 s after the second.
    w.Seconds(1.5);
    EXPECT_TRUE(w.spikes[0]->IsLethal()) << "the first stand would have cracked it by now";
    // 4.1 s into the second stand, just before its own crack; the next step takes it to 4.3.
    w.Seconds(2.6);
    EXPECT_TRUE(w.spikes[0]->IsLethal());
    w.Seconds(0.2);
    EXPECT_FALSE(w.spikes[0]->IsLethal());
    // 4.8 s into the second stand, past the 4.6 s at which a spike is gone.
    w.Seconds(0.5);
    EXPECT_FALSE(w.spikes[0]->gameObject().activeSelf());
}

TEST(Icewave, DropsFiveSpikesAlongItsPathAFewHundredthsApart)
{
    // One spike more than the wave drops, so that a sixth drop would show.
    IceRoom w(6);
    EXPECT_FALSE(w.wave->IsFlying());
    w.wave->Throw({-4.0f, 0.0f, 0.0f}, {1.0f, 0.0f});
    std::vector<double> risen;
    std::vector<float> xs;
    int seen = 0;
    while (w.wave->IsFlying() && w.GetEngine().time.time < 3.0)
    {
        w.Frames(1);
        // Notes one rise per frame at most. Two spikes in the same frame would leave risen short
        // of five entries and fail the size check.
        if (w.Standing() > seen)
        {
            seen = w.Standing();
            risen.push_back(w.GetEngine().time.time);
            // The newest spike is taken to be spikes[seen - 1], which holds while the pool hands
            // them out in order from the first.
            xs.push_back(w.spikes[static_cast<std::size_t>(seen - 1)]->transform().GetPosition().x);
        }
    }
    EXPECT_FALSE(w.wave->IsFlying()) << "gone after its fifth spike";
    ASSERT_EQ(risen.size(), 5u);
    EXPECT_FALSE(w.spikes[5]->gameObject().activeSelf());
    for (std::size_t i = 1; i < risen.size(); ++i)
    {
        EXPECT_GE(risen[i] - risen[i - 1], 0.05 - 1e-6);
        // A rise is noticed only at the end of a frame, so one frame is added to the longest gap.
        EXPECT_LE(risen[i] - risen[i - 1], 0.11 + 1.0 / 60.0);
        // Allows a step back of up to 0.2, so spikes may stand a little off the path as long as
        // they advance overall.
        EXPECT_GT(xs[i], xs[i - 1] - 0.2f) << "along the wave's path";
    }
    // In its wait the wave covers 5 * 0.3 = 1.5 units, from -4 to -2.5; with 0.3 of slack, the
    // first spike must stand beyond -2.8.
    EXPECT_GT(xs.front(), -4.0f + 5.0f * 0.3f - 0.3f) << "nothing before its wait";
}

TEST(Icewave, AWallCloseByEndsItBeforeItsFirstSpike)
{
    IceRoom w(5);
    w.wave->Throw({6.6f, 0.0f, 0.0f}, {1.0f, 0.0f});
    // Shorter than the wave's wait of 0.3 s, so it has to end before a spike is due. Unhindered it
    // would cover 1.25 units, from 6.6 to 7.85, beyond the wall's centre at 7.5.
    w.Seconds(0.25);
    EXPECT_FALSE(w.wave->IsFlying()) << "hit the wall";
    // Gives a drop that was still pending time to show itself.
    w.Seconds(1.0);
    EXPECT_EQ(w.Standing(), 0);
    w.wave->Destruction();
    EXPECT_FALSE(w.wave->IsFlying()) << "destroying a parked wave does nothing";
}

TEST(Icewave, ThrownAgainInFlightItStartsOverInsteadOfSpeedingUp)
{
    // Enough spikes for two full drops, so a first throw that went on dropping would push the
    // count above five.
    IceRoom w(10);
    w.wave->Throw({-4.0f, 0.0f, 0.0f}, {1.0f, 0.0f});
    // Still within the wait of 0.3 s, so the first throw has not dropped a spike yet.
    w.Seconds(0.1);
    w.wave->Throw({-4.0f, 2.0f, 0.0f}, {0.0f, -1.0f});
    w.Frames(2);
    auto* body = w.Object("Ice/Wave").GetComponent<engine::Rigidbody2D>();
    // The new throw replaces the old velocity; if the two added up, this would be 5 and not 0.
    EXPECT_NEAR(body->GetVelocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(body->GetVelocity().y, -5.0f, 1e-3f);
    // Covers the wait of 0.3 s and five drops at no more than about 0.11 s each, some 0.85 s in
    // all.
    w.Seconds(1.5);
    EXPECT_EQ(w.Standing(), 5) << "one drop of five, not two";
}

} // namespace
} // namespace game::test
