// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
class CircleCollider2D;
class SpriteRenderer;
} // namespace engine

namespace game
{

/// An ice spike out of Striga's pool. Spawned at a spot it rises there (harmless, kRise s), is lethal for
/// kStand s, then cracks away (harmless, kCrack s) and parks itself. A player who touches the lethal spike
/// is hit and the spike cracks at once. Place it active with its hitbox disabled; it parks itself at its
/// creation.
class IceSpikeScript final : public engine::Component
{
public:
    /// The harmless rise, the lethal stand and the crack (seconds).
    static constexpr double kRise = 0.2;
    static constexpr double kStand = 4.0;
    static constexpr double kCrack = 0.4;
    /// How far the spike lands from the asked spot, at most, along each axis (metres).
    static constexpr float kScatter = 0.1f;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Raises the spike at target (scattered a little) with the given look. A spike that still stands
    /// starts over: its old stand ends, and it rises harmless again at the new spot.
    void Spawn(engine::Vec2 target, engine::SpriteRef randomSprite);

    /// Whether the spike is out of the floor and can hit now.
    bool IsLethal() const;
    /// The ground a player sees the spike take from the moment it starts to rise until it cracks (its
    /// hitbox's radius), 0 while it is parked or cracking: what a careful player keeps off.
    float MarkedRadius() const;

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<engine::CircleCollider2D> hitbox;
    engine::Ref<engine::SpriteRenderer> spikeSprite;
    engine::Ref<engine::Animator> animator;

private:
    engine::Routine Lifespan();
    engine::Routine Crack();

    engine::RoutineHandle lifespanRoutine;
    engine::RoutineHandle crackRoutine;
    bool spawning = false;
    bool cracking = false;
};

} // namespace game
