// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/ReplayFile.h"
#include "platform/core/Result.h"
#include "platform/input/InputDevice.h"

namespace engine
{
class Engine;
class InputSystem;
} // namespace engine

namespace app
{

/// Records a run's input to a replay file as it happens (see ReplayFile). It hears every value set on the
/// input service's keyboard, mouse, first gamepad and touch screen between frames, from the window's
/// events or from a script alike; what changes inside a frame is the game's own doing and plays again by
/// itself. Each frame's line is written before the frame runs and the file is flushed every second of
/// frames, so a crash loses at most that much. Main thread only; the input service must outlive it.
class ReplayRecorder final : public engine::InputDeviceObserver
{
public:
    /// How many replays the folder keeps: starting a new one removes the oldest beyond this.
    static constexpr int kKept = 5;

    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Starts a replay file in folder (created when missing), named after the time, with the header's run
    /// description, and removes old replays beyond kKept. Call after the engine is set up and before the
    /// first frame.
    [[nodiscard]] static engine::Result<std::unique_ptr<ReplayRecorder>>
    Start(const std::string& folder, const ReplayFile& header, engine::InputSystem& input);
    /// The same, into exactly this file (tests).
    [[nodiscard]] static engine::Result<std::unique_ptr<ReplayRecorder>>
    StartFile(const std::string& path, const ReplayFile& header, engine::InputSystem& input);

    /// Writes the line of the frame about to run: its real frame time and what came in since the last
    /// frame. Until EndFrame, changes are the frame's own and are not recorded.
    void BeginFrame(double dt, bool background);
    void EndFrame() { inFrame = false; }
    /// Writes the end line and closes the file; nothing is recorded after it.
    void Finish(const std::string& why);

    const std::string& GetPath() const { return path; }

    void ControlSet(const engine::InputDevice& device, int control, engine::Vec2 value) override;
    void AllReleased(const engine::InputDevice& device) override;

private:
    ReplayRecorder(std::string file, engine::InputSystem& inputSystem)
        : path(std::move(file)), input(inputSystem)
    {
    }
    void Observe(bool on);

    std::string path;
    engine::InputSystem& input;
    std::FILE* out = nullptr;
    ReplayFile::Frame pending;
    std::optional<bool> lastBackground;
    bool inFrame = false;
    long frames = 0;
};

} // namespace app
