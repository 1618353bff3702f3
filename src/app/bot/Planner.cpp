// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/bot/Planner.h"

#include <algorithm>
#include <cmath>

#include "shift/PartCodes.h"

// Design notes
//
// Matching. The wanted parts of revealed generators, most urgent first, are matched against what the hands
// carry, then against parts waiting on machines, then against machines forging. What is left becomes work
// worked back through the machines' inputs: an idle machine that needs an input part turns into work for
// that part in turn (three machines deep at most; no chapter chains more). Every machine is claimed by one
// need at most, except the one whose part never runs out. Ties keep the generators' order in the room, so a
// plan is the same on every run.
//
// Escaping. Sixteen directions are enough: the grid under the room is a quarter metre and a dash covers
// three. The player cannot be hit while dashing, so a dash started as soon as an enemy has the player in
// reach takes its strike harmlessly, and the enemy's recovery after it is the time to get clear. A dash is
// scored by how clear its end is (capped, so a wide-open end does not beat one that keeps to the route) plus
// half the agreement with the heading. The run of a dash is looked at every tenth of a metre against lethal
// extents: touching one on the way is a hit, however clear the end is. Enemy reach on the way is allowed;
// that is how a snap is dodged when the wall is behind the player.

namespace app
{
namespace
{
constexpr float kTwoPi = 6.2831853f;
constexpr int kDirections = 16;
/// Clearance counts up to this much; past it every end is as good as open floor.
constexpr float kClearEnough = 3.0f;
/// How much the heading counts against clearance, for a dash and for a step.
constexpr float kDashHeadingWeight = 0.5f;
constexpr float kStepHeadingWeight = 0.2f;
/// An escape must end at least this much clearer than where the player stands.
constexpr float kBetterBy = 0.05f;
/// Spacing of the points looked at along a dash or a step.
constexpr float kSampleSpacing = 0.1f;
/// How much of a dash's run the dash itself covers (metres): the player cannot be hit during the burst
/// and the glide, which carry it well over half of kDashLength; the last steps after them are unprotected.
constexpr float kDashCover = 1.8f;

/// The gap from point to a danger as it matters to the player: a lethal extent is touched by the player's
/// body, and an enemy's reach ends where it meets the body too.
float Gap(const RoomView& room, const RoomView::Danger& d, engine::Vec2 point)
{
    return RoomView::GapTo(d, point) - room.playerRadius;
}

engine::Vec2 Direction(int k)
{
    float a = static_cast<float>(k) * kTwoPi / static_cast<float>(kDirections);
    return {std::cos(a), std::sin(a)};
}

/// Slack on the test that leaves out the points of a run far from a lethal thing (metres): far above
/// rounding.
constexpr float kClearOfRunSlack = 0.01f;

/// The part of a dash in which an enemy's look should fall: the burst covers most of the run within the
/// first two tenths of a second, as long as enemies take between two looks.
constexpr float kStrikeWindow = 0.7f;
/// How much being in an enemy's reach during the strike window counts against the clearance of the end.
constexpr float kStrikeWeight = 2.0f;
constexpr float kStrikeClearWeight = 0.6f;

struct RunCheck
{
    /// The run touches a lethal extent somewhere.
    bool touchesLethal = false;
    /// The run ends touching a lethal extent.
    bool endsInLethal = false;
    /// The run comes nearer some enemy than the player stands now.
    bool passesEnemy = false;
    /// The share of the strike window spent in the reach of an enemy about to strike.
    float inReach = 0.0f;
    /// At the end, the gap to every danger but the enemies about to strike (they strike during the dash
    /// and recover); huge with none.
    float endClearOfOthers = RoomView::kNeverExpires;
};

RunCheck CheckRun(const RoomView& room, engine::Vec2 from, engine::Vec2 to)
{
    RunCheck r;
    float length = engine::Vec2::Distance(from, to);
    int samples = std::max(1, static_cast<int>(std::ceil(length / kSampleSpacing)));
    // Every point looked at lies in the run's box, so a lethal thing whose reach stays clear of the body
    // anywhere in that box is touched at none of them.
    const engine::Bounds2D run{{std::min(from.x, to.x), std::min(from.y, to.y)},
                               {std::max(from.x, to.x), std::max(from.y, to.y)}};
    for (const RoomView::Danger& d : room.dangers)
    {
        float now = Gap(room, d, from);
        bool striking = !d.lethal && !d.resting && now < Planner::kStrikeMargin;
        // A lethal thing the run starts in (a throw line drawn through the player) counts as touched only
        // if the run ends in it too: leaving it is the way out.
        bool startsIn = d.lethal && now < 0.0f;
        float inThisReach = 0.0f;
        if (!striking)
        {
            r.endClearOfOthers = std::min(r.endClearOfOthers, Gap(room, d, to));
        }
        if (d.lethal &&
            RoomView::DistanceBetweenBoxes(run, d.extent) - d.reach - room.playerRadius > kClearOfRunSlack)
        {
            continue;
        }
        for (int i = 1; i <= samples; ++i)
        {
            float t = static_cast<float>(i) / static_cast<float>(samples);
            engine::Vec2 p = from + (to - from) * t;
            float gap = Gap(room, d, p);
            // Crossing something in flight early in a dash is harmless: the dash protects that far.
            bool covered = d.flying && length * t <= kDashCover && i < samples;
            if (d.lethal && gap < 0.0f && !covered)
            {
                r.touchesLethal = r.touchesLethal || !startsIn || i == samples;
                r.endsInLethal = r.endsInLethal || i == samples;
            }
            if (striking && gap < 0.0f && t <= kStrikeWindow)
            {
                inThisReach += 1.0f / (kStrikeWindow * static_cast<float>(samples));
            }
            if (!d.lethal && gap < now)
            {
                r.passesEnemy = true;
            }
        }
        r.inReach = std::max(r.inReach, inThisReach);
    }
    return r;
}
} // namespace

Planner::Planner()
{
    // A chapter has a handful of generators (two needs each) and machines; each list holds one entry per
    // need or per machine at most.
    constexpr std::size_t kRoomFor = 64;
    needs.reserve(kRoomFor);
    claimed.reserve(kRoomFor);
    deliveries.reserve(kRoomFor);
    feeds.reserve(kRoomFor);
    pickups.reserve(kRoomFor);
    forges.reserve(kRoomFor);
    waits.reserve(kRoomFor);
}

bool Planner::IsThreatened(const RoomView& room, engine::Vec2 point)
{
    for (const RoomView::Danger& d : room.dangers)
    {
        if (!d.resting && Gap(room, d, point) < MarginOf(d))
        {
            return true;
        }
    }
    return false;
}

float Planner::Clearance(const RoomView& room, engine::Vec2 point)
{
    float clearance = RoomView::kNeverExpires;
    for (const RoomView::Danger& d : room.dangers)
    {
        clearance = std::min(clearance, Gap(room, d, point));
    }
    return clearance;
}

Planner::Dodge Planner::Escape(const RoomView& room, const PlannerGround& ground, engine::Vec2 heading,
                               bool canDash) const
{
    const engine::Vec2 at = room.player;
    if (!IsThreatened(room, at))
    {
        return {};
    }
    if (canDash && room.canStrike)
    {
        if (Dodge strike = Strike(room, ground); strike.kind != DodgeKind::None)
        {
            return strike;
        }
    }
    const float now = std::min(Clearance(room, at), kClearEnough);
    // An enemy about to strike is best met dashing, wherever the dash ends: its strike lands harmlessly.
    // Only then: a dash is followed by a recovery in which the player can be hit and cannot dash.
    bool enemyClose = false;
    bool lethalClose = false;
    for (const RoomView::Danger& d : room.dangers)
    {
        float gap = Gap(room, d, at);
        enemyClose = enemyClose || (!d.lethal && !d.resting && gap < kStrikeMargin);
        lethalClose = lethalClose || (d.lethal && gap < MarginOf(d));
    }
    // An enemy near but not yet striking is walked away from: the dash is kept for its strike.
    canDash = canDash && (enemyClose || lethalClose);
    Dodge best;
    for (int pass = enemyClose ? 0 : 1; pass < 2 && canDash && best.kind == DodgeKind::None; ++pass)
    {
        const bool anyEnd = pass == 1;
        for (float length = kDashLength; canDash && best.kind == DodgeKind::None && length > kStepLength;
             length *= 0.5f)
        {
            float bestScore = -RoomView::kNeverExpires;
            for (int k = 0; k < kDirections; ++k)
            {
                engine::Vec2 dir = Direction(k);
                engine::Vec2 end = at + dir * length;
                // The cheap test first: a wall in the way is looked for only where the end would do.
                float clear = std::min(Clearance(room, end), kClearEnough);
                if ((!enemyClose && clear < now + kBetterBy) || !ground.IsClear(at, end))
                {
                    continue;
                }
                RunCheck run = CheckRun(room, at, end);
                // Nothing hurts while dashing, so meeting a strike a dash may cross a lethal thing, but never
                // end on one.
                if (enemyClose ? run.endsInLethal : run.touchesLethal)
                {
                    continue;
                }
                // Nor, while another way is left, in the reach of any other enemy: the recovery after the
                // dash would be spent there, unable to dash again.
                if (!anyEnd && run.endClearOfOthers < 0.0f)
                {
                    continue;
                }
                // Meeting a strike, the dash should keep the player in reach while the enemy looks, so its
                // strike lands during the dash; the enemy then recovers while the player gets clear.
                float score = enemyClose
                                  ? kStrikeWeight * std::min(run.inReach, 1.0f) +
                                        kStrikeClearWeight * std::min(run.endClearOfOthers, kClearEnough)
                                  : clear;
                score += kDashHeadingWeight * engine::Vec2::Dot(dir, heading);
                if (score > bestScore)
                {
                    bestScore = score;
                    best = {run.passesEnemy ? DodgeKind::DashThrough : DodgeKind::Dash, dir};
                }
            }
        }
    }
    if (best.kind != DodgeKind::None)
    {
        return best;
    }
    return StepOut(room, ground, heading, now);
}

Planner::Dodge Planner::Strike(const RoomView& room, const PlannerGround& ground)
{
    const engine::Vec2 at = room.player;
    Dodge best;
    float nearest = kStrikeReach;
    for (const RoomView::Danger& d : room.dangers)
    {
        if (!d.breakable || Gap(room, d, at) >= kLethalMargin)
        {
            continue;
        }
        engine::Vec2 centre = (d.extent.min + d.extent.max) * 0.5f;
        engine::Vec2 to = centre - at;
        float distance = to.Length();
        if (!(distance < nearest) || !ground.IsClear(at, centre))
        {
            continue;
        }
        engine::Vec2 dir = distance > 1e-4f ? to * (1.0f / distance) : engine::Vec2{1.0f, 0.0f};
        // The burst carries the player past the thing; it must not end on something else that kills.
        engine::Vec2 end = at + dir * std::max(distance, kStepLength);
        bool endsInLethal = false;
        for (const RoomView::Danger& other : room.dangers)
        {
            endsInLethal = endsInLethal || (&other != &d && other.lethal && Gap(room, other, end) < 0.0f);
        }
        if (!endsInLethal)
        {
            nearest = distance;
            best = {DodgeKind::Strike, dir};
        }
    }
    return best;
}

Planner::Dodge Planner::KeepAway(const RoomView& room, const PlannerGround& ground,
                                 engine::Vec2 heading) const
{
    float nearest = RoomView::kNeverExpires;
    for (const RoomView::Danger& d : room.dangers)
    {
        if (!d.lethal && !d.resting)
        {
            nearest = std::min(nearest, Gap(room, d, room.player));
        }
    }
    if (nearest >= kKeepAwayGap)
    {
        return {};
    }
    return StepOut(room, ground, heading, std::min(Clearance(room, room.player), kClearEnough));
}

Planner::Dodge Planner::StepOut(const RoomView& room, const PlannerGround& ground, engine::Vec2 heading,
                                float now)
{
    const engine::Vec2 at = room.player;
    Dodge best;
    float bestScore = -RoomView::kNeverExpires;
    for (int k = 0; k < kDirections; ++k)
    {
        engine::Vec2 dir = Direction(k);
        engine::Vec2 end = at + dir * kStepLength;
        // The cheap test first: a wall in the way is looked for only where the end would do.
        float clear = std::min(Clearance(room, end), kClearEnough);
        if (clear < now + kBetterBy || !ground.IsClear(at, end) || CheckRun(room, at, end).touchesLethal)
        {
            continue;
        }
        float score = clear + kStepHeadingWeight * engine::Vec2::Dot(dir, heading);
        if (score > bestScore)
        {
            bestScore = score;
            best = {DodgeKind::StepOut, dir};
        }
    }
    return best;
}

bool Planner::Claimed(int machine) const
{
    return std::find(claimed.begin(), claimed.end(), machine) != claimed.end();
}

void Planner::Supply(const RoomView& room, int code, int depth)
{
    const auto& ms = room.machines;
    const int count = static_cast<int>(ms.size());
    for (int i = 0; i < count; ++i)
    {
        const RoomView::Machine& m = ms[static_cast<std::size_t>(i)];
        if (m.junk == code && m.ready && (code == game::kEndlessPart || !Claimed(i)))
        {
            claimed.push_back(i);
            pickups.push_back(i);
            return;
        }
    }
    for (int i = 0; i < count; ++i)
    {
        const RoomView::Machine& m = ms[static_cast<std::size_t>(i)];
        if (m.junk == code && m.forging && !Claimed(i))
        {
            claimed.push_back(i);
            waits.push_back(i);
            return;
        }
    }
    for (int i = 0; i < count; ++i)
    {
        const RoomView::Machine& m = ms[static_cast<std::size_t>(i)];
        if (m.junk != code || m.ready || m.forging || Claimed(i))
        {
            continue;
        }
        claimed.push_back(i);
        if (m.want == game::kNoPart)
        {
            forges.push_back(i);
            return;
        }
        for (std::size_t s = 0; s < 2; ++s)
        {
            if (!handUsed[s] && room.hand[s] == m.want)
            {
                handUsed[s] = true;
                feeds.push_back(i);
                return;
            }
        }
        if (depth < 3)
        {
            Supply(room, m.want, depth + 1);
        }
        return;
    }
}

bool Planner::TryMachines(const RoomView& room, const PlannerGround& ground, TaskKind kind,
                          const std::vector<int>& list, Task& out) const
{
    for (int i : list)
    {
        const RoomView::Spot& spot = room.machines[static_cast<std::size_t>(i)].spot;
        if (spot.present && ground.CanReach(spot))
        {
            out = {kind, spot};
            return true;
        }
    }
    return false;
}

Planner::Task Planner::Plan(const RoomView& room, const PlannerGround& ground)
{
    needs.clear();
    claimed.clear();
    deliveries.clear();
    feeds.clear();
    pickups.clear();
    forges.clear();
    waits.clear();
    handUsed = {false, false};

    const int generatorCount = static_cast<int>(room.generators.size());
    for (int i = 0; i < generatorCount; ++i)
    {
        const RoomView::Generator& g = room.generators[static_cast<std::size_t>(i)];
        if (g.revealed && g.broken && g.spot.targetable)
        {
            for (int code : g.want)
            {
                if (code != game::kNoPart)
                {
                    needs.push_back({i, code, g.remaining});
                }
            }
        }
    }
    // Most urgent first, ties in the room's order. An insertion sort: stable, and unlike std::stable_sort it
    // needs no buffer, so a plan allocates nothing; the list holds two needs per broken generator.
    for (std::size_t i = 1; i < needs.size(); ++i)
    {
        Need n = needs[i];
        std::size_t j = i;
        for (; j > 0 && n.remaining < needs[j - 1].remaining; --j)
        {
            needs[j] = needs[j - 1];
        }
        needs[j] = n;
    }

    for (const Need& n : needs)
    {
        bool covered = false;
        for (std::size_t s = 0; s < 2 && !covered; ++s)
        {
            if (!handUsed[s] && room.hand[s] == n.code)
            {
                handUsed[s] = true;
                covered = true;
                deliveries.push_back(n);
            }
        }
        if (!covered)
        {
            Supply(room, n.code, 0);
        }
    }

    auto reachable = [&](const RoomView::Spot& spot) { return spot.present && ground.CanReach(spot); };

    // Needs were sorted by urgency already, and the stable matching kept that order.
    for (const Need& d : deliveries)
    {
        const RoomView::Spot& spot = room.generators[static_cast<std::size_t>(d.generator)].spot;
        if (reachable(spot))
        {
            return {TaskKind::Deliver, spot};
        }
    }
    Task next;
    if (TryMachines(room, ground, TaskKind::Feed, feeds, next))
    {
        return next;
    }
    const RoomView::Spot* reveal = nullptr;
    float revealWalk = RoomView::kNeverExpires;
    for (const RoomView::Generator& g : room.generators)
    {
        if (!g.revealed && g.broken && g.spot.targetable)
        {
            float walk = g.spot.present ? ground.WalkTo(g.spot) : RoomView::kNeverExpires;
            if (walk < revealWalk)
            {
                revealWalk = walk;
                reveal = &g.spot;
            }
        }
    }
    if (reveal != nullptr)
    {
        return {TaskKind::Reveal, *reveal};
    }
    // A pick-up fills the slot the player's next pick-up goes to: it must not throw away a part in use.
    if (!handUsed[static_cast<std::size_t>(std::clamp(room.nextSlot, 0, 1))] &&
        TryMachines(room, ground, TaskKind::PickUp, pickups, next))
    {
        return next;
    }
    if (TryMachines(room, ground, TaskKind::Forge, forges, next) ||
        TryMachines(room, ground, TaskKind::Wait, waits, next))
    {
        return next;
    }
    const RoomView::Spot* idle = nullptr;
    float idleWalk = RoomView::kNeverExpires;
    for (const RoomView::Machine& m : room.machines)
    {
        if (m.want == game::kNoPart && !m.ready && m.spot.targetable)
        {
            float walk = m.spot.present ? ground.WalkTo(m.spot) : RoomView::kNeverExpires;
            if (walk < idleWalk)
            {
                idleWalk = walk;
                idle = &m.spot;
            }
        }
    }
    if (idle != nullptr)
    {
        return {TaskKind::PreForge, *idle};
    }
    next.kind = TaskKind::Idle;
    return next;
}

} // namespace app
