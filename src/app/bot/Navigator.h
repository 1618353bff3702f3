// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/bot/OpenCells.h"
#include "app/bot/Planner.h"
#include "app/bot/RoomView.h"
#include "app/bot/WalkCosts.h"
#include "platform/core/Math.h"
#include "platform/path/GridAStar.h"
#include "platform/path/NavGrid.h"

namespace engine
{
class PhysicsWorld;
}

namespace app
{

/// How the bot moves: over a walkability grid baked by the engine's NavGridBaker for the player's radius,
/// with the engine's GridAStar for routes and for the walking cost to every cell, so the bot's idea of a
/// step is the path code's own. It picks where to stand for a spot (the cheapest reachable cell from which
/// a confirm surely reaches that spot and no other), routes there around dangers, and steers along the
/// route. Dangers block the cells in their reach while a route is searched and make a stand in reach
/// costly; with no such route, one that squeezes past them without touching is tried, and a route that only
/// exists through danger is still taken rather than none.
class Navigator final : public PlannerGround
{
public:
    /// How far from a spot's box the player may stand and still be sure the reach circle (1 m) overlaps it.
    static constexpr float kStandReach = 0.8f;
    /// Cells closer than this to another spot's box may highlight that one instead.
    static constexpr float kExclusiveReach = 1.05f;
    /// A waypoint this close counts as reached (metres).
    static constexpr float kWaypointTolerance = 0.15f;

    Navigator() = default;
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;

    /// Bakes the grid for a new room from its static walls (RoomView::LookAtWalls) and forgets everything
    /// learnt in the last room. False when the room has no grid to walk (no physics, a bad area).
    bool Bake(engine::PhysicsWorld& physics, const RoomView& room);
    bool HasGrid() const { return grid.has_value(); }
    /// The baked grid (for tests and diagnostics); null without one.
    const engine::NavGrid* Grid() const { return grid ? &*grid : nullptr; }

    /// Takes the walking costs from the player's cell (flooded as far as WalkTo and StandCell ask, and
    /// kept for the next survey from the same cell); those answer from them and from room (which must
    /// outlive those calls) until the next survey.
    void Survey(const RoomView& room);
    float WalkTo(const RoomView::Spot& spot) const override;
    /// StandCell(spot) >= 0, told from the grid's connected patches instead of the walking costs.
    bool CanReach(const RoomView::Spot& spot) const override;
    bool IsClear(engine::Vec2 from, engine::Vec2 to) const override;

    /// The cell to stand on for spot, or -1 when no reachable cell is near enough.
    int StandCell(const RoomView::Spot& spot) const;
    engine::Vec2 CellCenter(int cell) const;

    /// Routes from the player to goal around the room's dangers. False (no route kept) when even the
    /// plain grid has no way there.
    bool Route(const RoomView& room, engine::Vec2 goal);
    void ClearRoute();
    /// The unit direction to walk from pos along the route; false once the route is walked to its end.
    bool Steer(engine::Vec2 pos, engine::Vec2& direction);
    /// The direction the route leads from pos, zero without one.
    engine::Vec2 Heading(engine::Vec2 pos) const;

    /// Standing on cell for spot showed the wrong highlight: never stand there for it again in this room.
    void AvoidStand(std::uintptr_t spotKey, int cell);
    /// Something else took the highlight when standing for spot: keep out of that box's reach for it.
    void AvoidRival(std::uintptr_t spotKey, const engine::Bounds2D& rivalBox);

private:
    struct Rival
    {
        std::uintptr_t spot = 0;
        engine::Bounds2D box;
    };

    /// Blocks the cells near the room's dangers: with squeeze, only those where the body would touch one.
    void BlockDangers(const RoomView& room, bool squeeze);
    void RestoreBlocked();
    /// The path search over the grid as it stands, skipped when it is sure to fail.
    bool SearchAroundDangers(engine::Vec2 from, engine::Vec2 to);
    /// How many cells of the start's patch are looked at before the search is left to find out itself.
    static constexpr std::size_t kReachBudget = 1024;

    /// How many floods of walking costs are kept: the player comes back to the same stand cells again and
    /// again.
    static constexpr std::size_t kFloodsKept = 12;

    std::optional<engine::NavGrid> grid;
    std::vector<std::uint8_t> bakedWalkable;
    std::vector<int> blockedCells;
    /// The walking costs over the baked grid (which every survey sees: dangers are written into the grid
    /// only for the length of a search), flooded only as far as the stand cells asked about need.
    mutable WalkCosts costs;
    engine::GridAStar search;
    engine::GridPathOptions pathOptions;
    std::vector<engine::Vec2> route;
    std::size_t routeIndex = 0;
    const RoomView* surveyed = nullptr;
    std::vector<std::pair<std::uintptr_t, int>> badStands;
    std::vector<Rival> rivals;
    /// The grid's walkability as it stands (dangers written in while a route is searched), for telling
    /// a search that is sure to fail before it is made.
    OpenCells openCells;
    /// Scratch lists of StandCell: what may price a cell of the stand area it looks at.
    mutable std::vector<const engine::Bounds2D*> nearSpots;
    mutable std::vector<const engine::Bounds2D*> nearRivals;
    mutable std::vector<int> nearBadStands;
    mutable std::vector<const RoomView::Danger*> nearDangers;
    /// A cell StandCell weighs: the least its stand could cost (price and the straight line's steps), its
    /// price, its place in the order the area is read, and the cell.
    struct Candidate
    {
        long least = 0;
        long price = 0;
        int order = 0;
        int index = 0;
        engine::GridCell cell;
    };
    mutable std::vector<Candidate> candidates;
};

} // namespace app
