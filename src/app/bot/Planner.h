// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/bot/RoomView.h"
#include "platform/core/Math.h"

namespace app
{

/// What the planner asks about the ground between the player and the room's spots. The navigator answers
/// over the level's grid; a test answers from a table.
class PlannerGround
{
public:
    virtual ~PlannerGround() = default;
    /// Metres to walk to a place from where the spot can be confirmed on; RoomView::kNeverExpires when
    /// there is none, or none that can be reached.
    virtual float WalkTo(const RoomView::Spot& spot) const = 0;
    /// Whether WalkTo finds a place at all (less than RoomView::kNeverExpires); a ground may know that
    /// without measuring the walk.
    virtual bool CanReach(const RoomView::Spot& spot) const { return WalkTo(spot) < RoomView::kNeverExpires; }
    /// Whether the player can run straight from one point to the other without meeting a wall.
    virtual bool IsClear(engine::Vec2 from, engine::Vec2 to) const = 0;
};

/// What the bot decides from a RoomView: which spot to work next, and how to get out of a danger. It
/// reads nothing but the snapshot and the ground's answers, so it is tested without an engine.
class Planner final
{
public:
    enum class TaskKind
    {
        None,
        /// Look at a broken generator, so its wanted parts show.
        Reveal,
        /// Give a generator a part from the hands.
        Deliver,
        /// Give a machine the part it needs before it forges.
        Feed,
        /// Take a ready part off a machine.
        PickUp,
        /// Start a machine whose part some generator wants.
        Forge,
        /// Stand by a machine whose hourglass runs.
        Wait,
        /// Nothing is wanted: start an idle machine ahead of time.
        PreForge,
        Idle
    };
    struct Task
    {
        TaskKind kind = TaskKind::None;
        /// The spot to stand for; its key is 0 for Idle and None.
        RoomView::Spot spot;

        /// Whether the task ends with a confirm on its spot (waiting and idling do not).
        bool Acts() const
        {
            return kind != TaskKind::None && kind != TaskKind::Wait && kind != TaskKind::Idle;
        }
    };

    enum class DodgeKind
    {
        /// Nothing is close enough to matter.
        None,
        /// Dash away to where it is clear.
        Dash,
        /// Dash across an enemy's reach to the clear side (the way out is through it).
        DashThrough,
        /// No dash to be had: walk out.
        StepOut,
        /// Super dash at something a strike knocks out (a skull bomb), ending it rather than fleeing it.
        Strike
    };
    struct Dodge
    {
        DodgeKind kind = DodgeKind::None;
        /// Unit direction to dash or walk.
        engine::Vec2 direction;
    };

    /// Metres a dash covers: the burst at three times the running speed, the glide and the first steps.
    static constexpr float kDashLength = 3.0f;
    /// Metres of one step out, looked at when walking out of a danger.
    static constexpr float kStepLength = 0.6f;
    /// A lethal thing closer than this (beyond the player's own radius) is got away from.
    static constexpr float kLethalMargin = 0.45f;
    /// An enemy is got away from this far outside its reach: it closes in between two of its looks.
    static constexpr float kEnemyMargin = 0.4f;
    /// A lethal thing that stands still is passed this close: it cannot come nearer between two looks.
    static constexpr float kStillMargin = 0.15f;
    /// The margin kept beyond the player's body from a danger: an enemy's, a lethal thing's, a still one's.
    static float MarginOf(const RoomView::Danger& danger)
    {
        return !danger.lethal ? kEnemyMargin : danger.still ? kStillMargin : kLethalMargin;
    }
    /// An enemy this close to having the player in reach strikes at its next look: dash, wherever to.
    static constexpr float kStrikeMargin = 0.1f;
    /// With nothing to do, the player keeps this far outside an enemy's reach.
    static constexpr float kKeepAwayGap = 1.5f;
    /// Metres from the player within which a super dash is sure to strike: the burst runs about 1.4 m and
    /// strikes within a metre of the player, less a margin for the thing's drift and the player's aim.
    static constexpr float kStrikeReach = 2.2f;

    /// Reserves room for the plans of any chapter, so planning never allocates.
    Planner();
    Planner(const Planner&) = delete;
    Planner& operator=(const Planner&) = delete;

    /// The next task. Parts in hand go to the most urgent generator that wants them; then the input part a
    /// machine needs; then broken generators are revealed, nearest first (their countdown runs whether or
    /// not anyone looked); then ready parts are picked up (never into a hand whose part is in use), machines
    /// started and forging machines waited on, all working back from the most urgent wanted part. With
    /// nothing wanted, idle machines are started ahead of time, nearest first. Spots the ground cannot
    /// reach are passed over.
    Task Plan(const RoomView& room, const PlannerGround& ground);

    /// Whether and how to get out of danger. Threatened means the player's body within kLethalMargin of a
    /// lethal thing's extent or within kEnemyMargin of an enemy's reach. A dash (with canDash) is for a
    /// lethal thing at hand or an enemy within kStrikeMargin of striking: the dash that ends clearest, a
    /// little in favour of heading, unless a wall stops it or it would run into a lethal extent. For the
    /// lethal thing a dash that ends no clearer than the player stands now is no way out; for the strike
    /// any dash is, as the strike lands while dashing, though one that ends in another enemy's reach only
    /// when every dash does. Otherwise, or with no way out by dash, a step out.
    /// None when not threatened or when nothing is better than standing. With a super dash at hand (the
    /// room's canStrike), a threatening thing a strike knocks out within kStrikeReach, in plain sight, is
    /// struck instead (Strike), unless the burst would end on another lethal thing.
    Dodge Escape(const RoomView& room, const PlannerGround& ground, engine::Vec2 heading, bool canDash) const;

    /// With nothing to work on, an enemy out and awake within kKeepAwayGap of having the player in reach is
    /// walked away from (a step out); None otherwise.
    Dodge KeepAway(const RoomView& room, const PlannerGround& ground, engine::Vec2 heading) const;

    /// Whether the player at point is threatened by any danger of the room (a resting enemy is not).
    static bool IsThreatened(const RoomView& room, engine::Vec2 point);
    /// The smallest gap from point to any danger's reach, less the player's radius (metres); huge with no
    /// danger.
    static float Clearance(const RoomView& room, engine::Vec2 point);

private:
    struct Need
    {
        int generator = 0;
        int code = 0;
        float remaining = 0.0f;
    };

    /// A super dash at the nearest threatening breakable thing; None when there is none to strike.
    static Dodge Strike(const RoomView& room, const PlannerGround& ground);
    /// The step that ends clearest, better than now by a little; None when there is none.
    static Dodge StepOut(const RoomView& room, const PlannerGround& ground, engine::Vec2 heading, float now);
    void Supply(const RoomView& room, int code, int depth);
    bool Claimed(int machine) const;
    bool TryMachines(const RoomView& room, const PlannerGround& ground, TaskKind kind,
                     const std::vector<int>& list, Task& out) const;

    // Scratch lists, kept between plans so planning allocates nothing once they have grown.
    std::vector<Need> needs;
    std::vector<int> claimed;
    std::vector<Need> deliveries;
    std::vector<int> feeds;
    std::vector<int> pickups;
    std::vector<int> forges;
    std::vector<int> waits;
    std::array<bool, 2> handUsed{};
};

} // namespace app
