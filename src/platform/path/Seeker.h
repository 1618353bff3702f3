// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Math.h"
#include "platform/path/PathService.h"
#include "platform/scene/Component.h"

namespace engine
{

class PathSystem;

/// The path-finder of one scene object: asks the engine's PathSystem for paths and hands back the answer
/// in a later frame. One request at a time: a new one replaces the one still pending.
class Seeker final : public Component
{
public:
    Seeker() = default;
    ~Seeker() override;

    /// Queues a path from `from` to `to` (world metres). The callback runs in a later frame on the main
    /// thread, never inside this call, with the waypoints (exact start first, exact goal last) or an error.
    /// A request still pending is cancelled and its callback never runs. Without a PathSystem in the
    /// engine the request is dropped with a warning and IsDone() stays true.
    void StartPath(Vec2 from, Vec2 to, PathCallback callback);
    /// True when no request is waiting for its answer (also before the first request).
    bool IsDone() const;
    /// Drops a pending request without calling its callback.
    void CancelCurrentPath();

    void OnDestroy() override;

private:
    PathSystem* FindSystem() const;

    PathRequester id = 0;
    bool warned = false;
};

} // namespace engine
