// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "enemies/GhostAiScript.h"
#include "player/IVulnerable.h"

namespace game
{

class BulletSpreadScript;
class HitboxScript;

/// The dog, the one haunting enemy the player can kill. In reach it slides a little towards the player,
/// winds up and dashes; at the arena's left and right edges it slides to one of two placed points
/// instead of chasing. A hard collision hurts it and bounces it back. Struck (a super dash through its
/// hitbox, or a very deadly thing) it is knocked away, bursts and releases its nova of bullets.
///
/// The arena's middle band, where it chases, is fixed: |x| <= kChaseEdge and y <= kChaseTop; rooms put
/// the slide points inside it.
class DogoAiScript final : public GhostAiScript, public IVulnerable
{
public:
    /// Past this |x| the dog and the player on one side make the dog slide instead of chasing on.
    static constexpr float kSideEdge = 4.0f;
    /// The middle band's edges.
    static constexpr float kChaseEdge = 6.5f;
    static constexpr float kChaseTop = -0.4f;
    /// A player nearer than this when the dash starts is hit at once (metres).
    static constexpr float kDashHitDistance = 1.2f;
    /// A collision faster than this hurts the dog (metres per second).
    static constexpr float kHurtSpeed = 10.0f;
    /// After a hurt that met the dog between actions, it recovers for this long (seconds).
    static constexpr float kHurtRecovery = 0.5f;

    DogoAiScript();

    void Describe(engine::Fields& f) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    /// Struck along dir (zero: a blow without direction). Ignored while the dog is not hitable.
    void Attacked(engine::Vec2 dir) override;
    /// The boss's discharge from the point `from` (where the player stands): the nova's bullets end, and a
    /// hitable dog is knocked away from that point, more weakly than by a strike, for good.
    void Waved(engine::Vec2 from);
    void Spawn() override;
    /// Level-end wipe: the dog and its nova go at once.
    void WipeEvent() override;
    /// Animation events: sounds only.
    void Landing();
    void Shake();

    /// The dash's reach while out and not dying.
    float DangerReach() const override;
    /// From the wind-up (its tell) to the end of the dash: busy, yet about to strike.
    bool IsStrikePending() const override;
    bool IsSliding() const { return sliding; }
    bool IsDying() const { return dying; }
    int PushForce() const { return pushforce; }

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Vec2 slideLeft;
    engine::Vec2 slideRight;
    engine::Ref<BulletSpreadScript> nova;
    engine::Ref<HitboxScript> hitbox;
    engine::TemplateRef deathVfx;
    engine::TemplateRef dmgVfx;
    std::vector<engine::AudioClipRef> soundArrayStart;
    std::vector<engine::AudioClipRef> soundArrayLand;
    std::vector<engine::AudioClipRef> soundArraySlam;
    std::vector<engine::AudioClipRef> soundArraySlide;
    std::vector<engine::AudioClipRef> soundArrayDeath;
    engine::AudioClipRef shakeClip;

protected:
    void InRangeAction() override;
    void OutOfRangeAction() override;
    engine::Routine PostAction(float actionLenght) override;

private:
    /// A slide: towards the player (side false), or from the dog's side of the arena to the point on
    /// the other side (side true; x is the dog's x, which picks the side).
    engine::Routine Slide(bool side, float x);
    engine::Routine Dash();
    engine::Routine Death(engine::Vec2 dir);
    engine::Routine HitableSet();
    void StartSideSlide();
    bool InChaseBand() const;

    bool sliding = false;
    engine::Vec2 dogDirection;
    bool mandatorySlide = false;
    bool dying = false;
    bool dashing = false;
    /// The last side slide was blocked: the next recovery walks instead of sliding again.
    bool slideStalled = false;
    int pushforce = 1000;
};

} // namespace game
