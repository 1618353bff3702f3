// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "enemies/AiScript.h"

namespace game
{

class RotationScript;

/// The base of the haunting enemies, the named ghosts that the level director keeps in its boss list.
/// To the pathing base it adds the chase loop with a cooldown that fires OutOfRangeAction when the player
/// has stayed out of reach for about 2 s of chasing, a three-way throw built on SingleThrow, and the
/// exorcism at the end of a won level (WipeEvent, bound to the overlay's level-end wipe hook).
class GhostAiScript : public AiScript
{
public:
    /// The cooldown always restarts from this, whatever the content set at first.
    static constexpr float kCooldownReset = 2.0f;

    void Describe(engine::Fields& f) override;

    /// Exorcise: busy for good, "isExorcised", every routine of the component stopped. The enemy stays
    /// where it is.
    virtual void WipeEvent();
    /// 0 once exorcised; otherwise the pathing base's reach.
    float DangerReach() const override;
    bool IsExorcised() const { return exorcised; }

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<RotationScript> rotationScript;
    float generalCooldown = 2.0f;
    float cooldownTic = 0.2f;

protected:
    /// The chase loop: chase ticks until busy is set, taking cooldownTic off generalCooldown after each
    /// tick without an action and calling OutOfRangeAction when it reaches 0.
    engine::Routine ChaseRoutine() override;
    /// The move made when the cooldown runs out during the chase; nothing in the base.
    virtual void OutOfRangeAction() {}
    /// Throws one projectile along dir; nothing in the base.
    virtual void SingleThrow(engine::Vec2 dir) { (void)dir; }
    /// SingleThrow along dir, then 0.05 s later two more at +10 and -10 degrees times multiplier.
    engine::Routine TripleThrow(engine::Vec2 dir, float multiplier);
    /// Reports a hit on the player to the director (which decides whether it counts).
    void ReportHit();

    int throwIndex = 0;

private:
    bool exorcised = false;
};

} // namespace game
