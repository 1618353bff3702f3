// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Json.h"

namespace app
{

/// The wall-clock cost of each frame of a run, for the report: the median, the 99th percentile and the
/// worst frame in microseconds, so the speed of a change can be judged from one run.
class FrameCosts final
{
public:
    /// Room for this many frames, so measuring does not allocate while the run goes.
    void Reserve(std::size_t frames) { costs.reserve(frames); }
    void Add(double seconds) { costs.push_back(seconds); }
    std::size_t Count() const { return costs.size(); }
    /// {"frames", "p50_us", "p99_us", "worst_us", "total_ms"}; zeros for no frames. Nearest-rank percentiles.
    engine::Json Summary() const;

private:
    std::vector<double> costs;
};

} // namespace app
