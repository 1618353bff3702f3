// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/bot/WalkCosts.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

// Design notes
//
// Why not FillCosts. The bot asks for the costs of a few cells around the spots it weighs (often the one it
// works next), a few times a second, from wherever the player stands; a whole flood each time was the
// largest part of its work. Dijkstra's settles cells in order of cost, so it can stop as soon as the cells
// asked about are settled and go on later: a cell whose cost is below the next level is final. The costs
// are those of the same steps (the grid's walkability is read once, into a bit per step that may leave each
// cell), and shortest costs do not depend on the order cells settle in, so every answer is FillCosts' own;
// the tests check that on grids with walls, pockets, diagonal gaps and the grid's edges.
//
// The border. The grid is stored with a ring of blocked cells around it, so a step's target is one add away
// and never off the array.

namespace app
{
namespace
{
// The four straight steps (bits 0-3 of a cell's steps), then the four diagonals (bits 4-7).
constexpr int kStepX[8] = {1, 0, -1, 0, 1, -1, -1, 1};
constexpr int kStepY[8] = {0, 1, 0, -1, 1, 1, -1, -1};
} // namespace

void WalkCosts::Reset(const engine::NavGrid& grid, std::size_t floodsKept)
{
    width = grid.GetWidth();
    height = grid.GetHeight();
    paddedWidth = width + 2;
    const std::size_t paddedCount =
        static_cast<std::size_t>(paddedWidth) * static_cast<std::size_t>(height + 2);
    for (int d = 0; d < 8; ++d)
    {
        offsets[static_cast<std::size_t>(d)] = kStepY[d] * paddedWidth + kStepX[d];
    }
    // A step lands on an open cell; a diagonal also needs both cells beside it open, or the walker would
    // clip a wall's corner or squeeze between two blocks that touch at a corner.
    const std::uint8_t* walkable = grid.GetWalkableData();
    auto open = [&](int x, int y)
    { return x >= 0 && y >= 0 && x < width && y < height && walkable[y * width + x] != 0; };
    steps.assign(paddedCount, 0);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t bits = 0;
            for (int d = 0; d < 8; ++d)
            {
                const int nx = x + kStepX[d];
                const int ny = y + kStepY[d];
                if (open(nx, ny) && (d < 4 || (open(nx, y) && open(x, ny))))
                {
                    bits = static_cast<std::uint8_t>(bits | (1u << d));
                }
            }
            steps[static_cast<std::size_t>(Padded({x, y}))] = bits;
        }
    }
    // The patches, found once for the grid by the same steps the floods take.
    patches.assign(paddedCount, 0);
    std::vector<int> pending;
    int patchCount = 0;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const int seed = Padded({x, y});
            if (!open(x, y) || patches[static_cast<std::size_t>(seed)] != 0)
            {
                continue;
            }
            ++patchCount;
            patches[static_cast<std::size_t>(seed)] = patchCount;
            pending.assign(1, seed);
            while (!pending.empty())
            {
                const int here = pending.back();
                pending.pop_back();
                for (unsigned bits = steps[static_cast<std::size_t>(here)]; bits != 0; bits &= bits - 1)
                {
                    const int there = here + offsets[static_cast<std::size_t>(std::countr_zero(bits))];
                    if (patches[static_cast<std::size_t>(there)] == 0)
                    {
                        patches[static_cast<std::size_t>(there)] = patchCount;
                        pending.push_back(there);
                    }
                }
            }
        }
    }
    floods.resize(std::max<std::size_t>(floodsKept, 1));
    for (Flood& f : floods)
    {
        f.start = -1;
        f.used = 0;
        f.costs.reserve(paddedCount);
        for (std::vector<int>& bucket : f.buckets)
        {
            bucket.reserve(256);
        }
    }
    current = nullptr;
    noStart = false;
    settled = 0;
}

