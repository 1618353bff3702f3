// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "enemies/ProjectileScript.h"
#include "platform/core/Math.h"

namespace engine
{
class GameObject;
}

namespace game
{

/// A projectile the haunting enemies throw: placed at the thrower, its sprite turned to the flight,
/// activated and kicked. A throw while it still flies is not refused: it is moved and kicked again.
class ThrowableScript : public ProjectileScript
{
public:
    void Describe(engine::Fields& f) override;

    /// Throws from origin along dir; the length of dir scales the kick (impulse dir * speed).
    void Throw(engine::Vec3 origin, engine::Vec2 dir);

    /// The transform turned to the flight direction.
    engine::Ref<engine::GameObject> spriteRotator;
};

} // namespace game
