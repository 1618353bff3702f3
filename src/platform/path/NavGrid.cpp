// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/path/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace engine
{

Result<NavGrid> NavGrid::Create(const NavGridDef& def)
{
    auto fail = [](std::string reason) { return Error{"", "navigation grid", std::move(reason)}; };
    if (!std::isfinite(def.origin.x) || !std::isfinite(def.origin.y))
    {
        return fail("origin is not a finite point");
    }
    if (!std::isfinite(def.cellSize) || def.cellSize <= 0.0f)
    {
        return fail("cell size must be a positive number of metres");
    }
    if (def.width <= 0 || def.height <= 0)
    {
        return fail("width and height must be at least one cell");
    }
    if (static_cast<std::int64_t>(def.width) * def.height > kMaxCells)
    {
        return fail("more than " + std::to_string(kMaxCells) + " cells");
    }
    if (!std::isfinite(def.clearance) || def.clearance < 0.0f)
    {
        return fail("clearance must be zero or a positive number of metres");
    }
    return NavGrid(def);
}

NavGrid::NavGrid(const NavGridDef& def)
    : origin(def.origin), cellSize(def.cellSize), width(def.width), height(def.height),
      clearance(def.clearance),
      walkable(static_cast<std::size_t>(def.width) * static_cast<std::size_t>(def.height), 1)
{
}

void NavGrid::Build(const BlockedQuery& blocked)
{
    Rebuild(origin,
            origin + Vec2{cellSize * static_cast<float>(width), cellSize * static_cast<float>(height)},
            blocked);
}

void NavGrid::Rebuild(Vec2 boxMin, Vec2 boxMax, const BlockedQuery& blocked)
{
    // A cell's test circle reaches the box when its centre lies within clearance of it. One extra cell on
    // each side absorbs rounding at the edges; re-testing a cell that did not change is harmless.
    auto first = [&](float world, float gridOrigin)
    { return static_cast<int>(std::floor((world - clearance - gridOrigin) / cellSize - 0.5f)) - 1; };
    auto last = [&](float world, float gridOrigin)
    { return static_cast<int>(std::floor((world + clearance - gridOrigin) / cellSize - 0.5f)) + 1; };
    if (!(boxMin.x <= boxMax.x) || !(boxMin.y <= boxMax.y))
    {
        return;
    }
    int x0 = std::max(0, first(boxMin.x, origin.x));
    int y0 = std::max(0, first(boxMin.y, origin.y));
    int x1 = std::min(width - 1, last(boxMax.x, origin.x));
    int y1 = std::min(height - 1, last(boxMax.y, origin.y));
    for (int y = y0; y <= y1; ++y)
    {
        for (int x = x0; x <= x1; ++x)
        {
            SetWalkable({x, y}, !blocked(CellCenter({x, y}), clearance));
        }
    }
}

void NavGrid::SetWalkable(GridCell cell, bool value)
{
    if (!IsInside(cell))
    {
        return;
    }
    std::uint8_t& slot = walkable[static_cast<std::size_t>(IndexOf(cell))];
    std::uint8_t next = value ? 1 : 0;
    if (slot != next)
    {
        slot = next;
        ++revision;
    }
}

bool NavGrid::IsWalkable(GridCell cell) const
{
    return IsInside(cell) && walkable[static_cast<std::size_t>(IndexOf(cell))] != 0;
}

GridCell NavGrid::CellAt(Vec2 point) const
{
    // Clamp before converting so a far-away or non-finite point cannot overflow the integer conversion;
    // a clamped cell is still off the grid.
    auto axis = [&](float world, float gridOrigin, int count)
    {
        constexpr float kFar = 1048576.0f;
        float local = (world - gridOrigin) / cellSize;
        if (std::isnan(local))
        {
            return -1;
        }
        return static_cast<int>(std::floor(std::clamp(local, -kFar, static_cast<float>(count) + kFar)));
    };
    return {axis(point.x, origin.x, width), axis(point.y, origin.y, height)};
}

Vec2 NavGrid::CellCenter(GridCell cell) const
{
    return {origin.x + (static_cast<float>(cell.x) + 0.5f) * cellSize,
            origin.y + (static_cast<float>(cell.y) + 0.5f) * cellSize};
}

std::optional<GridCell> NavGrid::NearestWalkable(Vec2 point, int maxRings) const
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || maxRings < 0)
    {
        return std::nullopt;
    }
    // CellAt clamps far points to the cell just off the grid; refuse them here so a point far outside does
    // not snap onto the border.
    float reach = static_cast<float>(maxRings + 1) * cellSize;
    if (point.x < origin.x - reach || point.y < origin.y - reach ||
        point.x > origin.x + static_cast<float>(width) * cellSize + reach ||
        point.y > origin.y + static_cast<float>(height) * cellSize + reach)
    {
        return std::nullopt;
    }
    GridCell centre = CellAt(point);
    std::optional<GridCell> best;
    float bestDistance = std::numeric_limits<float>::max();
    // Rings are squares, so a corner of ring r (r * 1.41 cells away) can be farther than the middle of a
    // side of ring r + 1: once a candidate is found, keep looking until no later ring can hold a nearer one.
    int lastRing = maxRings;
    for (int ring = 0; ring <= lastRing; ++ring)
    {
        for (int y = centre.y - ring; y <= centre.y + ring; ++y)
        {
            bool edgeRow = y == centre.y - ring || y == centre.y + ring;
            int step = edgeRow ? 1 : 2 * ring;
            for (int x = centre.x - ring; x <= centre.x + ring; x += std::max(step, 1))
            {
                GridCell cell{x, y};
                if (!IsWalkable(cell))
                {
                    continue;
                }
                float d = (CellCenter(cell) - point).SqrLength();
                if (d < bestDistance)
                {
                    bestDistance = d;
                    best = cell;
                }
            }
        }
        if (best && lastRing == maxRings)
        {
            lastRing =
                std::min(maxRings, static_cast<int>(std::ceil(static_cast<float>(ring) * 1.4143f)) + 1);
        }
    }
    return best;
}

