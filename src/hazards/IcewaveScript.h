// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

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

class StrigaAiScript;

/// A wave of frost that slides over the floor and, after `wait` seconds, drops five ice spikes along its
/// path (through its Striga's SpawnIce) and vanishes. Hitting something solid first ends it with no more
/// spikes. The wave itself is harmless; it carries a solid collider on the Bullet layer so walls stop it.
/// Place it active; it parks itself at its creation.
class IcewaveScript final : public engine::Component
{
public:
    /// Spikes per wave, and the gap between two spikes in hundredths of a second: [kGapMin, kGapEnd).
    static constexpr int kSpikes = 5;
    static constexpr int kGapMin = 5;
    static constexpr int kGapEnd = 12;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    /// Sends the wave from origin along dir (the impulse is dir * speed; dir is not normalised). A wave
    /// that still flies starts over from origin.
    void Throw(engine::Vec3 origin, engine::Vec2 dir);
    /// Stops and parks a flying wave; nothing on a parked one.
    void Destruction();
    bool IsFlying() const;

    // --- Fields ------------------------------------------------------------------------------------------
    float speed = 8.0f;
    engine::Ref<StrigaAiScript> spikePool;
    engine::Ref<engine::Rigidbody2D> rb;
    float wait = 0.3f;

private:
    engine::Routine Discharging();

    bool thrown = false;
};

} // namespace game
