// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "platform/time/RoutineScheduler.h"
#include "support/CountingAllocator.h"

namespace engine
{
namespace
{
// Checks that a warmed-up RoutineScheduler runs without using the global allocator. Two hundred
// endless Ticker routines keep waking at periods from 0.05 to 0.35 seconds, while one Short
// routine is started per frame and ends after a single wait. The allocation count is read before
// and after 1000 such frames and must not change.
Routine Ticker(int* counter, double period)
{
    for (;;)
    {
        co_await Wait{period};
        ++*counter;
    }
}

Routine Short(int* counter)
{
    co_await NextFrame{};
    ++*counter;
}
} // namespace

TEST(RoutineScheduler, SteadyStateAllocatesNothing)
{
    RoutineScheduler scheduler;
    int owner = 0;
    int ticks = 0;
    double t = 0.0;
    std::uint64_t frame = 1;
    scheduler.BeginFrame(frame, t, t);
    for (int i = 0; i < 200; ++i)
    {
        scheduler.Start(Ticker(&ticks, 0.05 * (i % 7 + 1)), &owner);
    }
    // Warm up: short routines come and go, so their frames return to the pool.
    for (int i = 0; i < 120; ++i, ++frame, t += 1.0 / 60.0)
    {
        scheduler.BeginFrame(frame, t, t);
        scheduler.Start(Short(&ticks), &owner);
        scheduler.Run();
    }
    // The count covers the whole program, so it is read only after the warm-up, and nothing else
    // may allocate before the second reading.
    long before = test_support::AllocationCount();
    for (int i = 0; i < 1000; ++i, ++frame, t += 1.0 / 60.0)
    {
        scheduler.BeginFrame(frame, t, t);
        scheduler.Start(Short(&ticks), &owner);
        scheduler.Run();
    }
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
    EXPECT_GT(ticks, 1000);
    scheduler.StopAll(&owner);
    EXPECT_EQ(scheduler.Count(), 0u);
}

} // namespace engine
