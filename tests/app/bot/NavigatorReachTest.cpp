// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <vector>

#include <gtest/gtest.h>

#include "app/bot/EmptyChapterOne.h"
#include "app/bot/Navigator.h"
#include "app/bot/RoomView.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

// The planner asks the navigator only whether a spot can be worked at all where the walk does not matter;
// that answer, told from the grid's patches, must be the one the measured walk gives, from anywhere the
// player may stand (in the open, against a machine, pushed into a wall's margin) and for any spot.
namespace app
{
namespace
{

TEST(Navigator, TellsASpotReachableExactlyWhenItFindsAWalkThere)
{
    test::EmptyChapterOne world;
    engine::Engine& e = world.GetEngine();
    RoomView room;
    ASSERT_TRUE(room.Look(e));
    room.LookAtWalls(e);
    Navigator navigator;
    ASSERT_TRUE(navigator.Bake(*e.GetSystem<engine::PhysicsWorld>(), room));

    std::vector<RoomView::Spot> spots;
    for (const RoomView::Generator& g : room.generators)
    {
        spots.push_back(g.spot);
    }
    for (const RoomView::Machine& m : room.machines)
    {
        spots.push_back(m.spot);
    }
    ASSERT_GE(spots.size(), 4u);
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

} // namespace
} // namespace app
