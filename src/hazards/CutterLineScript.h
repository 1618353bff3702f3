// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
class LineRenderer;
} // namespace engine

namespace game
{

/// A thin line that shows, for a moment, the straight path from a point to the first obstacle along a
/// direction: where a cutter is about to fly. Inactive except for the 0.4 s after each DisplayLine.
class CutterLineScript final : public engine::Component
{
public:
    static constexpr double kShowTime = 0.4;

    void Describe(engine::Fields& f) override;
    void Awake() override;

    /// Shows the path from origin along dir to the first collider of layerMask.
    void DisplayLine(engine::Vec3 origin, engine::Vec2 dir);
    /// Hides the line.
    void PostAnim();

    /// Whether the line shows now, and its ends: what a player (and the bot) reads off the floor.
    bool IsShowing() const;
    engine::Vec2 From() const;
    engine::Vec2 To() const;

    // --- Fields ------------------------------------------------------------------------------------------
    engine::LayerMask layerMask;

private:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::LineRenderer> lineRender;
};

} // namespace game
