// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "enemies/DogoAiScript.h"
#include "game/enemies/EnemyFixture.h"
#include "hazards/BulletScript.h"
#include "hazards/BulletSpreadScript.h"
#include "platform/physics/Collision2D.h"
#include "platform/scene/RunEvents.h"
#include "player/PlayerScript.h"
#include "shift/RotationScript.h"

// The dog from its real template, in a room without walls (the tests that need a wall bring one).
namespace game::test
{
namespace
{

struct DogRoom : EnemyRoom
{
    DogoAiScript* dog = nullptr;
    engine::Rigidbody2D* body = nullptr;

    /// The dog at `at`, the plain test player at `player`, a director to take the hits; `objects` adds
    /// more scene objects (walls), each with a leading comma.
    DogRoom(engine::Vec2 at, engine::Vec2 player, const std::string& more = "",
            const std::string& objects = "")
        : EnemyRoom(true)
    {
        std::string dogo = R"({"name": "Dogo", "template": "dogo", "position": [)" + std::to_string(at.x) +
                           ", " + std::to_string(at.y) +
                           R"(], "overrides": {"Ghost": {"components": [{"type": "DogoAiScript",
            "playerTransform": "@Player", "rotationScript": "@Director:RotationScript")" +
                           more + "}]}}}";
        EXPECT_TRUE(Room(R"({"name": "Director", "components": [{"type": "RotationScript"}]},)" +
                         EnemyRoom::Player(player) + "," + dogo + objects));
        dog = Find<DogoAiScript>("Dogo/Ghost");
        body = Object("Dogo/Ghost").GetComponent<engine::Rigidbody2D>();
        body->SetPosition(at);
    }

