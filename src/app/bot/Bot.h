// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "app/bot/BotControls.h"
#include "app/bot/Navigator.h"
#include "app/bot/Planner.h"
#include "app/bot/RoomView.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"

namespace engine
{
class Engine;
class VirtualInput;
} // namespace engine

namespace app
{

/// A player for headless runs. Each frame it looks at the room as a person would (RoomView), decides what
/// to fetch next and how to keep out of danger (Planner), finds its way there (Navigator) and works the
/// virtual input device (BotControls): a stick for "Move", the "Primary" control when the wanted object is
/// highlighted, "Secondary" to dash. It never calls game operations and never writes to a component. Once
/// a room's lists have grown to their size, a step allocates nothing.
class Bot final
{
public:
    /// What the bot did, for the run's report.
    struct Stats
    {
        int levels = 0;
        int reveals = 0;
        int deliveries = 0;
        int pickups = 0;
        int forges = 0;
        int dashes = 0;
        int confirms = 0;
        int replans = 0;
        int unreachable = 0;
        int stuck = 0;
        /// Escapes from danger, by kind (the dashes among them count in dashes too).
        int dashesThrough = 0;
        int stepsOut = 0;
    };

    /// device must feed the engine's input system; both must outlive the bot.
    Bot(engine::Engine& engine, engine::VirtualInput& device);
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    /// Reads the room and sets the input for the coming frame. Call once before each Engine::Frame with the
    /// frame's real length in seconds.
    void Step(double frameSeconds);

    const Stats& GetStats() const { return stats; }
    /// The stats and the current task, as a JSON object.
    engine::Json Report() const;

private:
    void EnterRoom();
    bool Escape();
    void DashTutorial();
    void Replan();
    void Work();
    void Press(Planner::TaskKind kind);

    engine::Engine& engine;
    BotControls controls;
    RoomView room;
    Planner planner;
    Navigator navigator;
    Stats stats;

    bool walkable = false;
    Planner::Task task;
    int standCell = -1;
    /// Whether the task's spot was seen this frame; a task whose spot is gone is planned again at once.
    bool taskSeen = false;
    /// Walking out of a danger this frame (counted once per escape).
    bool steppingOut = false;
    /// The direction of the dash under way: the dash steers by the stick, so the stick stays on it.
    engine::Vec2 dashDirection;
    bool holdingDash = false;
    double clock = 0.0;
    double nextPlan = 0.0;
    double pressReadyAt = 0.0;
    double confirmReadyAt = 0.0;
    double atGoalSince = -1.0;
    double stuckCheckAt = 0.0;
    engine::Vec2 stuckCheckPosition;
};

} // namespace app
