// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Json.h"
#include "platform/core/Result.h"

namespace engine
{
class Engine;
} // namespace engine

namespace app
{

/// A picture of the world every N frames, one JSON object a line, for seeing what a run did frame by frame:
/// the clocks and time scale, the menu page, the player (position, hands, dash, super dash, whether input
/// is blocked), the drone, every generator (state, wanted parts, countdown), every enemy (position, busy,
/// hitable, animator state) and the live hazards (active objects tagged "Deadly" or "veryDeadly"). What
/// the scene lacks is left out of the line (no "player" in the menu scene). Reading the world changes
/// nothing in it.
class RunTrace final
{
public:
    /// Opens (replaces) the file; every must be at least 1.
    [[nodiscard]] static engine::Result<std::unique_ptr<RunTrace>> Open(const std::string& path, long every);

    /// The line for the world as it is now, after frame number frame (0 for the first frame run).
    static engine::Json Sample(engine::Engine& engine, long frame);

    /// Writes Sample(engine, frame) when frame is a multiple of the period. Call after each frame.
    void AfterFrame(engine::Engine& engine, long frame);
    /// Flushes and closes; an error when the file could not be written completely.
    [[nodiscard]] engine::Status Close();

private:
    RunTrace(std::string file, long period) : path(std::move(file)), every(period) {}

    std::string path;
    long every;
    std::ofstream out;
};

} // namespace app
