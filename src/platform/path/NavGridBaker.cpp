// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/path/NavGridBaker.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/path/PathService.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine
{
namespace
{

NavGrid::BlockedQuery OverlapTest(PhysicsWorld& physics, LayerMask obstacles)
{
    return [&physics, obstacles](Vec2 centre, float radius)
    { return physics.OverlapCircle(centre, radius, obstacles, true) != nullptr; };
}

bool IsStaticSolid(const Collider2D& collider)
{
    if (collider.isTrigger)
    {
        return false;
    }
    const Rigidbody2D* body = collider.GetAttachedRigidbody();
    return body == nullptr || body->GetEffectiveType() == RigidbodyType2D::Static;
}

} // namespace

Result<NavGrid> NavGridBaker::Bake(PhysicsWorld& physics, const NavBakeSettings& settings)
{
    auto fail = [](std::string reason) { return Error{"", "navigation bake", std::move(reason)}; };
    Vec2 extent = settings.boundsMax - settings.boundsMin;
    if (!std::isfinite(extent.x) || !std::isfinite(extent.y) || !(extent.x > 0.0f) || !(extent.y > 0.0f))
    {
        return fail("bounds must be a finite box with a positive width and height");
    }
    if (!std::isfinite(settings.agentRadius) || settings.agentRadius < 0.0f ||
        !std::isfinite(settings.margin) || settings.margin < 0.0f)
    {
        return fail("agent radius and margin must be zero or positive");
    }
    if (!std::isfinite(settings.cellSize) || settings.cellSize <= 0.0f)
    {
        return fail("cell size must be a positive number of metres");
    }
    // Round up so the grid covers the whole box; a cell count beyond int range is caught by Create.
    double columns = std::ceil(static_cast<double>(extent.x) / settings.cellSize);
    double rows = std::ceil(static_cast<double>(extent.y) / settings.cellSize);
    if (columns * rows > static_cast<double>(NavGrid::kMaxCells))
    {
        return fail("the bounds hold too many cells for this cell size");
    }
    Result<NavGrid> made = NavGrid::Create({settings.boundsMin, settings.cellSize, static_cast<int>(columns),
                                            static_cast<int>(rows), settings.agentRadius + settings.margin});
    if (!made)
    {
        return made.GetError();
    }
    // The same answers as Build with the overlap test, found in one pass over the walls: a room's bake
    // would otherwise be one physics query per cell, the slowest part of a chapter's first frame.
    NavGrid& grid = made.Value();
    const int width = grid.GetWidth();
    const int height = grid.GetHeight();
    std::vector<std::uint8_t> blocked = physics.StaticOverlapGrid(
        grid.GetOrigin(), grid.GetCellSize(), width, height, grid.GetClearance(), settings.obstacles);
    if (blocked.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    {
        grid.Build(OverlapTest(physics, settings.obstacles));
        return made;
    }
    std::size_t index = 0;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            grid.SetWalkable({x, y}, blocked[index++] == 0);
        }
    }
    return made;
}

void NavGridBaker::Rebuild(PhysicsWorld& physics, NavGrid& grid, Vec2 boxMin, Vec2 boxMax,
                           LayerMask obstacles)
{
    grid.Rebuild(boxMin, boxMax, OverlapTest(physics, obstacles));
}

GridPathOptions::ClearQuery NavGridBaker::MakeSweepTest(PhysicsWorld& physics, float agentRadius,
                                                        LayerMask obstacles)
{
    return [&physics, agentRadius, obstacles](Vec2 from, Vec2 to)
    {
        Vec2 delta = to - from;
        float length = delta.Length();
        if (length <= 1e-5f)
        {
            return true;
        }
        std::optional<RaycastHit2D> hit =
            physics.CircleCast(from, agentRadius, delta / length, length, obstacles);
        // A trigger or a moving body met first hides what lies behind it; the grid's line test, which
        // smoothing also asks, covers the static walls there.
        return !hit || hit->collider == nullptr || !IsStaticSolid(*hit->collider);
    };
}

Status NavGridBaker::BakeInto(PathService& service, PhysicsWorld& physics, const NavBakeSettings& settings)
{
    Result<NavGrid> grid = Bake(physics, settings);
    if (!grid)
    {
        return grid.GetError();
    }
    GridPathOptions options = service.GetOptions();
    options.clear = MakeSweepTest(physics, settings.agentRadius, settings.obstacles);
    service.SetGrid(std::move(grid.Value()));
    service.SetOptions(std::move(options));
    return {};
}

} // namespace engine
