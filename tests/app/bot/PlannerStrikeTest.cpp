// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/bot/Planner.h"

// Skull bombs from the bot's side: a super dash knocks one out, so with one at hand the bot strikes the
// skull that closes in instead of running from it; without one, or with the way blocked, it gets clear.

namespace app
{
namespace
{

class OpenGround final : public PlannerGround
{
public:
    float WalkTo(const RoomView::Spot&) const override { return 1.0f; }
    bool IsClear(engine::Vec2 from, engine::Vec2 to) const override { return !clear || clear(from, to); }

    std::function<bool(engine::Vec2, engine::Vec2)> clear;
};

/// A skull at `at` as the room shows it: drifting (armed) or with its fuse lit, hittable unless told.
RoomView::Danger Skull(engine::Vec2 at, bool armed = true, bool hittable = true)
{
    RoomView::Danger d;
    d.extent = {at, at};
    d.reach = armed ? 1.5f : 1.0f;
    d.lethal = true;
    d.breakable = hittable;
    return d;
}

RoomView::Danger Lethal(engine::Vec2 min, engine::Vec2 max)
{
    RoomView::Danger d;
    d.extent = {min, max};
    d.lethal = true;
    return d;
}

struct StrikeCase
{
    const char* name;
    std::vector<RoomView::Danger> dangers;
    bool canStrike;
    /// A wall along x = 0.5 between the player and everything to its right.
    bool wallRight;
    Planner::DodgeKind kind;
    /// The chosen direction points this way (dot > 0.7); zero: any.
    engine::Vec2 towards;
};

TEST(PlannerStrike, StrikesASkullInReachAndOtherwiseGetsClear)
{
    using D = Planner::DodgeKind;
    const std::vector<StrikeCase> cases = {
        {"a drifting skull closing in, super dash at hand: strike it",
         {Skull({1.8f, 0})},
         true,
         false,
         D::Strike,
         {1, 0}},
        {"its fuse lit: still struck before it bursts",
         {Skull({0, 1.2f}, false)},
         true,
         false,
         D::Strike,
         {0, 1}},
        {"no super dash: dash away from it", {Skull({1.8f, 0})}, false, false, D::Dash, {-1, 0}},
        {"a wall between: no strike, get clear", {Skull({1.8f, 0})}, true, true, D::Dash, {-1, 0}},
        {"a lethal thing a strike cannot break: get clear of it",
         {Skull({1.2f, 0}, false, false)},
         true,
         false,
         D::Dash,
         {-1, 0}},
        {"a skull far off is no threat", {Skull({4.0f, 0})}, true, false, D::None, {}},
        {"of two, the nearer is struck",
         {Skull({2.0f, 0}), Skull({0, -1.6f})},
         true,
         false,
         D::Strike,
         {0, -1}},
        {"the burst would end on a lethal thing: get clear instead",
         {Skull({1.8f, 0}), Lethal({1.6f, -0.6f}, {2.4f, 0.6f})},
         true,
         false,
         D::Dash,
         {-1, 0}},
    };
    Planner planner;
    for (const StrikeCase& c : cases)
    {
        RoomView room;
        room.player = {0.0f, 0.0f};
        room.playerRadius = 0.3f;
        room.canStrike = c.canStrike;
        room.dangers = c.dangers;
        OpenGround ground;
        if (c.wallRight)
        {
            ground.clear = [](engine::Vec2 from, engine::Vec2 to) { return from.x < 0.5f && to.x < 0.5f; };
        }
        Planner::Dodge dodge = planner.Escape(room, ground, {}, true);
        EXPECT_EQ(static_cast<int>(dodge.kind), static_cast<int>(c.kind)) << c.name;
        if (c.towards.SqrLength() > 0.0f)
        {
            EXPECT_GT(engine::Vec2::Dot(dodge.direction, c.towards), 0.7f) << c.name;
        }
    }
}

} // namespace
} // namespace app
