// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/path/PathService.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine
{
namespace
{

// A 10 x 10 m room with a wall across the middle (x = 5, y 0..7) and a closed box around (8.5, 8.5).
class PathServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Result<NavGrid> made = NavGrid::Create({Vec2{0, 0}, 0.5f, 20, 20, 0.0f});
        ASSERT_TRUE(made.Ok());
        NavGrid& grid = made.Value();
        for (int y = 0; y < 14; ++y)
        {
            grid.SetWalkable({10, y}, false);
        }
        for (int i = 15; i <= 19; ++i)
        {
            grid.SetWalkable({i, 15}, false);
            grid.SetWalkable({15, i}, false);
        }
        service.SetGrid(std::move(made.Value()));
    }

    struct Delivery
    {
        std::string who;
        Path path;
    };
    PathCallback Record(std::string who)
    {
        return [this, who](const Path& p) { deliveries.push_back({who, p}); };
    }

    PathService service;
    std::vector<Delivery> deliveries;
};

TEST_F(PathServiceTest, AnswersInTheNextUpdateNeverInsideStartPath)
{
    EXPECT_TRUE(service.IsDone(1)) << "a requester with no request is done";
    Vec2 from{1.0f, 1.0f};
    Vec2 to{9.0f, 1.0f};
    service.StartPath(1, from, to, Record("a"));
    EXPECT_TRUE(deliveries.empty());
    EXPECT_FALSE(service.IsDone(1));

    service.Update();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(service.IsDone(1));
    const Path& p = deliveries[0].path;
    ASSERT_FALSE(p.HasError()) << p.error->Message();
    ASSERT_GE(p.waypoints.size(), 3u) << "the wall is in the way";
    EXPECT_EQ(p.waypoints.front(), from);
    EXPECT_EQ(p.waypoints.back(), to);

    service.Update();
    EXPECT_EQ(deliveries.size(), 1u) << "each request is answered once";
}

// A target standing in the closed box's wall, nearer the box's inside than the room: the walker's path ends
// at the nearest cell it can reach, outside the box, instead of failing and leaving it standing still.
TEST_F(PathServiceTest, TargetInAWallBesideAClosedPocketIsApproachedFromTheRoom)
{
    const Vec2 to{7.9f, 8.75f};
    service.StartPath(1, {1.0f, 9.0f}, to, Record("a"));
    service.Update();
    ASSERT_EQ(deliveries.size(), 1u);
    const Path& p = deliveries[0].path;
    ASSERT_FALSE(p.HasError()) << p.error->Message();
    ASSERT_GE(p.waypoints.size(), 2u);
    EXPECT_EQ(p.waypoints.back(), to);
    EXPECT_LT(p.waypoints[p.waypoints.size() - 2].x, 7.5f) << "the last open cell is on the room's side";
}

TEST_F(PathServiceTest, NewRequestReplacesTheRequestersPendingOne)
{
    service.StartPath(1, Vec2{1, 1}, Vec2{2, 1}, Record("first"));
    service.StartPath(2, Vec2{1, 1}, Vec2{3, 3}, Record("other"));
    service.StartPath(1, Vec2{1, 1}, Vec2{4, 4}, Record("second"));
    EXPECT_EQ(service.GetPendingCount(), 2u);
    service.Update();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].who, "other") << "answers keep the order of the live requests";
    EXPECT_EQ(deliveries[1].who, "second");
    EXPECT_EQ(deliveries[1].path.waypoints.back(), (Vec2{4, 4}));

    service.StartPath(3, Vec2{1, 1}, Vec2{2, 2}, Record("cancelled"));
    service.Cancel(3);
    EXPECT_TRUE(service.IsDone(3));
    service.Update();
    EXPECT_EQ(deliveries.size(), 2u);
}

TEST_F(PathServiceTest, DeliversErrorsThroughTheCallback)
{
    service.StartPath(1, Vec2{1, 1}, Vec2{8.6f, 8.6f}, Record("boxed in"));
    service.Update();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(deliveries[0].path.HasError());
    EXPECT_TRUE(deliveries[0].path.waypoints.empty());
    EXPECT_TRUE(service.IsDone(1));

    service.ClearGrid();
    service.StartPath(1, Vec2{1, 1}, Vec2{2, 1}, Record("no grid"));
    service.Update();
    ASSERT_EQ(deliveries.size(), 2u);
    ASSERT_TRUE(deliveries[1].path.HasError());
    EXPECT_NE(deliveries[1].path.error->Message().find("grid"), std::string::npos);
}

