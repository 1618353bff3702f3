// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/time/RoutineScheduler.h"

#include <array>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/core/Log.h"

// Design notes
//
// Trampoline, no symmetric transfer. Every resume after a routine's first step comes from Run()'s flat
// loop (or from the continuation of a child that just ended), never from await_suspend returning a handle.
// GCC does not guarantee the tail call of symmetric transfer at -O0, and a frame resumed from the loop is
// never destroyed while it executes: a stop that hits a running routine only marks it, and the routine is
// destroyed when its step returns to whoever resumed it (AfterStep).
//
// Timing. A wait records the frame and the clock value at which it began. It is due in the first later
// frame whose clock has advanced by at least its length, so waits last whole frames and a wait of zero
// still lasts one. Clocks are doubles summed from frame times; the small tolerance absorbs the rounding
// of sums like 60 x 1/60, which must count as one second.
//
// Frames are allocated from size-class free lists: a routine allocates its frame once when it is created
// and returns it to the list when it ends, so the steady state allocates nothing.

namespace engine
{
namespace
{
constexpr double kTimeTolerance = 1e-7;
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClassCount = 64; // frames up to 4 KiB are pooled

struct FreeNode
{
    FreeNode* next;
};

// Routine frames are process-wide memory like the heap they replace; the pool only ever grows to the
// high-water mark of live routines.
std::array<FreeNode*, kClassCount>& FreeLists()
{
    static std::array<FreeNode*, kClassCount> lists{};
    return lists;
}
} // namespace

void* RoutinePromise::operator new(std::size_t size)
{
    std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (cls >= kClassCount)
    {
        return ::operator new(size);
    }
    FreeNode*& head = FreeLists()[cls];
    if (head != nullptr)
    {
        FreeNode* node = head;
        head = node->next;
        return node;
    }
    return ::operator new(cls* kClassBytes);
}

void RoutinePromise::operator delete(void* p, std::size_t size) noexcept
{
    std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (cls >= kClassCount)
    {
        ::operator delete(p);
        return;
    }
    FreeNode* node = static_cast<FreeNode*>(p);
    node->next = FreeLists()[cls];
    FreeLists()[cls] = node;
}

Routine::~Routine()
{
    // A routine that was made but never started still owns its frame.
    if (handle)
    {
        handle.destroy();
    }
}

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> parent) noexcept
{
    RoutineScheduler* scheduler = parent.promise().scheduler;
    if (scheduler == nullptr || !child)
    {
        if (child)
        {
            child.destroy();
        }
        return false;
    }
    Routine::Handle c = child;
    child = nullptr;
    return scheduler->StartChild(c, parent.promise().slot);
}

RoutineScheduler::~RoutineScheduler()
{
    for (std::uint32_t slot = 0; slot < entries.size(); ++slot)
    {
        if (entries[slot].state != State::Free && entries[slot].handle)
        {
            entries[slot].handle.destroy();
        }
    }
}

void RoutineScheduler::BeginFrame(std::uint64_t frame, double gameTime, double realTime)
{
    currentFrame = frame;
    currentGameTime = gameTime;
    currentRealTime = realTime;
}

