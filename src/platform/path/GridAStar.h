// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/path/NavGrid.h"

namespace engine
{

/// How GridAStar turns a cell path into waypoints.
struct GridPathOptions
{
    /// Whether an agent can move straight from one point to another (metres), for smoothing. The physics
    /// layer gives a circle sweep against static obstacles. A shortcut is taken only when the grid's own
    /// IsSegmentWalkable agrees too, so a lenient test never makes a path cut through blocked cells; when
    /// empty, the grid's test decides alone.
    using ClearQuery = std::function<bool(Vec2 from, Vec2 to)>;

    /// How many cells away an unwalkable start or goal may be moved to reach a walkable cell.
    int maxSnapCells = 4;
    /// Drop waypoints that the agent can skip by walking straight to a later one.
    bool smooth = true;
    ClearQuery clear;
    /// A goal inside an obstacle whose nearest open cell the start cannot reach (a pocket too narrow for the
    /// agent beside the space it walks) goes to the nearest open cell the start does reach, within
    /// maxSnapCells, instead of failing: for walkers that chase a target standing where they cannot.
    bool reachableGoal = false;
};

/// A* over a NavGrid: 8 neighbours, no corner cutting, integer costs 10 (straight) and 14 (diagonal), the
/// octile heuristic, and a fixed tie-break, so equal requests give equal paths on every run. The node
/// arrays are sized on the first search over a grid of a given size and reused after that.
class GridAStar final
{
public:
    static constexpr int kStraightCost = 10;
    static constexpr int kDiagonalCost = 14;
    /// The cost FillCosts gives a cell that no path reaches.
    static constexpr int kUnreachable = 0x7fffffff;

    GridAStar() = default;
    GridAStar(const GridAStar&) = delete;
    GridAStar& operator=(const GridAStar&) = delete;

    /// Finds a path from `from` to `to` (world metres) and writes it into waypoints (cleared first, its
    /// storage reused): the exact start, the turns of the path, and the exact goal. A start or goal on an
    /// unwalkable cell is first walked out to the nearest walkable cell, whose centre becomes a waypoint.
    /// Fails, leaving waypoints empty, when a point is not finite, has no walkable cell within
    /// options.maxSnapCells, or the goal cannot be reached. Calls options.clear only from inside this call.
    [[nodiscard]] Status FindPath(const NavGrid& grid, Vec2 from, Vec2 to, const GridPathOptions& options,
                                  std::vector<Vec2>& waypoints);

    /// FindPath for callers that search every frame and only need to know whether a path was found: a
    /// failure allocates nothing (FindPath's error message does).
    [[nodiscard]] bool TryFindPath(const NavGrid& grid, Vec2 from, Vec2 to, const GridPathOptions& options,
                                   std::vector<Vec2>& waypoints);

    /// The cost of the cheapest path from `from` (world metres) to every cell, with the steps, costs and
    /// corner rule of FindPath, written into costs (one entry per cell in row-major order; resized to the
    /// grid's cell count, its storage reused): kUnreachable for a cell no path reaches, unwalkable cells
    /// included. A start on an unwalkable cell is walked out first, as FindPath does, and that cell costs 0.
    /// Fails, with every entry kUnreachable, when `from` is not finite or has no walkable cell within
    /// maxSnapCells. For a walker choosing among many goals: one flood answers them all.
    [[nodiscard]] Status FillCosts(const NavGrid& grid, Vec2 from, int maxSnapCells, std::vector<int>& costs);

    /// The cells of the last path found, start to goal (diagnostics and tests).
    const std::vector<GridCell>& GetCellPath() const { return cellPath; }
    /// How many cells the last search closed (diagnostics and benchmarks).
    int GetExpandedCount() const { return expanded; }

private:
    struct Node
    {
        std::uint32_t generation = 0;
        int g = 0;
        int parent = -1;
        /// Position in the open heap, or kClosed once expanded.
        int heapIndex = -1;
    };
    /// An open node with its ordering key kept beside it, so heap moves never look into the node array.
    struct HeapEntry
    {
        int f = 0;
        int h = 0;
        /// Insertion counter of the node's last push: the last tie-break.
        std::uint32_t order = 0;
        int node = 0;
    };
    static constexpr int kClosed = -2;
    enum class Outcome
    {
        Found,
        NotFinite,
        StartOffGrid,
        GoalOffGrid,
        Unreachable
    };

    Outcome Find(const NavGrid& grid, Vec2 from, Vec2 to, const GridPathOptions& options,
                 std::vector<Vec2>& waypoints);

    /// A* from start to goal.
    bool Search(const NavGrid& grid, GridCell start, GridCell goal);
    /// cellPath := the cells from the last search's start to cell index last, along the parents.
    void TracePath(const NavGrid& grid, int last);
    /// The cell nearest point, within maxRings cells of its own, that the last (failed) search reached.
    std::optional<GridCell> NearestReached(const NavGrid& grid, Vec2 point, int maxRings) const;
    /// Dijkstra from start over every reachable cell, writing each cell's cost into costs.
    void Flood(const NavGrid& grid, GridCell start, std::vector<int>& costs);
    void Smooth(const GridPathOptions& options, const NavGrid& grid, std::vector<Vec2>& waypoints);
    static bool Before(const HeapEntry& a, const HeapEntry& b);
    void HeapPush(const HeapEntry& entry);
    int HeapPop();
    void HeapUp(int position);
    void HeapDown(int position);

    std::vector<Node> nodes;
    std::vector<HeapEntry> heap;
    std::vector<GridCell> cellPath;
    std::vector<Vec2> rawPoints;
    /// Flood's open cells by cost, modulo the bucket count.
    std::array<std::vector<int>, kDiagonalCost + 1> floodBuckets;
    std::uint32_t generation = 0;
    std::uint32_t insertion = 0;
    int expanded = 0;
};

} // namespace engine
