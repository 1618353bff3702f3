// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class SpriteRenderer;
}

namespace game
{

/// The afterimage Striga leaves when it warps: a copy of its look that flies from where Striga stood to
/// where it lands in timeToMove seconds, fading out on the way, then parks itself. Place it active; it
/// parks itself at its creation.
class PhaseScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    void Awake() override;

    /// Starts the flight from origin to target, facing as localScale says (the sprite's local scale).
    void Phase(engine::Vec3 target, engine::Vec3 origin, engine::Vec3 localScale);
    /// Whether the afterimage is flying now.
    bool IsPhasing() const;
    float TimeToMove() const { return timeToMove; }
    /// For tests and odd rooms: a flight time of 0 or less makes the afterimage land at once.
    void SetTimeToMove(float seconds) { timeToMove = seconds; }

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<engine::SpriteRenderer> phaseSprite;
    engine::Ref<engine::GameObject> spriteTransform;

private:
    engine::Routine MoveToPosition(engine::Vec3 target);

    float timeToMove = 0.2f;
    bool phasing = false;
};

} // namespace game
