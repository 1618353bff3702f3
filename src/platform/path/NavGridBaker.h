// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/path/GridAStar.h"
#include "platform/path/NavGrid.h"
#include "platform/scene/Layers.h"

namespace engine
{

class PathService;
class PhysicsWorld;

/// What a scene's navigation grid covers and for which agent. Lengths in metres.
struct NavBakeSettings
{
    /// The walkable area: the arena inside its outer walls, or a little more.
    Vec2 boundsMin;
    Vec2 boundsMax;
    /// About half the agent's diameter or less.
    float cellSize = 0.25f;
    /// Radius of the walking agent's collider; paths keep this far from obstacles.
    float agentRadius = 0.3f;
    /// Extra clearance added when baking, so a cell on the edge of walkable floor is not a scrape.
    float margin = 0.05f;
    /// Layers whose static, solid colliders block walking (triggers and moving bodies never do).
    LayerMask obstacles;
};

/// Builds navigation grids from the physics world's static colliders and gives the circle sweep that
/// smoothing uses. Call between physics steps (never from a contact callback), typically after a scene
/// has loaded.
class NavGridBaker final
{
public:
    /// Makes a grid over the settings' bounds: a cell is walkable when a circle of agentRadius + margin at
    /// its centre overlaps no static solid collider on the obstacle layers. Fails on empty or non-finite
    /// bounds, a non-positive cell size, a negative radius or margin, or a grid too large.
    [[nodiscard]] static Result<NavGrid> Bake(PhysicsWorld& physics, const NavBakeSettings& settings);
    /// Re-tests the cells near a changed obstacle (its box before and after the change, world metres).
    static void Rebuild(PhysicsWorld& physics, NavGrid& grid, Vec2 boxMin, Vec2 boxMax, LayerMask obstacles);
    /// A line-of-sight test for smoothing: sweeps a circle of agentRadius from one point to the other and
    /// reports blocked only when the first collider it meets is a static solid one on the obstacle layers.
    /// The PhysicsWorld must outlive the returned test.
    static GridPathOptions::ClearQuery MakeSweepTest(PhysicsWorld& physics, float agentRadius,
                                                     LayerMask obstacles);
    /// Bakes and installs the grid and the sweep test into service; on failure the service is unchanged.
    [[nodiscard]] static Status BakeInto(PathService& service, PhysicsWorld& physics,
                                         const NavBakeSettings& settings);
};

} // namespace engine