void WalkCosts::From(std::optional<engine::GridCell> start)
{
    current = nullptr;
    startPatch = 0;
    noStart = !start || start->x < 0 || start->y < 0 || start->x >= width || start->y >= height;
    if (noStart || floods.empty())
    {
        noStart = true;
        return;
    }
    const int key = Padded(*start);
    startPatch = patches[static_cast<std::size_t>(key)];
    Flood* chosen = nullptr;
    for (Flood& f : floods)
    {
        if (f.start == key)
        {
            chosen = &f;
            break;
        }
        if (chosen == nullptr || f.used < chosen->used)
        {
            chosen = &f;
        }
    }
    if (chosen->start != key)
    {
        Flood& f = *chosen;
        f.start = key;
        f.costs.assign(steps.size(), kUnreachable);
        for (std::vector<int>& bucket : f.buckets)
        {
            bucket.clear();
        }
        f.costs[static_cast<std::size_t>(key)] = 0;
        f.buckets[0].push_back(key);
        f.level = 0;
        f.open = 1;
    }
    chosen->used = ++uses;
    current = chosen;
}

int WalkCosts::CostTo(engine::GridCell cell)
{
    if (current == nullptr || cell.x < 0 || cell.y < 0 || cell.x >= width || cell.y >= height)
    {
        return kUnreachable;
    }
    Flood& f = *current;
    const auto index = static_cast<std::size_t>(Padded(cell));
    // A cost below the level is final; one at or above it may still come down, and an unreached cell may
    // still be reached, while cells are open.
    while (f.open > 0 && f.costs[index] >= f.level)
    {
        SettleLevel(f);
    }
    return f.costs[index];
}

int WalkCosts::LeastCostTo(engine::GridCell cell) const
{
    if (current == nullptr)
    {
        return kUnreachable;
    }
    const int dx = std::abs(cell.x - (current->start % paddedWidth - 1));
    const int dy = std::abs(cell.y - (current->start / paddedWidth - 1));
    // Each step moves one cell along a row, a column or both, at 10 and 14.
    return engine::GridAStar::kStraightCost * (std::max(dx, dy) - std::min(dx, dy)) +
           engine::GridAStar::kDiagonalCost * std::min(dx, dy);
}

bool WalkCosts::CanReach(engine::GridCell cell)
{
    if (current == nullptr || cell.x < 0 || cell.y < 0 || cell.x >= width || cell.y >= height)
    {
        return false;
    }
    const int index = Padded(cell);
    // The start itself reaches itself even on a blocked cell (a flood from there costs it 0); from a
    // blocked start the flood walks into the patches of its open neighbours, so the patches do not answer.
    if (index == current->start)
    {
        return true;
    }
    if (startPatch == 0)
    {
        return CostTo(cell) != kUnreachable;
    }
    return patches[static_cast<std::size_t>(index)] == startPatch;
}

void WalkCosts::SettleLevel(Flood& f)
{
    constexpr int kBuckets = static_cast<int>(std::tuple_size_v<decltype(Flood::buckets)>);
    constexpr int kStraight = engine::GridAStar::kStraightCost;
    constexpr int kDiagonal = engine::GridAStar::kDiagonalCost;
    static_assert(kBuckets > kDiagonal && (kBuckets & (kBuckets - 1)) == 0);
    const int cost = f.level;
    // Steps cost 10 or 14, both below the bucket count, so they never land in the bucket being settled, and
    // every straight step from this level lands in one bucket, every diagonal one in another.
    std::vector<int>& bucket = f.buckets[static_cast<std::size_t>(cost & (kBuckets - 1))];
    std::vector<int>& straightTo = f.buckets[static_cast<std::size_t>((cost + kStraight) & (kBuckets - 1))];
    std::vector<int>& diagonalTo = f.buckets[static_cast<std::size_t>((cost + kDiagonal) & (kBuckets - 1))];
    const int straight = cost + kStraight;
    const int diagonal = cost + kDiagonal;
    int* costs = f.costs.data();
    for (const int here : bucket)
    {
        --f.open;
        if (costs[here] != cost)
        {
            continue; // reached more cheaply since it was put here
        }
        ++settled;
        const unsigned bits = steps[static_cast<std::size_t>(here)];
        // The low four bits are the straight steps, the high four the diagonal ones.
        auto relax = [&](unsigned open, int reached, std::vector<int>& to)
        {
            for (; open != 0; open &= open - 1)
            {
                const int there = here + offsets[static_cast<std::size_t>(std::countr_zero(open))];
                if (reached < costs[there])
                {
                    costs[there] = reached;
                    to.push_back(there);
                    ++f.open;
                }
            }
        };
        relax(bits & 0x0fu, straight, straightTo);
        relax(bits & 0xf0u, diagonal, diagonalTo);
    }
    bucket.clear();
    ++f.level;
}

} // namespace app
