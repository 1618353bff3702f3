// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/scene/RunEvents.h"

#include "platform/scene/Engine.h"

namespace engine
{

void RunEvents::Record(std::string name)
{
    events.push_back({engine.time.unscaledTime, engine.GetActiveScene(), std::move(name)});
}

void RunEvents::Decide(const std::string& result)
{
    if (outcome == "running")
    {
        outcome = result;
    }
    Record(result);
}

void RunEvents::SceneLoaded(int sceneNumber) { Record("load " + std::to_string(sceneNumber)); }

} // namespace engine
