// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "enemies/ProjectileScript.h"
#include "game/enemies/EnemyFixture.h"
#include "hazards/BulletSpreadScript.h"
#include "hazards/PartsScatterScript.h"
#include "hazards/RotoScrapScript.h"
#include "hazards/ScrapBarrageScript.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/RunEvents.h"

// Scrap built in small scenes: a barrage with a one-bullet burst over a player the director counts hits
// for, a roto-scrap, and loose parts of a debris effect.
namespace game::test
{
namespace
{

// The tests drive the barrage directly through this scene and read the outcome from two places:
// the run events for hits and the bullet's flight state for the burst.
struct ScrapRoom : EnemyRoom
{
    ScrapBarrageScript* barrage = nullptr;
    BulletSpreadScript* nova = nullptr;

    ScrapRoom()
    {
        // The player stands at (2, 1), the very point the tests aim at, so a hit depends only on
        // whether it moves. Scrap starts inactive, which lets a test see Aim switch it on.
        EXPECT_TRUE(Room(R"({"name": "Director", "components": [{"type": "RotationScript"}]},
            {"name": "Player", "tag": "Player", "layer": "Player", "position": [2, 1], "components": [
                {"type": "PlayerScript", "rotationScript": "@Director:RotationScript"},
                {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true}]},
            {"name": "Nova", "components": [{"type": "BulletSpreadScript"}], "children": [
                {"name": "B", "layer": "Bullet", "tag": "Deadly", "position": [-0.5, 0], "components": [
                    {"type": "BulletScript", "bulletDir": [-1, 0]}, {"type": "Rigidbody2D"},
                    {"type": "CircleCollider2D", "radius": 0.1, "isTrigger": true}]}]},
            {"name": "Scrap", "active": false, "components": [{"type": "Animator"},
                {"type": "ScrapBarrageScript", "nova": "@Nova:BulletSpreadScript", "animator": "@Scrap:Animator",
                 "player": "@Player:PlayerScript"}]})"));
        barrage = Find<ScrapBarrageScript>("Scrap");
        nova = Find<BulletSpreadScript>("Nova");
    }
    int Count(const std::string& name)
    {
        const auto& all = Events().Events();
        return static_cast<int>(std::count_if(
            all.begin(), all.end(), [&](const engine::RunEvents::Event& e) { return e.name == name; }));
    }
    // Gives the source of the first hit in the list, or an empty string when there is none, so
    // check the count before relying on it.
    std::string HitSource()
    {
        for (const engine::RunEvents::Event& e : Events().Events())
        {
            if (e.name == "hit")
            {
                return e.source;
            }
        }
        return {};
    }
    // The single bullet stands for the whole burst. The lookup result is used unchecked, so the
    // bullet must still exist when this is called.
    bool Burst() { return Find<ProjectileScript>("Nova/B")->IsInFlight(); }
};

TEST(ScrapBarrage, CatchesOnlyAPlayerStillOnTheSpotAndBurstsEitherWay)
{
    for (bool walksAway : {false, true})
    {
        SCOPED_TRACE(walksAway);
        ScrapRoom room;
        room.barrage->Aim({2.0f, 1.0f});
        EXPECT_TRUE(room.barrage->gameObject().activeSelf()) << "the mark shows at once";
        // The waits add up to 0.3, 0.45 and 0.55 seconds after Aim. Nothing has happened at 0.45
        // and the hit is in at 0.55, so the impact must fall between the two.
        room.Seconds(0.3);
        if (walksAway)
        {
            // The step of 0.6 comes after the aim but before the impact, so it is the player's
            // place at the impact that decides, not the place it was marked at.
            room.MovePlayer({2.6f, 1.0f});
        }
        room.Seconds(0.15);
        EXPECT_FALSE(room.Burst());
        EXPECT_EQ(room.Count("hit"), 0);
        room.Seconds(0.1);
        EXPECT_EQ(room.Count("hit"), walksAway ? 0 : 1);
        if (!walksAway)
        {
            EXPECT_EQ(room.HitSource(), "Scrap") << "the hit names the scrap that caught the player";
        }
        EXPECT_TRUE(room.Burst());
        EXPECT_TRUE(room.barrage->gameObject().activeSelf()) << "the landed scrap stays";
    }
}

TEST(ScrapBarrage, AWipeBeforeTheImpactCancelsItAndHidesTheBarrage)
{
    for (bool perma : {false, true})
    {
        SCOPED_TRACE(perma);
        ScrapRoom room;
        room.barrage->Aim({2.0f, 1.0f});
        room.Seconds(0.2);
        room.barrage->Destruction(perma);
        EXPECT_FALSE(room.barrage->gameObject().activeSelf());
        // With the 0.2 seconds before the wipe this makes 0.8, well past the 0.55 by which an
        // uncancelled barrage has struck.
        room.Seconds(0.6);
        EXPECT_EQ(room.Count("hit"), 0);
        EXPECT_FALSE(room.Burst());
        // Both kinds of wipe hide the barrage, but only the permanent one takes the burst object
        // out of play too.
        EXPECT_EQ(room.nova->gameObject().activeSelf(), !perma);
    }

    // Hidden, the barrage ignores a wipe: its burst survives.
    ScrapRoom room;
    room.barrage->Wipe();
    // The frame gives a deferred removal time to happen before the lookup.
    room.Frames(1);
    EXPECT_NE(room.GetEngine().FindByPath("Nova"), nullptr);
}

struct RotoRoom : EnemyRoom
{
    RotoScrapScript* roto = nullptr;

