// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/path/GridAStar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

#include <climits>

// Design notes
//
// Search. The arena is small (a 40 x 24 m arena at 0.25 m is 15,360 cells) and requests come a few times a
// second per enemy, so plain A* is cheap enough; jump point search would be faster on open floors but
// makes the tie-break harder to keep fixed. Costs are integers (10 straight, 14 diagonal) so no rounding
// can reorder nodes between builds. The octile heuristic is consistent for these costs, so a closed node is
// never reopened. The open list is a binary heap with a position per node (decrease-key in place), so it
// never holds more entries than there are cells and its storage, reserved once, never grows.
//
// Determinism. Neighbours are visited in one fixed order and the heap orders by f, then h (prefer the
// node nearer the goal, which also makes A* dive instead of fanning out over equal-f plateaus), then by
// the insertion counter. Nothing depends on addresses or on hash order.
//
// Reuse. Each node carries the generation of the search that last touched it; a node from an older
// generation reads as untouched, so starting a search costs nothing however large the grid is.
//
// Smoothing. Runs of cells in one direction are first reduced to their turning cells; that is always safe,
// the run was walked cell by cell. Then a greedy line-of-sight pull keeps, from each kept point, the
// farthest later point the agent can reach in a straight line: the grid's supercover line test and the
// caller's test (a circle sweep in the game) must both agree. The grid alone tests clearance at cell centres
// only, and a sweep alone can be fooled by what it hits first (a trigger hides the wall behind it), so
// each covers the other's blind spot. Scanning backwards from the goal finds the farthest visible point; with
// turns only, the list is short, so the quadratic worst case stays small.

