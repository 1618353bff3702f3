// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/core/Random.h"

#include <gtest/gtest.h>

namespace engine
{

// Checks the bounds of random numbers and shapes over many draws, and that equal seeds repeat the
// same sequence.
TEST(Random, IntegerRangeExcludesUpperBoundAndReachesLower)
{
    Random rng(7);
    bool sawLow = false;
    for (int i = 0; i < 10000; ++i)
    {
        int v = rng.Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        sawLow |= v == 2;
    }
    EXPECT_TRUE(sawLow);
    // An empty or reversed range does not fail but returns its first argument: (3, 3) gives 3 and
    // (4, 1) gives 4.
    EXPECT_EQ(rng.Range(3, 3), 3);
    EXPECT_EQ(rng.Range(4, 1), 4);
}

TEST(Random, RealsStayInsideClosedRangeAndShapes)
{
    Random rng(11);
    for (int i = 0; i < 10000; ++i)
    {
        float v = rng.Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        ASSERT_LE(rng.InsideUnitCircle().SqrLength(), 1.0f);
        Vec3 s = rng.InsideUnitSphere();
        ASSERT_LE(s.x * s.x + s.y * s.y + s.z * s.z, 1.0f);
    }
}

TEST(Random, SameSeedSameSequence)
{
    Random a(42);
    Random b(42);
    Random c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i)
    {
        // All three generators draw once per turn and so stay in step; a single differing value
        // from seed 43 is enough.
        int va = a.Range(0, 1000);
        ASSERT_EQ(va, b.Range(0, 1000));
        differs |= va != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

} // namespace engine
