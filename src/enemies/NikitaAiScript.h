// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "enemies/GhostAiScript.h"

namespace engine
{
class Animator;
}

namespace game
{

class BulletSpreadPoolScript;
class FireballScript;

/// The fire-casting ghost. In reach it alternates a lunge that throws its fireball (its bird hologram
/// points the way) and a flame wave that bursts around it after a 0.8 s build-up. Out of reach it only
/// chases.
class NikitaAiScript final : public GhostAiScript
{
public:
    /// Aim time before the fireball flies, and how long the lunge stays lethal (seconds).
    static constexpr double kFireballAim = 0.4;
    static constexpr double kLungeLethal = 0.15;
    /// Build-up of the flame wave (seconds).
    static constexpr double kWaveBuildUp = 0.8;
    /// Recovery after either move (seconds).
    static constexpr float kRecovery = 1.3f;
    /// How far the flame wave's flames carry while it builds up, for DangerReach (metres).
    static constexpr float kWaveReach = 3.5f;

    void Describe(engine::Fields& f) override;

    /// The hologram wiped, the fireball ended, then the base exorcism.
    void WipeEvent() override;
    /// The flame wave's reach while it builds up, else the reach of the range test.
    float DangerReach() const override;
    /// Whether the flame wave is building up now (what the "isBlasting" pose shows).
    bool IsWaveBuilding() const { return waveBuilding; }

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<BulletSpreadPoolScript> spreadPoolScript;
    engine::Ref<FireballScript> fireball;
    bool waveReady = false;
    engine::Ref<engine::Animator> holoAnimator;
    engine::Ref<engine::GameObject> holoTransform;
    std::vector<engine::AudioClipRef> waveClip;
    std::vector<engine::AudioClipRef> birdClip;

protected:
    void InRangeAction() override;

private:
    engine::Routine FlameWave();
    engine::Routine Fireball();
    void SetLethal(bool lethal);

    bool waveBuilding = false;
};

} // namespace game
