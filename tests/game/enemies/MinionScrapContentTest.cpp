// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "enemies/MinionAiScript.h"
#include "enemies/MinionDeathScript.h"
#include "enemies/ProjectileScript.h"
#include "game/enemies/EnemyFixture.h"
#include "hazards/PartsScatterScript.h"
#include "hazards/RotoScrapScript.h"
#include "hazards/ScrapBarrageScript.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/RunEvents.h"

// The game's own minion and scrap templates, as a summoner places them: a minion that winds up, dashes
// and bursts on the wall it crashes into; a scrap drop that marks its spot and lands on a player who
// stays; a rotating scrap and the falling debris.
namespace game::test
{
namespace
{

// The players written out below bind their rotationScript to "@Director:RotationScript", so the
// object's name and component type have to match that string.
constexpr const char* kDirector = R"({"name": "Director", "components": [{"type": "RotationScript"}]})";

// Counts over the whole life of the world, as nothing here clears the list, so a second phase of a
// test sees the first one's events as well. An empty `detail` matches any detail: CountEvents(w,
// "move") would count dashes along with other moves.
int CountEvents(TestWorld& w, const std::string& name, const std::string& detail = "")
{
    const auto& all = w.Events().Events();
    return static_cast<int>(std::count_if(all.begin(), all.end(),
                                          [&](const engine::RunEvents::Event& e) {
                                              return e.name == name && (detail.empty() || e.detail == detail);
                                          }));
}

// Looks at root objects only, where an instantiated burst ends up. One already marked as destroyed
// may still be listed, so it is left out of the count.
int LiveBursts(engine::Engine& e)
{
    int n = 0;
    for (engine::GameObject* o : e.Roots())
    {
        n += !o->IsDestroyed() && o->GetComponent<MinionDeathScript>() != nullptr ? 1 : 0;
    }
    return n;
}

// Follows a minion through its whole life: parked, spawning, winding up, dashing, bursting, parked
// again. The order of the waits matters, as each check holds in one of these phases only.
TEST(MinionContent, WindsUpInSightDashesLethallyAndBurstsOnTheWallBehindThePlayer)
{
    // The player stands between the minion and a wall, so the dash runs past the player into the wall.
    EnemyRoom w(WorldOptions::AsTheGame());
    // The minion starts at x = -3.2 and the player stands at -1.9, 1.3 away. The wall is centred
    // at -0.9 and 1 wide, so its near face is at -1.4, just behind the player. Moving any of the
    // three can keep the dash from starting or from reaching the wall.
    ASSERT_TRUE(w.Room(std::string(kDirector) + "," + EnemyRoom::Player({-1.9f, 0.0f}) + "," +
                       EnemyRoom::Grid() + "," + EnemyRoom::Wall("Wall", {-0.9f, 0.0f}, {1.0f, 4.0f}) + "," +
                       R"({"name": "Minion 0", "template": "minion", "overrides": {"Ghost": {"components": [
                           {"type": "MinionAiScript", "playerTransform": "@Player", "origin": [-3.2, 0]}]}}})"));
    auto* minion = w.Find<MinionAiScript>("Minion 0/Ghost");
    ASSERT_NE(minion, nullptr);
    auto* animator = minion->GetComponent<engine::Animator>();
    auto* lethal = minion->GetComponent<engine::CircleCollider2D>();
    EXPECT_FALSE(minion->IsOut()) << "parked until summoned";
    minion->Spawn();
    w.Frames(1);
    EXPECT_TRUE(animator->IsInState("Spawn"));
    EXPECT_GT(minion->DangerReach(), 0.0f);

    // Before the wind-up the reported reach is plain attackRange; the crouch below replaces it
    // with one that exceeds the dash length.
    EXPECT_FLOAT_EQ(minion->DangerReach(), minion->attackRange);
    ASSERT_TRUE(w.RunUntil([&] { return animator->IsInState("Attack"); }, 2.0)) << "the wind-up shows";
    EXPECT_FALSE(lethal->IsEnabled()) << "harmless while it winds up";
    EXPECT_GT(minion->DangerReach(), minion->DashLength()) << "the crouch tells how far the dash will go";
    EXPECT_TRUE(minion->IsBusy() && minion->IsStrikePending()) << "busy, but not resting";
    // No dash has been reported during the wind-up, so the wait on the next line catches the very
    // start of the flight, when the collider has to be on.
    EXPECT_EQ(CountEvents(w, "move", "dash"), 0);
    ASSERT_TRUE(w.RunUntil([&] { return CountEvents(w, "move", "dash") > 0; }, 0.5));
    EXPECT_TRUE(lethal->IsEnabled()) << "lethal while it flies";
    // The first dash ends the minion's immortality; without that the crash into the wall would not
    // burst it.
    EXPECT_FALSE(minion->IsImmortal());

    ASSERT_TRUE(w.RunUntil([&] { return !minion->IsOut(); }, 1.0)) << "the crash into the wall bursts it";
    // The minion itself is parked and free to be summoned again, while the burst is a separate
    // object with a life of its own.
    EXPECT_EQ(minion->available, 1);
    EXPECT_EQ(CountEvents(w, "kill"), 1);
    EXPECT_EQ(minion->DangerReach(), 0.0f);
    // Gives the new burst a frame to settle in the scene before it is counted. The wait after
    // that, 1.1 s, outlasts its life of one second.
    w.Frames(1);
    EXPECT_EQ(LiveBursts(w.GetEngine()), 1);
    w.Seconds(1.1);
    EXPECT_EQ(LiveBursts(w.GetEngine()), 0) << "the burst removes itself";
    // Catches trouble that does not fail a check by itself: whatever the engine logged during the
    // run makes the test fail and is printed.
    EXPECT_TRUE(w.log.lines.empty()) << w.log.All();
}

