// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/bot/OpenCells.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/path/GridAStar.h"
#include "platform/path/NavGrid.h"

// The bot skips a route search that OpenCells says must fail, so its answer must be the search's own: a
// cell reaches another exactly when GridAStar finds a path between them, on the grid as it stands after
// the cells the bot blocks and opens again.
namespace app
{
namespace
{

using Reach = OpenCells::Reach;

bool SearchFinds(const engine::NavGrid& grid, engine::GridCell a, engine::GridCell b)
{
    engine::GridAStar astar;
    std::vector<engine::Vec2> waypoints;
    engine::GridPathOptions options;
    options.maxSnapCells = 0;
    options.smooth = false;
    return astar.TryFindPath(grid, grid.CellCenter(a), grid.CellCenter(b), options, waypoints);
}

TEST(OpenCells, ReachesExactlyWhereThePathSearchFindsAWay)
{
    engine::Random random(5);
    int reached = 0;
    int cutOff = 0;
    for (int map = 0; map < 8; ++map)
    {
        engine::Result<engine::NavGrid> made =
            engine::NavGrid::Create({engine::Vec2{-3.0f, 1.0f}, 0.25f, 21, 15, 0.0f});
        ASSERT_TRUE(made.Ok());
        engine::NavGrid& grid = made.Value();
        // Scattered blocks, which make pockets, corners touching diagonally and cells cut off at the edges.
        for (int i = 0; i < 95; ++i)
        {
            grid.SetWalkable({random.Range(0, 21), random.Range(0, 15)}, false);
        }
        OpenCells cells;
        cells.Reset(grid);
        for (int round = 0; round < 3; ++round)
        {
            if (round > 0)
            {
                // Cells blocked and opened again on both, as the bot writes dangers in and out.
                for (int i = 0; i < 25; ++i)
                {
                    engine::GridCell c{random.Range(0, 21), random.Range(0, 15)};
                    const bool open = random.Range(0, 3) == 0;
                    grid.SetWalkable(c, open);
                    cells.Set(c, open);
                }
            }
            for (int pair = 0; pair < 60; ++pair)
            {
                engine::GridCell a{random.Range(0, 21), random.Range(0, 15)};
                engine::GridCell b{random.Range(0, 21), random.Range(0, 15)};
                if (!grid.IsWalkable(a) || !grid.IsWalkable(b))
                {
                    continue;
                }
                const bool finds = SearchFinds(grid, a, b);
                ASSERT_EQ(cells.Reaches(a, b, 100000), finds ? Reach::Yes : Reach::No)
                    << "map " << map << " round " << round << ": " << a.x << "," << a.y << " to " << b.x
                    << "," << b.y;
                (finds ? reached : cutOff) += 1;
            }
        }
    }
    EXPECT_GT(reached, 200);
    EXPECT_GT(cutOff, 20) << "the maps are too open to show cut-off cells";
}

TEST(OpenCells, ASmallBudgetLeavesAFarGoalUnknownButNotAWalledInStart)
{
    engine::Result<engine::NavGrid> made = engine::NavGrid::Create({engine::Vec2{0, 0}, 1.0f, 40, 30, 0.0f});
    ASSERT_TRUE(made.Ok());
    engine::NavGrid& grid = made.Value();
    // A 3 x 3 room in the corner whose only door is a diagonal squeeze between two blocks.
    for (int i = 0; i <= 4; ++i)
    {
        grid.SetWalkable({4, i}, false);
        grid.SetWalkable({i, 4}, false);
    }
    grid.SetWalkable({4, 4}, true);
    grid.SetWalkable({5, 5}, true);
    OpenCells cells;
    cells.Reset(grid);
    EXPECT_EQ(cells.Reaches({1, 1}, {30, 20}, 50), Reach::No) << "the squeeze at the corner is no way out";
    EXPECT_FALSE(SearchFinds(grid, {1, 1}, {30, 20}));
    EXPECT_EQ(cells.Reaches({30, 20}, {1, 1}, 50), Reach::Unknown) << "the open hall is more than 50 cells";
    EXPECT_EQ(cells.Reaches({30, 20}, {1, 1}, 100000), Reach::No);
    EXPECT_EQ(cells.Reaches({10, 10}, {30, 20}, 50), Reach::Yes) << "straight across the open hall";
    cells.Set({4, 2}, true);
    grid.SetWalkable({4, 2}, true);
    EXPECT_EQ(cells.Reaches({1, 1}, {30, 20}, 100000), Reach::Yes) << "a door opened in the wall";
    EXPECT_TRUE(SearchFinds(grid, {1, 1}, {30, 20}));
}

} // namespace
} // namespace app
