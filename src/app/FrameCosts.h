// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Json.h"

namespace app
{

/// The wall-clock cost of each frame of a run, for the report: the median, the 99th percentile and the
/// worst frame in microseconds, so the speed of a change can be judged from one run, and which frame was
/// the worst (its number and the game time it ended at), so a spike can be found again in a trace or a
/// profile of the same seed.
class FrameCosts final
{
public:
    /// Room for this many frames, so measuring does not allocate while the run goes.
    void Reserve(std::size_t frames)
    {
        costs.reserve(frames);
        gameTimes.reserve(frames);
    }
    /// One frame's cost; `gameTime` is the game clock after it.
    void Add(double seconds, double gameTime = 0.0)
    {
        costs.push_back(seconds);
        gameTimes.push_back(gameTime);
    }
    std::size_t Count() const { return costs.size(); }
    /// {"frames", "p50_us", "p99_us", "worst_us", "worst_frame", "worst_time", "total_ms"}; zeros for no
    /// frames. Nearest-rank percentiles; the worst frame is counted from 0, the first of equal costs.
    engine::Json Summary() const;

private:
    std::vector<double> costs;
    std::vector<double> gameTimes;
};

} // namespace app
