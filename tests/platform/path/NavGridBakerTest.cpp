// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/path/NavGridBaker.h"

#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/path/PathService.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"

namespace engine
{
namespace
{

constexpr int kWallLayer = 8;
constexpr int kOtherLayer = 9;

// A 10 x 6 m room. A static wall at x = 5 rises from the floor to y = 4.5, leaving a gap at the top; a
// trigger on the wall layer and a box on another layer stand on open floor.
class NavGridBakerTest : public ::testing::Test
{
protected:
    NavGridBakerTest() : engine(std::filesystem::temp_directory_path().string())
    {
        physics = &engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
        AddBox("wall", Vec2{5.0f, 2.25f}, Vec2{0.5f, 4.5f}, kWallLayer, false);
        AddBox("pad", Vec2{2.0f, 4.0f}, Vec2{1.0f, 1.0f}, kWallLayer, true);
        AddBox("prop", Vec2{8.0f, 1.5f}, Vec2{1.0f, 1.0f}, kOtherLayer, false);
        settings.boundsMin = Vec2{0.0f, 0.0f};
        settings.boundsMax = Vec2{10.0f, 6.0f};
        settings.cellSize = 0.25f;
        settings.agentRadius = 0.3f;
        settings.margin = 0.05f;
        settings.obstacles.bits = 1u << kWallLayer;
    }

    GameObject& AddBox(const char* name, Vec2 centre, Vec2 size, int layer, bool trigger)
    {
        GameObject& o = engine.CreateObject(name);
        o.layer = layer;
        o.transform().SetPosition(centre);
        BoxCollider2D& box = o.AddComponent<BoxCollider2D>();
        box.SetTrigger(trigger);
        box.SetSize(size);
        return o;
    }

    Engine engine;
    PhysicsWorld* physics = nullptr;
    NavBakeSettings settings;
};

TEST_F(NavGridBakerTest, BlocksOnlyStaticSolidCollidersOnObstacleLayersInflatedByTheAgent)
{
    Result<NavGrid> baked = NavGridBaker::Bake(*physics, settings);
    ASSERT_TRUE(baked.Ok()) << baked.GetError().Message();
    NavGrid& grid = baked.Value();
    EXPECT_EQ(grid.GetWidth(), 40);
    EXPECT_EQ(grid.GetHeight(), 24);
    EXPECT_FLOAT_EQ(grid.GetClearance(), 0.35f);

    struct Probe
    {
        const char* name;
        Vec2 point;
        bool walkable;
    };
    const Probe probes[] = {
        {"inside the wall", {5.1f, 2.1f}, false},
        {"within the agent's reach of the wall", {4.6f, 2.1f}, false},
        {"clear of the wall", {4.1f, 2.1f}, true},
        {"in the gap above the wall", {5.1f, 5.4f}, true},
        {"on the trigger pad", {2.1f, 4.1f}, true},
        {"on the other layer's box", {8.1f, 1.6f}, true},
    };
    for (const Probe& p : probes)
    {
        EXPECT_EQ(grid.IsWalkable(grid.CellAt(p.point)), p.walkable) << p.name;
    }

    NavBakeSettings empty = settings;
    empty.boundsMax = empty.boundsMin;
    EXPECT_FALSE(NavGridBaker::Bake(*physics, empty).Ok());
}

TEST_F(NavGridBakerTest, PathsThroughTheServiceKeepTheAgentOffWalls)
{
    PathService service;
    ASSERT_TRUE(NavGridBaker::BakeInto(service, *physics, settings).Ok());
    GridPathOptions::ClearQuery sweep =
        NavGridBaker::MakeSweepTest(*physics, settings.agentRadius, settings.obstacles);
    EXPECT_FALSE(sweep(Vec2{1.0f, 2.0f}, Vec2{9.0f, 2.0f})) << "straight through the wall";
    EXPECT_TRUE(sweep(Vec2{1.0f, 3.8f}, Vec2{3.0f, 3.8f})) << "a trigger does not block sight";

    std::vector<Vec2> waypoints;
    bool answered = false;
    service.StartPath(1, Vec2{1.0f, 1.0f}, Vec2{9.0f, 1.0f},
                      [&](const Path& p)
                      {
                          answered = true;
                          ASSERT_FALSE(p.HasError()) << p.error->Message();
                          waypoints = p.waypoints;
                      });
    service.Update();
    ASSERT_TRUE(answered);
    ASSERT_GE(waypoints.size(), 3u);
    EXPECT_EQ(waypoints.front(), (Vec2{1.0f, 1.0f}));
    EXPECT_EQ(waypoints.back(), (Vec2{9.0f, 1.0f}));
    float highest = 0.0f;
    for (std::size_t i = 1; i < waypoints.size(); ++i)
    {
        EXPECT_TRUE(sweep(waypoints[i - 1], waypoints[i])) << "segment " << i << " scrapes a wall";
        highest = std::max(highest, waypoints[i].y);
    }
    EXPECT_GT(highest, 4.5f) << "the only way round is over the top of the wall";
}

TEST_F(NavGridBakerTest, LocalRebuildPicksUpANewObstacle)
{
    PathService service;
    ASSERT_TRUE(NavGridBaker::BakeInto(service, *physics, settings).Ok());
    // A door closes the gap above the wall.
    GameObject& door = AddBox("door", Vec2{5.0f, 5.25f}, Vec2{0.5f, 1.5f}, kWallLayer, false);
    Bounds2D box = door.GetComponent<BoxCollider2D>()->GetBounds();
    NavGridBaker::Rebuild(*physics, *service.GetGrid(), box.min, box.max, settings.obstacles);
    EXPECT_FALSE(service.GetGrid()->IsWalkable(service.GetGrid()->CellAt(Vec2{5.1f, 5.4f})));

    bool failed = false;
    service.StartPath(1, Vec2{1.0f, 1.0f}, Vec2{9.0f, 1.0f}, [&](const Path& p) { failed = p.HasError(); });
    service.Update();
    EXPECT_TRUE(failed) << "the room is cut in two";
}

} // namespace
} // namespace engine
