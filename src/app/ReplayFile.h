// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/display/DisplayMode.h"
#include "platform/input/InputDevice.h"

namespace app
{

/// A recorded run: where it started and, frame by frame, the real frame time and the input the devices got
/// before that frame. Stored as JSON lines, so a run that crashed still leaves every frame written before
/// the crash:
///
///     {"format":"repairshift-replay","version":1,"build":"...","seed":7,"scene":0,"prefs":"{...}",...}
///     [0.016667]                                  a frame with no input
///     [0.016701,["<Keyboard>/space",1],["<Mouse>/position",640,360],["<Gamepad>"]]
///     {"end":"window closed"}
///
/// A change is a control path with the raw value it was set to (one number for buttons and axes, two for
/// 2D controls), or a bare device path for "every control of this device let go". ["background",1] and
/// ["background",0] say the window went to the background or came back.
struct ReplayFile
{
    static constexpr int kVersion = 1;

    struct Change
    {
        engine::DeviceKind device = engine::DeviceKind::Keyboard;
        /// The control's index in its device's layout; -1 for a release of the whole device.
        int control = -1;
        engine::Vec2 value{};
    };
    struct Frame
    {
        double dt = 0.0;
        std::vector<Change> changes;
        /// Set when the window went to the background (true) or came back (false) before this frame.
        std::optional<bool> background;
    };

    std::string build;
    std::uint64_t seed = 0;
    int scene = 0;
    /// The preferences file as it was when the run began; empty when there was none.
    std::string prefs;
    std::vector<engine::DisplayMode> displayModes;
    engine::DisplayMode desktopMode;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullScreen = false;
    std::vector<Frame> frames;
    /// How the run ended ("window closed", "quit"), or empty when the file stops without saying (a crash).
    std::string end;

    /// The first line of a replay file.
    engine::Json HeaderJson() const;
    /// One frame's line.
    static engine::Json FrameJson(const Frame& frame);
    /// One change as written in a frame line.
    static engine::Json ChangeJson(const Change& change);

    /// Reads a whole file's text; an error names the line and what is wrong with it.
    [[nodiscard]] static engine::Result<ReplayFile> Parse(std::string_view text, const std::string& file);
};

} // namespace app
