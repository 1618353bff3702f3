// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/scene/RunEvents.h"

#include "platform/scene/Engine.h"

namespace engine
{

// Keeps a run's events in order, along with the first outcome and the name waiting for the next
// hit; the static helpers find the engine's instance and drop the call when there is none.
void RunEvents::Record(std::string name, std::string source, std::string detail)
{
    events.push_back({engine.time.unscaledTime, engine.GetActiveScene(), std::move(name), std::move(source),
                      std::move(detail)});
}

void RunEvents::Decide(const std::string& result, std::string source)
{
    // With "victory" and then "gameover", the outcome stays "victory", but both are recorded as
    // events.
    if (outcome == "running")
    {
        outcome = result;
    }
    Record(result, std::move(source));
}

std::string RunEvents::TakeReporter()
{
    std::string who = reporter.empty() ? std::string("unknown") : std::move(reporter);
    // A moved-from string has unspecified content, so this is what makes the next call return
    // "unknown".
    reporter.clear();
    return who;
}

void RunEvents::Post(Engine& engine, std::string name, std::string source, std::string detail)
{
    if (auto* run = engine.GetSystem<RunEvents>())
    {
        run->Record(std::move(name), std::move(source), std::move(detail));
    }
}

void RunEvents::SetHitReporter(Engine& engine, std::string name)
{
    if (auto* run = engine.GetSystem<RunEvents>())
    {
        run->SetReporter(std::move(name));
    }
}

void RunEvents::SceneLoaded(int sceneNumber)
{
    Record("load " + std::to_string(sceneNumber), "engine");
}

} // namespace engine