TEST(MinionContent, DashIntoTheOpenLeavesTheMinionChasing)
{
    EnemyRoom w(WorldOptions::AsTheGame());
    // No wall this time. The player is 1.2 to the minion's right, near enough to start a dash but
    // with nothing solid behind to crash into.
    ASSERT_TRUE(w.Room(std::string(kDirector) + "," + EnemyRoom::Player({1.2f, 1.0f}) + "," +
                       EnemyRoom::Grid() + "," +
                       R"({"name": "Minion 0", "template": "minion", "overrides": {"Ghost": {"components": [
                           {"type": "MinionAiScript", "playerTransform": "@Player", "origin": [0, 1]}]}}})"));
    auto* minion = w.Find<MinionAiScript>("Minion 0/Ghost");
    auto* body = minion->GetComponent<engine::Rigidbody2D>();
    minion->Spawn();
    ASSERT_TRUE(w.RunUntil([&] { return CountEvents(w, "move", "dash") > 0; }, 2.0));
    // The reach the crouch reported is what the flight covers (the run adds a little to it).
    engine::Vec2 from = body->GetPosition();
    float flown = 0.0f;
    for (int frame = 0; frame < 30; ++frame)
    {
        w.Frames(1);
        // Keeps the farthest distance rather than the last one, because the minion goes on chasing
        // after the dash and may come back towards its start.
        flown = std::max(flown, (body->GetPosition() - from).Length());
    }
    EXPECT_NEAR(flown, minion->DashLength(), 0.4f);
    EXPECT_FALSE(minion->IsStrikePending()) << "the dash is spent";
    // Longer than the 1.2 between the two at the start, so the dash carries the minion past the
    // player. It also keeps the tolerance of 0.4 above from passing with hardly any flight.
    EXPECT_GT(minion->DashLength(), 1.5f);
    w.Seconds(0.5);
    EXPECT_TRUE(minion->IsOut());
    EXPECT_EQ(minion->available, 0);
    EXPECT_EQ(CountEvents(w, "kill"), 0);
}

// A room with one scrap drop and a player at (2, 1), the spot that the tests aim at when they want
// a hit. The player is written out here to make its body kinematic, so that forces do not push it
// off that spot.
struct DropRoom : EnemyRoom
{
    ScrapBarrageScript* drop = nullptr;

