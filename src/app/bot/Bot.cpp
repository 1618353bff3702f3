// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/bot/Bot.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

// Design notes
//
// The parts. RoomView is the eyes (the only reader of game state), Planner the judgement (plain data in, a
// task or a dodge out), Navigator the feet (the engine's grid and path search), BotControls the hands (the
// virtual input device). This file only sequences them and keeps the timing that a person's hands have: a
// quarter second between plans, a fifth between presses, half a second between confirms on a page.
//
// Standing wrong. The player's target query takes one of the colliders overlapping its reach, so standing
// for a spot may highlight another (or nothing). After kWrongHighlightSeconds at the stand cell without the
// right highlight, the cell is given up for that spot, and whatever took the highlight is kept out of reach
// of the next stand for it.

namespace app
{
namespace
{
constexpr double kPlanPeriod = 0.25;
constexpr double kPressGap = 0.2;
constexpr double kConfirmGap = 0.5;
constexpr double kWrongHighlightSeconds = 0.35;
/// Between the tutorial's dashes: a dash with its recovery takes about half a second.
constexpr double kTutorialDashGap = 0.7;
/// The tutorial dashes where the floor runs farthest, looked at up to this far.
constexpr float kTutorialRoom = 4.0f;
constexpr float kTutorialStep = 0.5f;
/// Moving less than this in a second while walking a route is being stuck.
constexpr float kStuckDistance = 0.15f;
constexpr double kStuckPeriod = 1.0;
constexpr float kTwoPi = 6.2831853f;

const char* KindName(Planner::TaskKind kind)
{
    switch (kind)
    {
    case Planner::TaskKind::None:
        return "none";
    case Planner::TaskKind::Reveal:
        return "reveal";
    case Planner::TaskKind::Deliver:
        return "deliver";
    case Planner::TaskKind::Feed:
        return "feed";
    case Planner::TaskKind::PickUp:
        return "pickup";
    case Planner::TaskKind::Forge:
        return "forge";
    case Planner::TaskKind::Wait:
        return "wait";
    case Planner::TaskKind::PreForge:
        return "preforge";
    case Planner::TaskKind::Idle:
        return "idle";
    }
    return "none";
}

/// The same spot in this frame's view, by key; null when it is gone.
const RoomView::Spot* FindSpot(const RoomView& room, std::uintptr_t key)
{
    if (key == 0)
    {
        return nullptr;
    }
    for (const RoomView::Generator& g : room.generators)
    {
        if (g.spot.key == key)
        {
            return &g.spot;
        }
    }
    for (const RoomView::Machine& m : room.machines)
    {
        if (m.spot.key == key)
        {
            return &m.spot;
        }
    }
    return nullptr;
}
} // namespace

Bot::Bot(engine::Engine& owner, engine::VirtualInput& device) : engine(owner), controls(device) {}

engine::Json Bot::Report() const
{
    return engine::Json{{"levels", stats.levels},
                        {"reveals", stats.reveals},
                        {"deliveries", stats.deliveries},
                        {"pickups", stats.pickups},
                        {"forges", stats.forges},
                        {"dashes", stats.dashes},
                        {"dashes_through", stats.dashesThrough},
                        {"steps_out", stats.stepsOut},
                        {"confirms", stats.confirms},
                        {"replans", stats.replans},
                        {"unreachable", stats.unreachable},
                        {"stuck", stats.stuck},
                        {"task", KindName(task.kind)}};
}

void Bot::EnterRoom()
{
    walkable = false;
    task = {};
    standCell = -1;
    navigator.ClearRoute();
    nextPlan = clock;
    atGoalSince = -1.0;
    controls.Find(engine);
    if (!room.inLevel)
    {
        return;
    }
    ++stats.levels;
    room.LookAtWalls(engine);
    if (auto* physics = engine.GetSystem<engine::PhysicsWorld>())
    {
        walkable = navigator.Bake(*physics, room);
    }
}

void Bot::Step(double frameSeconds)
{
    clock += frameSeconds;
    controls.BeginFrame();
    bool seen = room.Look(engine);
    if (room.newRoom)
    {
        if (seen)
        {
            EnterRoom();
        }
        else
        {
            walkable = false;
        }
    }
    if (!seen)
    {
        return;
    }
    if (room.inMenu)
    {
        controls.Stick({});
        return;
    }
    if (!walkable || room.waitsForConfirm || room.ended)
    {
        // Intros, overlays and story pages wait for a confirm; outside them a confirm reaches nothing.
        controls.Stick({});
        if (clock >= confirmReadyAt && room.waitsForConfirm)
        {
            controls.PressPrimary();
            ++stats.confirms;
            confirmReadyAt = clock + kConfirmGap;
        }
        return;
    }
    if (holdingDash && room.dashing)
    {
        controls.Stick(dashDirection);
        return;
    }
    holdingDash = false;
    if (room.inDashTutorial)
    {
        DashTutorial();
        return;
    }
    const RoomView::Spot* spot = FindSpot(room, task.spot.key);
    taskSeen = spot != nullptr;
    if (taskSeen)
    {
        task.spot = *spot;
    }
    if (Escape())
    {
        return;
    }
    bool lost = task.kind != Planner::TaskKind::Idle && !taskSeen;
    if (clock >= nextPlan || lost)
    {
        Replan();
    }
    Work();
}

bool Bot::Escape()
{
    bool dash = room.canDash && controls.HasSecondary();
    Planner::Dodge dodge = planner.Escape(room, navigator, navigator.Heading(room.player), dash);
    bool wasSteppingOut = steppingOut;
    steppingOut = false;
    switch (dodge.kind)
    {
    case Planner::DodgeKind::None:
        return false;
    case Planner::DodgeKind::Dash:
    case Planner::DodgeKind::DashThrough:
    case Planner::DodgeKind::Strike:
        if (controls.PressSecondary(dodge.direction))
        {
            holdingDash = true;
            dashDirection = dodge.direction;
            ++stats.dashes;
            stats.dashesThrough += dodge.kind == Planner::DodgeKind::DashThrough ? 1 : 0;
        }
        break;
    case Planner::DodgeKind::StepOut:
        controls.Stick(dodge.direction);
        steppingOut = true;
        stats.stepsOut += wasSteppingOut ? 0 : 1;
        break;
    }
    // Out of danger the room looks different: plan again at once.
    nextPlan = clock;
    return true;
}

void Bot::DashTutorial()
{
    if (!room.canDash || clock < pressReadyAt)
    {
        controls.Stick({});
        return;
    }
    const engine::Vec2 at = room.player;
    engine::Vec2 bestDir{1.0f, 0.0f};
    float bestRoom = -1.0f;
    for (int k = 0; k < 8; ++k)
    {
        float a = static_cast<float>(k) * kTwoPi / 8.0f;
        engine::Vec2 dir{std::cos(a), std::sin(a)};
        float run = 0.0f;
        while (run < kTutorialRoom && navigator.IsClear(at, at + dir * (run + kTutorialStep)))
        {
            run += kTutorialStep;
        }
        if (run > bestRoom)
        {
            bestRoom = run;
            bestDir = dir;
        }
    }
    if (controls.PressSecondary(bestDir))
    {
        holdingDash = true;
        dashDirection = bestDir;
        ++stats.dashes;
    }
    pressReadyAt = clock + kTutorialDashGap;
}

void Bot::Replan()
{
    ++stats.replans;
    navigator.Survey(room);
    Planner::Task next = planner.Plan(room, navigator);
    int cell = next.kind == Planner::TaskKind::Idle || next.kind == Planner::TaskKind::None
                   ? -1
                   : navigator.StandCell(next.spot);
    if (next.kind != task.kind || next.spot.key != task.spot.key || cell != standCell)
    {
        atGoalSince = -1.0;
    }
    task = next;
    taskSeen = task.spot.key != 0;
    standCell = cell;
    nextPlan = clock + kPlanPeriod;
    if (standCell < 0)
    {
        navigator.ClearRoute();
        return;
    }
    if (!navigator.Route(room, navigator.CellCenter(standCell)))
    {
        ++stats.unreachable;
    }
}

void Bot::Press(Planner::TaskKind kind)
{
    switch (kind)
    {
    case Planner::TaskKind::Reveal:
        ++stats.reveals;
        break;
    case Planner::TaskKind::Deliver:
        ++stats.deliveries;
        break;
    case Planner::TaskKind::PickUp:
        ++stats.pickups;
        break;
    default:
        ++stats.forges;
        break;
    }
}

void Bot::Work()
{
    const engine::Vec2 at = room.player;
    const bool acts = task.Acts();
    if (acts && taskSeen && task.spot.highlighted)
    {
        controls.Stick({});
        if (clock >= pressReadyAt)
        {
            controls.PressPrimary();
            Press(task.kind);
            pressReadyAt = clock + kPressGap;
            nextPlan = clock + kPressGap * 0.5;
        }
        return;
    }
    if (!acts)
    {
        // Nothing to press: keep clear of enemies while waiting.
        Planner::Dodge away = planner.KeepAway(room, navigator, navigator.Heading(at));
        if (away.kind != Planner::DodgeKind::None)
        {
            controls.Stick(away.direction);
            nextPlan = std::min(nextPlan, clock + kPressGap);
            return;
        }
    }
    if (task.kind == Planner::TaskKind::Idle || task.kind == Planner::TaskKind::None)
    {
        // The shift starts at the player's first movement: with nothing to do yet, take a step.
        controls.Stick(room.shiftBegun ? engine::Vec2{} : engine::Vec2{0.0f, -1.0f});
        return;
    }
    engine::Vec2 direction;
    if (!navigator.Steer(at, direction))
    {
        controls.Stick({});
        if (atGoalSince < 0.0)
        {
            atGoalSince = clock;
        }
        if (acts && taskSeen && clock - atGoalSince > kWrongHighlightSeconds)
        {
            // Standing here highlights something else (or nothing): stand somewhere else, and out of reach
            // of what took the highlight.
            navigator.AvoidStand(task.spot.key, standCell);
            if (room.targetKey != 0 && room.targetKey != task.spot.key)
            {
                navigator.AvoidRival(task.spot.key, room.targetBox);
            }
            atGoalSince = -1.0;
            nextPlan = clock;
        }
        return;
    }
    atGoalSince = -1.0;
    controls.Stick(direction);
    if (clock >= stuckCheckAt)
    {
        if (engine::Vec2::Distance(at, stuckCheckPosition) < kStuckDistance && stuckCheckAt > 0.0)
        {
            ++stats.stuck;
            nextPlan = clock;
        }
        stuckCheckPosition = at;
        stuckCheckAt = clock + kStuckPeriod;
    }
}

} // namespace app
