// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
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
} // namespace engine

namespace game
{

class BulletSpreadPoolScript;
class BulletSpreadScript;
class DogoAiScript;
class MinionAiScript;
class RotationScript;
class ScrapBarrageScript;
class SkullbombScript;

/// The thing under the station: the boss of a boss chapter. It never walks and takes no hits; it stands in
/// its part of the room and, in a fixed rotation, summons dogs (its minions, or once the level's first
/// haunting enemy), fires skeleton walls announced by holograms, drops skull bombs, bombards the player
/// with scrap and smashes the floor. The level is won by repairs as any other.
///
/// Two modes, fixed when the director starts the boss: with wendigoCountdown 0 a timed rotation runs
/// cycles of two summons; otherwise the boss's own looping animation calls the Ani... operations at its
/// own moments. Both share one summon order (summonIndex) and one dog counter (wendigoCountdown).
class BigStrigaScript final : public engine::Component
{
public:
    /// What a summon brings, in the order the summon table names them.
    enum class Summon
    {
        Dogs,
        March,
        Skull
    };

    /// Seconds at the start of a routine cycle before its first summon.
    static constexpr double kCycleLead = 1.0;
    /// Seconds after a routine cycle's last summon before the next cycle.
    static constexpr double kCycleRest = 3.0;
    /// Seconds a summon pose holds after its trigger before the summon happens.
    static constexpr double kPoseSeconds = 0.8;
    /// Seconds between the skeleton walls' summon sound and their charge sound.
    static constexpr double kChargeSoundDelay = 1.0;
    /// Seconds between two scrap drops of a bombardment (and between an aim and its mark sound).
    static constexpr double kAimGap = 0.3;
    /// Seconds a bombardment lasts after its last mark sound.
    static constexpr double kBombardTail = 0.1;
    /// A player with |x| below this is smashed; at or beyond it, bombarded.
    static constexpr float kSmashReach = 4.0f;
    /// Where the boss leans to (|x|) for a smash at a player beyond it.
    static constexpr float kSmashLean = 2.0f;
    /// The floor line (y) a smash bursts its spread on.
    static constexpr float kSmashFloorY = -2.0f;

    void Describe(engine::Fields& f) override;
    void Start() override;

    /// The fight begins (the director, once, when its rotation starts): the animator runs, and with
    /// wendigoCountdown 0 the timed rotation starts.
    void BossStart();

    /// Any minion still out sends the summon order to march and skull (summonIndex 2).
    void DogCheck();
    /// A dog summon: the minions, or, when the counter stands at 0, the director's first haunting enemy.
    /// Counts the counter down either way.
    void DogSummoner();
    /// Every skeleton wall fires at once, each with its hologram.
    void SummonMarchDuo();
    /// Two skull bombs in turn.
    void SummonSkullDuo();

    // --- Animation events (the animation mode's loop, and the end and stun clips) ----------------------
    /// A smash at a player in reach, or a scrap bombardment at one beyond it.
    void AniBossRotation();
    /// Both summons of the summon order at once.
    void AniDoubleSummon();
    /// The smash lands: a shake, the glass cracks the first time, the spread's burst on the floor line.
    void AniSmashKill();
    /// Back to the middle after a smash.
    void AniRecovery();
    void AniSmallShake();
    void LastScream();
    /// End of the stun clip. In the timed mode the rotation starts over (the animation mode's own loop
    /// takes it back); nothing once the level has ended.
    void AniStunEnd();

    /// The player's drone is gone (called by the electro wipe): the boss's sound, minions, skulls, walls,
    /// scrap and bursts end, the dog is blown away, every routine stops and the boss is stunned.
    void ElectroWipe();
    /// Level end: everything the boss brought goes for good and the boss plays its end.
    void WipeEvent();

    /// Which two summons a cycle starting at summonIndex `index` brings (index taken modulo 3).
    static void SummonsFor(int index, Summon& first, Summon& second);
    static const char* SummonName(Summon s);
    bool IsStarted() const { return started; }
    /// Whether the boss runs on its own animation (decided at BossStart).
    bool IsAnimationMode() const { return animationMode; }

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<engine::Animator> animator;
    engine::Ref<RotationScript> rotation;
    std::vector<engine::Ref<MinionAiScript>> minions;
    std::vector<engine::Ref<BulletSpreadScript>> skeliWalls;
    std::vector<engine::Ref<SkullbombScript>> skulls;
    engine::Ref<engine::GameObject> playerTransform;
    std::vector<engine::Ref<ScrapBarrageScript>> scrapBarrage;
    engine::Ref<BulletSpreadPoolScript> spreadPool;
    engine::Ref<DogoAiScript> wendogo;
    std::vector<engine::Ref<engine::GameObject>> holoTransform;
    std::vector<engine::Ref<engine::Animator>> holoAnimator;
    int wendigoCountdown = 0;
    engine::Ref<engine::GameObject> glassCracks;
    float cooldown = 1.0f;
    int skullIndex = 0;
    int summonIndex = 0;
    bool firstRotation = true;
    std::vector<engine::AudioClipRef> phaseClip;
    std::vector<engine::AudioClipRef> dogClip;
    std::vector<engine::AudioClipRef> minionClip;
    std::vector<engine::AudioClipRef> skullClip;
    std::vector<engine::AudioClipRef> skeliSummonClip;
    std::vector<engine::AudioClipRef> skeliChargeClip;
    std::vector<engine::AudioClipRef> bigClips;
    std::vector<engine::AudioClipRef> bigslamClip;
    std::vector<engine::AudioClipRef> bigcannonClip;
    engine::AudioClipRef targetMarkClip;
    engine::Ref<engine::AudioSource> currentBigAudio;

private:
    engine::Routine FirstBossRotation();
    engine::Routine RotationCD(std::string trigger);
    engine::Routine SummonDogs();
    engine::Routine SummonMarch();
    engine::Routine SummonSkull();
    engine::Routine SkeliChargeSoundDelay();
    engine::Routine PlayerBombard();
    /// Runs the routine summon of kind s to its end.
    engine::Routine RunSummon(Summon s);

    void StartRotation();
    void Trigger(const char* name);
    /// Plays clips[i] without priority; none when the list is too short or the sound is refused.
    engine::AudioSource* PlayAt(const std::vector<engine::AudioClipRef>& clips, std::size_t i);
    engine::AudioSource* PlayRandom(const std::vector<engine::AudioClipRef>& clips);
    void Shake(float seconds, float amount);
    engine::Vec2 PlayerPosition() const;
    /// Spawns the skull at skullIndex (wrapped by the number of skulls) and moves the index on by one.
    void SpawnNextSkull();
    /// Fires wall i with hologram i (flip 0 leaves the hologram's facing alone).
    void FireWall(std::size_t i, std::size_t holo, float flip);
    void MoveToX(float x);
    /// Gives the skulls, scrap drops and minions the boss's player where the scene left theirs unset.
    void WirePlayer();
    void Report(const char* what, const std::string& detail = {});

    bool started = false;
    bool animationMode = false;
    bool ended = false;
    /// Set by the electro wipe until the stun clip's end.
    bool stunned = false;
};

} // namespace game