std::uint32_t RoutineScheduler::Register(Routine::Handle h, const void* owner, std::uint32_t parent)
{
    std::uint32_t slot;
    if (!freeSlots.empty())
    {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    else
    {
        slot = static_cast<std::uint32_t>(entries.size());
        entries.emplace_back();
    }
    Entry& e = entries[slot];
    e.handle = h;
    e.owner = owner;
    e.state = State::Suspended;
    e.stopRequested = false;
    e.parent = parent;
    e.child = kNone;
    e.startSeq = nextSeq++;
    e.waitFrame = currentFrame;
    h.promise().scheduler = this;
    h.promise().slot = slot;
    h.promise().waitKind = WaitKind::None;
    order.push_back({slot, e.startSeq});
    ++liveCount;
    return slot;
}

RoutineHandle RoutineScheduler::HandleOf(std::uint32_t slot) const
{
    return RoutineHandle{(static_cast<std::uint64_t>(entries[slot].generation) << 32) | (slot + 1ull)};
}

RoutineScheduler::Entry* RoutineScheduler::Lookup(RoutineHandle handle)
{
    if (!handle)
    {
        return nullptr;
    }
    std::uint64_t low = handle.id & 0xffffffffull;
    if (low == 0 || low > entries.size())
    {
        return nullptr;
    }
    Entry& e = entries[low - 1];
    if (e.state == State::Free || e.generation != static_cast<std::uint32_t>(handle.id >> 32))
    {
        return nullptr;
    }
    return &e;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner)
{
    Routine::Handle h = routine.Release();
    if (!h)
    {
        return {};
    }
    std::uint32_t slot = Register(h, owner, kNone);
    RoutineHandle handle = HandleOf(slot);
    Resume(slot);
    return IsRunning(handle) ? handle : RoutineHandle{};
}

bool RoutineScheduler::StartChild(Routine::Handle child, std::uint32_t parentSlot)
{
    Entry& parent = entries[parentSlot];
    std::uint32_t slot = Register(child, parent.owner, parentSlot);
    RoutineHandle handle = HandleOf(slot);
    entries[parentSlot].child = slot;
    entries[parentSlot].handle.promise().waitKind = WaitKind::Child;
    Resume(slot);
    if (IsRunning(handle))
    {
        return true;
    }
    // The child ended (or was stopped) in its first step: the parent carries on without suspending.
    entries[parentSlot].child = kNone;
    entries[parentSlot].handle.promise().waitKind = WaitKind::None;
    return false;
}

void RoutineScheduler::Resume(std::uint32_t slot)
{
    entries[slot].state = State::Running;
    entries[slot].handle.promise().waitKind = WaitKind::None;
    // The handle is copied: the entries vector can grow while the routine runs.
    Routine::Handle h = entries[slot].handle;
    h.resume();
    AfterStep(slot);
}

void RoutineScheduler::AfterStep(std::uint32_t slot)
{
    Entry& e = entries[slot];
    RoutinePromise& p = e.handle.promise();
    if (e.handle.done())
    {
        if (p.error)
        {
            try
            {
                std::rethrow_exception(p.error);
            }
            catch (const std::exception& ex)
            {
                Log::Error("routine", std::string("routine ended by an exception: ") + ex.what());
            }
            catch (...)
            {
                Log::Error("routine", "routine ended by an unknown exception");
            }
        }
        Finish(slot);
        return;
    }
    if (e.stopRequested)
    {
        Destroy(slot);
        return;
    }
    e.state = State::Suspended;
    if (p.waitKind == WaitKind::Child)
    {
        return; // resumed by the child's end
    }
    e.waitFrame = currentFrame;
    e.waitStart = p.waitKind == WaitKind::RealTime ? currentRealTime : currentGameTime;
}

void RoutineScheduler::Finish(std::uint32_t slot)
{
    std::uint32_t parent = entries[slot].parent;
    Free(slot);
    if (parent == kNone)
    {
        return;
    }
    Entry& pe = entries[parent];
    if (pe.state == State::Free || pe.child != slot)
    {
        return;
    }
    pe.child = kNone;
    if (pe.state == State::Suspended && pe.handle.promise().waitKind == WaitKind::Child)
    {
        // Continuation: the waiter resumes in the same pass as the child's end.
        Resume(parent);
    }
    // A parent still inside its await_suspend sees the child gone and carries on by itself.
}

void RoutineScheduler::Destroy(std::uint32_t slot)
{
    Entry& e = entries[slot];
    std::uint32_t child = e.child;
    std::uint32_t parent = e.parent;
    Free(slot);
    if (child != kNone && entries[child].state != State::Free && entries[child].parent == slot)
    {
        // A routine awaited by its parent is part of the parent: it ends with it.
        entries[child].parent = kNone;
        Stop(HandleOf(child));
    }
    if (parent != kNone)
    {
        Entry& pe = entries[parent];
        if (pe.state == State::Suspended && pe.child == slot)
        {
            // A waiter must not hang on a stopped routine: it resumes in the next routine pass.
            pe.child = kNone;
            pe.handle.promise().waitKind = WaitKind::Frame;
            pe.waitFrame = currentFrame == 0 ? 0 : currentFrame - 1;
        }
        else if (pe.state == State::Running && pe.child == slot)
        {
            pe.child = kNone;
        }
    }
}

void RoutineScheduler::Free(std::uint32_t slot)
{
    Entry& e = entries[slot];
    Routine::Handle h = e.handle;
    e.handle = nullptr;
    e.state = State::Free;
    e.owner = nullptr;
    e.parent = kNone;
    e.child = kNone;
    ++e.generation;
    freeSlots.push_back(slot);
    --liveCount;
    if (h)
    {
        h.destroy();
    }
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    Entry* e = Lookup(handle);
    if (e == nullptr)
    {
        return;
    }
    if (e->state == State::Running)
    {
        e->stopRequested = true;
        return;
    }
    Destroy(static_cast<std::uint32_t>((handle.id & 0xffffffffull) - 1));
}

void RoutineScheduler::StopAll(const void* owner)
{
    if (owner == nullptr)
    {
        return;
    }
    for (std::uint32_t slot = 0; slot < entries.size(); ++slot)
    {
        if (entries[slot].state != State::Free && entries[slot].owner == owner)
        {
            Stop(HandleOf(slot));
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const
{
    return const_cast<RoutineScheduler*>(this)->Lookup(handle) != nullptr;
}

bool RoutineScheduler::IsDue(const Entry& e) const
{
    if (e.state != State::Suspended || e.waitFrame >= currentFrame)
    {
        return false;
    }
    const RoutinePromise& p = e.handle.promise();
    switch (p.waitKind)
    {
    case WaitKind::None:
    case WaitKind::Frame:
        return true;
    case WaitKind::GameTime:
        return currentGameTime - e.waitStart + kTimeTolerance >= p.waitSeconds;
    case WaitKind::RealTime:
        return currentRealTime - e.waitStart + kTimeTolerance >= p.waitSeconds;
    case WaitKind::Child:
        return false;
    }
    return false;
}

void RoutineScheduler::Run()
{
    // Routines started during this pass sit beyond the end taken here and wait for the next frame.
    std::size_t count = order.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        OrderItem item = order[i];
        Entry& e = entries[item.slot];
        if (e.state == State::Free || e.startSeq != item.seq)
        {
            continue;
        }
        if (IsDue(e))
        {
            Resume(item.slot);
        }
    }
    std::size_t out = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        const Entry& e = entries[order[i].slot];
        if (e.state != State::Free && e.startSeq == order[i].seq)
        {
            order[out++] = order[i];
        }
    }
    order.resize(out);
}

} // namespace engine
