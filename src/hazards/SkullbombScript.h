// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/audio/AudioClipRef.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
class AudioSource;
class Rigidbody2D;
class TextLabel;
} // namespace engine

namespace game
{

class BulletSpreadScript;
class PlayerScript;

/// A pooled skull bomb of the boss level. Spawned at origin, it arms, drifts toward the player under a
/// small force and counts down on its label; it goes off when the player comes close or the count runs
/// out, hitting a player within reach and bursting its nova. A striking player, a "veryDeadly" collider or
/// the electro wipe knocks it out first; its animation then calls Death.
class SkullbombScript final : public engine::Component
{
public:
    /// Seconds from Spawn until the bomb drifts and counts.
    static constexpr double kArmSeconds = 0.7;
    /// The player this close (in x and y) sets the bomb off.
    static constexpr float kTriggerDistance = 1.5f;
    /// Seconds between the start of an explosion and its blast.
    static constexpr double kFuseSeconds = 0.4;
    /// A player this close at the blast is hit.
    static constexpr float kBlastDistance = 1.0f;
    /// Seconds the bomb stays after its blast.
    static constexpr double kAfterBlastSeconds = 1.0;
    /// Force toward the player on every physics step while armed.
    static constexpr float kDriftForce = 4.0f;
    /// Force of the push that sends a knocked-out bomb away.
    static constexpr float kPushForce = 500.0f;
    /// Horizontal speed beyond which the sprite turns to face the drift.
    static constexpr float kFacingSpeed = 0.1f;
    /// hitOrigin.x of a pending "veryDeadly" hit.
    static constexpr float kVeryDeadlyMark = 100.0f;

    void Describe(engine::Fields& f) override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Puts the bomb at its origin and arms it. A bomb still active starts over: its countdown, fuse and
    /// explosion sound end, so no earlier countdown is left running.
    void Spawn();
    /// A hit: contact is true for a striking player. Without contact the nova is wiped whether or not the
    /// bomb can be hit; a hittable bomb is knocked out and pushed away.
    void Dmg(bool contact);
    /// Leaves deathVfx and deactivates the bomb (called by its animation after "pushed").
    void Death();
    /// Level end: the bomb and its nova go for good.
    void Wipe();

    /// The label's text for a count of n seconds.
    static std::string CountText(int n);

    // --- Fields ------------------------------------------------------------------------------------------
    bool armed = false;
    bool hittable = false;
    int secondsToDie = 9;
    engine::TemplateRef deathVfx;
    engine::TemplateRef dmgVfx;
    engine::Vec2 origin;
    engine::Ref<engine::Animator> animator;
    engine::Ref<BulletSpreadScript> nova;
    engine::Ref<PlayerScript> player;
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<engine::GameObject> spriteTransform;
    engine::RoutineHandle timer;
    engine::Ref<engine::TextLabel> counter;
    engine::AudioClipRef deathClip;
    std::vector<engine::AudioClipRef> attackClip;
    engine::Ref<engine::AudioSource> attackSource;
    engine::Vec2 hitOrigin;

private:
    engine::Routine Arm();
    engine::Routine TimerCount();
    engine::Routine Explosion();

    void SetCounter(const std::string& text);
    engine::Vec2 Position() const;
    /// The player's position, when the bomb has a player.
    bool PlayerPosition(engine::Vec2& out) const;
    void CutAttackSound();
};

} // namespace game
