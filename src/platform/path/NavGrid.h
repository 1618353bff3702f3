// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace engine
{

/// A cell of a NavGrid by column (x) and row (y); (0, 0) is the cell at the grid's origin.
struct GridCell
{
    int x = 0;
    int y = 0;

    constexpr bool operator==(const GridCell&) const = default;
};

/// What a NavGrid covers. All lengths in metres.
struct NavGridDef
{
    /// World position of the lower-left corner of cell (0, 0).
    Vec2 origin;
    /// Side of a square cell; about half the agent's diameter or less.
    float cellSize = 0.25f;
    /// Number of columns and rows.
    int width = 0;
    int height = 0;
    /// Radius of the circle tested at each cell centre: the agent radius plus a safety margin. A cell is
    /// walkable when that circle touches no obstacle, so paths through cell centres keep the agent clear.
    float clearance = 0.0f;
};

/// A walkability grid over a rectangle of the world, built from a caller's obstacle test. It knows nothing
/// about physics: the physics layer supplies the test (an overlap of static colliders on obstacle layers).
class NavGrid final
{
public:
    /// Whether a circle of the given centre and radius (metres) touches an obstacle.
    using BlockedQuery = std::function<bool(Vec2 center, float radius)>;

    /// The largest number of cells a grid may have: a 40 x 24 m arena at 0.25 m needs 15,360, and the
    /// search keeps 16 bytes per cell, so this caps a mistaken cell size in content at about 17 MB.
    static constexpr std::int64_t kMaxCells = 1024LL * 1024LL;

    /// Makes a grid with every cell walkable. Fails on a non-positive or non-finite size, a negative
    /// clearance or more than kMaxCells cells.
    [[nodiscard]] static Result<NavGrid> Create(const NavGridDef& def);

    NavGrid(const NavGrid&) = delete;
    NavGrid& operator=(const NavGrid&) = delete;
    NavGrid(NavGrid&&) noexcept = default;
    NavGrid& operator=(NavGrid&&) noexcept = default;
    ~NavGrid() = default;

    /// Evaluates every cell with blocked(cell centre, clearance).
    void Build(const BlockedQuery& blocked);
    /// Re-evaluates only the cells whose test circle could touch the box [boxMin, boxMax] (world metres),
    /// for an obstacle that appeared, moved or went away there. Pass the box of the obstacle before and
    /// after the change to clear its old cells too.
    void Rebuild(Vec2 boxMin, Vec2 boxMax, const BlockedQuery& blocked);
    /// Marks one cell; does nothing outside the grid.
    void SetWalkable(GridCell cell, bool walkable);

    /// False outside the grid.
    bool IsWalkable(GridCell cell) const;
    bool IsInside(GridCell cell) const
    {
        return cell.x >= 0 && cell.y >= 0 && cell.x < width && cell.y < height;
    }
    /// Whether a world point lies on the grid (lower and left edges included, upper and right excluded).
    bool Contains(Vec2 point) const { return IsInside(CellAt(point)); }
    /// The cell under a world point; it may lie outside the grid.
    GridCell CellAt(Vec2 point) const;
    /// World position of a cell's centre.
    Vec2 CellCenter(GridCell cell) const;
    /// Row-major index of a cell inside the grid.
    int IndexOf(GridCell cell) const { return cell.y * width + cell.x; }
    GridCell CellOf(int index) const { return {index % width, index / width}; }

    /// The walkable cell whose centre is nearest to point, looking at most maxRings cells away from the
    /// cell under it (0 looks at that cell only). Ties go to the lower row, then the lower column.
    std::optional<GridCell> NearestWalkable(Vec2 point, int maxRings) const;
    /// Whether the segment from a to b crosses only walkable cells. A segment through the shared corner of
    /// two cells needs both cells beside the corner walkable, as a diagonal step does. False if either end
    /// lies off the grid.
    bool IsSegmentWalkable(Vec2 a, Vec2 b) const;

    Vec2 GetOrigin() const { return origin; }
    float GetCellSize() const { return cellSize; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetCellCount() const { return width * height; }
    float GetClearance() const { return clearance; }
    /// Row-major walkability, 1 where walkable, GetCellCount() bytes (the search's inner loop reads it).
    const std::uint8_t* GetWalkableData() const { return walkable.data(); }
    /// Counts changes of walkability, so a cached path can tell that the grid moved on.
    std::uint64_t GetRevision() const { return revision; }

private:
    explicit NavGrid(const NavGridDef& def);

    Vec2 origin;
    float cellSize;
    int width;
    int height;
    float clearance;
    std::uint64_t revision = 0;
    /// 1 where walkable, row-major.
    std::vector<std::uint8_t> walkable;
};

} // namespace engine
