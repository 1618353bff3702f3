// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/bot/Navigator.h"

#include <algorithm>
#include <cmath>

#include <climits>

#include "platform/path/NavGridBaker.h"
#include "platform/physics/PhysicsWorld.h"

// Design notes
//
// The grid. Baked once per room from the static solid colliders the player's layer meets, at the player's
// radius, so a cell is walkable exactly when the player fits there. The baked walkability is kept aside:
// dangers are written into the grid only for the length of one search and then restored from it, so the
// plain grid is what stand cells, dash checks and the fallback search see.
//
// Standing. The target query takes one collider of those overlapping the reach circle, not the nearest, so
// the stand cell for a spot is the cheapest cell within kStandReach of its box, with a price on cells
// within kExclusiveReach of any other spot (the nearer, the dearer), a prohibitive price on cells that
// already showed the wrong highlight or stand near a rival seen taking it, and a price on cells in a
// danger's reach, which keeps the player out of reach whenever the spot can be worked from elsewhere.
// The walking costs come from WalkCosts, which floods from the player only as far as the stand areas asked
// about need; the other spots, rivals and dangers that can price a cell of an area are picked once for the
// area, since whatever is farther from all of it than its price reaches adds nothing to any of its cells.
//
// Routing around dangers. A player hemmed in by dangers stands in a small patch of open cells, and a search
// that cannot leave it floods all of it through its heap before it fails; OpenCells walks the patch far
// more cheaply first, and a search it shows must fail is not made. Whether a search fails depends only on
// the cells it starts and ends on and the grid, so the routes are the same.