TEST_F(PathServiceTest, RequestsMadeByCallbacksWaitForTheNextUpdate)
{
    // The pattern of an enemy that asks again as soon as it is answered.
    int answers = 0;
    PathCallback again;
    again = [&](const Path& p)
    {
        EXPECT_FALSE(p.HasError());
        EXPECT_TRUE(service.IsDone(7)) << "the answered request no longer counts as pending";
        ++answers;
        service.StartPath(7, Vec2{1, 1}, Vec2{2, 9}, again);
        EXPECT_FALSE(service.IsDone(7));
    };
    service.StartPath(7, Vec2{1, 1}, Vec2{2, 9}, again);
    service.Update();
    EXPECT_EQ(answers, 1);
    service.Update();
    EXPECT_EQ(answers, 2);

    // A callback may cancel another requester's request that is due in the same update.
    service.Cancel(7);
    service.StartPath(1, Vec2{1, 1}, Vec2{2, 1}, [&](const Path&) { service.Cancel(2); });
    service.StartPath(2, Vec2{1, 1}, Vec2{3, 1}, Record("cancelled by 1"));
    service.Update();
    EXPECT_TRUE(deliveries.empty());
    EXPECT_TRUE(service.IsDone(2));
}

TEST_F(PathServiceTest, BudgetSpreadsRequestsOverUpdatesInRequestOrder)
{
    // A budget of one cell answers one live request per Update; replaced and cancelled ones cost nothing
    // and do not use up the Update.
    service.SetCellBudget(1);
    service.StartPath(1, Vec2{1, 1}, Vec2{9, 1}, Record("a"));
    service.StartPath(2, Vec2{1, 1}, Vec2{9, 2}, Record("replaced"));
    service.StartPath(3, Vec2{1, 1}, Vec2{9, 3}, Record("cancelled"));
    service.StartPath(4, Vec2{1, 1}, Vec2{9, 4}, Record("b"));
    service.StartPath(2, Vec2{1, 1}, Vec2{9, 5}, Record("c"));
    service.Cancel(3);

    std::vector<std::size_t> answeredPerUpdate;
    for (int frame = 0; frame < 4; ++frame)
    {
        std::size_t before = deliveries.size();
        service.Update();
        answeredPerUpdate.push_back(deliveries.size() - before);
        if (frame == 0)
        {
            EXPECT_FALSE(service.IsDone(4)) << "a request left for a later frame is still pending";
            EXPECT_FALSE(service.IsDone(2));
        }
    }
    EXPECT_EQ(answeredPerUpdate, (std::vector<std::size_t>{1, 1, 1, 0}));
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_EQ(deliveries[0].who, "a");
    EXPECT_EQ(deliveries[1].who, "b");
    EXPECT_EQ(deliveries[2].who, "c");
    EXPECT_EQ(deliveries[2].path.waypoints.back(), (Vec2{9, 5}));
    EXPECT_EQ(service.GetPendingCount(), 0u);
}

TEST(PathServiceBudget, EightRequestsAcrossALargeArenaNeverShareOneFrame)
{
    // 40 x 24 m in quarter-metre cells, with two long walls that make a path across wind round them: each
    // search closes thousands of cells, the case that once took 4 ms of a single frame.
    Result<NavGrid> made = NavGrid::Create({Vec2{0, 0}, 0.25f, 160, 96, 0.0f});
    ASSERT_TRUE(made.Ok());
    NavGrid& grid = made.Value();
    for (int y = 0; y < 80; ++y)
    {
        grid.SetWalkable({50, y}, false);
    }
    for (int y = 16; y < 96; ++y)
    {
        grid.SetWalkable({110, y}, false);
    }
    PathService service;
    service.SetGrid(std::move(made.Value()));

    std::vector<int> order;
    for (int id = 1; id <= 8; ++id)
    {
        service.StartPath(static_cast<PathRequester>(id), Vec2{1.0f, 1.0f + 2.0f * static_cast<float>(id)},
                          Vec2{39.0f, 22.0f},
                          [&order, id](const Path& p)
                          {
                              EXPECT_FALSE(p.HasError());
                              order.push_back(id);
                          });
    }
    int updates = 0;
    int largestUpdate = 0;
    while (service.GetPendingCount() > 0 && updates < 20)
    {
        std::size_t before = order.size();
        service.Update();
        ++updates;
        largestUpdate = std::max(largestUpdate, service.GetLastUpdateCells());
        EXPECT_GE(order.size(), before + 1) << "every Update answers at least one request";
        EXPECT_LT(order.size(), before + 8) << "eight long searches never share one Update";
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "answers keep the order of the requests";
    EXPECT_GT(updates, 1);
    // One search past the budget at most: the budget is checked between searches.
    EXPECT_LT(largestUpdate, 2 * PathService::kDefaultCellBudget + 160 * 96);
}

} // namespace
} // namespace engine
