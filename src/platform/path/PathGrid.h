// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"

namespace engine
{

/// Bakes the scene's navigation grid when the scene starts and hands it to the engine's PathSystem, so
/// every Seeker of the scene walks the room's real walls. One per scene that has walking enemies; a scene
/// without one has no grid (its path requests fail, and walkers keep still).
///
/// The grid covers boundsMin..boundsMax (metres); a cell is walkable when a circle of agentRadius + margin
/// at its centre touches no static solid collider on the obstacle layers. A bad area or an empty grid is
/// logged and leaves the scene without a grid.
class PathGrid final : public Component
{
public:
    void Describe(Fields& f) override;
    void Start() override;

    /// Bakes now (also after walls moved for good); false when the grid could not be made.
    bool Bake();

    Vec2 boundsMin{-9.0f, -5.5f};
    Vec2 boundsMax{9.0f, 5.5f};
    float cellSize = 0.25f;
    float agentRadius = 0.3f;
    float margin = 0.05f;
    LayerMask obstacles;
};

} // namespace engine