bool NavGrid::IsSegmentWalkable(Vec2 a, Vec2 b) const
{
    if (!Contains(a) || !Contains(b))
    {
        return false;
    }
    // Amanatides-Woo traversal in cell units, visiting every cell the segment touches (a supercover), so a
    // line grazing a blocked corner is refused like a diagonal step past it.
    float ax = (a.x - origin.x) / cellSize;
    float ay = (a.y - origin.y) / cellSize;
    float dx = (b.x - a.x) / cellSize;
    float dy = (b.y - a.y) / cellSize;
    GridCell cell = CellAt(a);
    GridCell end = CellAt(b);
    if (!IsWalkable(cell))
    {
        return false;
    }
    constexpr float kInf = std::numeric_limits<float>::infinity();
    int stepX = dx > 0.0f ? 1 : (dx < 0.0f ? -1 : 0);
    int stepY = dy > 0.0f ? 1 : (dy < 0.0f ? -1 : 0);
    float tDeltaX = stepX != 0 ? 1.0f / std::fabs(dx) : kInf;
    float tDeltaY = stepY != 0 ? 1.0f / std::fabs(dy) : kInf;
    float tMaxX = stepX > 0   ? (static_cast<float>(cell.x + 1) - ax) / dx
                  : stepX < 0 ? (ax - static_cast<float>(cell.x)) / -dx
                              : kInf;
    float tMaxY = stepY > 0   ? (static_cast<float>(cell.y + 1) - ay) / dy
                  : stepY < 0 ? (ay - static_cast<float>(cell.y)) / -dy
                              : kInf;
    // Each step moves one cell closer to the end in x or y, so this bounds the walk even when rounding
    // makes the traversal miss the end cell by a hair.
    int remaining = std::abs(end.x - cell.x) + std::abs(end.y - cell.y);
    constexpr float kCornerTolerance = 1e-5f;
    while (remaining > 0 && !(cell == end))
    {
        if (std::fabs(tMaxX - tMaxY) <= kCornerTolerance * std::max(1.0f, tMaxX))
        {
            if (!IsWalkable({cell.x + stepX, cell.y}) || !IsWalkable({cell.x, cell.y + stepY}))
            {
                return false;
            }
            cell.x += stepX;
            cell.y += stepY;
            tMaxX += tDeltaX;
            tMaxY += tDeltaY;
            remaining -= 2;
        }
        else if (tMaxX < tMaxY)
        {
            cell.x += stepX;
            tMaxX += tDeltaX;
            --remaining;
        }
        else
        {
            cell.y += stepY;
            tMaxY += tDeltaY;
            --remaining;
        }
        if (!IsWalkable(cell))
        {
            return false;
        }
    }
    return IsWalkable(end);
}

} // namespace engine
