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

// Bakes a navigation grid from a small physics room and checks it against the colliders it came
// from. The fixture owns the engine that holds the room; the tests bake it directly or into a path
// service, then compare cells, swept lines and finished paths with the shapes. One test adds a
// shape after the bake and refreshes just the area it covers. No test steps the physics world, so
// a bake has to see colliders as they were last set.
constexpr int kWallLayer = 8;
constexpr int kOtherLayer = 9;

// A 10 x 6 m room. A static wall at x = 5 rises from the floor to y = 4.5, leaving a gap at the top; a
// trigger on the wall layer and a box on another layer stand on open floor.
class NavGridBakerTest : public ::testing::Test
{
protected:
    // The engine takes ownership of the physics world through the unique_ptr, and `physics` is a
    // borrowed pointer into it, valid only while the engine member lives.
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
        // The filter is a bit mask, not a layer number, so layer 8 is passed as 1 << 8 and layer 9
        // stays out.
        settings.obstacles.bits = 1u << kWallLayer;
    }

    // `size` is the full extent, not half of it: the wall at x = 5 with width 0.5 covers 4.75 to
    // 5.25. Callers use the returned object to turn, scale or move the box afterwards.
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
    // A probe is judged by the centre of the cell it falls in. Clearance is 0.3 + 0.05 = 0.35 m: x
    // = 4.6 gives centre 4.625, only 0.125 m from the wall's face at 4.75, while x = 4.1 gives
    // 4.125, which is 0.625 m away and free.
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

    // Bounds without any extent must come back as an error, not as a grid with no cells.
    NavBakeSettings empty = settings;
    empty.boundsMax = empty.boundsMin;
    EXPECT_FALSE(NavGridBaker::Bake(*physics, empty).Ok());
}

TEST_F(NavGridBakerTest, EveryCellAgreesWithAnOverlapQueryAtItsCentre)
{
    // Shapes a room really has, and those that must not block: the grid found in one pass over the walls
    // must give, cell for cell, what a circle query at the cell's centre says.
    GameObject& slanted = AddBox("slanted", Vec2{1.3f, 1.1f}, Vec2{2.2f, 0.3f}, kWallLayer, false);
    slanted.transform().SetRotation(33.0f);
    GameObject& pillar = engine.CreateObject("pillar");
    pillar.layer = kWallLayer;
    pillar.transform().SetPosition(Vec2{7.2f, 4.4f});
    pillar.AddComponent<CircleCollider2D>().SetRadius(0.45f);
    GameObject& scaled = AddBox("scaled", Vec2{3.0f, 0.6f}, Vec2{0.4f, 0.4f}, kWallLayer, false);
    scaled.transform().SetLocalScale(Vec3{2.5f, 0.5f, 1.0f});
    // This box covers x from -0.5 to 0.1: its centre is off a grid that starts at 0, yet its right
    // side still has to block cells inside.
    GameObject& edge = AddBox("over the edge", Vec2{-0.2f, 3.0f}, Vec2{0.6f, 1.3f}, kWallLayer, false);
    (void)edge;
    AddBox("outside", Vec2{14.0f, 3.0f}, Vec2{1.0f, 1.0f}, kWallLayer, false);
    GameObject& moved = AddBox("moved", Vec2{9.0f, 5.0f}, Vec2{0.7f, 0.7f}, kWallLayer, false);
    moved.transform().SetPosition(Vec2{6.1f, 1.2f}); // after its fixture was made
    GameObject& off = AddBox("switched off", Vec2{3.5f, 3.5f}, Vec2{1.0f, 1.0f}, kWallLayer, false);
    off.SetActive(false);
    struct BodyCase
    {
        const char* name;
        Vec2 centre;
        RigidbodyType2D type;
    };
    // The bodies differ only in type and place. Which of them block is not written here; the query
    // below decides, and the grid must agree.
    for (const BodyCase& b : {BodyCase{"static body", {8.6f, 2.9f}, RigidbodyType2D::Static},
                              BodyCase{"kinematic body", {1.0f, 5.0f}, RigidbodyType2D::Kinematic},
                              BodyCase{"dynamic body", {4.0f, 5.2f}, RigidbodyType2D::Dynamic}})
    {
        GameObject& o = engine.CreateObject(b.name);
        o.layer = kWallLayer;
        o.transform().SetPosition(b.centre);
        o.AddComponent<Rigidbody2D>().bodyType = b.type;
        o.AddComponent<BoxCollider2D>().SetSize(Vec2{0.8f, 0.5f});
    }

    struct GridCase
    {
        Vec2 boundsMin;
        float cellSize;
        float agentRadius;
    };
    // `boundsMax` stays at (10, 6), so the second grid is 10.73 / 0.2 = 53.65 cells wide, which
    // tests bounds that are no whole number of cells. The third has no agent radius, leaving the
    // 0.05 margin as its whole clearance.
    for (const GridCase& g : {GridCase{{0.0f, 0.0f}, 0.25f, 0.3f}, GridCase{{-0.73f, -0.41f}, 0.2f, 0.37f},
                              GridCase{{0.1f, 0.05f}, 0.5f, 0.0f}})
    {
        NavBakeSettings s = settings;
        s.boundsMin = g.boundsMin;
        s.cellSize = g.cellSize;
        s.agentRadius = g.agentRadius;
        Result<NavGrid> baked = NavGridBaker::Bake(*physics, s);
        ASSERT_TRUE(baked.Ok()) << baked.GetError().Message();
        const NavGrid& grid = baked.Value();
        int blocked = 0;
        for (int y = 0; y < grid.GetHeight(); ++y)
        {
            for (int x = 0; x < grid.GetWidth(); ++x)
            {
                Vec2 centre = grid.CellCenter({x, y});
                bool free = physics->OverlapCircle(centre, grid.GetClearance(), s.obstacles, true) == nullptr;
                ASSERT_EQ(grid.IsWalkable({x, y}), free)
                    << "cell " << x << "," << y << " at " << centre.x << "," << centre.y << " of the grid of "
                    << g.cellSize << " m cells";
                blocked += free ? 0 : 1;
            }
        }
        // Agreement would also hold if both sides found nothing, so each grid must have at least
        // one blocked cell.
        EXPECT_GT(blocked, 0);
    }
}

