// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/path/NavGrid.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace engine
{
namespace
{

// Exercises the grid on its own, with plain functions in place of a physics world to say which
// cells are blocked. A grid is made from a checked definition, then filled by a full build, a
// local rebuild or single cell edits. The tests read it back through cell lookup, the search for
// the nearest open cell and the segment test, mostly with positions simple enough to work out by
// hand.
TEST(NavGrid, RejectsUnusableDefinitions)
{
    struct Case
    {
        const char* name;
        NavGridDef def;
    };
    // Every ordered comparison with NaN is false, so a check such as "size <= 0" would let it
    // through; it needs cases of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 100000 x 100000 is 10^10 cells, more than a 32-bit int can hold, so the limit must not rest
    // on an overflowed product.
    const Case cases[] = {
        {"zero cell size", {Vec2{0, 0}, 0.0f, 10, 10, 0.0f}},
        {"negative cell size", {Vec2{0, 0}, -1.0f, 10, 10, 0.0f}},
        {"nan cell size", {Vec2{0, 0}, nan, 10, 10, 0.0f}},
        {"no columns", {Vec2{0, 0}, 1.0f, 0, 10, 0.0f}},
        {"negative rows", {Vec2{0, 0}, 1.0f, 10, -2, 0.0f}},
        {"too many cells", {Vec2{0, 0}, 1.0f, 100000, 100000, 0.0f}},
        {"negative clearance", {Vec2{0, 0}, 1.0f, 10, 10, -0.1f}},
        {"nan origin", {Vec2{nan, 0}, 1.0f, 10, 10, 0.0f}},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(NavGrid::Create(c.def).Ok()) << c.name;
    }
    // A usable definition, with a negative origin, shows that Create does not simply refuse
    // everything.
    EXPECT_TRUE(NavGrid::Create({Vec2{-20, -12}, 0.25f, 160, 96, 0.35f}).Ok());
}

TEST(NavGrid, BuildTestsEachCellCentreWithTheClearance)
{
    Result<NavGrid> made = NavGrid::Create({Vec2{-2.0f, 1.0f}, 0.5f, 8, 6, 0.3f});
    ASSERT_TRUE(made.Ok());
    NavGrid& grid = made.Value();
    // One round post of radius 0.4 at (0, 2.5): a cell is blocked when its test circle reaches it.
    Vec2 post{0.0f, 2.5f};
    std::vector<float> radii;
    grid.Build(
        [&](Vec2 c, float r)
        {
            radii.push_back(r);
            return Vec2::Distance(c, post) < 0.4f + r;
        });
    ASSERT_EQ(radii.size(), 48u);
    for (float r : radii)
    {
        EXPECT_EQ(r, 0.3f);
    }
    for (int y = 0; y < 6; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            Vec2 c = grid.CellCenter({x, y});
            EXPECT_EQ(grid.IsWalkable({x, y}), Vec2::Distance(c, post) >= 0.7f) << x << "," << y;
        }
    }
    // Lower edges belong to the grid and upper edges do not: x runs from -2 to 2, so 1.99 is in
    // column 7 and 2.0 is already outside.
    EXPECT_EQ(grid.CellAt(Vec2{-2.0f, 1.0f}), (GridCell{0, 0}));
    EXPECT_EQ(grid.CellAt(Vec2{1.99f, 3.99f}), (GridCell{7, 5}));
    EXPECT_FALSE(grid.Contains(Vec2{2.0f, 2.0f}));
    EXPECT_FALSE(grid.IsWalkable({-1, 0}));
}

TEST(NavGrid, RebuildTouchesOnlyCellsNearTheBox)
{
    Result<NavGrid> made = NavGrid::Create({Vec2{0, 0}, 1.0f, 20, 20, 0.5f});
    ASSERT_TRUE(made.Ok());
    NavGrid& grid = made.Value();
    grid.Build([](Vec2, float) { return false; });

    // A door (a box from (8, 8) to (10, 9)) closes: cells whose circle reaches it become blocked.
    auto doorClosed = [](Vec2 c, float r)
    {
        // Distance from the point to the box on each axis, zero between its sides. Touching does
        // not count: centre (7.5, 8.5) has dx = 0.5, and 0.25 < 0.25 is false, so with r = 0.5
        // only cells (8, 8) and (9, 8) are blocked.
        float dx = std::fmax(std::fmax(8.0f - c.x, 0.0f), c.x - 10.0f);
        float dy = std::fmax(std::fmax(8.0f - c.y, 0.0f), c.y - 9.0f);
        return dx * dx + dy * dy < r * r;
    };
    int tested = 0;
    grid.Rebuild(Vec2{8.0f, 8.0f}, Vec2{10.0f, 9.0f},
                 [&](Vec2 c, float r)
                 {
                     ++tested;
                     return doorClosed(c, r);
                 });
    // Grown by the 0.5 clearance, the box reaches cells 7 to 10 by 7 to 9, which is 12 of the 400;
    // the limit leaves room for a wider border.
    EXPECT_LT(tested, 40) << "a local rebuild must not test the whole grid";
    for (int y = 0; y < 20; ++y)
    {
        for (int x = 0; x < 20; ++x)
        {
            EXPECT_EQ(grid.IsWalkable({x, y}), !doorClosed(grid.CellCenter({x, y}), 0.5f)) << x << "," << y;
        }
    }

    // It opens again: the same box clears every cell it had blocked.
    std::uint64_t before = grid.GetRevision();
    grid.Rebuild(Vec2{8.0f, 8.0f}, Vec2{10.0f, 9.0f}, [](Vec2, float) { return false; });
    EXPECT_GT(grid.GetRevision(), before);
    // The whole grid is checked, since a rebuild has to open cells as well as block them.
    for (int i = 0; i < grid.GetCellCount(); ++i)
    {
        EXPECT_TRUE(grid.IsWalkable(grid.CellOf(i)));
    }
}

TEST(NavGrid, NearestWalkablePicksTheClosestCentreWithinReach)
{
    Result<NavGrid> made = NavGrid::Create({Vec2{0, 0}, 1.0f, 12, 12, 0.0f});
    ASSERT_TRUE(made.Ok());
    NavGrid& grid = made.Value();
    // Block a 7 x 7 square (cells 2..8); its middle cell (5, 5) is 4 rings from open floor.
    for (int y = 2; y <= 8; ++y)
    {
        for (int x = 2; x <= 8; ++x)
        {
            grid.SetWalkable({x, y}, false);
        }
    }
    EXPECT_EQ(grid.NearestWalkable(Vec2{3.5f, 3.5f}, 0), std::nullopt);
    EXPECT_EQ(grid.NearestWalkable(Vec2{2.2f, 5.5f}, 1), (GridCell{1, 5}));
    // The reach counts rings of cells around the start. Three rings from (5, 5) cover cells 2 to
    // 8, exactly the blocked square, so the fourth is the first with open floor.
    EXPECT_EQ(grid.NearestWalkable(Vec2{5.5f, 5.5f}, 3), std::nullopt);
    std::optional<GridCell> middle = grid.NearestWalkable(Vec2{5.5f, 5.5f}, 4);
    ASSERT_TRUE(middle.has_value());
    // Four cells tie at distance 4, one on each side, and any of them will do. A corner of the
    // ring would sum to 8.
    EXPECT_EQ(std::abs(middle->x - 5) + std::abs(middle->y - 5), 4) << "an edge cell, not a far corner";
    // A point on open floor is its own cell; a point just off the grid snaps onto it.
    EXPECT_EQ(grid.NearestWalkable(Vec2{10.5f, 0.5f}, 2), (GridCell{10, 0}));
    EXPECT_EQ(grid.NearestWalkable(Vec2{12.3f, 0.5f}, 2), (GridCell{11, 0}));
    EXPECT_EQ(grid.NearestWalkable(Vec2{40.0f, 0.5f}, 2), std::nullopt);

    // A ring-r corner is farther than the middle of ring r + 1's side: the search must look past it.
    Result<NavGrid> made2 = NavGrid::Create({Vec2{0, 0}, 1.0f, 12, 12, 0.0f});
    ASSERT_TRUE(made2.Ok());
    NavGrid& open = made2.Value();
    for (int i = 0; i < open.GetCellCount(); ++i)
    {
        open.SetWalkable(open.CellOf(i), false);
    }
    open.SetWalkable({9, 9}, true);  // ring 4 corner from (5, 5): 5.66 away
    open.SetWalkable({5, 10}, true); // ring 5 side: 5.0 away
    EXPECT_EQ(open.NearestWalkable(Vec2{5.5f, 5.5f}, 6), (GridCell{5, 10}));
}

TEST(NavGrid, SegmentTestRefusesBlockedCellsAndGrazedCorners)
{
    Result<NavGrid> made = NavGrid::Create({Vec2{0, 0}, 1.0f, 6, 6, 0.0f});
    ASSERT_TRUE(made.Ok());
    NavGrid& grid = made.Value();
    grid.SetWalkable({2, 2}, false);

    struct Case
    {
        const char* name;
        Vec2 a;
        Vec2 b;
        bool clear;
    };
    // The shallow line climbs from y = 1.5 to 1.9 and so stays under the block, which covers 2 to
    // 3 on both axes.
    const Case cases[] = {
        {"open row", {0.5f, 0.5f}, {5.5f, 0.5f}, true},
        {"through the block", {0.5f, 2.5f}, {5.5f, 2.5f}, false},
        {"diagonal through the block", {0.5f, 0.5f}, {4.5f, 4.5f}, false},
        {"exactly past the block's corner", {1.0f, 4.0f}, {4.0f, 1.0f}, false},
        {"shallow miss below the block", {0.5f, 1.5f}, {5.5f, 1.9f}, true},
        {"ending inside the block", {0.5f, 0.5f}, {2.5f, 2.5f}, false},
        {"leaving the grid", {0.5f, 0.5f}, {6.5f, 0.5f}, false},
        {"zero length", {4.5f, 4.5f}, {4.5f, 4.5f}, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(grid.IsSegmentWalkable(c.a, c.b), c.clear) << c.name;
        // The answer must not depend on direction. Reversed, the line that leaves the grid starts
        // outside it and must still be refused.
        EXPECT_EQ(grid.IsSegmentWalkable(c.b, c.a), c.clear) << c.name << " (reversed)";
    }
}

} // namespace
} // namespace engine
