// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/path/GridAStar.h"
#include "platform/path/NavGrid.h"
#include "platform/path/NavGridBaker.h"
#include "platform/path/PathService.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

namespace
{

using engine::Vec2;

// An axis-aligned wall. min must not exceed max on either axis: Blocked measures distance from the
// two corners, and PhysicsArena takes max - min as the collider size.
struct Box
{
    Vec2 min;
    Vec2 max;
};

// A 40 x 24 m arena centred on the origin: outer walls, three long inner walls with gaps that force the path
// to wind, and a few machines to walk round.
const std::vector<Box>& ArenaWalls()
{
    // Built on the first call and kept, since Blocked asks for the list at every test. The first
    // four boxes are the outer walls. The next three are the inner ones: those at x = -10 and x =
    // 10 leave a gap from y = 7 to 11.5, the one at x = 0 leaves it from -11.5 to -7, so a
    // crossing goes up, down and up again. The last four are the machines.
    static const std::vector<Box> walls = {
        {{-20.0f, -12.0f}, {20.0f, -11.5f}}, {{-20.0f, 11.5f}, {20.0f, 12.0f}},
        {{-20.0f, -12.0f}, {-19.5f, 12.0f}}, {{19.5f, -12.0f}, {20.0f, 12.0f}},
        {{-10.0f, -11.5f}, {-9.5f, 7.0f}},   {{0.0f, -7.0f}, {0.5f, 11.5f}},
        {{10.0f, -11.5f}, {10.5f, 7.0f}},    {{-16.0f, 2.0f}, {-13.0f, 4.0f}},
        {{-6.0f, -4.0f}, {-3.0f, -2.0f}},    {{4.0f, 3.0f}, {7.0f, 5.0f}},
        {{14.0f, -5.0f}, {16.0f, -2.0f}},
    };
    return walls;
}

// True when a disc of radius r around c overlaps a wall. With r = 0.35 and y = 0, a centre at x =
// -9.25 is 0.25 from the wall ending at -9.5 and is blocked; at x = -9 the distance is 0.5 and it
// is free.
bool Blocked(Vec2 c, float r)
{
    for (const Box& b : ArenaWalls())
    {
        // Distance to the box along one axis. Between min and max both differences are zero or
        // negative, so the 0 wins; a centre inside the box therefore has distance 0.
        float dx = std::max({b.min.x - c.x, 0.0f, c.x - b.max.x});
        float dy = std::max({b.min.y - c.y, 0.0f, c.y - b.max.y});
        // Comparing squares avoids a root. The test is strict, so a disc that just touches a wall
        // is not blocked.
        if (dx * dx + dy * dy < r * r)
        {
            return true;
        }
    }
    return false;
}

engine::NavGrid MakeArena()
{
    // 160 by 96 cells of 0.25 m cover exactly the 40 x 24 m of the walls. The 0.35 equals
    // agentRadius plus margin in PhysicsArena, so change them together to keep the two arenas
    // comparable.
    engine::Result<engine::NavGrid> made =
        engine::NavGrid::Create({Vec2{-20.0f, -12.0f}, 0.25f, 160, 96, 0.35f});
    engine::NavGrid grid = std::move(made.Value());
    grid.Build(Blocked);
    return grid;
}

// Opposite corners of the arena, each 1 m from the nearest walls and so clear of the 0.35 radius.
const Vec2 kFrom{-18.5f, -10.5f};
const Vec2 kTo{18.5f, 10.5f};

void BuildArenaGrid(benchmark::State& state)
{
    // Made before the loop, so the timing covers refilling an existing grid and not creating it.
    engine::NavGrid grid = MakeArena();
    for (auto _ : state)
    {
        grid.Build(Blocked);
        benchmark::DoNotOptimize(grid.GetRevision());
    }
}
BENCHMARK(BuildArenaGrid)->Unit(benchmark::kMicrosecond);

void FindPathAcrossArena(benchmark::State& state)
{
    engine::NavGrid grid = MakeArena();
    engine::GridAStar astar;
    engine::GridPathOptions options;
    // The benchmark argument selects the variant: 0 leaves the path unsmoothed, 1 smooths it.
    // options.clear stays at its default here, unlike in the circle sweep benchmark below.
    options.smooth = state.range(0) != 0;
    std::vector<Vec2> waypoints;
    for (auto _ : state)
    {
        engine::Status status = astar.FindPath(grid, kFrom, kTo, options, waypoints);
        benchmark::DoNotOptimize(status.Ok());
    }
    // Grid, end points and options are the same in each iteration, so the figures are read once,
    // outside the timing.
    state.counters["waypoints"] = static_cast<double>(waypoints.size());
    state.counters["cellsOnPath"] = static_cast<double>(astar.GetCellPath().size());
    state.counters["expanded"] = static_cast<double>(astar.GetExpandedCount());
    state.SetLabel(options.smooth ? "smoothed (grid line of sight)" : "turns only");
}
BENCHMARK(FindPathAcrossArena)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void UnreachableGoalInArena(benchmark::State& state)
{
    // The worst case: a goal sealed off, so the whole reachable floor is searched before giving up.
    engine::NavGrid grid = MakeArena();
    // Closes a ring one cell thick around x 140 to 151 and y 60 to 71. The corners are part of it,
    // so diagonal steps cannot slip through either. The 10 x 10 cells inside stay as they were.
    for (int y = 60; y < 72; ++y)
    {
        for (int x = 140; x < 152; ++x)
        {
            bool edge = y == 60 || y == 71 || x == 140 || x == 151;
            if (edge)
            {
                grid.SetWalkable({x, y}, false);
            }
        }
    }
    engine::GridAStar astar;
    std::vector<Vec2> waypoints;
    // The goal lies inside the ring on open floor, away from the walls, so it is the ring that
    // makes it unreachable and not a blocked goal cell.
    Vec2 sealed = grid.CellCenter({145, 65});
    for (auto _ : state)
    {
        engine::Status status = astar.FindPath(grid, kFrom, sealed, {}, waypoints);
        benchmark::DoNotOptimize(status.Ok());
    }
    state.counters["expanded"] = static_cast<double>(astar.GetExpandedCount());
}
BENCHMARK(UnreachableGoalInArena)->Unit(benchmark::kMicrosecond);

// Eight enemies asking across the arena at once. The service spreads the answers over frames, so the
// time is that of one frame's Update while the batch drains; "framesPerBatch" is how many frames it takes.
void PathServiceFrameOfEightEnemies(benchmark::State& state)
{
    engine::PathService service;
    service.SetGrid(MakeArena());
    int delivered = 0;
    long batches = 0;
    long frames = 0;
    for (auto _ : state)
    {
        // A new batch starts once the last one has drained, so batches do not overlap. The eight
        // StartPath calls are timed as part of that iteration.
        if (service.GetPendingCount() == 0)
        {
            for (engine::PathRequester id = 0; id < 8; ++id)
            {
                // Spreads the starts along a line on the left side of the arena: id 0 asks from
                // (-18, -10), id 4 from (-16.5, 0).
                float t = static_cast<float>(id) / 8.0f;
                service.StartPath(id, Vec2{-18.0f + 3.0f * t, -10.0f + 20.0f * t}, kTo,
                                  [&](const engine::Path& p) { delivered += p.HasError() ? 0 : 1; });
            }
            ++batches;
        }
        service.Update();
        ++frames;
    }
    benchmark::DoNotOptimize(delivered);
    // Total frames over batches started, for example 24 frames and 8 batches give 3. The last
    // batch may be cut off by the end of the loop, so this is an average. The max keeps the
    // divisor from being zero.
    state.counters["framesPerBatch"] =
        static_cast<double>(frames) / static_cast<double>(std::max(1L, batches));
}
BENCHMARK(PathServiceFrameOfEightEnemies)->Unit(benchmark::kMicrosecond);

// The same arena as static box colliders in a physics world: what a scene bakes at load, and paths
// smoothed with the circle sweep the game uses.
struct PhysicsArena
{
    PhysicsArena() : engine(std::filesystem::temp_directory_path().string())
    {
        // The engine takes ownership of the world; physics is a plain pointer that is good for as
        // long as the engine member lives.
        physics = &engine.AddSystem(std::make_unique<engine::PhysicsWorld>(engine));
        for (const Box& b : ArenaWalls())
        {
            engine::GameObject& o = engine.CreateObject("wall");
            // Corners become centre and full size: the wall from (-10, -11.5) to (-9.5, 7) sits at
            // (-9.75, -2.25) and measures 0.5 x 18.5.
            o.transform().SetPosition((b.min + b.max) * 0.5f);
            o.AddComponent<engine::BoxCollider2D>().SetSize(b.max - b.min);
        }
        // The same area and cell size as MakeArena, which again comes to 160 x 96 cells.
        settings.boundsMin = Vec2{-20.0f, -12.0f};
        settings.boundsMax = Vec2{20.0f, 12.0f};
        settings.cellSize = 0.25f;
        settings.agentRadius = 0.3f;
        settings.margin = 0.05f;
    }

