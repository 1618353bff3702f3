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
/// is never changed under it by its own request. Each Update answers requests in the order they were made
/// until a budget of searched cells is spent; the rest wait for the next Update, still in order, so a
/// crowd asking across the arena at once is spread over a few frames instead of stalling one. The budget
/// counts work, not time, so every run answers on the same frames. The service owns the grid it searches.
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

    /// Cells one Update may search before it leaves the remaining requests for the next one: about a third
    /// of a millisecond on the machines we measured, and less than one search across a large arena, so such
    /// searches go one a frame. The first request of an Update is always answered, however long it takes.
    static constexpr int kDefaultCellBudget = 6000;
    void SetCellBudget(int cells) { cellBudget = cells; }
    int GetCellBudget() const { return cellBudget; }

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

    /// Answers the requests queued before this call, in the order they were made, until the cell budget
    /// is spent. Requests made by the callbacks wait for the next Update. Call once per frame on the main
    /// thread.
    void Update();
    /// Cells searched by the last Update.
    int GetLastUpdateCells() const { return lastUpdateCells; }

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
    /// Walkers chase a player who may stand where they do not fit: they come as close as they can.
    static GridPathOptions WalkerOptions()
    {
        GridPathOptions walker;
        walker.reachableGoal = true;
        return walker;
    }
    GridPathOptions options = WalkerOptions();
    GridAStar search;
    /// Requests in the order made; answered ones are removed from the front at the end of each Update.
    std::vector<Request> queue;
    /// The serial of each requester's live request; only looked up, never iterated.
    std::unordered_map<PathRequester, std::uint64_t> current;
    std::uint64_t nextSerial = 1;
    /// Starts high so ids handed out here stay clear of small ids that callers pick themselves.
    PathRequester nextRequester = PathRequester{1} << 32;
    Path result;
    int cellBudget = kDefaultCellBudget;
    int lastUpdateCells = 0;
    bool updating = false;
};

} // namespace engine
