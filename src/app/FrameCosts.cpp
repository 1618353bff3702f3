// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/FrameCosts.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace app
{

// Reduces the recorded costs to one JSON object. Add fills costs and game times in step, so the
// worst cost's index also finds its time; sorting works on a copy to keep that index valid.
engine::Json FrameCosts::Summary() const
{
    if (costs.empty())
    {
        return {{"frames", 0},      {"p50_us", 0.0},     {"p99_us", 0.0},  {"worst_us", 0.0},
                {"worst_frame", 0}, {"worst_time", 0.0}, {"total_ms", 0.0}};
    }
    const auto worst = static_cast<std::size_t>(std::max_element(costs.begin(), costs.end()) - costs.begin());
    std::vector<double> sorted = costs;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest cost that at least p of the frames do not exceed.
    auto rank = [&](double p)
    {
        // With 5 frames, p = 0.50 gives ceil(2.5) = 3, so sorted[2]; p = 0.99 gives 5, the worst
        // frame.
        auto n = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
        return sorted[std::clamp<std::size_t>(n, 1, sorted.size()) - 1];
    };
    // Seconds to microseconds with one decimal: 0.00123456 becomes 12346 / 10 = 1234.6.
    auto us = [](double s) { return std::round(s * 1e7) / 10.0; };
    return {{"frames", sorted.size()},
            {"p50_us", us(rank(0.50))},
            {"p99_us", us(rank(0.99))},
            {"worst_us", us(sorted.back())},
            {"worst_frame", worst},
            {"worst_time", std::round(gameTimes[worst] * 1000.0) / 1000.0},
            {"total_ms", std::round(std::accumulate(sorted.begin(), sorted.end(), 0.0) * 1e5) / 100.0}};
}

} // namespace app