namespace engine
{
namespace
{

// Neighbour order: the four straight steps, then the four diagonals, counter-clockwise from +x.
constexpr int kStepX[8] = {1, 0, -1, 0, 1, -1, -1, 1};
constexpr int kStepY[8] = {0, 1, 0, -1, 1, 1, -1, -1};

/// The cell one step in `dir` from (cx, cy), or -1 when the step leaves the grid or lands on a blocked cell,
/// or is a diagonal that cuts a corner: it needs both cells beside it open, or the agent would clip the
/// corner of a wall (or squeeze between two blocks touching at a corner).
inline int StepTo(const std::uint8_t* walkable, int width, int height, int cx, int cy, int dir)
{
    const int nx = cx + kStepX[dir];
    const int ny = cy + kStepY[dir];
    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
    {
        return -1;
    }
    const int index = ny * width + nx;
    if (walkable[index] == 0)
    {
        return -1;
    }
    if (dir >= 4 && (walkable[cy * width + nx] == 0 || walkable[ny * width + cx] == 0))
    {
        return -1;
    }
    return index;
}

int Heuristic(GridCell a, GridCell b)
{
    int dx = std::abs(a.x - b.x);
    int dy = std::abs(a.y - b.y);
    return GridAStar::kStraightCost * (dx + dy) +
           (GridAStar::kDiagonalCost - 2 * GridAStar::kStraightCost) * std::min(dx, dy);
}

std::string Describe(Vec2 p)
{
    std::ostringstream out;
    out << std::fixed << std::setprecision(2) << '(' << p.x << ", " << p.y << ')';
    return out.str();
}

Error PathError(std::string reason)
{
    return Error{"", "path", std::move(reason)};
}

} // namespace

Status GridAStar::FindPath(const NavGrid& grid, Vec2 from, Vec2 to, const GridPathOptions& options,
                           std::vector<Vec2>& waypoints)
{
    switch (Find(grid, from, to, options, waypoints))
    {
    case Outcome::Found:
        return {};
    case Outcome::NotFinite:
        return PathError("start or goal is not a finite point");
    case Outcome::StartOffGrid:
        return PathError("no walkable cell within " + std::to_string(options.maxSnapCells) +
                         " cells of the start " + Describe(from));
    case Outcome::GoalOffGrid:
        return PathError("no walkable cell within " + std::to_string(options.maxSnapCells) +
                         " cells of the goal " + Describe(to));
    case Outcome::Unreachable:
        break;
    }
    return PathError("the goal " + Describe(to) + " cannot be reached from " + Describe(from));
}

bool GridAStar::TryFindPath(const NavGrid& grid, Vec2 from, Vec2 to, const GridPathOptions& options,
                            std::vector<Vec2>& waypoints)
{
    return Find(grid, from, to, options, waypoints) == Outcome::Found;
}

GridAStar::Outcome GridAStar::Find(const NavGrid& grid, Vec2 from, Vec2 to, const GridPathOptions& options,
                                   std::vector<Vec2>& waypoints)
{
    waypoints.clear();
    cellPath.clear();
    expanded = 0;
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y))
    {
        return Outcome::NotFinite;
    }
    std::optional<GridCell> start = grid.NearestWalkable(from, options.maxSnapCells);
    if (!start)
    {
        return Outcome::StartOffGrid;
    }
    std::optional<GridCell> goal = grid.NearestWalkable(to, options.maxSnapCells);
    if (!goal)
    {
        return Outcome::GoalOffGrid;
    }
    if (!Search(grid, *start, *goal))
    {
        // A goal inside an obstacle was walked out to its nearest open cell, which may lie in a pocket the
        // start cannot reach (a strip too narrow for the agent beside the one it walks): then the nearest
        // open cell the start does reach, within the same snap reach, stands in for it. A walker told
        // "unreachable" would otherwise stand still for as long as its target stays there.
        if (!options.reachableGoal || (grid.IsInside(grid.CellAt(to)) && grid.IsWalkable(grid.CellAt(to))))
        {
            return Outcome::Unreachable;
        }
        goal = NearestReached(grid, to, options.maxSnapCells);
        if (!goal)
        {
            return Outcome::Unreachable;
        }
        TracePath(grid, grid.IndexOf(*goal));
    }

    bool startMoved = !(grid.CellAt(from) == *start);
    bool goalMoved = !(grid.CellAt(to) == *goal);
    rawPoints.clear();
    rawPoints.push_back(from);
    if (startMoved)
    {
        rawPoints.push_back(grid.CellCenter(*start));
    }
    for (std::size_t i = 1; i + 1 < cellPath.size(); ++i)
    {
        GridCell in{cellPath[i].x - cellPath[i - 1].x, cellPath[i].y - cellPath[i - 1].y};
        GridCell out{cellPath[i + 1].x - cellPath[i].x, cellPath[i + 1].y - cellPath[i].y};
        if (!(in == out))
        {
            rawPoints.push_back(grid.CellCenter(cellPath[i]));
        }
    }
    if (goalMoved && (cellPath.size() > 1 || !startMoved))
    {
        rawPoints.push_back(grid.CellCenter(*goal));
    }
    rawPoints.push_back(to);

    if (options.smooth)
    {
        Smooth(options, grid, waypoints);
    }
    else
    {
        waypoints.assign(rawPoints.begin(), rawPoints.end());
    }
    return Outcome::Found;
}

void GridAStar::Smooth(const GridPathOptions& options, const NavGrid& grid, std::vector<Vec2>& waypoints)
{
    // The grid's test is cheap and runs first; the caller's (a physics sweep) only sees segments that pass.
    auto clear = [&](Vec2 a, Vec2 b)
    { return grid.IsSegmentWalkable(a, b) && (!options.clear || options.clear(a, b)); };
    std::size_t count = rawPoints.size();
    std::size_t anchor = 0;
    waypoints.push_back(rawPoints[0]);
    while (anchor + 1 < count)
    {
        // The next point is always kept even when the test refuses it: consecutive points come from
        // neighbouring cells the search already walked.
        std::size_t next = count - 1;
        while (next > anchor + 1 && !clear(rawPoints[anchor], rawPoints[next]))
        {
            --next;
        }
        waypoints.push_back(rawPoints[next]);
        anchor = next;
    }
}

Status GridAStar::FillCosts(const NavGrid& grid, Vec2 from, int maxSnapCells, std::vector<int>& costs)
{
    costs.assign(static_cast<std::size_t>(grid.GetCellCount()), kUnreachable);
    cellPath.clear();
    expanded = 0;
    if (!std::isfinite(from.x) || !std::isfinite(from.y))
    {
        return PathError("start is not a finite point");
    }
    std::optional<GridCell> start = grid.NearestWalkable(from, maxSnapCells);
    if (!start)
    {
        return PathError("no walkable cell within " + std::to_string(maxSnapCells) + " cells of the start " +
                         Describe(from));
    }
    Flood(grid, *start, costs);
    return {};
}

