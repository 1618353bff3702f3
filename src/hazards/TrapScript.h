// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClipRef.h"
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

class RotationScript;

/// A wire trap on the floor. It arms within 0.4 s of being laid (taking the look its layer gave it);
/// the player stepping on an armed trap makes it snap, and a player still on it 0.3 s later is hit. It
/// works once and then removes itself.
class TrapScript final : public engine::Component
{
public:
    /// Before the look is taken, and from the look to armed (seconds).
    static constexpr double kLookDelay = 0.1;
    static constexpr double kArmDelay = 0.3;
    /// From the snap to the check, and from the check to removal (seconds).
    static constexpr double kSnapTime = 0.3;
    static constexpr double kFadeTime = 0.8;
    /// A player nearer than this to the trap at the check is caught (metres).
    static constexpr float kCatchDistance = 1.0f;

    void Describe(engine::Fields& f) override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Whether the trap is armed now: what the bot keeps off.
    bool IsSet() const { return set; }
    /// Whether it has snapped (and lies closed until it goes).
    bool HasSnapped() const { return snapped; }
    /// The armed trap's reach around its position (its trigger's radius; 0 while it is not armed).
    float ArmedRadius() const;
    /// Its trigger's radius, armed or not: the ring a player sees it lie as.
    float Radius() const;
    /// Snapped and its jaws still closing: a player within kCatchDistance when they close is caught.
    bool IsClosing() const { return snapped && !checked; }

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<engine::Animator> animator;
    engine::Ref<RotationScript> rotationScript;
    engine::Ref<engine::SpriteRenderer> trapSprite;
    engine::SpriteRef randomSprite;
    engine::Ref<engine::CircleCollider2D> trapCollider;
    std::vector<engine::AudioClipRef> soundArray;
    /// Who laid the trap, named in the run's record when it catches the player.
    std::string playerReporter;

private:
    engine::Routine Setup();
    engine::Routine Activation(engine::Ref<engine::GameObject> playerTransform);

    bool set = false;
    bool snapped = false;
    bool checked = false;
};

} // namespace game
