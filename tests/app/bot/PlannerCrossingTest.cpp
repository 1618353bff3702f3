// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <vector>

#include <gtest/gtest.h>

#include "app/bot/Planner.h"

// A marching wall of skeletons from the bot's side: nothing hurts early in a dash, so a line of things in
// flight that closes in is crossed by dashing through it; a line standing still is never dashed through.

namespace app
{
namespace
{

/// The player stands with its back to a wall at x = -0.5: every way out leads forward or sideways.
class BackToTheWall final : public PlannerGround
{
public:
    float WalkTo(const RoomView::Spot&) const override { return 1.0f; }
    bool IsClear(engine::Vec2 from, engine::Vec2 to) const override
    {
        return from.x >= -0.5f && to.x >= -0.5f;
    }
};

/// A column of skeletons at x from y = -4 to 4, each 0.6 across; marching toward the player when flying.
std::vector<RoomView::Danger> Column(float x, bool flying)
{
    std::vector<RoomView::Danger> column;
    for (float y = -4.0f; y <= 4.0f; y += 0.8f)
    {
        RoomView::Danger body;
        body.extent = {{x - 0.3f, y - 0.3f}, {x + 0.3f, y + 0.3f}};
        body.lethal = true;
        body.flying = flying;
        column.push_back(body);
        if (flying)
        {
            RoomView::Danger ahead;
            ahead.line = true;
            ahead.from = {x, y};
            ahead.to = {x - 0.9f, y};
            ahead.extent = {{x - 0.9f, y}, {x, y}};
            ahead.reach = 0.3f;
            ahead.lethal = true;
            ahead.flying = true;
            column.push_back(ahead);
        }
    }
    return column;
}

TEST(PlannerCrossing, DashesThroughAMarchingWallButNeverThroughAStandingOne)
{
    struct Case
    {
        const char* name;
        bool flying;
        float x;
        bool throughExpected;
    };
    const std::vector<Case> cases = {
        {"a marching wall an arm's length off: dash through it", true, 1.1f, true},
        {"the same wall standing still: no dash through it", false, 1.1f, false},
    };
    Planner planner;
    for (const Case& c : cases)
    {
        RoomView room;
        room.player = {0.0f, 0.0f};
        room.playerRadius = 0.3f;
        room.dangers = Column(c.x, c.flying);
        Planner::Dodge dodge = planner.Escape(room, BackToTheWall(), {}, true);
        bool through =
            (dodge.kind == Planner::DodgeKind::Dash || dodge.kind == Planner::DodgeKind::DashThrough) &&
            dodge.direction.x > 0.5f;
        EXPECT_EQ(through, c.throughExpected) << c.name;
        if (through)
        {
            // The dash ends beyond the wall, clear of it.
            engine::Vec2 end = room.player + dodge.direction * Planner::kDashLength;
            EXPECT_GT(Planner::Clearance(room, end), 0.0f) << c.name;
        }
    }
}

} // namespace
} // namespace app