void GridAStar::Flood(const NavGrid& grid, GridCell start, std::vector<int>& costs)
{
    // Dijkstra's with a bucket queue instead of the heap: steps cost 10 or 14, so every open cost lies within
    // 14 of the cheapest and 15 buckets used round hold them all. A cell's cheapest cost is the same whatever
    // order cells of equal cost settle in, so the costs are exactly a heap flood's, at a fraction of the
    // work.
    constexpr int kBuckets = static_cast<int>(std::tuple_size_v<decltype(floodBuckets)>);
    static_assert(kBuckets > kDiagonalCost && kBuckets > kStraightCost);
    for (std::vector<int>& bucket : floodBuckets)
    {
        bucket.clear();
    }
    const std::uint8_t* walkable = grid.GetWalkableData();
    const int width = grid.GetWidth();
    const int height = grid.GetHeight();
    const int startIndex = grid.IndexOf(start);
    costs[static_cast<std::size_t>(startIndex)] = 0;
    floodBuckets[0].push_back(startIndex);
    std::size_t open = 1;
    for (int cost = 0; open > 0; ++cost)
    {
        // Steps land in other buckets (10 and 14 are both below the count), so this one does not grow here.
        std::vector<int>& bucket = floodBuckets[static_cast<std::size_t>(cost % kBuckets)];
        for (const int current : bucket)
        {
            --open;
            if (costs[static_cast<std::size_t>(current)] != cost)
            {
                continue; // reached more cheaply since it was put here
            }
            ++expanded;
            const int cx = current % width;
            const int cy = current / width;
            for (int dir = 0; dir < 8; ++dir)
            {
                const int index = StepTo(walkable, width, height, cx, cy, dir);
                if (index < 0)
                {
                    continue;
                }
                const bool diagonal = dir >= 4;
                const int next = cost + (diagonal ? kDiagonalCost : kStraightCost);
                int& known = costs[static_cast<std::size_t>(index)];
                if (next < known)
                {
                    known = next;
                    floodBuckets[static_cast<std::size_t>(next % kBuckets)].push_back(index);
                    ++open;
                }
            }
        }
        bucket.clear();
    }
}

void GridAStar::TracePath(const NavGrid& grid, int last)
{
    cellPath.clear();
    for (int i = last; i != -1; i = nodes[static_cast<std::size_t>(i)].parent)
    {
        cellPath.push_back(grid.CellOf(i));
    }
    std::reverse(cellPath.begin(), cellPath.end());
}

std::optional<GridCell> GridAStar::NearestReached(const NavGrid& grid, Vec2 point, int maxRings) const
{
    // After a search that found nothing, every cell the start reaches has been closed by it.
    const GridCell centre = grid.CellAt(point);
    std::optional<GridCell> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (int y = centre.y - maxRings; y <= centre.y + maxRings; ++y)
    {
        for (int x = centre.x - maxRings; x <= centre.x + maxRings; ++x)
        {
            const GridCell cell{x, y};
            if (!grid.IsInside(cell))
            {
                continue;
            }
            const Node& node = nodes[static_cast<std::size_t>(grid.IndexOf(cell))];
            if (node.generation != generation || node.heapIndex != kClosed)
            {
                continue;
            }
            const float d = (grid.CellCenter(cell) - point).SqrLength();
            if (d < bestDistance)
            {
                bestDistance = d;
                best = cell;
            }
        }
    }
    return best;
}