namespace app
{
namespace
{
/// Prices added to a stand cell's walking cost (in the path code's units, 10 per straight cell).
constexpr long kNearOtherBase = 20;
constexpr float kNearOtherPerMetre = 60.0f;
constexpr long kInDanger = 5000;
constexpr long kNeverHere = 100000;
/// Beyond the margin the planner keeps, how much further from a danger's reach a searched route keeps.
constexpr float kRouteExtra = 0.2f;
/// When no route keeps those margins, how far beyond the player's radius a squeezed route still keeps.
constexpr float kSqueezeMargin = 0.08f;
/// How far an off-grid start may be walked back onto the grid.
constexpr int kSnapCells = 8;
/// Slack on the tests that leave out what cannot price a stand area (metres): far above rounding.
constexpr float kAreaSlack = 0.01f;

/// A stand is in danger where the planner would take the player away from it.
bool InDanger(const RoomView& room, const RoomView::Danger& d, engine::Vec2 p)
{
    return RoomView::GapTo(d, p) - room.playerRadius < Planner::MarginOf(d);
}
} // namespace

bool Navigator::Bake(engine::PhysicsWorld& physics, const RoomView& room)
{
    grid.reset();
    route.clear();
    routeIndex = 0;
    badStands.clear();
    rivals.clear();
    surveyed = nullptr;
    engine::NavBakeSettings settings;
    settings.boundsMin = room.floor.min;
    settings.boundsMax = room.floor.max;
    settings.cellSize = 0.25f;
    settings.agentRadius = room.playerRadius;
    settings.margin = 0.05f;
    settings.obstacles = room.walls;
    auto baked = engine::NavGridBaker::Bake(physics, settings);
    if (!baked)
    {
        return false;
    }
    grid.emplace(std::move(baked.Value()));
    bakedWalkable.assign(grid->GetWalkableData(), grid->GetWalkableData() + grid->GetCellCount());
    // Whatever the dangers block and whatever stands fail, steps in this room allocate nothing more.
    blockedCells.reserve(bakedWalkable.size());
    costs.Reset(*grid, kFloodsKept);
    route.reserve(64);
    badStands.reserve(256);
    rivals.reserve(256);
    openCells.Reset(*grid);
    nearSpots.reserve(64);
    nearRivals.reserve(256);
    nearBadStands.reserve(256);
    nearDangers.reserve(256);
    candidates.reserve(1024);
    pathOptions.maxSnapCells = kSnapCells;
    pathOptions.smooth = true;
    pathOptions.clear = engine::NavGridBaker::MakeSweepTest(physics, room.playerRadius, room.walls);
    return true;
}

void Navigator::Survey(const RoomView& room)
{
    surveyed = &room;
    if (!grid)
    {
        return;
    }
    // A player off the grid (pushed into a wall's margin) has no costs; every spot reads as unreachable.
    costs.From(grid->NearestWalkable(room.player, kSnapCells));
}

int Navigator::StandCell(const RoomView::Spot& spot) const
{
    if (!grid || surveyed == nullptr || !spot.present || !costs.HasFlood())
    {
        return -1;
    }
    const RoomView& room = *surveyed;
    const engine::Bounds2D& box = spot.box;
    engine::GridCell lo = grid->CellAt(box.min - engine::Vec2{kStandReach, kStandReach});
    engine::GridCell hi = grid->CellAt(box.max + engine::Vec2{kStandReach, kStandReach});
    long best = LONG_MAX;
    int bestCell = -1;
    // What can price a cell of this stand area at all is picked once for the area rather than looked at
    // for every cell: another spot, a rival or a danger farther from the whole area than its price reaches
    // adds nothing to any cell of it.
    const engine::Vec2 around{kStandReach + kAreaSlack, kStandReach + kAreaSlack};
    const engine::Bounds2D area{box.min - around, box.max + around};
    nearSpots.clear();
    auto keepSpot = [&](const RoomView::Spot& other)
    {
        if (other.present && other.key != spot.key &&
            RoomView::DistanceBetweenBoxes(area, other.box) < kExclusiveReach + kAreaSlack)
        {
            nearSpots.push_back(&other.box);
        }
    };
    for (const RoomView::Generator& g : room.generators)
    {
        keepSpot(g.spot);
    }
    for (const RoomView::Machine& m : room.machines)
    {
        keepSpot(m.spot);
    }
    nearRivals.clear();
    for (const Rival& r : rivals)
    {
        if (r.spot == spot.key && RoomView::DistanceBetweenBoxes(area, r.box) < kExclusiveReach + kAreaSlack)
        {
            nearRivals.push_back(&r.box);
        }
    }
    nearBadStands.clear();
    for (const auto& [key, bad] : badStands)
    {
        if (key == spot.key)
        {
            nearBadStands.push_back(bad);
        }
    }
    const std::uint8_t* walkable = grid->GetWalkableData();
    nearDangers.clear();
    for (const RoomView::Danger& d : room.dangers)
    {
        // A line's segment lies inside its extent, so the extent is never farther than the line.
        if (RoomView::DistanceBetweenBoxes(area, d.extent) - d.reach - room.playerRadius <
            Planner::MarginOf(d) + kAreaSlack)
        {
            nearDangers.push_back(&d);
        }
    }
    // The price of every cell the player could stand on for the spot, in the order the area is read (which
    // breaks ties), without the walk; a cell another patch of the floor holds is never walked to.
    candidates.clear();
    for (int y = std::max(lo.y, 0); y <= std::min(hi.y, grid->GetHeight() - 1); ++y)
    {
        for (int x = std::max(lo.x, 0); x <= std::min(hi.x, grid->GetWidth() - 1); ++x)
        {
            engine::GridCell cell{x, y};
            int index = grid->IndexOf(cell);
            if (walkable[index] == 0)
            {
                continue;
            }
            engine::Vec2 p = grid->CellCenter(cell);
            if (RoomView::DistanceToBox(p, box) > kStandReach || !costs.CanReach(cell))
            {
                continue;
            }
            long price = 0;
            for (const engine::Bounds2D* other : nearSpots)
            {
                // The nearer another spot, the likelier it takes the highlight.
                float gap = RoomView::DistanceToBox(p, *other);
                if (gap < kExclusiveReach)
                {
                    price += kNearOtherBase + static_cast<long>((kExclusiveReach - gap) * kNearOtherPerMetre);
                }
            }
            for (const engine::Bounds2D* rival : nearRivals)
            {
                if (RoomView::DistanceToBox(p, *rival) < kExclusiveReach)
                {
                    price += kNeverHere;
                }
            }
            for (int bad : nearBadStands)
            {
                if (bad == index)
                {
                    price += kNeverHere;
                }
            }
            for (const RoomView::Danger* d : nearDangers)
            {
                if (InDanger(room, *d, p))
                {
                    price += kInDanger;
                }
            }
            const long least = price + costs.LeastCostTo(cell);
            candidates.push_back({least, price, static_cast<int>(candidates.size()), index, cell});
        }
    }
    // The cheapest stand, walk included, ties to the first read. A walk is never cheaper than the straight
    // line's steps, so cells are weighed from the cheapest they could be, and once that exceeds the best
    // found none left can beat or tie it: the costs are only flooded as far as that best stand.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b)
              { return a.least != b.least ? a.least < b.least : a.order < b.order; });
    int bestOrder = 0;
    for (const Candidate& c : candidates)
    {
        if (c.least > best)
        {
            break;
        }
        int walk = costs.CostTo(c.cell);
        if (walk == WalkCosts::kUnreachable)
        {
            continue;
        }
        long cost = c.price + walk;
        if (cost < best || (cost == best && c.order < bestOrder))
        {
            best = cost;
            bestCell = c.index;
            bestOrder = c.order;
        }
    }
    return bestCell;
}