    RotoRoom()
    {
        EXPECT_TRUE(Room(R"({"name": "Roto", "active": false, "components": [
            {"type": "RotoScrapScript", "angle": 0.5}, {"type": "SpriteRenderer"}]})"));
        roto = Find<RotoScrapScript>("Roto");
    }
};

TEST(RotoScrap, SpiralsInAndSpinsUpWithGameTimeAlone)
{
    RotoRoom room;
    room.roto->ReCast({3.0f, -1.0f});
    room.Frames(1);
    // The speed reads 2.5 after one frame and 32 after sixty, which fits a gain of 0.5 a frame:
    // 2.5 + 59 * 0.5 = 32.
    EXPECT_NEAR(room.roto->TempSpeed(), 2.5f, 1e-4f);
    engine::Vec3 at = room.roto->transform().GetPosition();
    // After the first frame the scrap is still one unit from the cast point, at the scene's angle
    // of 0.5 radians.
    EXPECT_NEAR(at.x, 3.0f + std::cos(0.5f), 1e-4f);
    EXPECT_NEAR(at.y, -1.0f + std::sin(0.5f), 1e-4f);
    room.Frames(59);
    EXPECT_NEAR(room.roto->TempSpeed(), 32.0f, 1e-3f);
    EXPECT_NEAR(room.roto->TempRadius(), 0.5f, 1e-4f);

    // Paused, frames still run but nothing turns or spins up.
    float angle = room.roto->TempAngle();
    room.GetEngine().time.timeScale = 0.0f;
    room.Frames(30);
    EXPECT_FLOAT_EQ(room.roto->TempSpeed(), 32.0f);
    EXPECT_FLOAT_EQ(room.roto->TempAngle(), angle);

    // A re-cast starts the spiral afresh, on a faster screen at the same pace.
    room.GetEngine().time.timeScale = 1.0f;
    room.roto->ReCast({0.0f, 0.0f});
    // 120 frames of 1/120 second make one second, and speed and radius must match the values
    // reached above in 60 frames. A step counted per frame instead of per second would overshoot
    // here.
    room.GetEngine().RunFrames(120, 1.0 / 120.0);
    EXPECT_NEAR(room.roto->TempSpeed(), 32.0f, 1e-3f);
    EXPECT_NEAR(room.roto->TempRadius(), 0.5f, 1e-4f);
}

TEST(PartsScatter, APartGoesWhenItFallsBackOrAtTheLatestAfterPointEightSeconds)
{
    // With gravity the part falls back by itself; without it the part never comes down, so only
    // the timer can remove it.
    for (float gravity : {1.0f, 0.0f})
    {
        SCOPED_TRACE(gravity);
        EnemyRoom room;
        ASSERT_TRUE(room.Room(R"({"name": "Debris", "position": [1, 1], "children": [{"name": "Part",
            "position": [0, 0.01], "components": [{"type": "PartsScatterScript"},
            {"type": "Rigidbody2D", "gravityScale": )" +
                              std::to_string(gravity) +
                              R"(}, {"type": "CircleCollider2D", "radius": 0.05, "isTrigger": true}]}]})"));
        // The reference turns false once the object is destroyed, so the part can be asked about
        // after it has gone.
        engine::Ref<engine::GameObject> part(room.GetEngine().FindByPath("Debris/Part"));
        ASSERT_TRUE(part);
        room.Seconds(0.1);
        ASSERT_TRUE(part);
        EXPECT_GT(part->transform().GetLocalPosition().y, 0.05f) << "flung up";
        EXPECT_NE(part->GetComponent<engine::Rigidbody2D>()->GetAngularVelocity(), 0.0f) << "and spinning";
        // This is 0.65 seconds in, before the 0.8 second limit, so a part missing now went because
        // it fell. The next wait reaches 0.85 and passes the limit.
        room.Seconds(0.55);
        EXPECT_EQ(static_cast<bool>(part), gravity == 0.0f) << "a falling part is gone before its timer";
        room.Seconds(0.2);
        EXPECT_FALSE(part);
    }
}

} // namespace
} // namespace game::test
