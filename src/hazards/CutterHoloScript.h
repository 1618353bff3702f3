// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
}

namespace game
{

/// A hologram that turns to a direction and plays its cast: a free-standing marker of a throw.
class CutterHoloScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;

    /// Moves to origin, turns to dir (degrees in [0, 360)) and plays "cast". It does not activate itself.
    void HoloCast(engine::Vec3 origin, engine::Vec2 dir);

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<engine::Animator> animator;
};

} // namespace game
