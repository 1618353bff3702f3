// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "enemies/ProjectileScript.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace engine
{
class SpriteRenderer;
}

namespace game
{

/// One bullet of a spread: a child of its BulletSpreadScript at its place in the pattern, parked there
/// until cast, launched along bulletDir, and back at its place after its hit. A bullet with a death effect
/// arms for 1 s (harmless, "Untagged") before it turns "Deadly" and flies, leaves its effect where it is
/// destroyed, and breaks under a striking player.
class BulletScript final : public ProjectileScript
{
public:
    /// Seconds a bullet with a death effect waits, harmless, before it flies.
    static constexpr double kArmSeconds = 1.0;

    void Describe(engine::Fields& f) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Records the bullet's place in its pattern; does not park (the spread parks its bullets).
    void PostAwake() override;
    /// Parks at the bullet's place in the pattern.
    void PostAnim() override;
    /// Leaves the death effect (and its sound) where an active bullet ends, then the base hit.
    void Destruction() override;

    /// Fires the bullet from where it stands. Casting a flying bullet kicks it again.
    void Cast();

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Vec2 bulletDir;
    std::vector<engine::SpriteRef> spritePool;
    engine::Ref<engine::SpriteRenderer> bulletSprite;
    engine::TemplateRef deathVfx;
    std::vector<engine::AudioClipRef> deathrattle;
    bool audible = false;

private:
    /// The arming of a bullet with a death effect.
    engine::Routine Spawn();
    void Launch();
    /// Collider off and on again, so a player already inside it gets a fresh contact.
    void RefreshCollider();

    engine::Vec3 baseOrigin;
};

} // namespace game