    DropRoom() : EnemyRoom(WorldOptions::AsTheGame())
    {
        EXPECT_TRUE(
            Room(std::string(kDirector) + "," +
                 R"({"name": "Player", "tag": "Player", "layer": "Player", "position": [2, 1], "components": [
                {"type": "PlayerScript", "rotationScript": "@Director:RotationScript"},
                {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true}]},
            {"name": "Scrap Drop 0", "template": "scrap_drop", "overrides": {"Drop": {"components": [
                {"type": "ScrapBarrageScript", "player": "@Player:PlayerScript"}]}}})"));
        drop = Find<ScrapBarrageScript>("Scrap Drop 0/Drop");
    }
    // `name` is a child of the drop and must carry a SpriteRenderer, since the result is
    // dereferenced unchecked.
    engine::SpriteRenderer& Part(const std::string& name)
    {
        return *Object("Scrap Drop 0/Drop/" + name).GetComponent<engine::SpriteRenderer>();
    }
    // Counts the projectiles of the landing burst that are in the air. Children of Nova without a
    // ProjectileScript are passed over, and the null check has to come first in the condition.
    int Flying()
    {
        int n = 0;
        for (engine::Transform* b : Object("Scrap Drop 0/Nova").transform().GetChildren())
        {
            auto* p = b->gameObject().GetComponent<ProjectileScript>();
            n += p != nullptr && p->IsInFlight() ? 1 : 0;
        }
        return n;
    }
};

TEST(ScrapContent, ADropMarksItsSpotFallsAndLandsOnAPlayerWhoStays)
{
    // Both runs aim at the same spot. What differs is whether the player is still there at the
    // landing, which separates the hit from the burst that comes either way.
    for (bool stays : {true, false})
    {
        SCOPED_TRACE(stays);
        DropRoom w;
        ASSERT_NE(w.drop, nullptr);
        EXPECT_FALSE(w.drop->gameObject().activeSelf()) << "hidden until aimed";
        EXPECT_FALSE(w.drop->IsMarked());
        w.drop->Aim({2.0f, 1.0f});
        w.Frames(2);
        EXPECT_TRUE(w.drop->IsMarked());
        EXPECT_EQ(w.Part("Mark").sprite.name, "scrap_mark") << "the warning mark shows at once";
        if (!stays)
        {
            // One unit aside, well beyond the player's radius of 0.3, and done after the mark
            // showed, as a player who heeds the warning would.
            w.MovePlayer({3.0f, 1.0f});
        }
        // The fall is bracketed in time: about 0.3 s after the aim nothing has landed, and 0.25 s
        // later the landing is over.
        w.Seconds(0.3);
        EXPECT_EQ(CountEvents(w, "hit"), 0);
        EXPECT_EQ(w.Flying(), 0);
        w.Seconds(0.25);
        EXPECT_EQ(CountEvents(w, "hit"), stays ? 1 : 0);
        EXPECT_FALSE(w.drop->IsMarked());
        EXPECT_GT(w.Flying(), 0) << "the burst flies from the impact either way";
        if (!stays)
        {
            // The hit froze the game above; here the landing plays on.
            w.Frames(2);
            EXPECT_EQ(w.Part("Mark").sprite.name, "") << "the mark gives way to the landed scrap";
            EXPECT_NE(w.Part("Scrap").sprite.name, "");
        }
        EXPECT_TRUE(w.log.lines.empty()) << w.log.All();
    }
}

TEST(ScrapContent, AWipedDropIsNoLongerMarked)
{
    DropRoom w;
    // Aimed more than three units from the player, so a hit counted at the end of the test cannot
    // stem from this first drop.
    w.drop->Aim({-1.0f, 0.0f});
    w.Seconds(0.2);
    w.drop->Destruction(false);
    EXPECT_FALSE(w.drop->IsMarked());
    // Makes 0.7 s since the aim, longer than a fall takes, so a landing that the wipe failed to
    // cancel would have shown its burst by now.
    w.Seconds(0.5);
    EXPECT_EQ(w.Flying(), 0);
    // Aimed again after the wipe, it marks and lands as new.
    w.drop->Aim({2.0f, 1.0f});
    EXPECT_TRUE(w.drop->IsMarked());
    w.Seconds(0.55);
    // The count covers both drops, so exactly one hit also confirms that the wiped one gave none.
    EXPECT_EQ(CountEvents(w, "hit"), 1);
}

