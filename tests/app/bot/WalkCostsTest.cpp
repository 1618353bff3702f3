// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/bot/WalkCosts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/path/GridAStar.h"
#include "platform/path/NavGrid.h"

// The bot's walking costs are flooded only as far as its questions need and kept between surveys; every
// answer must still be the path code's own full flood, whatever order the cells are asked in and however
// the kept floods are reused and given up.
namespace app
{
namespace
{

// Maps are written top row first, like a picture: the last line is row y = 0. Cells are 1 m.
engine::NavGrid MakeGrid(const std::vector<std::string>& rows)
{
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    engine::Result<engine::NavGrid> made =
        engine::NavGrid::Create({engine::Vec2{0, 0}, 1.0f, width, height, 0.0f});
    EXPECT_TRUE(made.Ok());
    engine::NavGrid grid = std::move(made.Value());
    grid.Build(
        [&](engine::Vec2 c, float)
        {
            const int x = static_cast<int>(std::floor(c.x));
            const int y = static_cast<int>(std::floor(c.y));
            return rows[static_cast<std::size_t>(height - 1 - y)][static_cast<std::size_t>(x)] == '#';
        });
    return grid;
}

/// Every cell's answer from walk against GridAStar's flood from start, asked in the order given.
void ExpectSameAsFullFlood(const engine::NavGrid& grid, WalkCosts& walk, engine::GridCell start,
                           const std::vector<int>& order, const std::string& what)
{
    engine::GridAStar astar;
    std::vector<int> full;
    ASSERT_TRUE(astar.FillCosts(grid, grid.CellCenter(start), 0, full).Ok()) << what;
    walk.From(start);
    for (int index : order)
    {
        const engine::GridCell cell = grid.CellOf(index);
        const int cost = full[static_cast<std::size_t>(index)];
        // Asked before the flood has come this far as often as after.
        ASSERT_EQ(walk.CanReach(cell), cost != WalkCosts::kUnreachable)
            << what << ": cell " << cell.x << "," << cell.y << " from " << start.x << "," << start.y;
        ASSERT_EQ(walk.CostTo(cell), cost)
            << what << ": cell " << cell.x << "," << cell.y << " from " << start.x << "," << start.y;
    }
}

std::vector<int> Scattered(int count, engine::Random& random)
{
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        order[static_cast<std::size_t>(i)] = i;
    }
    for (int i = count - 1; i > 0; --i)
    {
        std::swap(order[static_cast<std::size_t>(i)],
                  order[static_cast<std::size_t>(random.Range(0, i + 1))]);
    }
    return order;
}

TEST(WalkCosts, AnswersAsTheFullFloodOnWallsPocketsCornersAndEdges)
{
    // A wall with a door, a walled-in pocket of open cells, two blocks touching at a corner (no diagonal
    // squeeze between them) and open cells along every edge of the grid.
    engine::NavGrid grid = MakeGrid({
        "..........",
        ".###.####.",
        ".#.#....#.",
        ".###.#..#.",
        ".....#.##.",
        "......#...",
        "..#.......",
    });
    WalkCosts walk;
    walk.Reset(grid, 2);
    engine::Random random(7);
    const std::vector<engine::GridCell> starts{{0, 0}, {9, 6}, {6, 3}, {4, 2}};
    for (engine::GridCell start : starts)
    {
        ExpectSameAsFullFlood(grid, walk, start, Scattered(grid.GetCellCount(), random), "scattered");
    }
    // The pocket's cell is open but never reached; a blocked cell and cells off the grid are unreachable.
    walk.From(engine::GridCell{0, 0});
    EXPECT_EQ(walk.CostTo({2, 4}), WalkCosts::kUnreachable);
    EXPECT_EQ(walk.CostTo({1, 4}), WalkCosts::kUnreachable);
    EXPECT_EQ(walk.CostTo({-1, 0}), WalkCosts::kUnreachable);
    EXPECT_EQ(walk.CostTo({10, 0}), WalkCosts::kUnreachable);
    // Without a start (a walker off the grid) nothing is reachable, not even the cell it was last asked from.
    walk.From(std::nullopt);
    EXPECT_FALSE(walk.CanReach({0, 0}));
    EXPECT_EQ(walk.CostTo({0, 0}), WalkCosts::kUnreachable);
    EXPECT_EQ(walk.CostTo({1, 0}), WalkCosts::kUnreachable);
}

TEST(WalkCosts, KeptFloodsResumeAndGiveWayAsTheFullFloodAnswers)
{
    engine::Random random(11);
    for (int map = 0; map < 6; ++map)
    {
        engine::Result<engine::NavGrid> made =
            engine::NavGrid::Create({engine::Vec2{1.0f, -2.0f}, 0.5f, 23, 17, 0.0f});
        ASSERT_TRUE(made.Ok());
        engine::NavGrid& grid = made.Value();
        for (int i = 0; i < 110; ++i)
        {
            grid.SetWalkable({random.Range(0, 23), random.Range(0, 17)}, false);
        }
        std::vector<engine::GridCell> starts;
        for (int i = 0; i < 4; ++i)
        {
            engine::GridCell s{random.Range(0, 23), random.Range(0, 17)};
            grid.SetWalkable(s, true);
            starts.push_back(s);
        }
        WalkCosts walk;
        // Two kept floods for four starts: each start is left half asked, taken up again, or given up and
        // flooded afresh.
        walk.Reset(grid, 2);
        const int count = grid.GetCellCount();
        for (int round = 0; round < 3; ++round)
        {
            for (engine::GridCell start : starts)
            {
                std::vector<int> order = Scattered(count, random);
                order.resize(static_cast<std::size_t>(round == 2 ? count : count / 8));
                ExpectSameAsFullFlood(grid, walk, start, order, "map " + std::to_string(map));
            }
        }
        // A change to the grid after Reset is not seen until the next Reset.
        grid.SetWalkable(starts[0], false);
        grid.SetWalkable(starts[1], true);
        walk.Reset(grid, 3);
        ExpectSameAsFullFlood(grid, walk, starts[1], Scattered(count, random), "after a reset");
    }
}

TEST(WalkCosts, FloodsOnlyAsFarAsTheQuestionsNeed)
{
    engine::Result<engine::NavGrid> made =
        engine::NavGrid::Create({engine::Vec2{0, 0}, 0.25f, 120, 80, 0.0f});
    ASSERT_TRUE(made.Ok());
    engine::NavGrid& grid = made.Value();
    WalkCosts walk;
    walk.Reset(grid, 1);
    walk.From(engine::GridCell{10, 10});
    EXPECT_EQ(walk.CostTo({12, 10}), 2 * engine::GridAStar::kStraightCost);
    EXPECT_LT(walk.SettledCount(), 100u) << "a question next to the start floods the whole grid";
    EXPECT_EQ(walk.CostTo({119, 79}),
              69 * engine::GridAStar::kDiagonalCost + 40 * engine::GridAStar::kStraightCost);
    EXPECT_EQ(walk.SettledCount(), static_cast<std::size_t>(grid.GetCellCount()));
}

} // namespace
} // namespace app
