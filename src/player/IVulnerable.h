// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Math.h"

namespace game
{

/// An enemy the player can strike. Only a HitboxScript calls it.
class IVulnerable
{
public:
    IVulnerable() = default;
    IVulnerable(const IVulnerable&) = delete;
    IVulnerable& operator=(const IVulnerable&) = delete;
    virtual ~IVulnerable() = default;

    /// The enemy takes a blow from direction dir: the striking player's dashDir, or zero for a blow
    /// without direction.
    virtual void Attacked(engine::Vec2 dir) = 0;
};

} // namespace game
