// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "enemies/AiScript.h"
#include "player/IVulnerable.h"

namespace game
{

class GhostAiScript;
class HitboxScript;

/// The small summoned enemy of the final boss and of Striga. It runs at the player, dashes at it, and
/// bursts when it is struck or when it crashes into something hard after its first dash. A burst minion
/// parks itself and reports itself available again, so its summoner can send it out once more.
///
/// While the minion crowds against something (another minion, a wall) it pushes itself off it; the
/// minion's own colliders and hitbox are not something to push off.
class MinionAiScript final : public AiScript, public IVulnerable
{
public:
    /// A collision faster than this (metres per second, relative) bursts a mortal minion.
    static constexpr float kBurstSpeed = 2.0f;
    /// The layer a Striga's minion keeps clear of when it is thrown out: the walls.
    static constexpr int kObstacleLayer = 8;
    /// How far ahead a Striga's minion looks for a wall before it is thrown (metres).
    static constexpr float kObstacleLook = 0.5f;

    void Describe(engine::Fields& f) override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    /// Sends the minion out: from its summoner's position with a throw away from a nearby wall, or, with
    /// no summoner, from origin, hitable at once.
    void Spawn() override;
    /// A strike bursts the minion when it is hitable; the direction does not matter.
    void Attacked(engine::Vec2 dir) override;
    /// Bursts the minion: the sound, the burst effect, available again and parked. Nothing on a parked one.
    void Death();

    /// Out and running, its reach; from the crouch before a dash until the dash is spent, how far the dash
    /// carries its lethal collider (what a player reads off the crouch).
    float DangerReach() const override;
    /// From the crouch until the dash is spent: busy, yet about to strike.
    bool IsStrikePending() const override { return dashing && IsOut(); }
    /// How far one dash carries the minion on open floor (metres): the push less what the drag eats.
    float DashLength() const;

    bool IsImmortal() const { return immortal; }
    /// The force the last physics step pushed the minion off whatever it overlapped with (zero for none).
    engine::Vec2 LastPush() const { return lastPush; }

    // --- Fields ------------------------------------------------------------------------------------------
    engine::TemplateRef deathVfx;
    /// The Striga that summons this minion, or none when the final boss owns it.
    engine::Ref<GhostAiScript> movingSummoner;
    engine::Vec2 origin;
    int available = 1;
    engine::Ref<HitboxScript> hitbox;
    std::vector<engine::AudioClipRef> soundArray;
    std::vector<engine::AudioClipRef> deathSoundArray;

protected:
    /// Chase ticks until an action starts; minions have no cooldown of their own.
    engine::Routine ChaseRoutine() override;
    /// The dash.
    void InRangeAction() override;

private:
    engine::Routine Dash();
    /// Whether the collider belongs to this minion: its own object, a child of it, or its hitbox.
    bool IsOwn(const engine::Collider2D& collider) const;

    bool immortal = true;
    /// From the crouch to the end of the lethal flight.
    bool dashing = false;
    engine::Vec2 lastPush;
};

} // namespace game
