// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Collider2D;
}

namespace game
{

class IVulnerable;

/// An enemy's hit collider: a touch of the striking player (the burst of a super dash, inputs not
/// blocked) strikes the enemy along the dash direction; a touch of anything tagged "veryDeadly" strikes
/// it without direction. Nothing else does anything.
class HitboxScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// The enemy that owns the hitbox (it assigns itself each time it spawns), or null.
    IVulnerable* Target() const;
    /// Assigns the owning enemy; it must be a component implementing IVulnerable.
    void SetTarget(engine::Component* enemy);

    /// The enemy's IVulnerable component.
    engine::Ref<engine::Component> target;
};

} // namespace game
