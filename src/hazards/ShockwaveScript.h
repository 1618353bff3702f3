// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace game
{

/// A short-lived electric wave released by the player's super dash, Zmora and the coil box. This first
/// version holds what its emitters call; the hazards' own component work completes it with the wave, its
/// sparks and its body.
class ShockwaveScript final : public engine::Component
{
public:
    /// Releases the wave from origin. advanced: target is the direction to push along; otherwise target is
    /// the point to push towards.
    void Emit(engine::Vec3 origin, bool advanced, engine::Vec2 target);
};

} // namespace game
