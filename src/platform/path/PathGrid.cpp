// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/path/PathGrid.h"

#include "platform/core/Log.h"
#include "platform/path/NavGridBaker.h"
#include "platform/path/PathSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace engine
{

// Turns the component's fields into bake settings and has NavGridBaker put the grid and its sweep
// test into the PathSystem's service. Start bakes once; calling Bake again replaces the grid.
void PathGrid::Describe(Fields& f)
{
    f("boundsMin", boundsMin)("boundsMax", boundsMax)("cellSize", cellSize)("agentRadius", agentRadius);
    f("margin", margin)("obstacles", obstacles);
}

void PathGrid::Start()
{
    Bake();
}

bool PathGrid::Bake()
{
    auto* paths = GetEngine().GetSystem<PathSystem>();
    auto* physics = GetEngine().GetSystem<PhysicsWorld>();
    if (paths == nullptr || physics == nullptr)
    {
        Log::Warn("path", gameObject().Path() + ": no path or physics system to bake a grid for");
        return false;
    }
    NavBakeSettings settings;
    settings.boundsMin = boundsMin;
    settings.boundsMax = boundsMax;
    // The default 18 by 11 m bounds with 0.25 m cells give 72 columns and 44 rows.
    settings.cellSize = cellSize;
    settings.agentRadius = agentRadius;
    settings.margin = margin;
    settings.obstacles = obstacles;
    Status baked = NavGridBaker::BakeInto(paths->GetService(), *physics, settings);
    if (!baked)
    {
        Log::Error("path", gameObject().Path() + ": " + baked.GetError().Message());
        // BakeInto leaves the service as it was on failure, so a grid from an earlier bake would
        // otherwise keep answering requests.
        paths->GetService().ClearGrid();
        return false;
    }
    return true;
}

} // namespace engine
