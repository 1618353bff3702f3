// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace engine
{

/// The engine's clocks for the current frame. Game time is scaled by timeScale; real time is not.
struct Time
{
    /// Seconds of one physics step, in game time.
    static constexpr double kFixedStep = 0.02;
    /// The longest real frame time counted; a stall longer than this is not caught up.
    static constexpr double kMaxFrameTime = 1.0 / 3.0;

    /// Game seconds of this frame (0.02 inside FixedUpdate).
    float deltaTime = 0.0f;
    /// Real seconds of this frame, capped at kMaxFrameTime.
    float unscaledDeltaTime = 0.0f;
    /// Game seconds since the engine started.
    double time = 0.0;
    /// Real seconds since the engine started.
    double unscaledTime = 0.0;
    /// Game time per real time; 0 freezes physics, game-time waits and delayed calls.
    float timeScale = 1.0f;
    float fixedDeltaTime = static_cast<float>(kFixedStep);
    std::uint64_t frameCount = 0;
};

} // namespace engine
