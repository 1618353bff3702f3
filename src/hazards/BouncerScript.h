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

/// A pooled body pushed along a fixed direction when cast; parked (inactive) between casts.
class BouncerScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    void Awake() override;

    /// Brings the bouncer out at origin and pushes it with half of direction (an impulse).
    void Cast(engine::Vec3 origin);
    /// Stops it and parks it 0.3 s later; nothing on a parked bouncer.
    void Destruction();
    /// Parks it.
    void PostAnim();

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Vec2 direction;

private:
    engine::Ref<engine::Rigidbody2D> rb;
    bool casting = false;
};

} // namespace game
