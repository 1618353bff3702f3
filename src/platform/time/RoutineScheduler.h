// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "platform/time/Routine.h"

namespace engine
{

/// Runs every routine of one engine. Owners are opaque (the engine passes components); the scheduler
/// never calls them, it only groups routines by owner so they can be stopped together.
class RoutineScheduler final
{
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Starts a routine: its first step runs now, inside this call. The handle may already be inert when
    /// the routine finished without waiting.
    RoutineHandle Start(Routine routine, const void* owner);
    /// Ends a routine at its current wait. A routine that is running right now (it stopped itself, or
    /// something it called did) goes on to its next wait and ends there. Inert handles are ignored.
    void Stop(RoutineHandle handle);
    /// Stops every routine of the owner.
    void StopAll(const void* owner);
    bool IsRunning(RoutineHandle handle) const;
    /// Number of live routines (for tests and benchmarks).
    std::size_t Count() const { return liveCount; }

    /// Frame step (1): the engine's clocks for this frame (frame number, game and real seconds since start).
    /// Waits that begin during the frame count from these values.
    void BeginFrame(std::uint64_t frame, double gameTime, double realTime);
    /// Frame step (5): resumes every routine whose wait is over, in start order.
    void Run();

    /// Called by a child awaiter: registers and starts the child. Returns false when the child ended in
    /// its first step, so the parent continues at once.
    bool StartChild(Routine::Handle child, std::uint32_t parentSlot);

private:
    enum class State : std::uint8_t
    {
        Free,
        Running,
        Suspended
    };

    struct Entry
    {
        Routine::Handle handle;
        const void* owner = nullptr;
        std::uint32_t generation = 1;
        State state = State::Free;
        bool stopRequested = false;
        std::uint64_t waitFrame = 0;
        double waitStart = 0.0;
        std::uint32_t parent = kNone;
        std::uint32_t child = kNone;
        std::uint64_t startSeq = 0;
    };

    static constexpr std::uint32_t kNone = 0xffffffffu;

    std::uint32_t Register(Routine::Handle h, const void* owner, std::uint32_t parent);
    void Resume(std::uint32_t slot);
    void AfterStep(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    void Destroy(std::uint32_t slot);
    void Free(std::uint32_t slot);
    bool IsDue(const Entry& e) const;
    RoutineHandle HandleOf(std::uint32_t slot) const;
    Entry* Lookup(RoutineHandle handle);

    std::vector<Entry> entries;
    std::vector<std::uint32_t> freeSlots;
    /// Live slots in start order; stale slots are skipped and compacted once per pass.
    struct OrderItem
    {
        std::uint32_t slot;
        std::uint64_t seq;
    };
    std::vector<OrderItem> order;
    std::uint64_t nextSeq = 1;
    std::size_t liveCount = 0;
    std::uint64_t currentFrame = 0;
    double currentGameTime = 0.0;
    double currentRealTime = 0.0;
};

} // namespace engine
