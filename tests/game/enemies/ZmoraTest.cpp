// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/ThunderScript.h"
#include "enemies/ZmoraAiScript.h"
#include "game/enemies/EnemyFixture.h"
#include "platform/scene/RunEvents.h"

// Zmora from its real template: the order of its moves at each level, its landings and its lightning.
namespace game::test
{
namespace
{

// Runs the Zmora template in a room with a director and a player to check its moves, landings and
// pending strikes, and tests a ThunderScript separately. ZmoraRoom builds the room for a level and
// a player position; the test then calls Spawn, steps frames and moves the player itself. Results
// come from the recorded move and hit events and from the Zmora's own state queries.
struct ZmoraRoom : EnemyRoom
{
    ZmoraAiScript* zmora = nullptr;

    // The overrides patch the template's Ghost child with its level and its references to the
    // player and director, and set moveSpeed to 0. The room is checked with EXPECT because
    // GoogleTest's ASSERT macros cannot be used in a constructor.
    ZmoraRoom(int lvl, engine::Vec2 player) : EnemyRoom(true)
    {
        EXPECT_TRUE(
            Room(R"({"name": "Director", "components": [{"type": "RotationScript"}]},)" +
                 EnemyRoom::Player(player) +
                 R"(, {"name": "Zmora", "template": "zmora", "position": [0, 0], "overrides": {"Ghost":
            {"components": [{"type": "ZmoraAiScript", "playerTransform": "@Player", "moveSpeed": 0,
             "rotationScript": "@Director:RotationScript", "lvl": )" +
                 std::to_string(lvl) + "}]}}}"));
        zmora = Find<ZmoraAiScript>("Zmora/Ghost");
    }
    /// The Zmora's moves so far, in order.
    std::vector<std::string> Moves()
    {
        // Rebuilt from the whole event log on each call, so the list counts from the start of the
        // room.
        std::vector<std::string> out;
        for (const auto& e : Events().Events())
        {
            if (e.name == "move" && e.source == "Zmora")
            {
                out.push_back(e.detail);
            }
        }
        return out;
    }
};

TEST(Zmora, EachLevelMovesInItsOwnOrder)
{
    struct Case
    {
        int lvl;
        std::vector<std::string> start;
    };
    // Each list is only the opening of the sequence. Level 3 has six entries so that the lunge
    // after the super slam is covered as well; level 7 opens with the same five moves as level 3.
    for (const Case& c : {Case{1, {"lunge", "lunge", "lunge"}}, Case{2, {"lunge", "slam", "lunge", "slam"}},
                          Case{3, {"lunge", "slam", "slam", "slam", "super slam", "lunge"}},
                          Case{7, {"lunge", "slam", "slam", "slam", "super slam"}}})
    {
        ZmoraRoom w(c.lvl, {1.5f, 0.0f});
        w.zmora->Spawn();
        // The player stays in reach: it follows the Zmora wherever a jump or a lunge takes it, and steps
        // off each landing spot (a hit would stop the game).
        for (int i = 0; i < 60 * 14 && w.Moves().size() < c.start.size(); ++i)
        {
            engine::Vec3 at = w.zmora->gameObject().transform().GetPosition();
            // Set anew before each frame. With the Zmora at x = 2 the player stands at 3 during a
            // jump and at 3.5 otherwise.
            w.MovePlayer({at.x + (w.zmora->IsJumping() ? 1.0f : 1.5f), at.y});
            w.Frames(1);
        }
        std::vector<std::string> moves = w.Moves();
        // Cuts off moves beyond the expected opening. The min keeps a list that is too short as it
        // is, instead of padding it with empty strings.
        moves.resize(std::min(moves.size(), c.start.size()));
        std::string all;
        for (const auto& e : w.Events().Events())
        {
            all += e.name + ":" + e.source + ":" + e.detail + " ";
        }
        EXPECT_EQ(moves, c.start) << "level " << c.lvl << " " << all;
        if (c.lvl == 1)
        {
            EXPECT_FALSE(w.zmora->IsSpecialReady());
        }
    }
}

TEST(Zmora, AJumpLandsWhereThePlayerStoodAndMissesAPlayerHalfAUnitAway)
{
    // At 0 the landing must hit, at 0.5 it must miss; 0.5 is exact in a float, so the comparison
    // further down is reliable.
    for (float away : {0.0f, 0.5f})
    {
        ZmoraRoom w(2, {1.5f, 0.0f});
        w.zmora->Spawn();
        // Level 2 lunges before its first slam, hence the long limit.
        ASSERT_TRUE(w.RunUntil([&] { return w.zmora->IsJumping(); }, 8.0));
        // Read as the jump is first seen, so the Zmora's position is already the landing spot
        // while it is still in the air.
        engine::Vec3 at = w.zmora->gameObject().transform().GetPosition();
        EXPECT_NEAR(at.x, 1.5f, 0.05f) << "on the spot the player stood on";
        // Hits logged before the landing are subtracted later. With one earlier hit, a landing
        // that strikes gives 2 - 1 = 1.
        int hits = 0;
        for (const auto& e : w.Events().Events())
        {
            hits += e.name == "hit" ? 1 : 0;
        }
        // The player moves only once the jump has begun, when the landing spot has already been
        // chosen.
        w.MovePlayer({1.5f + away, 0.0f});
        ASSERT_TRUE(w.RunUntil([&] { return !w.zmora->IsJumping(); }, 1.0));
        int after = 0;
        for (const auto& e : w.Events().Events())
        {
            after += e.name == "hit" ? 1 : 0;
        }
        EXPECT_EQ(after - hits, away < 0.5f ? 1 : 0) << "player moved " << away;
    }
}

// In the air, and while it rages, the busy Zmora is about to strike where it comes down, within the
// landing's reach; the lunge and the recoveries are not a pending strike.
TEST(Zmora, ALandingOrARageToComeIsAPendingStrikeInTheLandingsReach)
{
    ZmoraRoom w(3, {1.5f, 0.0f});
    w.zmora->Spawn();
    int jumpFrames = 0;
    int rageFrames = 0;
    int otherPending = 0;
    double rageAt = -1.0;
    // Ends at the sixth move, or after 840 frames, which is 14 s at 60 frames a second.
    for (int i = 0; i < 60 * 14 && w.Moves().size() < 6; ++i)
    {
        engine::Vec3 at = w.zmora->gameObject().transform().GetPosition();
        w.MovePlayer({at.x + (w.zmora->IsJumping() ? 1.0f : 1.5f), at.y});
        w.Frames(1);
        double now = w.GetEngine().time.time;
        // Set once, on the first frame that shows the super slam as the latest move; the empty
        // check protects back().
        if (rageAt < 0.0 && !w.Moves().empty() && w.Moves().back() == "super slam")
        {
            rageAt = now;
        }
        bool pending = w.zmora->IsStrikePending();
        if (w.zmora->IsJumping())
        {
            ++jumpFrames;
            EXPECT_TRUE(pending && w.zmora->IsBusy()) << "in the air at " << now;
            EXPECT_FLOAT_EQ(w.zmora->DangerReach(), ZmoraAiScript::kSlamHitDistance);
        }
        else if (rageAt >= 0.0 && now - rageAt < 0.55)
        {
            ++rageFrames;
            EXPECT_TRUE(pending) << "raging at " << now;
            EXPECT_FLOAT_EQ(w.zmora->DangerReach(), ZmoraAiScript::kSlamHitDistance);
        }
        else if (pending && (rageAt < 0.0 || now - rageAt > 0.65))
        {
            // Frames from 0.55 to 0.65 s into the rage are counted nowhere, which leaves room for
            // its end to fall on either side of a frame.
            ++otherPending;
        }
    }
    ASSERT_EQ(w.Moves().size(), 6u);
    // Three jumps of 0.6 s make about 108 frames at 60 a second, so 90 leaves some margin.
    EXPECT_GT(jumpFrames, 3 * 30) << "three jumps of 0.6 s";
    // The 0.55 s window holds about 33 frames, so nearly all of it must have been seen.
    EXPECT_GT(rageFrames, 30);
    EXPECT_EQ(otherPending, 0) << "no pending strike while it lunges, chases or recovers";
    w.zmora->WipeEvent();
    EXPECT_FALSE(w.zmora->IsStrikePending());
}

TEST(Zmora, BoltStrikesOnlyAmongTheFirstThreePlacesAndCopesWithFewer)
{
    EnemyRoom w;
    ASSERT_TRUE(w.Room(R"({"name": "T", "components": [{"type": "ThunderScript",
        "location": [[1, 0], [2, 0], [3, 0], [9, 9], [9, 9]]}]},
        {"name": "Few", "components": [{"type": "ThunderScript", "location": [[5, 5]]}]},
        {"name": "None", "components": [{"type": "ThunderScript"}]})"));
    auto* t = w.Find<ThunderScript>("T");
    bool seen[3] = {false, false, false};
    for (int i = 0; i < 200; ++i)
    {
        t->Bolt();
        float x = t->gameObject().transform().GetPosition().x;
        // Must stop the test, because x also picks the index below: 2 gives int(2.5) - 1 = 1, but
        // 9 would give 8, past the end of seen.
        ASSERT_LT(x, 3.5f) << "never past the third place";
        seen[static_cast<int>(x + 0.5f) - 1] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    auto* few = w.Find<ThunderScript>("Few");
    few->Bolt();
    // With a single place in the list, the bolt has to land there.
    EXPECT_FLOAT_EQ(few->gameObject().transform().GetPosition().x, 5.0f);
    w.Find<ThunderScript>("None")->Bolt(); // nothing to strike, nothing breaks
}

} // namespace
} // namespace game::test
