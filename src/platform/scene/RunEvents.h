// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/scene/EngineSystem.h"

namespace engine
{

class Engine;

/// What a run did, for the headless runner's report, its replays and end-to-end tests: scene loads,
/// defects, repairs, overlay commands, hits and what the director made of them, sounds, and the first
/// outcome decided. Game code records; nothing reads it back during play, so recording never changes what
/// the game does.
///
/// Game code records through the static helpers, which do nothing in an engine without this system:
///
///     engine::RunEvents::Post(GetEngine(), "spawn", gameObject().name);
///
/// A hit reaches the director without saying who dealt it, so whoever reports one names itself first:
///
///     engine::RunEvents::SetHitReporter(GetEngine(), gameObject().name);
///     director->Gameover(player, true, 1);
///
/// and the director's "hit" event carries that name (the reporter is used up by the hit it names).
class RunEvents final : public EngineSystem
{
public:
    struct Event
    {
        /// Real run time in seconds.
        double time = 0.0;
        int scene = 0;
        /// What happened: "defect", "hit", "sound", "overlay genFix" ...
        std::string name;
        /// Who did it: usually the name of the object whose component recorded it.
        std::string source;
        /// What became of it, or its subject: "counted", a clip name, a part list.
        std::string detail;
    };

    explicit RunEvents(Engine& owner) : engine(owner) {}

    /// Records an event at the current real run time.
    void Record(std::string name, std::string source = {}, std::string detail = {});
    /// The first call wins: "victory", "gameover" or "quit". Records the outcome as an event too.
    void Decide(const std::string& result, std::string source = {});
    void AddRepair() { ++repairs; }

    /// Names the enemy or hazard that reports the next hit.
    void SetReporter(std::string name) { reporter = std::move(name); }
    /// The name set by the last SetReporter, or "unknown"; clears it, so a later hit that nobody named is
    /// not blamed on an earlier reporter.
    std::string TakeReporter();

    /// Record in the engine's RunEvents, if it has one.
    static void Post(Engine& engine, std::string name, std::string source = {}, std::string detail = {});
    /// SetReporter on the engine's RunEvents, if it has one.
    static void SetHitReporter(Engine& engine, std::string name);

    const std::vector<Event>& Events() const { return events; }
    const std::string& Outcome() const { return outcome; }
    int Repairs() const { return repairs; }

    void SceneLoaded(int sceneNumber) override;

private:
    Engine& engine;
    std::vector<Event> events;
    std::string outcome = "running";
    std::string reporter;
    int repairs = 0;
};

} // namespace engine
