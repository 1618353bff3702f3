// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/BigStrigaScript.h"

#include <string>

#include "enemies/DogoAiScript.h"
#include "enemies/MinionAiScript.h"
#include "hazards/BulletSpreadPoolScript.h"
#include "hazards/BulletSpreadScript.h"
#include "hazards/ScrapBarrageScript.h"
#include "hazards/SkullbombScript.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "shift/CameraScript.h"
#include "shift/RotationScript.h"

// Design notes
//
// Skull turns. The bombs are used in turn by skullIndex, which wraps at the number of skulls. Wrapping it
// at the number of skeleton walls instead would read past the end of a short skull list (a paired summon
// takes two at once) and leave the bombs beyond the wall count unused. An empty list spawns nothing and
// keeps the index.
//
// Stun. The electro wipe stops every routine of the boss, the timed rotation included. The stun clip of
// both controllers ends with AniStunEnd: in the timed mode it starts the rotation over, so a boss is not
// left standing idle for the rest of the shift; in the animation mode the controller's own transition
// leads back into the loop. The level-end wipe marks the boss ended, and nothing starts again after it.
//
// Wiring. A scene places skulls, scrap drops and minions from their own templates, which cannot know the
// player; the boss hands its own player to each of them that has none at its start.

namespace game
{

namespace
{

// Drives a boss fight in one of two modes, fixed by BossStart: with wendigoCountdown at 0 a
// looping routine times the summons, otherwise the animation loop drives the attacks through the
// Ani methods. Both modes share summonIndex, which selects the next pair of summons, skullIndex,
// which takes the bombs in turn, and wendigoCountdown, which decides whether a dog summon brings
// the minions or the ghost. ElectroWipe interrupts the fight until AniStunEnd, while WipeEvent
// sets ended, after which neither a stun nor a timed restart follows.
constexpr float kSmashShakeSeconds = 0.3f;
constexpr float kSmashShakeAmount = 0.3f;
constexpr float kSmallShakeSeconds = 0.2f;
constexpr float kSmallShakeAmount = 0.2f;
constexpr int kSummonKinds = 3;

// Clip roles by index.
constexpr std::size_t kPhaseStart = 0;
constexpr std::size_t kPhaseCycleEnd = 1;
constexpr std::size_t kPhaseCycleStart = 2;
// The dogClip entries form two pairs, 0 and 1 for the ghost, 2 and 3 for the minions. The first of
// a pair plays before the pose, the second when DogSummoner acts.
constexpr std::size_t kDogCallGhost = 0;
constexpr std::size_t kDogGhost = 1;
constexpr std::size_t kDogCallMinions = 2;
constexpr std::size_t kDogMinions = 3;
constexpr std::size_t kMinionMarch = 0;
constexpr std::size_t kMinionSkull = 1;
constexpr std::size_t kBigStart = 0;
constexpr std::size_t kBigSummon = 1;
constexpr std::size_t kBigSmash = 2;
constexpr std::size_t kBigFirstSmash = 3;
// Highest index into bigClips, hence the five clips Start asks for; a further role needs that
// check raised too.
constexpr std::size_t kBigScream = 4;

} // namespace

void BigStrigaScript::Describe(engine::Fields& f)
{
    f("animator", animator)("rotation", rotation)("minions", minions)("skeliWalls", skeliWalls);
    f("skulls", skulls)("playerTransform", playerTransform)("scrapBarrage", scrapBarrage);
    f("spreadPool", spreadPool)("wendogo", wendogo)("holoTransform", holoTransform)("holoAnimator",
                                                                                    holoAnimator);
    f("wendigoCountdown", wendigoCountdown)("glassCracks", glassCracks)("cooldown", cooldown);
    f("phaseClip", phaseClip)("dogClip", dogClip)("minionClip", minionClip)("skullClip", skullClip);
    f("skeliSummonClip", skeliSummonClip)("skeliChargeClip", skeliChargeClip)("bigClips", bigClips);
    f("bigslamClip", bigslamClip)("bigcannonClip", bigcannonClip)("targetMarkClip", targetMarkClip);
}

// Short content lists only cause warnings and the fight still goes ahead, since PlayAt and
// FireWall check their indexes before use.
void BigStrigaScript::Start()
{
    if (!animator)
    {
        animator = GetComponent<engine::Animator>();
    }
    // BossStart may already have run, and disabling the animator then would freeze a fight in
    // progress.
    if (animator && !started)
    {
        // Still until the director starts the fight, whatever the scene left the animator as.
        animator->SetEnabled(false);
    }
    WirePlayer();
    const std::string who = gameObject().name;
    if (wendigoCountdown == 0)
    {
        if (skeliWalls.size() < 2 || holoTransform.empty() || holoAnimator.empty())
        {
            engine::Log::Warn("boss", who + ": the timed rotation needs two skeleton walls and a hologram");
        }
        if (phaseClip.size() < 3 || dogClip.size() < 4 || minionClip.size() < 2)
        {
            engine::Log::Warn("boss",
                              who + ": the timed rotation needs 3 phaseClip, 4 dogClip, 2 minionClip");
        }
    }
    else
    {
        if (holoAnimator.size() < skeliWalls.size())
        {
            engine::Log::Warn("boss", who + ": every skeleton wall needs its hologram");
        }
        if (bigClips.size() < 5 || dogClip.size() < 4)
        {
            engine::Log::Warn("boss", who + ": the animation rotation needs 5 bigClips and 4 dogClip");
        }
    }
}

void BigStrigaScript::BossStart()
{
    // A repeated call must stop here, or a second rotation would run beside the first.
    if (started)
    {
        return;
    }
    started = true;
    // Stored once because DogSummoner counts wendigoCountdown down: a boss starting at 0 is at -1
    // after its first dog summon, and a fresh test would take it for the animation mode.
    animationMode = wendigoCountdown != 0;
    if (animator)
    {
        animator->SetEnabled(true);
    }
    Report("bossStart", animationMode ? "animation" : "routine");
    if (animationMode)
    {
        currentBigAudio = PlayAt(bigClips, kBigStart);
        return;
    }
    PlayAt(phaseClip, kPhaseStart);
    StartRotation();
}

void BigStrigaScript::StartRotation()
{
    StartRoutine(FirstBossRotation());
}

// Index 0 gives dogs then march, 1 skull then dogs, 2 march then skull. The double modulo brings a
// negative index into range: -1 becomes (-1 + 3) % 3 = 2.
void BigStrigaScript::SummonsFor(int index, Summon& first, Summon& second)
{
    switch (((index % kSummonKinds) + kSummonKinds) % kSummonKinds)
    {
    case 0:
        first = Summon::Dogs;
        second = Summon::March;
        break;
    case 1:
        first = Summon::Skull;
        second = Summon::Dogs;
        break;
    default:
        first = Summon::March;
        second = Summon::Skull;
        break;
    }
}

const char* BigStrigaScript::SummonName(Summon s)
{
    switch (s)
    {
    case Summon::Dogs:
        return "dogs";
    case Summon::March:
        return "march";
    case Summon::Skull:
        return "skull";
    }
    return "";
}

// Loops until one of the wipes calls StopAllRoutines. Each summon is awaited in full, pose and
// cooldown included, and the index moves on only after the second. A cycle cut off by a stun
// therefore starts again from the same pair, unless DogCheck changes it.
engine::Routine BigStrigaScript::FirstBossRotation()
{
    for (;;)
    {
        co_await engine::Wait{kCycleLead};
        // BossStart has already played the opening clip for the first cycle, so the cycle-start
        // clip is heard from the second on.
        if (firstRotation)
        {
            firstRotation = false;
        }
        else
        {
            PlayAt(phaseClip, kPhaseCycleStart);
        }
        // Index 2 is the pair without dogs, so the minions need no check then.
        if (summonIndex != 2)
        {
            DogCheck();
        }
        Summon first = Summon::Dogs;
        Summon second = Summon::March;
        SummonsFor(summonIndex, first, second);
        engine::Routine one = RunSummon(first);
        co_await std::move(one);
        engine::Routine two = RunSummon(second);
        co_await std::move(two);
        summonIndex = (summonIndex + 1) % kSummonKinds;
        PlayAt(phaseClip, kPhaseCycleEnd);
        co_await engine::Wait{kCycleRest};
    }
}

engine::Routine BigStrigaScript::RunSummon(Summon s)
{
    switch (s)
    {
    case Summon::Dogs:
        return SummonDogs();
    case Summon::March:
        return SummonMarch();
    case Summon::Skull:
        break;
    }
    return SummonSkull();
}

// The trigger is taken by value because a coroutine copies its parameters into its frame; a
// reference to the caller's temporary string could dangle.
engine::Routine BigStrigaScript::RotationCD(std::string trigger)
{
    Trigger(trigger.c_str());
    co_await engine::Wait{kPoseSeconds};
}

engine::Routine BigStrigaScript::SummonDogs()
{
    // DogSummoner tests the same count again after the pose and only then lowers it, so the call
    // heard here matches what appears.
    PlayAt(dogClip, wendigoCountdown == 0 ? kDogCallGhost : kDogCallMinions);
    engine::Routine pose = RotationCD("dogs");
    co_await std::move(pose);
    DogSummoner();
    co_await engine::Wait{cooldown};
}

engine::Routine BigStrigaScript::SummonMarch()
{
    PlayAt(minionClip, kMinionMarch);
    engine::Routine pose = RotationCD("march");
    co_await std::move(pose);
    // Started rather than awaited, so the delay between the two sounds does not hold back the
    // wall.
    StartRoutine(SkeliChargeSoundDelay());
    // Read after the pose, so the side the player is on at the moment of firing counts. At x = 2
    // wall 1 fires and hologram 0 gets scale 1; at x = 0 or below wall 0 fires and the hologram is
    // mirrored with -1.
    bool right = PlayerPosition().x > 0.0f;
    FireWall(right ? 1 : 0, 0, right ? 1.0f : -1.0f);
    Report("bossSummon", "march");
    co_await engine::Wait{cooldown};
}

engine::Routine BigStrigaScript::SummonSkull()
{
    PlayAt(minionClip, kMinionSkull);
    engine::Routine pose = RotationCD("skull");
    co_await std::move(pose);
    PlayRandom(skullClip);
    SpawnNextSkull();
    Report("bossSummon", "skull");
    co_await engine::Wait{cooldown};
}

engine::Routine BigStrigaScript::SkeliChargeSoundDelay()
{
    PlayRandom(skeliSummonClip);
    co_await engine::Wait{kChargeSoundDelay};
    PlayRandom(skeliChargeClip);
}

// One minion with available at 0 is enough to drop the dogs from this cycle. The jump also shifts
// the sequence, since the callers step on from 2 to 0: a jump from 0 skips pair 1.
void BigStrigaScript::DogCheck()
{
    for (const auto& minion : minions)
    {
        if (minion && minion->available == 0)
        {
            summonIndex = 2;
            return;
        }
    }
}

// The count drops on each call, whichever branch runs. Starting from 2, the summons are minions,
// minions, ghost, and then minions again as the count goes below zero.
void BigStrigaScript::DogSummoner()
{
    if (wendigoCountdown != 0)
    {
        PlayAt(dogClip, kDogMinions);
        for (const auto& minion : minions)
        {
            if (minion)
            {
                minion->Spawn();
            }
        }
        Report("bossSummon", "dogs");
    }
    else
    {
        PlayAt(dogClip, kDogGhost);
        if (rotation)
        {
            rotation->GhostIntro();
        }
        Report("bossSummon", "ghost");
    }
    --wendigoCountdown;
}

void BigStrigaScript::SummonMarchDuo()
{
    StartRoutine(SkeliChargeSoundDelay());
    for (std::size_t i = 0; i < skeliWalls.size(); ++i)
    {
        // Wall i goes with hologram i here, and a flip of 0 tells FireWall to leave the hologram's
        // scale alone.
        FireWall(i, i, 0.0f);
    }
    Report("bossSummon", "march");
}

void BigStrigaScript::SummonSkullDuo()
{
    PlayRandom(skullClip);
    SpawnNextSkull();
    if (skulls.size() > 1)
    {
        // One bomb cannot be two: a single skull is spawned once, not started over at once.
        SpawnNextSkull();
    }
    Report("bossSummon", "skull");
}

// An empty slot still uses up its turn. With three skulls and skullIndex at 2, skull 2 spawns and
// the index returns to 0.
void BigStrigaScript::SpawnNextSkull()
{
    const int count = static_cast<int>(skulls.size());
    if (count == 0)
    {
        return;
    }
    int i = ((skullIndex % count) + count) % count;
    if (const auto& skull = skulls[static_cast<std::size_t>(i)])
    {
        skull->Spawn();
    }
    skullIndex = i + 1 >= count ? 0 : i + 1;
}

// The wall and hologram indexes are separate because the timed mode uses hologram 0 for either
// wall. Each part is checked by itself, so the hologram still casts when the wall is missing.
void BigStrigaScript::FireWall(std::size_t i, std::size_t holo, float flip)
{
    if (i >= skeliWalls.size())
    {
        // A boss with a single wall fires it at either side.
        i = skeliWalls.empty() ? 0 : skeliWalls.size() - 1;
    }
    if (i < skeliWalls.size() && skeliWalls[i])
    {
        skeliWalls[i]->WallSpread();
    }
    if (flip != 0.0f && holo < holoTransform.size() && holoTransform[holo])
    {
        holoTransform[holo]->transform().SetLocalScale({flip, 1.0f, 0.0f});
    }
    if (holo < holoAnimator.size() && holoAnimator[holo])
    {
        holoAnimator[holo]->SetEnabled(true);
        holoAnimator[holo]->SetTrigger("cast");
    }
}

// Smashes when the player is strictly within kSmashReach of the centre, otherwise bombards. A
// player beyond kSmashLean pulls the boss to exactly that offset on the same side; nearer the
// centre the boss stays put.
void BigStrigaScript::AniBossRotation()
{
    float x = PlayerPosition().x;
    if (x > -kSmashReach && x < kSmashReach)
    {
        Trigger("smash");
        currentBigAudio = PlayAt(bigClips, kBigSmash);
        if (x > kSmashLean)
        {
            MoveToX(kSmashLean);
        }
        else if (x < -kSmashLean)
        {
            MoveToX(-kSmashLean);
        }
        Report("bossSmash");
        return;
    }
    StartRoutine(PlayerBombard());
}

engine::Routine BigStrigaScript::PlayerBombard()
{
    Trigger("bomb");
    currentBigAudio = PlayRandom(bigcannonClip);
    Report("bossBombard");
    co_await engine::Wait{cooldown};
    // Each drop is aimed at where the player is at that moment, so a moving player spreads the
    // marks out. Empty slots still take their gap and mark sound.
    for (std::size_t i = 0; i < scrapBarrage.size(); ++i)
    {
        if (scrapBarrage[i])
        {
            scrapBarrage[i]->Aim(PlayerPosition());
        }
        co_await engine::Wait{kAimGap};
        if (targetMarkClip && ManagerScript::instance != nullptr)
        {
            ManagerScript::instance->PlayShortSound(targetMarkClip, false);
        }
    }
    co_await engine::Wait{kBombardTail};
}

// Uses the same index and pairs as the timed rotation, but launches both summons in this one call,
// with no pose or cooldown between them and with the paired forms of march and skull.
void BigStrigaScript::AniDoubleSummon()
{
    if (summonIndex != 2)
    {
        DogCheck();
    }
    currentBigAudio = PlayAt(bigClips, kBigSummon);
    Summon first = Summon::Dogs;
    Summon second = Summon::March;
    SummonsFor(summonIndex, first, second);
    for (Summon s : {first, second})
    {
        switch (s)
        {
        case Summon::Dogs:
            DogSummoner();
            break;
        case Summon::March:
            SummonMarchDuo();
            break;
        case Summon::Skull:
            SummonSkullDuo();
            break;
        }
    }
    summonIndex = (summonIndex + 1) % kSummonKinds;
}

void BigStrigaScript::AniSmashKill()
{
    Shake(kSmashShakeSeconds, kSmashShakeAmount);
    // In this mode the flag marks the first smash rather than the first cycle, so the special clip
    // and the cracks come once.
    if (firstRotation)
    {
        firstRotation = false;
        PlayAt(bigClips, kBigFirstSmash);
        if (glassCracks)
        {
            glassCracks->SetActive(true);
        }
    }
    PlayRandom(bigslamClip);
    if (spreadPool)
    {
        // Uses the boss's current x, so a smash that leaned to one side spreads from there.
        spreadPool->Ignite(engine::Vec3{transform().GetPosition().x, kSmashFloorY, 0.0f});
    }
}

// Undoes the lean that AniBossRotation gave the smash.
void BigStrigaScript::AniRecovery()
{
    MoveToX(0.0f);
}

void BigStrigaScript::AniSmallShake()
{
    Shake(kSmallShakeSeconds, kSmallShakeAmount);
}

void BigStrigaScript::LastScream()
{
    // The size test has to come first, since Start only warns about a short bigClips.
    if (kBigScream < bigClips.size() && bigClips[kBigScream] && ManagerScript::instance != nullptr)
    {
        ManagerScript::instance->PlayLongSound(bigClips[kBigScream]);
    }
}

void BigStrigaScript::AniStunEnd()
{
    // Only the end of a stun the electro wipe began: a second call, or one with no stun, must not start a
    // second rotation beside the first.
    if (!stunned)
    {
        return;
    }
    stunned = false;
    if (started && !ended && !animationMode)
    {
        StartRotation();
    }
}

// Clears the arena and leaves the boss stunned. summonIndex, skullIndex and wendigoCountdown keep
// their values, so the fight goes on from where it was rather than from its beginning.
void BigStrigaScript::ElectroWipe()
{
    if (ended)
    {
        // The level-end wipe already cleared the arena; the end animation stays.
        return;
    }
    if (currentBigAudio)
    {
        GetEngine().Destroy(currentBigAudio->gameObject());
    }
    currentBigAudio = nullptr;
    for (const auto& minion : minions)
    {
        if (minion)
        {
            minion->Death();
        }
    }
    for (const auto& skull : skulls)
    {
        if (skull)
        {
            skull->Dmg(false);
        }
    }
    for (const auto& wall : skeliWalls)
    {
        if (wall)
        {
            wall->Wipe();
        }
    }
    for (const auto& scrap : scrapBarrage)
    {
        if (scrap)
        {
            scrap->Destruction(false);
        }
    }
    if (wendogo)
    {
        // The dog is blown away from where the player stands.
        wendogo->Waved(PlayerPosition());
    }
    if (spreadPool)
    {
        spreadPool->WipeEvent();
    }
    // This also ends a running bombardment, which would otherwise go on aiming drops during the
    // stun.
    StopAllRoutines();
    stunned = true;
    Shake(kSmallShakeSeconds, kSmallShakeAmount);
    Trigger("stun");
    Report("bossStun");
}

// Mostly switches objects off where ElectroWipe strikes them down. With ended set, a later
// ElectroWipe returns at once and AniStunEnd cannot restart the rotation.
void BigStrigaScript::WipeEvent()
{
    ended = true;
    for (const auto& minion : minions)
    {
        if (minion)
        {
            minion->gameObject().SetActive(false);
        }
    }
    for (const auto& skull : skulls)
    {
        if (skull)
        {
            skull->Wipe();
        }
    }
    for (const auto& wall : skeliWalls)
    {
        if (wall)
        {
            wall->gameObject().SetActive(false);
        }
    }
    for (const auto& holo : holoTransform)
    {
        if (holo)
        {
            holo->SetActive(false);
        }
    }
    for (const auto& scrap : scrapBarrage)
    {
        if (scrap)
        {
            scrap->Destruction(true);
        }
    }
    if (spreadPool)
    {
        spreadPool->gameObject().SetActive(false);
    }
    StopAllRoutines();
    Trigger("end");
    Report("bossEnd");
}

void BigStrigaScript::Trigger(const char* name)
{
    if (animator)
    {
        animator->SetTrigger(name);
    }
}

// Gives null when the index is past the list, the clip is unset or there is no manager, so a
// caller that keeps the result must test it, as ElectroWipe does with currentBigAudio.
engine::AudioSource* BigStrigaScript::PlayAt(const std::vector<engine::AudioClipRef>& clips, std::size_t i)
{
    if (i >= clips.size() || !clips[i] || ManagerScript::instance == nullptr)
    {
        return nullptr;
    }
    return ManagerScript::instance->PlayShortSound(clips[i], false);
}

engine::AudioSource* BigStrigaScript::PlayRandom(const std::vector<engine::AudioClipRef>& clips)
{
    if (clips.empty())
    {
        return nullptr;
    }
    int r = GetEngine().random.Range(0, static_cast<int>(clips.size()));
    return PlayAt(clips, static_cast<std::size_t>(r));
}

void BigStrigaScript::Shake(float seconds, float amount)
{
    if (rotation && rotation->camScript)
    {
        rotation->camScript->Shakedown(seconds, amount);
    }
}

engine::Vec2 BigStrigaScript::PlayerPosition() const
{
    // Without a player the origin stands in: the march then takes wall 0, and AniBossRotation sees
    // x = 0.
    if (!playerTransform)
    {
        return {0.0f, 0.0f};
    }
    engine::Vec3 p = playerTransform->transform().GetPosition();
    return {p.x, p.y};
}

void BigStrigaScript::MoveToX(float x)
{
    engine::Vec3 p = transform().GetPosition();
    transform().SetPosition(engine::Vec3{x, p.y, 0.0f});
}

// The script is looked up on playerTransform's own object; if it is absent nothing is wired, the
// minions included. References already set are kept, so a scene can give one of these objects a
// player of its own.
void BigStrigaScript::WirePlayer()
{
    PlayerScript* player = playerTransform ? playerTransform->GetComponent<PlayerScript>() : nullptr;
    if (player == nullptr)
    {
        return;
    }
    for (const auto& skull : skulls)
    {
        if (skull && !skull->player)
        {
            skull->player = engine::Ref<PlayerScript>(player);
        }
    }
    for (const auto& scrap : scrapBarrage)
    {
        if (scrap && !scrap->player)
        {
            scrap->player = engine::Ref<PlayerScript>(player);
        }
    }
    for (const auto& minion : minions)
    {
        if (minion && !minion->playerTransform)
        {
            minion->playerTransform = playerTransform;
        }
    }
}

void BigStrigaScript::Report(const char* what, const std::string& detail)
{
    engine::RunEvents::Post(GetEngine(), what, gameObject().name, detail);
}

} // namespace game
