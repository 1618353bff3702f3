// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "app/ReplayFile.h"
#include "platform/core/Result.h"

namespace engine
{
class Display;
class Engine;
class HeadlessDisplayBackend;
class InputSystem;
} // namespace engine

namespace app
{

/// Plays a replay back: before each frame it gives the devices what the recorded run's devices got before
/// that frame and hands out the recorded frame time, so the run repeats frame for frame.
class ReplayPlayer final
{
public:
    explicit ReplayPlayer(ReplayFile recorded) : replay(std::move(recorded)) {}

    /// Reads a replay file.
    [[nodiscard]] static engine::Result<ReplayPlayer> Load(const std::string& path);

    const ReplayFile& File() const { return replay; }
    /// Puts the recorded run's preferences file into folder (created when missing), so a store opened there
    /// starts where the recorded run started; nothing when the run had no preferences file.
    [[nodiscard]] engine::Status WritePrefs(const std::string& folder) const;
    /// Sets a headless display up as the recorded window was at the start.
    void SetUpDisplay(engine::HeadlessDisplayBackend& backend) const;
    bool Finished() const { return next >= replay.frames.size(); }
    std::size_t FrameCount() const { return replay.frames.size(); }
    /// Applies the next frame's input and returns its frame time. Only while !Finished().
    double Apply(engine::InputSystem& input, engine::Display* display);

private:
    ReplayFile replay;
    std::size_t next = 0;
};

} // namespace app