bool Navigator::CanReach(const RoomView::Spot& spot) const
{
    // The cells StandCell weighs, any one of them it could stand on: a stand there has a price, however
    // high, so StandCell picks some cell exactly when there is one.
    if (!grid || surveyed == nullptr || !spot.present || !costs.HasFlood())
    {
        return false;
    }
    const engine::Bounds2D& box = spot.box;
    engine::GridCell lo = grid->CellAt(box.min - engine::Vec2{kStandReach, kStandReach});
    engine::GridCell hi = grid->CellAt(box.max + engine::Vec2{kStandReach, kStandReach});
    const std::uint8_t* walkable = grid->GetWalkableData();
    for (int y = std::max(lo.y, 0); y <= std::min(hi.y, grid->GetHeight() - 1); ++y)
    {
        for (int x = std::max(lo.x, 0); x <= std::min(hi.x, grid->GetWidth() - 1); ++x)
        {
            engine::GridCell cell{x, y};
            if (walkable[grid->IndexOf(cell)] != 0 &&
                RoomView::DistanceToBox(grid->CellCenter(cell), box) <= kStandReach && costs.CanReach(cell))
            {
                return true;
            }
        }
    }
    return false;
}

float Navigator::WalkTo(const RoomView::Spot& spot) const
{
    int cell = StandCell(spot);
    if (cell < 0)
    {
        return RoomView::kNeverExpires;
    }
    return static_cast<float>(costs.CostTo(grid->CellOf(cell))) * grid->GetCellSize() /
           static_cast<float>(engine::GridAStar::kStraightCost);
}

bool Navigator::IsClear(engine::Vec2 from, engine::Vec2 to) const
{
    return grid && grid->IsSegmentWalkable(from, to);
}

engine::Vec2 Navigator::CellCenter(int cell) const
{
    return grid ? grid->CellCenter(grid->CellOf(cell)) : engine::Vec2{};
}

