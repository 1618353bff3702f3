// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "enemies/GhostAiScript.h"
#include "platform/render/Sprite.h"

namespace engine
{
class Transform;
}

namespace game
{

class BulletSpreadScript;
class IceSpikeScript;
class IcewaveScript;
class MinionAiScript;
class PhaseScript;
class RotoScrapScript;
class ScrapBarrageScript;
class ThrowableScript;

/// The ice witch. In reach she alternates a lunge that throws a fan of three shards (Melee) with a cast
/// that drops two aimed scrap barrages on the player (Shatter). Out of reach, each time the chase cooldown
/// runs out, she warps onto the player's position (Teleport), leaving a fading afterimage and a whirl of
/// scrap; 0.6 s later she hits a player still within half a unit, fires her frost nova, sends her ice
/// waves out from where she stands and, when all her minions are back, summons them. She owns the pool of
/// ice spikes her waves leave behind (SpawnIce). She cannot be struck.
class StrigaAiScript final : public GhostAiScript
{
public:
    /// A player nearer than this to Striga when her warp lands is hit (metres).
    static constexpr float kCheckDistance = 0.5f;
    /// Melee: wind-up, lethal lunge, recovery after the lunge (seconds).
    static constexpr double kMeleeWindup = 0.2;
    static constexpr double kMeleeLethal = 0.15;
    static constexpr float kMeleeRecovery = 0.7f;
    /// Shatter: the cast before the first drop, the gap to the second, then the two marking sounds.
    static constexpr double kShatterCast = 0.4;
    static constexpr double kShatterGap = 0.2;
    static constexpr double kFirstMark = 0.1;
    static constexpr double kSecondMark = 0.3;
    static constexpr float kShatterRecovery = 0.7f;
    /// Teleport: from the landing to the check, and the recovery after the check.
    static constexpr double kWarpCheck = 0.6;
    static constexpr float kWarpRecovery = 1.3f;
    /// The shard fan's spread factor (±5 degrees).
    static constexpr float kShardSpread = 0.5f;
    /// Spike looks picked among: the first sixteen of spriteArray.
    static constexpr int kSpikeLooks = 16;

    void Describe(engine::Fields& f) override;

    /// Waves, drops, whirl, minions and nova put away, then the base exorcism.
    void WipeEvent() override;
    /// The warp's check distance from her landing until the check; otherwise the pathing base's reach.
    float DangerReach() const override;
    /// True from a warp's landing until its check: she stands busy, but the check will hit.
    bool IsStrikePending() const override { return warping; }

    /// Hits the player if closer than kCheckDistance to killerTransform.
    void DistanceCheck(const engine::Transform& killerTransform);
    /// Raises the next spike of the pool at target with one of the first sixteen looks (called by her ice
    /// waves).
    void SpawnIce(engine::Vec2 target);

    /// The next in-range action is Shatter (Melee otherwise).
    bool IsSpecialReady() const { return specialReady; }
    bool IsWarping() const { return warping; }

    // --- Fields ------------------------------------------------------------------------------------------
    std::vector<engine::Ref<IcewaveScript>> projectileArray;
    std::vector<engine::Ref<ThrowableScript>> projectileArrayB;
    engine::Ref<BulletSpreadScript> frostNova;
    std::vector<engine::Ref<ScrapBarrageScript>> scrapBarrage;
    std::vector<engine::Ref<IceSpikeScript>> iceSpikeArray;
    std::vector<engine::SpriteRef> spriteArray;
    std::vector<engine::Ref<RotoScrapScript>> rotoScrap;
    engine::Ref<PhaseScript> phaser;
    std::vector<engine::Ref<MinionAiScript>> minions;
    std::vector<engine::AudioClipRef> cannonClip;
    std::vector<engine::AudioClipRef> throwClip;
    engine::AudioClipRef markClip;
    engine::AudioClipRef teleportClip;
    engine::AudioClipRef dogSummon;

protected:
    void InRangeAction() override;
    void OutOfRangeAction() override;
    void SingleThrow(engine::Vec2 dir) override;

private:
    engine::Routine Melee();
    engine::Routine Shatter();
    engine::Routine Teleport();
    /// Sends every ice wave out from origin, evenly spread around it from a random first heading.
    void ThrowIcewaves(engine::Vec2 origin);
    void Play(const engine::AudioClipRef& clip);

    int spikeIndex = 0;
    bool specialReady = false;
    bool warping = false;
};

} // namespace game
