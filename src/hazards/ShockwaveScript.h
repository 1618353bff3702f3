// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Rigidbody2D;
}

namespace game
{

class ElectroVfxScript;

/// A short-lived electric wave released by the player's super dash, Zmora and the coil box. It travels
/// under the physics engine, drops a spark every 0.05 s and is gone after its last spark, or at once when
/// it meets something solid. A pooled object: parked (inactive) until Emit, parked again by Destruction.
///
/// Its sparks must not be its children: a spark already fired plays out after the wave has gone.
class ShockwaveScript final : public engine::Component
{
public:
    /// Seconds between two sparks of one wave.
    static constexpr double kSparkGap = 0.05;
    /// The push of an emission along a given direction (a force, applied once).
    static constexpr float kAdvancedForce = 700.0f;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    /// A solid contact ends the wave.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    /// Releases the wave from origin. advanced: pushed along target (a direction) with kAdvancedForce;
    /// otherwise launched along its own dir with an impulse of speed, and target is not used.
    void Emit(engine::Vec3 origin, bool advanced, engine::Vec2 target);
    /// Ends the wave: routines stopped, still, parked. Nothing on a parked wave.
    void Destruction();
    /// Whether the wave is out now.
    bool IsOut() const;

    // --- Fields ------------------------------------------------------------------------------------------
    float speed = 8.0f;
    std::vector<engine::Ref<ElectroVfxScript>> electroVfx;
    engine::Vec2 dir;
    engine::Ref<engine::Rigidbody2D> rb;

private:
    /// The spark chain: one spark every kSparkGap, Destruction after the last.
    engine::Routine Discharging();

    bool launching = false;
};

} // namespace game
