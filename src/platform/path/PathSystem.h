// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/path/PathService.h"
#include "platform/scene/EngineSystem.h"

namespace engine
{

/// Puts the path service into the engine's frame: requests made during a frame are answered at the start
/// of the next frame's variable part (phase 3), before any component's Update, on the main thread.
/// Add it with engine.AddSystem(std::make_unique<PathSystem>()); Seeker components find it there.
class PathSystem final : public EngineSystem
{
public:
    PathSystem() = default;
    PathSystem(const PathSystem&) = delete;
    PathSystem& operator=(const PathSystem&) = delete;

    /// Phase 3 is the first hook of every frame that always runs (fixed steps may not run at all), so a
    /// request from the previous frame's Update, routines or delayed calls is answered before this frame's
    /// Update reads IsDone().
    void ReadInput() override { service.Update(); }
    /// A new scene starts without the last scene's grid; its PathGrid bakes its own at start.
    void SceneLoaded(int /*sceneNumber*/) override { service.ClearGrid(); }

    PathService& GetService() { return service; }
    const PathService& GetService() const { return service; }

private:
    PathService service;
};

} // namespace engine