    engine::Engine engine;
    engine::PhysicsWorld* physics = nullptr;
    engine::NavBakeSettings settings;
};

void BakeArenaFromColliders(benchmark::State& state)
{
    PhysicsArena arena;
    for (auto _ : state)
    {
        engine::Result<engine::NavGrid> grid = engine::NavGridBaker::Bake(*arena.physics, arena.settings);
        benchmark::DoNotOptimize(grid.Ok());
    }
}
BENCHMARK(BakeArenaFromColliders)->Unit(benchmark::kMillisecond);

void FindPathAcrossArenaWithCircleSweep(benchmark::State& state)
{
    PhysicsArena arena;
    engine::Result<engine::NavGrid> grid = engine::NavGridBaker::Bake(*arena.physics, arena.settings);
    engine::GridAStar astar;
    engine::GridPathOptions options;
    int sweeps = 0;
    // The sweep gets the bare agentRadius of 0.3, while the bake is handed the settings with the
    // margin as well.
    engine::GridPathOptions::ClearQuery sweep = engine::NavGridBaker::MakeSweepTest(
        *arena.physics, arena.settings.agentRadius, arena.settings.obstacles);
    // Wraps the sweep to count its calls. It captures sweep and sweeps by reference, so both must
    // outlive the searches that use options.
    options.clear = [&](Vec2 a, Vec2 b)
    {
        ++sweeps;
        return sweep(a, b);
    };
    std::vector<Vec2> waypoints;
    for (auto _ : state)
    {
        engine::Status status = astar.FindPath(grid.Value(), kFrom, kTo, options, waypoints);
        benchmark::DoNotOptimize(status.Ok());
    }
    state.counters["waypoints"] = static_cast<double>(waypoints.size());
    // sweeps adds up over all iterations, hence the division.
    state.counters["sweepsPerPath"] = static_cast<double>(sweeps) / static_cast<double>(state.iterations());
}
BENCHMARK(FindPathAcrossArenaWithCircleSweep)->Unit(benchmark::kMicrosecond);

} // namespace
