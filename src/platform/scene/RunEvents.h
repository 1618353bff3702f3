// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/scene/EngineSystem.h"

namespace engine
{

class Engine;

/// What a run did, for the headless runner's report and for end-to-end tests: scene loads, defects,
/// repairs, overlay commands, hits, and the first outcome decided. Game code records; nothing reads it
/// back during play.
class RunEvents final : public EngineSystem
{
public:
    struct Event
    {
        double time;
        int scene;
        std::string name;
    };

    explicit RunEvents(Engine& owner) : engine(owner) {}

    /// Records an event at the current real run time.
    void Record(std::string name);
    /// The first call wins: "victory" or "gameover".
    void Decide(const std::string& result);
    void AddRepair() { ++repairs; }

    const std::vector<Event>& Events() const { return events; }
    const std::string& Outcome() const { return outcome; }
    int Repairs() const { return repairs; }

    void SceneLoaded(int sceneNumber) override;

private:
    Engine& engine;
    std::vector<Event> events;
    std::string outcome = "running";
    int repairs = 0;
};

} // namespace engine
