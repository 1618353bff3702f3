// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "enemies/GhostAiScript.h"

namespace game
{

class ShockwaveScript;
class ThunderScript;

/// The jumping ghost. Its moves grow with its level: at 1 it lunges; at 2 each lunge is followed, at the
/// next chance, by one jump-slam onto the player; at 3 the lunge throws a wave forward and chains three
/// jump-slams, and the next chance brings the super slam (two rings of waves, then two volleys of
/// lightning). It acts only in reach and cannot be struck.
class ZmoraAiScript final : public GhostAiScript
{
public:
    /// A landing or a rage this near the player hits it (metres).
    static constexpr float kSlamHitDistance = 0.5f;
    /// The highest level with moves of its own; higher levels play as this one.
    static constexpr int kTopLevel = 3;

    void Describe(engine::Fields& f) override;

    /// Level-end wipe: waves end, lightning objects go, then the exorcism.
    void WipeEvent() override;
    /// The lunge's reach, or a landing's while a jump is in the air.
    float DangerReach() const override;
    /// In the air, and raging until its rage lands: busy, but about to hit where it will come down.
    bool IsStrikePending() const override;
    bool IsSpecialReady() const { return specialReady; }
    bool IsJumping() const { return jumping; }

    // --- Fields ------------------------------------------------------------------------------------------
    int lvl = 0;
    std::vector<engine::Ref<ShockwaveScript>> shock;
    std::vector<engine::Ref<ShockwaveScript>> shockAlt;
    std::vector<engine::Ref<ThunderScript>> thunder;
    float slamSpeed = 0.6f;
    std::vector<engine::AudioClipRef> dashClip;
    std::vector<engine::AudioClipRef> slamClip;
    engine::AudioClipRef rageClip;
    std::vector<engine::AudioClipRef> thunderClip;

protected:
    void InRangeAction() override;
    void OutOfRangeAction() override {}

private:
    int Level() const;
    engine::Routine Melee();
    engine::Routine Slam(int slams);
    engine::Routine SuperSlam();
    void FireRing(const std::vector<engine::Ref<ShockwaveScript>>& ring);

    bool specialReady = false;
    int slamCount = 0;
    bool jumping = false;
    bool raging = false;
};

} // namespace game
