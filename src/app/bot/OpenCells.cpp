// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/bot/OpenCells.h"

#include <algorithm>
#include <array>

// Design notes
//
// The walk is depth first, with the step most towards the goal taken first: where the way is open it runs
// straight there, and where the start is walled in it covers the start's patch and stops. Only whether the
// goal is reached is asked, so the order says nothing about the path a search will find.

namespace app
{
namespace
{
/// The eight steps, straight ones first (0-3), then the diagonals (4-7).
constexpr int kStepX[8] = {1, 0, -1, 0, 1, -1, -1, 1};
constexpr int kStepY[8] = {0, 1, 0, -1, 1, 1, -1, -1};

/// For each way to the goal (the signs of dx and dy, as (sy + 1) * 3 + sx + 1), the steps from the one most
/// away from it to the one most towards it: the last pushed of a stack of cells is taken first.
constexpr std::array<std::array<int, 8>, 9> MakeStepsTowards()
{
    std::array<std::array<int, 8>, 9> orders{};
    for (int sy = -1; sy <= 1; ++sy)
    {
        for (int sx = -1; sx <= 1; ++sx)
        {
            std::array<int, 8>& order = orders[static_cast<std::size_t>((sy + 1) * 3 + sx + 1)];
            for (int d = 0; d < 8; ++d)
            {
                order[static_cast<std::size_t>(d)] = d;
            }
            // An insertion sort by agreement with the way, ties in step order.
            for (int i = 1; i < 8; ++i)
            {
                const int d = order[static_cast<std::size_t>(i)];
                const int agree = kStepX[d] * sx + kStepY[d] * sy;
                int j = i;
                for (; j > 0; --j)
                {
                    const int e = order[static_cast<std::size_t>(j - 1)];
                    if (kStepX[e] * sx + kStepY[e] * sy <= agree)
                    {
                        break;
                    }
                    order[static_cast<std::size_t>(j)] = e;
                }
                order[static_cast<std::size_t>(j)] = d;
            }
        }
    }
    return orders;
}
constexpr std::array<std::array<int, 8>, 9> kStepsTowards = MakeStepsTowards();
} // namespace

void OpenCells::Reset(const engine::NavGrid& grid)
{
    width = grid.GetWidth();
    height = grid.GetHeight();
    padded = width + 2;
    const std::uint8_t* walkable = grid.GetWalkableData();
    open.assign(static_cast<std::size_t>(padded) * static_cast<std::size_t>(height + 2), 0);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            open[static_cast<std::size_t>(At({x, y}))] = walkable[y * width + x] != 0 ? 1 : 0;
        }
    }
    visitedAt.assign(open.size(), 0);
    visitStamp = 0;
    pending.clear();
    pending.reserve(open.size());
}

void OpenCells::Set(engine::GridCell cell, bool isOpen)
{
    if (cell.x >= 0 && cell.y >= 0 && cell.x < width && cell.y < height)
    {
        open[static_cast<std::size_t>(At(cell))] = isOpen ? 1 : 0;
    }
}

OpenCells::Reach OpenCells::Reaches(engine::GridCell from, engine::GridCell to, std::size_t budget)
{
    const int goal = At(to);
    const int first = At(from);
    if (first == goal)
    {
        return Reach::Yes;
    }
    if (++visitStamp == 0)
    {
        std::fill(visitedAt.begin(), visitedAt.end(), 0u);
        visitStamp = 1;
    }
    std::array<int, 8> offsets{};
    for (std::size_t d = 0; d < 8; ++d)
    {
        offsets[d] = kStepY[d] * padded + kStepX[d];
    }
    const std::uint8_t* cells = open.data();
    std::uint32_t* visited = visitedAt.data();
    pending.clear();
    pending.push_back(first);
    visited[first] = visitStamp;
    std::size_t looked = 0;
    while (!pending.empty())
    {
        if (++looked > budget)
        {
            return Reach::Unknown;
        }
        const int here = pending.back();
        pending.pop_back();
        const int cx = here % padded - 1;
        const int cy = here / padded - 1;
        const int sx = (to.x > cx) - (to.x < cx);
        const int sy = (to.y > cy) - (to.y < cy);
        for (const int d : kStepsTowards[static_cast<std::size_t>((sy + 1) * 3 + sx + 1)])
        {
            const int there = here + offsets[static_cast<std::size_t>(d)];
            if (cells[there] == 0 || visited[there] == visitStamp ||
                (d >= 4 && (cells[here + kStepX[d]] == 0 || cells[here + kStepY[d] * padded] == 0)))
            {
                continue;
            }
            if (there == goal)
            {
                return Reach::Yes;
            }
            visited[there] = visitStamp;
            pending.push_back(there);
        }
    }
    return Reach::No;
}

} // namespace app
