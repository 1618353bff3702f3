// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace engine
{

class RoutineScheduler;
struct RoutinePromise;

/// Identifies a started routine. A finished or stopped routine's handle is inert: stopping it does nothing.
struct RoutineHandle
{
    std::uint64_t id = 0;

    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : std::uint8_t
{
    None,
    GameTime,
    RealTime,
    Frame,
    Child
};

/// A timed routine: a C++20 coroutine that its owning component starts with StartRoutine. Until started it
/// owns its frame; once started, the scheduler does.
///
/// Rules that keep routines safe on g++ 12 (see the design notes in RoutineScheduler.cpp):
/// - routines are member functions or free functions with by-value parameters, never capturing lambdas;
/// - one co_await per statement, with arguments bound to named locals first.
class [[nodiscard]] Routine final
{
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine();

    /// Hands the frame over to the scheduler.
    Handle Release()
    {
        Handle h = handle;
        handle = nullptr;
        return h;
    }

    /// Awaiting a routine starts it at once as a child of the awaiting one; the caller resumes when it ends
    /// (or is stopped).
    struct ChildAwaiter
    {
        Handle child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<RoutinePromise> parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{Release()}; }

private:
    Handle handle;
};

struct RoutinePromise
{
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t slot = 0;
    WaitKind waitKind = WaitKind::None;
    double waitSeconds = 0.0;
    std::exception_ptr error;

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

/// Waits the given seconds of game time (scaled; stands still at time scale 0). A wait of 0 or less still
/// waits one frame.
struct Wait
{
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept
    {
        h.promise().waitKind = WaitKind::GameTime;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

/// Waits the given seconds of real (unscaled) time; runs on while game time is frozen.
struct WaitRealtime
{
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept
    {
        h.promise().waitKind = WaitKind::RealTime;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

/// Resumes in the next frame's routine phase.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept
    {
        h.promise().waitKind = WaitKind::Frame;
    }
    void await_resume() const noexcept {}
};

} // namespace engine
