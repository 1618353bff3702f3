// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
class SpriteRenderer;
} // namespace engine

namespace game
{

/// A piece of scrap that circles a centre on a tightening, quickening spiral. Its owner re-casts it
/// around a point and deactivates it; it never stops by itself. Past a radius of zero the spiral goes on
/// on the far side of the centre.
class RotoScrapScript final : public engine::Component
{
public:
    /// Angular acceleration (radians per second squared): half a radian per second more every 1/60 s.
    static constexpr float kSpinUp = 30.0f;
    /// How fast the spiral tightens (metres per second).
    static constexpr float kShrink = 0.5f;

    void Describe(engine::Fields& f) override;
    void Update() override;

    /// Starts the spiral around target with a fresh random look, at its first point (angle, radius).
    void ReCast(engine::Vec2 target);

    float TempAngle() const { return tempAngle; }
    float TempSpeed() const { return tempSpeed; }
    float TempRadius() const { return tempRadius; }

    // --- Fields ------------------------------------------------------------------------------------------
    float speed = 2.0f;
    float radius = 1.0f;
    float angle = 0.0f;
    engine::Ref<engine::Animator> anim;
    std::vector<engine::SpriteRef> spritePool;
    engine::Ref<engine::SpriteRenderer> scrapSprite;

private:
    engine::Vec2 center;
    float tempAngle = 0.0f;
    float tempSpeed = 0.0f;
    float tempRadius = 0.0f;
};

} // namespace game