TEST_F(NavGridBakerTest, PathsThroughTheServiceKeepTheAgentOffWalls)
{
    PathService service;
    ASSERT_TRUE(NavGridBaker::BakeInto(service, *physics, settings).Ok());
    // The sweep uses the bare agent radius, 0.3, while the grid was baked with 0.35. The margin
    // gives path segments 0.05 m of slack, so rounding does not make a good path scrape.
    GridPathOptions::ClearQuery sweep =
        NavGridBaker::MakeSweepTest(*physics, settings.agentRadius, settings.obstacles);
    EXPECT_FALSE(sweep(Vec2{1.0f, 2.0f}, Vec2{9.0f, 2.0f})) << "straight through the wall";
    EXPECT_TRUE(sweep(Vec2{1.0f, 3.8f}, Vec2{3.0f, 3.8f})) << "a trigger does not block sight";

    std::vector<Vec2> waypoints;
    bool answered = false;
    service.StartPath(1, Vec2{1.0f, 1.0f}, Vec2{9.0f, 1.0f},
                      [&](const Path& p)
                      {
                          // Set before the assertion, because a failed ASSERT leaves only this
                          // lambda. The test body then runs on with no waypoints and stops at the
                          // size check below.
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
    // The door spans y = 4.5 to 6, from the wall's top to the upper bound, so no row stays open.
    // Its plain box is passed, without the agent's clearance added.
    NavGridBaker::Rebuild(*physics, *service.GetGrid(), box.min, box.max, settings.obstacles);
    EXPECT_FALSE(service.GetGrid()->IsWalkable(service.GetGrid()->CellAt(Vec2{5.1f, 5.4f})));

    // Starts false, so an answer that never arrives fails the test too. The goal itself is on open
    // floor; only the route to it is gone.
    bool failed = false;
    service.StartPath(1, Vec2{1.0f, 1.0f}, Vec2{9.0f, 1.0f}, [&](const Path& p) { failed = p.HasError(); });
    service.Update();
    EXPECT_TRUE(failed) << "the room is cut in two";
}

} // namespace
} // namespace engine
