// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/path/PathService.h"

#include <utility>

#include "platform/core/Log.h"

namespace engine
{

void PathService::SetGrid(NavGrid newGrid)
{
    grid.emplace(std::move(newGrid));
}

void PathService::ClearGrid()
{
    grid.reset();
}

void PathService::StartPath(PathRequester requester, Vec2 from, Vec2 to, PathCallback callback)
{
    std::uint64_t serial = nextSerial++;
    // The older request stays in the queue but no longer matches, so Update skips it.
    current[requester] = serial;
    queue.push_back(Request{requester, serial, from, to, std::move(callback)});
}

void PathService::Cancel(PathRequester requester)
{
    current.erase(requester);
}

bool PathService::IsDone(PathRequester requester) const
{
    return !current.contains(requester);
}

void PathService::Update()
{
    if (updating)
    {
        // A callback that steps the service again would answer requests made inside callbacks at once.
        Log::Warn("path", "PathService::Update called from a path callback; ignored");
        return;
    }
    updating = true;
    // Requests that callbacks make land past `due` and wait for the next Update.
    const std::size_t due = queue.size();
    std::size_t next = 0;
    int spent = 0;
    bool answeredOne = false;
    while (next < due && !(answeredOne && spent >= cellBudget))
    {
        // Moved out: a callback may add requests, which can move the queue's storage.
        Request request = std::move(queue[next++]);
        auto it = current.find(request.requester);
        if (it == current.end() || it->second != request.serial)
        {
            continue; // replaced or cancelled: costs nothing
        }
        // Done before the callback runs, so the callback may ask again at once.
        current.erase(it);
        answeredOne = true;
        result.error.reset();
        if (!grid)
        {
            result.waypoints.clear();
            result.error = Error{"", "path", "no navigation grid is loaded"};
        }
        else
        {
            Status status = search.FindPath(*grid, request.from, request.to, options, result.waypoints);
            spent += search.GetExpandedCount();
            if (!status.Ok())
            {
                result.error = status.GetError();
            }
        }
        if (request.callback)
        {
            request.callback(result);
        }
    }
    // Keeps the storage for the next frame; the answered requests' captures are released here.
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(next));
    lastUpdateCells = spent;
    updating = false;
}

} // namespace engine
