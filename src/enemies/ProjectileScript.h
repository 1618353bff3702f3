// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
class Collider2D;
class Rigidbody2D;
class TrailRenderer;
} // namespace engine

namespace game
{

/// The base of the pooled projectiles: a scene object parked (inactive) until fired, flying under the
/// physics engine, playing its "hit" animation where it strikes and parking itself destructTime later.
/// Nothing is spawned or destroyed per shot; owners keep their projectiles in arrays and reuse them.
///
/// The object carries a solid collider (bulletColl) on the Bullet layer, a dynamic Rigidbody2D and an
/// Animator with the triggers "fire" and "hit". Its solid collider ends it on walls by a collision; the
/// player meets it through the player's trigger hitbox (docs/enemies.md).
class ProjectileScript : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    void Awake() override;
    /// The collision operation: any solid contact ends the flight.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    /// Creation hook: parks the projectile, unless it is being fired (it was placed inactive and the shot
    /// itself activated it).
    virtual void PostAwake();
    /// Parks: deactivates the object and enables the collider again.
    virtual void PostAnim();
    /// Ends a flight: "hit", collider off, still, parked destructTime later. On a parked projectile it only
    /// clears the trail.
    virtual void Destruction();

    /// Whether the projectile is flying or playing its hit now.
    bool IsInFlight() const;
    /// Parks at once, dropping a pending park: for an owner that fires its one projectile again while
    /// it still flies, so the new shot neither adds to the old flight nor is parked by the old hit.
    void ParkNow();

    // --- Fields ------------------------------------------------------------------------------------------
    float speed = 8.0f;
    engine::Ref<engine::Animator> animator;
    float destructTime = 0.3f;
    engine::Ref<engine::TrailRenderer> trail;

protected:
    /// Call before activating the object to fire it: a projectile placed inactive in the scene runs its
    /// creation inside that activation, and parking it there would swallow the shot.
    void MarkLaunched() { launched = true; }
    void ClearTrail();

    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<engine::Collider2D> bulletColl;

private:
    bool launched = false;
};

} // namespace game