void Navigator::BlockDangers(const RoomView& room, bool squeeze)
{
    engine::GridCell own = grid->CellAt(room.player);
    for (const RoomView::Danger& d : room.dangers)
    {
        float keep = room.playerRadius + (squeeze ? kSqueezeMargin : Planner::MarginOf(d) + kRouteExtra);
        // A player already in reach keeps every cell at least as far out as it stands, so a route can
        // always lead away.
        float standing = RoomView::GapTo(d, room.player) - 0.01f;
        float r = d.reach + keep;
        engine::GridCell lo = grid->CellAt(d.extent.min - engine::Vec2{r, r});
        engine::GridCell hi = grid->CellAt(d.extent.max + engine::Vec2{r, r});
        const std::uint8_t* walkable = grid->GetWalkableData();
        const int width = grid->GetWidth();
        for (int y = std::max(lo.y, 0); y <= std::min(hi.y, grid->GetHeight() - 1); ++y)
        {
            for (int x = std::max(lo.x, 0); x <= std::min(hi.x, width - 1); ++x)
            {
                engine::GridCell c{x, y};
                // The player's own cell stays open, or a player already in reach could never leave it.
                if (c == own || walkable[y * width + x] == 0)
                {
                    continue;
                }
                float gap = RoomView::GapTo(d, grid->CellCenter(c));
                if (gap > keep || gap >= standing)
                {
                    continue;
                }
                grid->SetWalkable(c, false);
                openCells.Set(c, false);
                blockedCells.push_back(grid->IndexOf(c));
            }
        }
    }
}

void Navigator::RestoreBlocked()
{
    for (int index : blockedCells)
    {
        const engine::GridCell c = grid->CellOf(index);
        const bool baked = bakedWalkable[static_cast<std::size_t>(index)] != 0;
        grid->SetWalkable(c, baked);
        openCells.Set(c, baked);
    }
    blockedCells.clear();
}

bool Navigator::Route(const RoomView& room, engine::Vec2 goal)
{
    ClearRoute();
    if (!grid)
    {
        return false;
    }
    BlockDangers(room, false);
    bool found = SearchAroundDangers(room.player, goal);
    RestoreBlocked();
    if (!found)
    {
        // Hemmed in (a field of traps, a machine's front between two): squeeze past without touching.
        BlockDangers(room, true);
        found = SearchAroundDangers(room.player, goal);
        RestoreBlocked();
    }
    if (!found)
    {
        // Cornered by danger: the plain grid still knows a way.
        found = search.TryFindPath(*grid, room.player, goal, pathOptions, route);
    }
    if (!found)
    {
        route.clear();
        return false;
    }
    // The first waypoint is where the player stands now.
    routeIndex = route.size() > 1 ? 1 : 0;
    return true;
}

bool Navigator::SearchAroundDangers(engine::Vec2 from, engine::Vec2 to)
{
    // The search fails exactly when either end has no open cell to walk out to or the goal's cell lies
    // outside the start's patch; a player hemmed in by dangers stands in a small patch, which a plain walk
    // over its cells shows far more cheaply than the failing search does.
    std::optional<engine::GridCell> start = grid->NearestWalkable(from, pathOptions.maxSnapCells);
    std::optional<engine::GridCell> end = grid->NearestWalkable(to, pathOptions.maxSnapCells);
    if (!start || !end || openCells.Reaches(*start, *end, kReachBudget) == OpenCells::Reach::No)
    {
        route.clear();
        return false;
    }
    return search.TryFindPath(*grid, from, to, pathOptions, route);
}

void Navigator::ClearRoute()
{
    route.clear();
    routeIndex = 0;
}

bool Navigator::Steer(engine::Vec2 pos, engine::Vec2& direction)
{
    while (routeIndex < route.size() && engine::Vec2::Distance(pos, route[routeIndex]) < kWaypointTolerance)
    {
        ++routeIndex;
    }
    if (routeIndex >= route.size())
    {
        direction = {};
        return false;
    }
    direction = (route[routeIndex] - pos).Normalized();
    return true;
}

engine::Vec2 Navigator::Heading(engine::Vec2 pos) const
{
    return routeIndex < route.size() ? (route[routeIndex] - pos).Normalized() : engine::Vec2{};
}

void Navigator::AvoidStand(std::uintptr_t spotKey, int cell)
{
    badStands.emplace_back(spotKey, cell);
}

void Navigator::AvoidRival(std::uintptr_t spotKey, const engine::Bounds2D& rivalBox)
{
    rivals.push_back({spotKey, rivalBox});
}

} // namespace app
