// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/path/Seeker.h"

#include <memory>
#include <utility>

#include "platform/core/Log.h"
#include "platform/path/PathSystem.h"
#include "platform/scene/Engine.h"

namespace engine
{

// Forwards path requests to the engine's PathSystem under one requester id, taken on the first
// StartPath that finds the system and kept afterwards, so a new request replaces the seeker's
// unanswered one. The system is looked up when needed and may be absent.
Seeker::~Seeker() = default;

PathSystem* Seeker::FindSystem() const
{
    const GameObject& object = gameObject();
    return object.HasEngine() ? object.GetEngine().GetSystem<PathSystem>() : nullptr;
}

void Seeker::StartPath(Vec2 from, Vec2 to, PathCallback callback)
{
    PathSystem* system = FindSystem();
    if (system == nullptr)
    {
        // Without a system the callback is never called and IsDone stays true.
        if (!warned)
        {
            Log::Warn("path",
                      "Seeker on '" + gameObject().name + "': the engine has no PathSystem; path dropped");
            warned = true;
        }
        return;
    }
    PathService& service = system->GetService();
    if (id == 0)
    {
        id = service.NewRequester();
    }
    // The answer comes a frame later: if the seeker has been destroyed by then, nobody is left to tell.
    service.StartPath(id, from, to,
                      [token = LifeToken(), done = std::move(callback)](const Path& path)
                      {
                          if (!token.expired() && done)
                          {
                              done(path);
                          }
                      });
}

bool Seeker::IsDone() const
{
    // Id 0 means no request was ever queued, which counts as done.
    PathSystem* system = id == 0 ? nullptr : FindSystem();
    return system == nullptr || system->GetService().IsDone(id);
}

void Seeker::CancelCurrentPath()
{
    if (PathSystem* system = id == 0 ? nullptr : FindSystem())
    {
        system->GetService().Cancel(id);
    }
}

void Seeker::OnDestroy()
{
    // The token check would only silence the callback; cancelling also spares Update the search.
    CancelCurrentPath();
}

} // namespace engine