bool GridAStar::Search(const NavGrid& grid, GridCell start, GridCell goal)
{
    auto cellCount = static_cast<std::size_t>(grid.GetCellCount());
    if (nodes.size() != cellCount)
    {
        nodes.assign(cellCount, Node{});
        heap.clear();
        heap.reserve(cellCount);
        cellPath.reserve(cellCount);
        rawPoints.reserve(cellCount + 4);
        generation = 0;
    }
    ++generation;
    if (generation == 0)
    {
        // After 4 billion searches the stamps wrap; clear them once so no stale node reads as current.
        for (Node& n : nodes)
        {
            n.generation = 0;
        }
        generation = 1;
    }
    heap.clear();
    insertion = 0;

    const std::uint8_t* walkable = grid.GetWalkableData();
    const int width = grid.GetWidth();
    const int height = grid.GetHeight();
    const int startIndex = grid.IndexOf(start);
    const int goalIndex = grid.IndexOf(goal);

    Node& first = nodes[static_cast<std::size_t>(startIndex)];
    first.generation = generation;
    first.g = 0;
    first.parent = -1;
    first.heapIndex = -1;
    int h0 = Heuristic(start, goal);
    HeapPush({h0, h0, insertion++, startIndex});

    while (!heap.empty())
    {
        int current = HeapPop();
        Node& node = nodes[static_cast<std::size_t>(current)];
        node.heapIndex = kClosed;
        ++expanded;
        if (current == goalIndex)
        {
            TracePath(grid, goalIndex);
            return true;
        }
        const int cx = current % width;
        const int cy = current / width;
        const int g = node.g;
        for (int dir = 0; dir < 8; ++dir)
        {
            const int index = StepTo(walkable, width, height, cx, cy, dir);
            if (index < 0)
            {
                continue;
            }
            const bool diagonal = dir >= 4;
            Node& n = nodes[static_cast<std::size_t>(index)];
            if (n.generation != generation)
            {
                n.generation = generation;
                n.g = INT_MAX;
                n.parent = -1;
                n.heapIndex = -1;
            }
            else if (n.heapIndex == kClosed)
            {
                continue;
            }
            const int cost = g + (diagonal ? kDiagonalCost : kStraightCost);
            if (cost >= n.g)
            {
                continue;
            }
            n.g = cost;
            n.parent = current;
            const int h = Heuristic({index % width, index / width}, goal);
            HeapEntry entry{cost + h, h, insertion++, index};
            if (n.heapIndex >= 0)
            {
                // A cheaper way in: the key only shrinks, so the entry can only move up.
                heap[static_cast<std::size_t>(n.heapIndex)] = entry;
                HeapUp(n.heapIndex);
            }
            else
            {
                HeapPush(entry);
            }
        }
    }
    return false;
}

bool GridAStar::Before(const HeapEntry& a, const HeapEntry& b)
{
    if (a.f != b.f)
    {
        return a.f < b.f;
    }
    if (a.h != b.h)
    {
        return a.h < b.h;
    }
    return a.order < b.order;
}

void GridAStar::HeapPush(const HeapEntry& entry)
{
    heap.push_back(entry);
    HeapUp(static_cast<int>(heap.size()) - 1);
}

int GridAStar::HeapPop()
{
    int top = heap.front().node;
    HeapEntry last = heap.back();
    heap.pop_back();
    if (!heap.empty())
    {
        heap.front() = last;
        HeapDown(0);
    }
    return top;
}

void GridAStar::HeapUp(int position)
{
    HeapEntry entry = heap[static_cast<std::size_t>(position)];
    while (position > 0)
    {
        int parent = (position - 1) / 2;
        const HeapEntry& above = heap[static_cast<std::size_t>(parent)];
        if (!Before(entry, above))
        {
            break;
        }
        heap[static_cast<std::size_t>(position)] = above;
        nodes[static_cast<std::size_t>(above.node)].heapIndex = position;
        position = parent;
    }
    heap[static_cast<std::size_t>(position)] = entry;
    nodes[static_cast<std::size_t>(entry.node)].heapIndex = position;
}

void GridAStar::HeapDown(int position)
{
    int size = static_cast<int>(heap.size());
    HeapEntry entry = heap[static_cast<std::size_t>(position)];
    while (true)
    {
        int child = 2 * position + 1;
        if (child >= size)
        {
            break;
        }
        int right = child + 1;
        if (right < size &&
            Before(heap[static_cast<std::size_t>(right)], heap[static_cast<std::size_t>(child)]))
        {
            child = right;
        }
        const HeapEntry& below = heap[static_cast<std::size_t>(child)];
        if (!Before(below, entry))
        {
            break;
        }
        heap[static_cast<std::size_t>(position)] = below;
        nodes[static_cast<std::size_t>(below.node)].heapIndex = position;
        position = child;
    }
    heap[static_cast<std::size_t>(position)] = entry;
    nodes[static_cast<std::size_t>(entry.node)].heapIndex = position;
}

} // namespace engine