TEST(ScrapContent, RotatingScrapCastAroundThePlayerComesOutOnItsSpiralNotOnThePlayer)
{
    EnemyRoom w(WorldOptions::AsTheGame());
    ASSERT_TRUE(
        w.Room(std::string(kDirector) + "," +
               R"({"name": "Player", "tag": "Player", "layer": "Player", "position": [1, 1], "components": [
            {"type": "PlayerScript", "rotationScript": "@Director:RotationScript"},
            {"type": "Rigidbody2D", "fixedRotation": true},
            {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true}]},
        {"name": "Roto 0", "template": "roto_scrap"})"));
    auto* roto = w.Find<RotoScrapScript>("Roto 0");
    roto->ReCast({1.0f, 1.0f});
    // Read before a frame runs, because ReCast itself has to place the scrap. Were it left at the
    // centre until the first update, it would touch the player there and count as a hit.
    engine::Vec3 at = roto->transform().GetPosition();
    EXPECT_NEAR(at.x, 1.0f + roto->radius, 1e-4f) << "placed on its spiral at once";
    w.Seconds(0.3);
    EXPECT_EQ(CountEvents(w, "hit"), 0) << "the player in the middle of the spiral is not hit";
    // Walking out through the ring is.
    w.MovePlayer({1.8f, 1.0f});
    ASSERT_TRUE(w.RunUntil([&] { return CountEvents(w, "hit") > 0; }, 0.5));
}

TEST(ScrapContent, RotatingScrapIsLethalAndDebrisFallsAway)
{
    EnemyRoom w(WorldOptions::AsTheGame());
    ASSERT_TRUE(w.Room(R"({"name": "Roto 0", "template": "roto_scrap",
                           "components": [{"type": "RotoScrapScript", "angle": 1.0}]})"));
    auto* roto = w.Find<RotoScrapScript>("Roto 0");
    ASSERT_NE(roto, nullptr);
    EXPECT_FALSE(roto->gameObject().activeSelf()) << "parked until cast";
    roto->ReCast({1.0f, 1.0f});
    w.Frames(1);
    EXPECT_TRUE(roto->gameObject().CompareTag("Deadly"));
    EXPECT_TRUE(roto->GetComponent<engine::CircleCollider2D>()->IsInWorld());
    // The look is picked from spritePool, so the test asks whether it is one of the pool's sprites
    // and does not expect a particular one.
    const std::string look = roto->scrapSprite->sprite.name;
    EXPECT_TRUE(std::any_of(roto->spritePool.begin(), roto->spritePool.end(),
                            [&](const engine::SpriteRef& s) { return s.name == look; }))
        << look;

    engine::GameObject& debris = w.GetEngine().Instantiate(
        *w.GetEngine().Templates().Get("scrap_debris").Value(), engine::Vec3{0.0f, 0.0f, 0.0f});
    // These references turn false once their object is destroyed, which is how the checks below
    // tell whether a part is gone. Plain pointers would dangle by then.
    std::vector<engine::Ref<engine::GameObject>> parts;
    for (engine::Transform* t : debris.transform().GetChildren())
    {
        ASSERT_NE(t->gameObject().GetComponent<PartsScatterScript>(), nullptr);
        parts.emplace_back(&t->gameObject());
    }
    // all_of and none_of are both true for an empty list, so without this check a template that
    // had lost its parts would pass.
    ASSERT_FALSE(parts.empty());
    w.Seconds(0.1);
    EXPECT_TRUE(std::all_of(parts.begin(), parts.end(), [](const auto& p) { return static_cast<bool>(p); }))
        << "the parts fly before they fall";
    // 0.85 s after the debris was made, every part has to have removed itself.
    w.Seconds(0.75);
    EXPECT_TRUE(std::none_of(parts.begin(), parts.end(), [](const auto& p) { return static_cast<bool>(p); }));
    EXPECT_TRUE(w.log.lines.empty()) << w.log.All();
}

} // namespace
} // namespace game::test
