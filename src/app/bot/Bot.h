// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/path/GridAStar.h"
#include "platform/path/NavGrid.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Collider2D;
class Engine;
class VirtualInput;
} // namespace engine

namespace game
{
class AparatusScript;
class EngineScript;
class PlayerScript;
class RotationScript;
} // namespace game

namespace app
{

/// A player for headless runs. Each frame it looks at the room as a person would (what the generators
/// show, what the machines hold, what is in the player's hands, what is highlighted, where danger is),
/// decides what to fetch next, and works the virtual input device: a stick for "Move", the "Primary"
/// control when the wanted object is highlighted, "Secondary" to dash. It never calls game operations and
/// never writes to a component.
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
    enum class TaskKind
    {
        None,
        Reveal,
        Deliver,
        Feed,
        PickUp,
        Forge,
        Wait,
        PreForge,
        Idle
    };
    struct Task
    {
        TaskKind kind = TaskKind::None;
        engine::Ref<engine::Collider2D> target;
        /// Where the player stands to reach the target.
        engine::Vec2 goal;
        int goalCell = -1;
    };
    struct Danger
    {
        engine::Vec2 center;
        float radius = 0.0f;
        /// Tagged lethal: touching it is a hit (as opposed to an enemy that strikes when close).
        bool lethal = false;
    };

    bool FindRoom();
    void Bake();
    void Perceive();
    void ComputeDistances(engine::Vec2 from);
    std::optional<int> GoalCellFor(const engine::Collider2D& target) const;
    float TravelTo(const engine::Collider2D& target) const;
    Task Plan();
    bool MakeTask(TaskKind kind, engine::Collider2D* target, Task& out) const;
    void BlockDangers();
    void FindRoute();
    void Walk(double frameSeconds);
    bool AvoidDanger();
    void DashTutorial();
    void PressPrimary();
    void PressSecondary(engine::Vec2 direction);
    void SetStick(engine::Vec2 value);
    void ReleasePresses();
    bool FindControls();
    bool IsHighlighted(const engine::Collider2D& target) const;
    engine::Vec2 PlayerPosition() const;

    engine::Engine& engine;
    engine::VirtualInput& device;
    Stats stats;

    std::string moveControl;
    std::string primaryControl;
    std::string secondaryControl;
    std::vector<std::string> pendingReleases;
    engine::Vec2 stick;

    engine::Ref<game::RotationScript> director;
    engine::Ref<game::PlayerScript> player;
    std::vector<engine::Ref<game::EngineScript>> generators;
    std::vector<engine::Ref<game::AparatusScript>> machines;
    std::vector<Danger> dangers;

    std::optional<engine::NavGrid> grid;
    std::vector<std::uint8_t> bakedWalkable;
    std::vector<int> blockedCells;
    std::vector<int> distance;
    engine::GridAStar search;
    engine::GridPathOptions pathOptions;
    std::vector<engine::Vec2> route;
    std::size_t routeIndex = 0;
    float playerRadius = 0.3f;

    Task task;
    /// Cells that gave the wrong highlight, per target, so the next plan stands elsewhere.
    std::vector<std::pair<const engine::Collider2D*, int>> badCells;
    /// Colliders seen taking the highlight when the bot stood for a target: it keeps out of their reach.
    std::vector<std::pair<const engine::Collider2D*, engine::Ref<engine::Collider2D>>> conflicts;
    double clock = 0.0;
    double nextPlan = 0.0;
    double pressReadyAt = 0.0;
    double confirmReadyAt = 0.0;
    double atGoalSince = -1.0;
    double stuckCheckAt = 0.0;
    engine::Vec2 stuckCheckPosition;
};

} // namespace app
