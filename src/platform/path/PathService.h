// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/path/GridAStar.h"
#include "platform/path/NavGrid.h"

namespace engine
{

/// Whoever asks for paths (a Seeker component, or anything else with a stable id). Each requester has at
/// most one request in flight.
using PathRequester = std::uint64_t;

/// A finished request: waypoints from the exact start to the exact goal (world metres), or an error.
struct Path
{
    std::vector<Vec2> waypoints;
    std::optional<Error> error;

    bool HasError() const { return error.has_value(); }
};

/// Receives a finished request on the main thread. The Path is only valid during the call; copy what you
/// keep.
using PathCallback = std::function<void(const Path& path)>;

/// Queues path requests and answers them in a later Update(), never inside StartPath, so a caller's state
/// is never changed under it by its own request. The service owns the navigation grid it searches.
class PathService final
{
public:
    PathService() = default;
    PathService(const PathService&) = delete;
    PathService& operator=(const PathService&) = delete;

    /// Replaces the grid (a scene's baked grid). Requests already queued are answered with the new one.
    void SetGrid(NavGrid grid);
    /// Removes the grid; requests are answered with an error until a grid is set.
    void ClearGrid();
    /// The grid, for local rebuilds after an obstacle changes; null when none is set.
    NavGrid* GetGrid() { return grid ? &*grid : nullptr; }
    const NavGrid* GetGrid() const { return grid ? &*grid : nullptr; }
    /// How the search snaps and smooths (the physics layer sets options.clear to a circle sweep).
    void SetOptions(GridPathOptions newOptions) { options = std::move(newOptions); }
    const GridPathOptions& GetOptions() const { return options; }

    /// A requester id no other caller of this service has been given (never 0).
    PathRequester NewRequester() { return nextRequester++; }

    /// Queues a path from `from` to `to` (world metres) for requester. Cancels the requester's previous
    /// request if it has not been answered: that callback is never called. The callback runs in a later
    /// Update(), never inside this call.
    void StartPath(PathRequester requester, Vec2 from, Vec2 to, PathCallback callback);
    /// Drops the requester's pending request, if any, without calling its callback (a destroyed seeker).
    void Cancel(PathRequester requester);
    /// True when the requester has no request waiting to be answered (none made, answered or cancelled).
    bool IsDone(PathRequester requester) const;
    /// Number of requests waiting to be answered.
    std::size_t GetPendingCount() const { return current.size(); }

    /// Answers every request queued before this call, in the order they were made. Requests made by the
    /// callbacks wait for the next Update. Call once per frame on the main thread.
    void Update();

private:
    struct Request
    {
        PathRequester requester = 0;
        std::uint64_t serial = 0;
        Vec2 from;
        Vec2 to;
        PathCallback callback;
    };

    std::optional<NavGrid> grid;
    GridPathOptions options;
    GridAStar search;
    std::vector<Request> queue;
    std::vector<Request> answering;
    /// The serial of each requester's live request; only looked up, never iterated.
    std::unordered_map<PathRequester, std::uint64_t> current;
    std::uint64_t nextSerial = 1;
    /// Starts high so ids handed out here stay clear of small ids that callers pick themselves.
    PathRequester nextRequester = PathRequester{1} << 32;
    Path result;
    bool updating = false;
};

} // namespace engine
