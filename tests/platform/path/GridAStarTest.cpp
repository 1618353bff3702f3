// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/path/GridAStar.h"

#include <cmath>
#include <cstdlib>
#include <queue>
#include <string>
#include <vector>

#include <climits>
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/path/NavGrid.h"

namespace engine
{
namespace
{

// Maps are written top row first, like a picture: the last line is row y = 0. Cells are 1 m, origin (0, 0).
NavGrid MakeGrid(const std::vector<std::string>& rows)
{
    int height = static_cast<int>(rows.size());
    int width = static_cast<int>(rows[0].size());
    Result<NavGrid> made = NavGrid::Create({Vec2{0, 0}, 1.0f, width, height, 0.0f});
    EXPECT_TRUE(made.Ok());
    NavGrid grid = std::move(made.Value());
    grid.Build(
        [&](Vec2 c, float)
        {
            int x = static_cast<int>(std::floor(c.x));
            int y = static_cast<int>(std::floor(c.y));
            return rows[static_cast<std::size_t>(height - 1 - y)][static_cast<std::size_t>(x)] == '#';
        });
    return grid;
}

Vec2 Centre(int x, int y)
{
    return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
}

int PathCost(const std::vector<GridCell>& cells)
{
    int cost = 0;
    for (std::size_t i = 1; i < cells.size(); ++i)
    {
        bool diagonal = cells[i].x != cells[i - 1].x && cells[i].y != cells[i - 1].y;
        cost += diagonal ? GridAStar::kDiagonalCost : GridAStar::kStraightCost;
    }
    return cost;
}

// Checks a cell path step by step: walkable cells, single 8-neighbour steps, no corner cut.
void ExpectLegalCellPath(const NavGrid& grid, const std::vector<GridCell>& cells)
{
    ASSERT_FALSE(cells.empty());
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        EXPECT_TRUE(grid.IsWalkable(cells[i])) << "cell " << cells[i].x << "," << cells[i].y;
        if (i == 0)
        {
            continue;
        }
        int dx = cells[i].x - cells[i - 1].x;
        int dy = cells[i].y - cells[i - 1].y;
        ASSERT_TRUE(std::abs(dx) <= 1 && std::abs(dy) <= 1 && (dx != 0 || dy != 0));
        if (dx != 0 && dy != 0)
        {
            EXPECT_TRUE(grid.IsWalkable({cells[i - 1].x + dx, cells[i - 1].y}));
            EXPECT_TRUE(grid.IsWalkable({cells[i - 1].x, cells[i - 1].y + dy}));
        }
    }
}

// Reference optimum: Dijkstra over the same moves, written the slow, obvious way.
int ReferenceCost(const NavGrid& grid, GridCell start, GridCell goal)
{
    std::vector<int> dist(static_cast<std::size_t>(grid.GetCellCount()), INT_MAX);
    using Entry = std::pair<int, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    dist[static_cast<std::size_t>(grid.IndexOf(start))] = 0;
    open.push({0, grid.IndexOf(start)});
    while (!open.empty())
    {
        auto [d, index] = open.top();
        open.pop();
        if (d != dist[static_cast<std::size_t>(index)])
        {
            continue;
        }
        GridCell c = grid.CellOf(index);
        for (int dy = -1; dy <= 1; ++dy)
        {
            for (int dx = -1; dx <= 1; ++dx)
            {
                GridCell n{c.x + dx, c.y + dy};
                if ((dx == 0 && dy == 0) || !grid.IsWalkable(n))
                {
                    continue;
                }
                bool diagonal = dx != 0 && dy != 0;
                if (diagonal && (!grid.IsWalkable({c.x + dx, c.y}) || !grid.IsWalkable({c.x, c.y + dy})))
                {
                    continue;
                }
                int nd = d + (diagonal ? 14 : 10);
                if (nd < dist[static_cast<std::size_t>(grid.IndexOf(n))])
                {
                    dist[static_cast<std::size_t>(grid.IndexOf(n))] = nd;
                    open.push({nd, grid.IndexOf(n)});
                }
            }
        }
    }
    return dist[static_cast<std::size_t>(grid.IndexOf(goal))];
}

TEST(GridAStar, GoesAroundAWallWithExactEndsAndClearSegments)
{
    NavGrid grid = MakeGrid({
        "..........",
        "....#.....",
        "....#.....",
        "....#.....",
        "....#.....",
        "....#.....",
        "..........",
    });
    GridAStar astar;
    std::vector<Vec2> waypoints;
    Vec2 from{1.3f, 3.2f};
    Vec2 to{8.7f, 2.9f};
    ASSERT_TRUE(astar.FindPath(grid, from, to, {}, waypoints).Ok());
    ExpectLegalCellPath(grid, astar.GetCellPath());
    EXPECT_EQ(PathCost(astar.GetCellPath()), ReferenceCost(grid, grid.CellAt(from), grid.CellAt(to)));
    ASSERT_GE(waypoints.size(), 3u) << "a straight line would cross the wall";
    EXPECT_EQ(waypoints.front(), from);
    EXPECT_EQ(waypoints.back(), to);
    for (std::size_t i = 1; i < waypoints.size(); ++i)
    {
        EXPECT_TRUE(grid.IsSegmentWalkable(waypoints[i - 1], waypoints[i])) << "segment " << i;
    }
}

TEST(GridAStar, NeverSqueezesBetweenDiagonalBlocks)
{
    // Two blocks touching at a corner: the diagonal step between them is refused, so the path goes round.
    NavGrid pair = MakeGrid({
        ".....",
        "..#..",
        ".#...",
        ".....",
    });
    GridAStar astar;
    std::vector<Vec2> waypoints;
    ASSERT_TRUE(astar.FindPath(pair, Centre(1, 2), Centre(2, 1), {}, waypoints).Ok());
    ExpectLegalCellPath(pair, astar.GetCellPath());
    EXPECT_GT(astar.GetCellPath().size(), 2u);
    EXPECT_EQ(PathCost(astar.GetCellPath()), ReferenceCost(pair, {1, 2}, {2, 1}));
    for (std::size_t i = 1; i < waypoints.size(); ++i)
    {
        EXPECT_TRUE(pair.IsSegmentWalkable(waypoints[i - 1], waypoints[i])) << "segment " << i;
    }

    // A diagonal line of blocks is a closed wall for an agent that may not cut corners.
    NavGrid line = MakeGrid({
        "...#",
        "..#.",
        ".#..",
        "#...",
    });
    Status crossed = astar.FindPath(line, Centre(0, 1), Centre(1, 0), {}, waypoints);
    EXPECT_FALSE(crossed.Ok());
    EXPECT_TRUE(waypoints.empty());
}

TEST(GridAStar, ReportsUnreachableAndUnsnappableGoals)
{
    NavGrid grid = MakeGrid({
        "..........",
        "......###.",
        "......#.#.",
        "......###.",
        "..........",
        "#######...",
        "#######...",
        "#######...",
        "#######...",
        "#######...",
        "#######...",
    });
    GridAStar astar;
    std::vector<Vec2> waypoints;

    struct Case
    {
        const char* name;
        Vec2 from;
        Vec2 to;
        const char* reason;
    };
    const Case cases[] = {
        {"walled-in goal", Centre(0, 8), Centre(7, 8), "cannot be reached"},
        {"goal deep inside a block", Centre(0, 8), Centre(0, 0), "of the goal"},
        {"start deep inside a block", Centre(0, 0), Centre(0, 8), "of the start"},
        {"goal far off the grid", Centre(0, 8), Vec2{500.0f, 5.0f}, "of the goal"},
        {"not a number", Vec2{NAN, 1.0f}, Centre(0, 8), "finite"},
    };
    for (const Case& c : cases)
    {
        waypoints.assign(3, Vec2{});
        Status status = astar.FindPath(grid, c.from, c.to, {}, waypoints);
        ASSERT_FALSE(status.Ok()) << c.name;
        EXPECT_NE(status.GetError().Message().find(c.reason), std::string::npos)
            << c.name << ": " << status.GetError().Message();
        EXPECT_TRUE(waypoints.empty()) << c.name;
    }

    // The same goal with a wider snap reach is found: the limit is the option, not a fixed number.
    GridPathOptions wide;
    wide.maxSnapCells = 8;
    EXPECT_TRUE(astar.FindPath(grid, Centre(0, 8), Centre(0, 0), wide, waypoints).Ok());
}

TEST(GridAStar, StartAndGoalInsideObstaclesSnapToNearestWalkableCell)
{
    NavGrid grid = MakeGrid({
        "........",
        "........",
        "..###...",
        "..###...",
        "........",
    });
    GridAStar astar;
    std::vector<Vec2> waypoints;
    GridPathOptions raw;
    raw.smooth = false;
    // (2.2, 2.9) sits in the blocked cell (2, 2); its nearest open centre is (2.5, 3.5) above it.
    Vec2 from{2.2f, 2.9f};
    Vec2 to{4.9f, 1.4f};
    ASSERT_TRUE(astar.FindPath(grid, from, to, raw, waypoints).Ok());
    ASSERT_GE(waypoints.size(), 3u);
    EXPECT_EQ(waypoints.front(), from);
    EXPECT_EQ(waypoints[1], Centre(2, 3));
    EXPECT_EQ(astar.GetCellPath().front(), (GridCell{2, 3}));
    EXPECT_EQ(astar.GetCellPath().back(), (GridCell{5, 1}));
    EXPECT_EQ(waypoints[waypoints.size() - 2], Centre(5, 1));
    EXPECT_EQ(waypoints.back(), to);
    ExpectLegalCellPath(grid, astar.GetCellPath());

    // Smoothing may not skip the way out: the exact start has no line of sight from inside the block.
    ASSERT_TRUE(astar.FindPath(grid, from, to, {}, waypoints).Ok());
    ASSERT_GE(waypoints.size(), 3u);
    EXPECT_EQ(waypoints[1], Centre(2, 3));
}

// A goal inside a block whose nearest open cell is a pocket the start cannot reach: asked to, the search lets
// the nearest open cell the start does reach stand in, so a walker comes as close as it can instead of
// standing still. A goal on an open cell that cannot be reached stays unreachable (the walled-in case above).
TEST(GridAStar, GoalSnapsPastAPocketTheStartCannotReach)
{
    NavGrid grid = MakeGrid({
        "........",
        "..#####.",
        "..#.###.",
        "..#####.",
        "........",
    });
    GridAStar astar;
    std::vector<Vec2> waypoints;
    const Vec2 to = Centre(4, 2); // blocked; the open cell (3, 2) beside it is walled in
    EXPECT_FALSE(astar.FindPath(grid, Centre(0, 0), to, {}, waypoints).Ok()) << "only when asked";
    GridPathOptions walker;
    walker.reachableGoal = true;
    ASSERT_TRUE(astar.FindPath(grid, Centre(0, 0), to, walker, waypoints).Ok());
    const GridCell end = astar.GetCellPath().back();
    EXPECT_TRUE(end == (GridCell{4, 0}) || end == (GridCell{4, 4})) << end.x << " " << end.y;
    ExpectLegalCellPath(grid, astar.GetCellPath());
    EXPECT_EQ(waypoints.back(), to);
}

TEST(GridAStar, SmoothingDropsCollinearPointsAndKeepsCorners)
{
    NavGrid grid = MakeGrid({
        "#########",
        "#.......#",
        "#######.#",
        "#######.#",
        "#######.#",
        "#########",
    });
    GridAStar astar;
    std::vector<Vec2> waypoints;
    GridPathOptions raw;
    raw.smooth = false;

    // A straight corridor: only the two exact ends remain, with or without the line-of-sight pass.
    ASSERT_TRUE(astar.FindPath(grid, Centre(1, 4), Centre(6, 4), raw, waypoints).Ok());
    EXPECT_EQ(waypoints, (std::vector<Vec2>{Centre(1, 4), Centre(6, 4)}));

    // An L: the corner cell is the only point between the ends; cutting it would cross the wall.
    Vec2 from{1.2f, 4.5f};
    Vec2 to{7.5f, 1.2f};
    for (bool smooth : {false, true})
    {
        GridPathOptions options;
        options.smooth = smooth;
        ASSERT_TRUE(astar.FindPath(grid, from, to, options, waypoints).Ok());
        EXPECT_EQ(waypoints, (std::vector<Vec2>{from, Centre(7, 4), to})) << "smooth " << smooth;
    }
}

TEST(GridAStar, SmoothedPathsNeverCrossWallsOnScatteredMaps)
{
    Random random(7);
    GridAStar astar;
    std::vector<Vec2> waypoints;
    int found = 0;
    for (int map = 0; map < 20; ++map)
    {
        Result<NavGrid> made = NavGrid::Create({Vec2{-3.0f, 2.0f}, 0.5f, 30, 20, 0.0f});
        ASSERT_TRUE(made.Ok());
        NavGrid& grid = made.Value();
        for (int i = 0; i < 150; ++i)
        {
            grid.SetWalkable({random.Range(0, 30), random.Range(0, 20)}, false);
        }
        for (int trial = 0; trial < 10; ++trial)
        {
            GridCell a{random.Range(0, 30), random.Range(0, 20)};
            GridCell b{random.Range(0, 30), random.Range(0, 20)};
            if (!grid.IsWalkable(a) || !grid.IsWalkable(b))
            {
                continue;
            }
            Vec2 from = grid.CellCenter(a) + Vec2{random.Range(-0.2f, 0.2f), random.Range(-0.2f, 0.2f)};
            Vec2 to = grid.CellCenter(b) + Vec2{random.Range(-0.2f, 0.2f), random.Range(-0.2f, 0.2f)};
            Status status = astar.FindPath(grid, from, to, {}, waypoints);
            int best = ReferenceCost(grid, a, b);
            ASSERT_EQ(status.Ok(), best != INT_MAX) << "map " << map << " trial " << trial;
            if (!status.Ok())
            {
                continue;
            }
            ++found;
            EXPECT_EQ(PathCost(astar.GetCellPath()), best) << "map " << map << " trial " << trial;
            ExpectLegalCellPath(grid, astar.GetCellPath());
            EXPECT_EQ(waypoints.front(), from);
            EXPECT_EQ(waypoints.back(), to);
            for (std::size_t i = 1; i < waypoints.size(); ++i)
            {
                ASSERT_TRUE(grid.IsSegmentWalkable(waypoints[i - 1], waypoints[i]))
                    << "map " << map << " trial " << trial << " segment " << i;
            }
        }
    }
    EXPECT_GT(found, 50) << "the maps are too crowded to exercise the search";
}

TEST(GridAStar, SmoothingAsksTheCallersClearTestAndObeysIt)
{
    NavGrid grid = MakeGrid({
        "..........",
        "..........",
        "..........",
        "...####...",
        "..........",
        "..........",
    });
    GridAStar astar;
    std::vector<Vec2> raw;
    GridPathOptions noSmoothing;
    noSmoothing.smooth = false;
    Vec2 from = Centre(1, 1);
    Vec2 to = Centre(8, 4);
    ASSERT_TRUE(astar.FindPath(grid, from, to, noSmoothing, raw).Ok());
    ASSERT_GT(raw.size(), 2u);

    // A test that refuses everything keeps every turn.
    int calls = 0;
    GridPathOptions refuse;
    refuse.clear = [&](Vec2, Vec2)
    {
        ++calls;
        return false;
    };
    std::vector<Vec2> waypoints;
    ASSERT_TRUE(astar.FindPath(grid, from, to, refuse, waypoints).Ok());
    EXPECT_EQ(waypoints, raw);
    EXPECT_GT(calls, 0);

    // A test that allows everything still cannot take the path through the wall: the grid must agree.
    GridPathOptions allow;
    allow.clear = [](Vec2, Vec2) { return true; };
    ASSERT_TRUE(astar.FindPath(grid, from, to, allow, waypoints).Ok());
    std::vector<Vec2> gridOnly;
    ASSERT_TRUE(astar.FindPath(grid, from, to, {}, gridOnly).Ok());
    EXPECT_EQ(waypoints, gridOnly);
    EXPECT_LT(waypoints.size(), raw.size());
    for (std::size_t i = 1; i < waypoints.size(); ++i)
    {
        EXPECT_TRUE(grid.IsSegmentWalkable(waypoints[i - 1], waypoints[i])) << "segment " << i;
    }

    // Where the grid sees a straight line, the caller's test decides: here it keeps the turn.
    ASSERT_TRUE(astar.FindPath(grid, Centre(0, 0), Centre(9, 1), noSmoothing, raw).Ok());
    ASSERT_EQ(raw.size(), 3u);
    ASSERT_TRUE(astar.FindPath(grid, Centre(0, 0), Centre(9, 1), {}, gridOnly).Ok());
    EXPECT_EQ(gridOnly, (std::vector<Vec2>{Centre(0, 0), Centre(9, 1)}));
    ASSERT_TRUE(astar.FindPath(grid, Centre(0, 0), Centre(9, 1), refuse, waypoints).Ok());
    EXPECT_EQ(waypoints, raw);
}

TEST(GridAStar, SameRequestGivesSamePathAcrossSearchesAndInstances)
{
    // An open floor has many equally short paths: only the fixed tie-break makes the choice repeatable.
    Result<NavGrid> made = NavGrid::Create({Vec2{0, 0}, 0.25f, 60, 40, 0.0f});
    ASSERT_TRUE(made.Ok());
    NavGrid& grid = made.Value();
    for (int y = 5; y < 35; ++y)
    {
        grid.SetWalkable({30, y}, false);
    }
    GridPathOptions raw;
    raw.smooth = false;
    Vec2 from{1.1f, 5.0f};
    Vec2 to{13.7f, 4.3f};

    GridAStar first;
    std::vector<Vec2> a;
    ASSERT_TRUE(first.FindPath(grid, from, to, raw, a).Ok());
    std::vector<GridCell> cellsA = first.GetCellPath();

    // Other searches in between leave stale generation stamps behind; they must not leak into this one.
    std::vector<Vec2> scratch;
    ASSERT_TRUE(first.FindPath(grid, to, from, raw, scratch).Ok());
    ASSERT_TRUE(first.FindPath(grid, Vec2{7.0f, 9.0f}, Vec2{8.0f, 0.2f}, raw, scratch).Ok());
    ASSERT_FALSE(first.FindPath(grid, from, Vec2{-50.0f, 0.0f}, raw, scratch).Ok());
    std::vector<Vec2> b;
    ASSERT_TRUE(first.FindPath(grid, from, to, raw, b).Ok());
    EXPECT_EQ(a, b);
    EXPECT_EQ(cellsA, first.GetCellPath());

    GridAStar fresh;
    std::vector<Vec2> c;
    ASSERT_TRUE(fresh.FindPath(grid, from, to, raw, c).Ok());
    EXPECT_EQ(a, c);
    EXPECT_EQ(cellsA, fresh.GetCellPath());
}

// One flood gives every cell the cost a search to it would find, with the same moves and corner rule, and
// stale stamps of searches in between never leak into it.
TEST(GridAStar, FilledCostsMatchTheSearchToEveryCell)
{
    Random random(11);
    GridAStar flood;
    GridAStar astar;
    std::vector<int> costs;
    std::vector<Vec2> waypoints;
    int reached = 0;
    int unreached = 0;
    for (int map = 0; map < 10; ++map)
    {
        Result<NavGrid> made = NavGrid::Create({Vec2{1.0f, -2.0f}, 0.5f, 24, 16, 0.0f});
        ASSERT_TRUE(made.Ok());
        NavGrid& grid = made.Value();
        for (int i = 0; i < 110; ++i)
        {
            grid.SetWalkable({random.Range(0, 24), random.Range(0, 16)}, false);
        }
        GridCell a{random.Range(0, 24), random.Range(0, 16)};
        grid.SetWalkable(a, true);
        ASSERT_TRUE(flood.FillCosts(grid, grid.CellCenter(a), 0, costs).Ok());
        ASSERT_EQ(costs.size(), static_cast<std::size_t>(grid.GetCellCount()));
        EXPECT_EQ(costs[static_cast<std::size_t>(grid.IndexOf(a))], 0);
        for (int index = 0; index < grid.GetCellCount(); ++index)
        {
            GridCell b = grid.CellOf(index);
            int cost = costs[static_cast<std::size_t>(index)];
            if (!grid.IsWalkable(b))
            {
                EXPECT_EQ(cost, GridAStar::kUnreachable);
                continue;
            }
            bool found = astar.FindPath(grid, grid.CellCenter(a), grid.CellCenter(b), {}, waypoints).Ok();
            ASSERT_EQ(found, cost != GridAStar::kUnreachable)
                << "map " << map << " cell " << b.x << "," << b.y;
            if (found)
            {
                ++reached;
                EXPECT_EQ(cost, PathCost(astar.GetCellPath()))
                    << "map " << map << " cell " << b.x << "," << b.y;
            }
            else
            {
                ++unreached;
            }
        }
    }
    EXPECT_GT(reached, 1000);
    EXPECT_GT(unreached, 20) << "the maps are too open to show walled-off cells";
}

TEST(GridAStar, FilledCostsSnapTheStartOrFailWithNothingReached)
{
    NavGrid grid = MakeGrid({
        "....",
        ".##.",
        ".##.",
        "....",
    });
    GridAStar astar;
    std::vector<int> costs;
    // Inside the block the start walks out to the nearest open cell, which then costs nothing.
    ASSERT_TRUE(astar.FillCosts(grid, Centre(1, 1), 1, costs).Ok());
    EXPECT_EQ(costs[static_cast<std::size_t>(grid.IndexOf({1, 0}))], 0);
    EXPECT_EQ(costs[static_cast<std::size_t>(grid.IndexOf({3, 3}))], 5 * GridAStar::kStraightCost);

    for (Vec2 bad : {Centre(1, 1), Vec2{NAN, 0.0f}, Vec2{-40.0f, 2.0f}})
    {
        EXPECT_FALSE(astar.FillCosts(grid, bad, 0, costs).Ok());
        ASSERT_EQ(costs.size(), 16u);
        for (int cost : costs)
        {
            EXPECT_EQ(cost, GridAStar::kUnreachable);
        }
    }
}

} // namespace
} // namespace engine
