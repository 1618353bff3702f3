// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Engine;
class RunEvents;
} // namespace engine

namespace game
{
class RotationScript;
} // namespace game

namespace app
{

/// Watches a headless run from outside and notes what the level shows: defects, repairs, the overlay
/// scenes (intro, drone hit, victory, generator or player death) and the level's end. The report merges
/// these with what the game records itself in RunEvents, so a run reports its outcome even where the game
/// records nothing; an event the game did record is not repeated.
class RunWatcher final
{
public:
    struct Event
    {
        double time = 0.0;
        int scene = 0;
        std::string name;
    };

    explicit RunWatcher(engine::Engine& engine);

    /// Looks at the level; call once after each Engine::Frame.
    void Observe();

    /// The game's own outcome when it decided one, else the one seen: "victory", "gameover" or "running".
    std::string Outcome(const engine::RunEvents& recorded) const;
    int Repairs(const engine::RunEvents& recorded) const;
    /// The game's events and the ones seen, in time order, without repeats.
    engine::Json Events(const engine::RunEvents& recorded) const;

private:
    void Note(std::string name);

    engine::Engine& engine;
    engine::Ref<game::RotationScript> director;
    int repairCount = 0;
    int defectCount = 0;
    int droneState = 0;
    bool gameEnded = false;
    std::string overlayCommand;
    std::string outcome = "running";
    int repairs = 0;
    std::vector<Event> seen;
};

} // namespace app