    /// How many of the dog's run events carry this detail ("slide", "dash", "hurt" ...).
    int Moves(const std::string& detail)
    {
        const auto& all = Events().Events();
        return static_cast<int>(std::count_if(all.begin(), all.end(),
                                              [&](const engine::RunEvents::Event& e)
                                              { return e.name == "move" && e.detail == detail; }));
    }
    int Count(const std::string& name)
    {
        const auto& all = Events().Events();
        return static_cast<int>(std::count_if(
            all.begin(), all.end(), [&](const engine::RunEvents::Event& e) { return e.name == name; }));
    }
    /// Runs until a move with this detail has been made, at most `seconds`.
    bool UntilMove(const std::string& detail, double seconds)
    {
        int before = Moves(detail);
        return RunUntil([&] { return Moves(detail) > before; }, seconds);
    }
    int BulletsOut()
    {
        auto* nova = Find<BulletSpreadScript>("Dogo/Nova");
        int n = 0;
        for (const auto& b : nova->allBullets)
        {
            n += b && b->IsInFlight() ? 1 : 0;
        }
        return n;
    }
    /// A solid contact at this relative speed, as the physics delivers it.
    void Bump(float speed)
    {
        engine::Collision2D c;
        c.relativeVelocity = {speed, 0.0f};
        dog->OnCollisionEnter2D(c);
    }
};

TEST(Dogo, MiddleBandIncludesItsEdgesAndTheDogSlidesOffOutsideIt)
{
    struct Case
    {
        engine::Vec2 at;
        bool chases;
    };
    // The player stands far off and nearer the middle than x = 4, so no out-of-range slide comes in.
    for (Case c : {Case{{6.5f, -0.4f}, true}, Case{{-6.5f, -0.4f}, true}, Case{{6.51f, -0.4f}, false},
                   Case{{-6.51f, -2.0f}, false}, Case{{0.0f, -0.39f}, false}, Case{{0.0f, -3.0f}, true}})
    {
        DogRoom w(c.at, {0.0f, 3.5f}, R"(, "moveSpeed": 0)");
        if (c.at.x == 0.0f)
        {
            w.MovePlayer({3.0f, 3.5f});
        }
        w.dog->Spawn();
        w.Seconds(1.1); // the spawn wait, then the recovery's choice
        EXPECT_EQ(w.Moves("side slide"), c.chases ? 0 : 1) << "dog at " << c.at.x << ", " << c.at.y;
    }
}

// A wall a fifth of a metre beside the dog stops its side slide short: the next recovery walks instead of
// sliding into the wall again. Without the wall the slide runs free and the dog, still above the band,
// slides again.
TEST(Dogo, ASideSlideStoppedShortByAWallIsFollowedByAWalk)
{
    for (bool wall : {true, false})
    {
        // The dog's solid circle has radius 0.38: the wall's face stands 0.2 m from it, in the slide's way.
        std::string walls = wall ? "," + EnemyRoom::Wall("Wall", {-0.83f, 1.0f}, {0.5f, 4.0f}) : "";
        DogRoom w({0.0f, 1.0f}, {3.0f, 4.5f},
                  R"(, "moveSpeed": 0, "slideLeft": [-3, 1], "slideRight": [3, 1])", walls);
        w.dog->Spawn();
        ASSERT_TRUE(w.UntilMove("side slide", 1.2)) << "above the band";
        engine::Vec2 from = w.body->GetPosition();
        w.Seconds(0.35); // the slide's time
        float moved = (w.body->GetPosition() - from).Length();
        if (wall)
        {
            ASSERT_GT(moved, 0.1f) << "the wall lets the dog move a little";
            ASSERT_LT(moved, 0.3f) << "and stops it short";
        }
        else
        {
            ASSERT_GT(moved, 0.3f) << "a free slide";
        }
        w.Seconds(1.0); // the recovery and its choice
        EXPECT_EQ(w.Moves("side slide"), wall ? 1 : 2)
            << (wall ? "walks after the stopped slide" : "slides again");
    }
}

TEST(Dogo, SideSlideAtXZeroGoesAcrossNotAtThePlayer)
{
    // Above the band at x = 0 exactly: the slide must take a side point, not the player's direction.
    DogRoom w({0.0f, 1.0f}, {0.0f, 4.0f},
              R"(, "moveSpeed": 0, "slideLeft": [-3, -2], "slideRight": [3, -2])");
    w.dog->Spawn();
    ASSERT_TRUE(w.UntilMove("side slide", 1.2));
    w.Frames(2);
    engine::Vec2 v = w.body->GetVelocity();
    EXPECT_LT(v.y, 0.0f) << "down towards a slide point, away from the player above";
}

TEST(Dogo, AtTheLeftEdgeWithThePlayerAboveAnInRangeSlideGoesToSlideRight)
{
    DogRoom w({-7.0f, -1.0f}, {-7.0f, 0.5f}, R"(, "slideLeft": [-3, -2], "slideRight": [3, -2])");
    w.dog->Spawn();
    ASSERT_TRUE(w.UntilMove("side slide", 1.2));
    w.Frames(2);
    engine::Vec2 v = w.body->GetVelocity();
    EXPECT_GT(v.x, 1.0f) << "across the room";
    EXPECT_LT(v.y, 0.0f) << "towards (3, -2), not up at the player";
}

TEST(Dogo, OutOfRangeActionSlidesOnlyWhenBothAreOnOneSide)
{
    struct Case
    {
        float dogX;
        float playerX;
        bool slides;
    };
    for (Case c : {Case{-5.0f, 5.0f, false}, Case{5.0f, 5.0f, true}, Case{-5.0f, -5.0f, true}})
    {
        DogRoom w({c.dogX, -2.0f}, {c.playerX, 2.5f}, R"(, "moveSpeed": 0)");
        w.dog->Spawn();
        w.Seconds(1.1);
        EXPECT_EQ(w.Moves("side slide"), 0);
        w.Seconds(2.1); // the cooldown runs out once
        EXPECT_EQ(w.Moves("side slide"), c.slides ? 1 : 0) << c.dogX << " / " << c.playerX;
    }
}

TEST(Dogo, DashHitsAtOnceOnlyNearerThanOnePointTwo)
{
    for (float gap : {1.2f, 1.19f})
    {
        DogRoom w({0.0f, -2.0f}, {1.8f, -2.0f});
        w.dog->Spawn();
        ASSERT_TRUE(w.UntilMove("slide", 1.3));
        w.Seconds(0.32); // the slide's end: the range test has stopped the dog and the wind-up runs
        w.body->SetPosition({0.0f, -2.0f});
        w.MovePlayer({gap, -2.0f});
        int hits = w.Count("hit");
        ASSERT_TRUE(w.UntilMove("dash", 0.4));
        EXPECT_EQ(w.Count("hit") - hits, gap < 1.2f ? 1 : 0) << "player " << gap << " away";
    }
}

// The wind-up is the dash's tell: from it to the end of the dash the busy dog is about to strike, and
// neither before it (sliding) nor once the dash is over (recovering).
TEST(Dogo, ItsStrikeIsPendingFromTheWindUpToTheEndOfTheDash)
{
    DogRoom w({0.0f, -2.0f}, {1.8f, -2.0f});
    w.dog->Spawn();
    ASSERT_TRUE(w.UntilMove("slide", 1.3));
    EXPECT_FALSE(w.dog->IsStrikePending()) << "sliding";
    ASSERT_TRUE(w.RunUntil([&] { return w.dog->IsStrikePending(); }, 0.6)) << "the wind-up after the slide";
    EXPECT_TRUE(w.dog->IsBusy());
    EXPECT_EQ(w.Moves("dash"), 0) << "pending before the dash starts";
    w.MovePlayer({-4.0f, 2.0f}); // the player leaves the line: the dash misses
    int hits = w.Count("hit");
    ASSERT_TRUE(w.UntilMove("dash", 0.4));
    EXPECT_TRUE(w.dog->IsStrikePending()) << "and while it runs";
    ASSERT_TRUE(w.RunUntil([&] { return !w.dog->IsStrikePending(); }, 0.5));
    EXPECT_TRUE(w.dog->IsBusy()) << "over while it still recovers";
    EXPECT_EQ(w.Count("hit"), hits);
}

TEST(Dogo, HurtNeedsMoreThanTenAndNeverFreezesTheDog)
{
    DogRoom w({0.0f, -2.0f}, {0.0f, 3.0f}, R"(, "moveSpeed": 0)");
    w.dog->Spawn();
    w.Seconds(1.2); // out and chasing
    ASSERT_TRUE(w.dog->IsHitable());
    w.Bump(10.0f);
    EXPECT_EQ(w.Moves("hurt"), 0) << "exactly 10 does not hurt";
    w.Bump(10.5f);
    EXPECT_EQ(w.Moves("hurt"), 1);
    EXPECT_TRUE(w.dog->IsSliding());
    w.Bump(20.0f);
    EXPECT_EQ(w.Moves("hurt"), 1) << "a running hurt does not retrigger";
    // Hurt while chasing: the dog recovers and acts again once the player is in reach.
    w.Seconds(0.6);
    EXPECT_FALSE(w.dog->IsSliding());
    w.MovePlayer({1.5f, -2.0f});
    EXPECT_TRUE(w.UntilMove("slide", 0.6)) << "the dog acts again";
}

TEST(Dogo, WavedClearsTheNovaEvenWhenNotHitableAndPushesAwayWeakly)
{
    DogRoom w({0.0f, -2.0f}, {0.0f, 3.0f}, R"(, "moveSpeed": 0)");
    w.dog->Spawn();
    w.Frames(1);
    ASSERT_FALSE(w.dog->IsHitable()) << "the first 0.2 s";
    w.Find<BulletSpreadScript>("Dogo/Nova")->Spread({0, 0, 0});
    ASSERT_GT(w.BulletsOut(), 0);
    w.dog->Waved({3.0f, -2.0f});
    EXPECT_FALSE(w.dog->IsDying());
    w.Seconds(0.35); // the bullets' hit plays out
    EXPECT_EQ(w.BulletsOut(), 0) << "the nova's bullets end";
    ASSERT_TRUE(w.dog->IsHitable());
    w.dog->Waved({3.0f, -2.0f});
    EXPECT_TRUE(w.dog->IsDying());
    EXPECT_EQ(w.dog->PushForce(), 100);
    w.Frames(2);
    engine::Vec2 v = w.body->GetVelocity();
    EXPECT_LT(v.x, -1.0f) << "away from where the discharge came from";
    EXPECT_GT(v.x, -2.5f) << "a push of 100, not 1000";
}

TEST(Dogo, StruckBySuperDashDiesOnceBurstsAndFiresItsNova)
{
    TestWorld w(WorldOptions::AsTheGame());
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Director", "components": [{"type": "RotationScript"}]},
        {"name": "PlayerRig", "template": "player", "position": [3, -2]},
        {"name": "Dogo", "template": "dogo", "position": [0, -2], "overrides": {"Ghost": {"components": [
            {"type": "DogoAiScript", "playerTransform": "@PlayerRig/Player", "moveSpeed": 0,
             "rotationScript": "@Director:RotationScript"}]}}}]})"));
    w.Frames(1);
    auto* dog = w.GetEngine().FindByPath("Dogo/Ghost")->GetComponent<DogoAiScript>();
    auto* player = w.GetEngine().FindByPath("PlayerRig/Player")->GetComponent<PlayerScript>();
    dog->Spawn();
    w.Seconds(0.5);
    player->superDash = 2;
    player->inputsBlocked = false;
    player->dashDir = {-1.0f, 0.0f};
    player->GetComponent<engine::Rigidbody2D>()->SetPosition({0.2f, -2.0f});
    w.Frames(2);
    const auto& events = w.Events().Events();
    auto kills = [&]
    { return std::count_if(events.begin(), events.end(), [](const auto& e) { return e.name == "kill"; }); };
    EXPECT_EQ(kills(), 1);
    EXPECT_TRUE(dog->IsDying());
    player->GetComponent<engine::Rigidbody2D>()->SetPosition({3.0f, 3.0f});
    w.Frames(1);
    player->GetComponent<engine::Rigidbody2D>()->SetPosition(
        {dog->gameObject().transform().GetPosition().x, -2.0f});
    w.Frames(2);
    EXPECT_EQ(kills(), 1) << "dies once";
    w.Seconds(1.0);
    auto* nova = w.GetEngine().FindByPath("Dogo/Nova")->GetComponent<BulletSpreadScript>();
    int out = 0;
    for (const auto& b : nova->allBullets)
    {
        out += b && b->IsInFlight() ? 1 : 0;
    }
    EXPECT_EQ(out, static_cast<int>(nova->allBullets.size())) << "the whole ring flies";
    EXPECT_NE(w.GetEngine().Find("dogo_burst"), nullptr);
    w.Seconds(0.5);
    EXPECT_FALSE(dog->gameObject().activeInHierarchy()) << "gone for good";
    EXPECT_FLOAT_EQ(dog->DangerReach(), 0.0f);
}

} // namespace
} // namespace game::test
