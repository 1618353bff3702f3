// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "app/bot/EmptyChapterOne.h"
#include "app/bot/Navigator.h"
#include "app/bot/RoomView.h"
#include "platform/core/Random.h"
#include "platform/path/GridAStar.h"
#include "platform/path/NavGrid.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

// The navigator floods the walk only as far as it must and tells reachability from the grid's patches;
// its answers must still be those of the whole flood, from anywhere the player may stand (in the open,
// against a machine, pushed into a wall's margin) and for any spot.
namespace app
{
namespace
{

// Chapter 1's room with nothing in it, seen and baked, and the spots of its generators and machines.
class NavigatorReach : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Engine& e = world.GetEngine();
        ASSERT_TRUE(room.Look(e));
        room.LookAtWalls(e);
        ASSERT_TRUE(navigator.Bake(*e.GetSystem<engine::PhysicsWorld>(), room));
        for (const RoomView::Generator& g : room.generators)
        {
            spots.push_back(g.spot);
        }
        for (const RoomView::Machine& m : room.machines)
        {
            spots.push_back(m.spot);
        }
        ASSERT_GE(spots.size(), 4u);
    }

    test::EmptyChapterOne world;
    RoomView room;
    Navigator navigator;
    std::vector<RoomView::Spot> spots;
};

TEST_F(NavigatorReach, TellsASpotReachableExactlyWhenItFindsAWalkThere)
{
    // Boxes anywhere over the floor and beyond it, in walls and outside the room.
    engine::Random random(3);
    const engine::Bounds2D floor = room.floor;
    for (int i = 0; i < 40; ++i)
    {
        RoomView::Spot s;
        s.key = 1000 + static_cast<std::uintptr_t>(i);
        s.present = i % 13 != 0;
        const engine::Vec2 at{random.Range(floor.min.x - 2.0f, floor.max.x + 2.0f),
                              random.Range(floor.min.y - 2.0f, floor.max.y + 2.0f)};
        const engine::Vec2 half{random.Range(0.05f, 0.8f), random.Range(0.05f, 0.8f)};
        s.box = {at - half, at + half};
        spots.push_back(s);
    }
    int reachable = 0;
    int unreachable = 0;
    for (int stand = 0; stand < 30; ++stand)
    {
        room.player = {random.Range(floor.min.x - 0.5f, floor.max.x + 0.5f),
                       random.Range(floor.min.y - 0.5f, floor.max.y + 0.5f)};
        navigator.Survey(room);
        for (const RoomView::Spot& s : spots)
        {
            const bool walks = navigator.WalkTo(s) < RoomView::kNeverExpires;
            ASSERT_EQ(navigator.CanReach(s), walks) << "player at " << room.player.x << "," << room.player.y
                                                    << ", spot at " << s.box.min.x << "," << s.box.min.y;
            (walks ? reachable : unreachable) += 1;
        }
    }
    EXPECT_GT(reachable, 100);
    EXPECT_GT(unreachable, 100);
}

// With nothing else in the room to price a stand, the stand cell is the cell in reach of the spot that the
// whole flood says is cheapest to walk to, the first of equals in the order the area is read, however
// walls make the walk dearer than the straight line.
TEST_F(NavigatorReach, StandsOnTheCheapestCellInReachAsTheWholeFloodFindsIt)
{
    const engine::NavGrid& grid = *navigator.Grid();
    room.generators.clear();
    room.machines.clear();
    room.dangers.clear();
    engine::Random random(9);
    engine::GridAStar astar;
    std::vector<int> full;
    int stood = 0;
    for (int stand = 0; stand < 25; ++stand)
    {
        room.player = {random.Range(room.floor.min.x, room.floor.max.x),
                       random.Range(room.floor.min.y, room.floor.max.y)};
        navigator.Survey(room);
        if (!astar.FillCosts(grid, room.player, 8, full).Ok())
        {
            continue;
        }
        for (const RoomView::Spot& s : spots)
        {
            const engine::Vec2 reach{Navigator::kStandReach, Navigator::kStandReach};
            const engine::GridCell lo = grid.CellAt(s.box.min - reach);
            const engine::GridCell hi = grid.CellAt(s.box.max + reach);
            int expected = -1;
            for (int y = std::max(lo.y, 0); y <= std::min(hi.y, grid.GetHeight() - 1); ++y)
            {
                for (int x = std::max(lo.x, 0); x <= std::min(hi.x, grid.GetWidth() - 1); ++x)
                {
                    const int index = grid.IndexOf({x, y});
                    const int walk = full[static_cast<std::size_t>(index)];
                    if (walk != engine::GridAStar::kUnreachable && grid.IsWalkable({x, y}) &&
                        RoomView::DistanceToBox(grid.CellCenter({x, y}), s.box) <= Navigator::kStandReach &&
                        (expected < 0 || walk < full[static_cast<std::size_t>(expected)]))
                    {
                        expected = index;
                    }
                }
            }
            ASSERT_EQ(navigator.StandCell(s), expected)
                << "player at " << room.player.x << "," << room.player.y << ", spot at " << s.box.min.x << ","
                << s.box.min.y;
            stood += expected >= 0 ? 1 : 0;
        }
    }
    EXPECT_GT(stood, 100);
}

} // namespace
} // namespace app
