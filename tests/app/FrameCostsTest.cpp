// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/FrameCosts.h"

#include <gtest/gtest.h>

namespace app
{
namespace
{

TEST(FrameCostsTest, NamesTheWorstFrameByItsNumberAndGameTime)
{
    FrameCosts costs;
    const double perFrame[] = {0.000020, 0.000010, 0.000900, 0.000030, 0.000900, 0.000015};
    double time = 0.0;
    for (double cost : perFrame)
    {
        time += 1.0 / 60.0;
        costs.Add(cost, time);
    }
    engine::Json s = costs.Summary();
    EXPECT_EQ(s["frames"], 6);
    EXPECT_DOUBLE_EQ(s["worst_us"].get<double>(), 900.0);
    // Of two equal spikes the first is named, so the same run names the same frame.
    EXPECT_EQ(s["worst_frame"], 2);
    EXPECT_DOUBLE_EQ(s["worst_time"].get<double>(), 0.05);
    EXPECT_DOUBLE_EQ(s["p50_us"].get<double>(), 20.0);

    engine::Json none = FrameCosts{}.Summary();
    EXPECT_EQ(none["frames"], 0);
    EXPECT_EQ(none["worst_frame"], 0);
    EXPECT_DOUBLE_EQ(none["worst_us"].get<double>(), 0.0);
}

} // namespace
} // namespace app
