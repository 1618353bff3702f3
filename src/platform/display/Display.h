// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/core/Result.h"
#include "platform/display/DisplayMode.h"

namespace engine
{

class DisplayBackend;

/// The display and the application window as the game sees them: the modes to offer, the resolution,
/// full screen (borderless desktop), the cursor, the target frame rate and the request to quit.
/// The game renders at a fixed logical resolution letterboxed into the window, so the resolution only
/// sizes the window. All window changes go through a DisplayBackend. Main thread only.
class Display final
{
public:
    /// The frame rate the loop aims at until someone sets another.
    static constexpr int kDefaultTargetFrameRate = 60;

    /// Works through `backend`, which must outlive the Display. Reads the window's starting size.
    explicit Display(DisplayBackend& backend);
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// The display's supported modes from smallest to largest (by width, then height, then refresh rate),
    /// each once; modes with a size of 0 or less are left out. Asked of the back end at every call.
    std::vector<DisplayMode> GetSupportedModes() const;
    /// The display's mode now (the desktop mode).
    DisplayMode GetCurrentMode() const;
    /// The window's size in pixels now; in full screen, the size of the display.
    WindowSize GetWindowSize() const;
    /// The resolution the game runs at: the window's size when windowed; in full screen, the size last
    /// asked for, which the window gets back when it leaves full screen. This is the size to compare with
    /// the supported modes.
    WindowSize GetResolution() const;
    /// Whether the window is borderless full screen.
    bool IsFullScreen() const;

    /// Sets the resolution to `width` x `height` pixels and the full-screen state. Sizes of 0 or less are
    /// refused; a refused or failed change leaves everything as it was.
    [[nodiscard]] Status SetResolution(int width, int height, bool fullScreen);
    /// Enters or leaves full screen, keeping the resolution (GetResolution()).
    [[nodiscard]] Status SetFullScreen(bool fullScreen);

    /// Shows or hides the mouse cursor. Visible at the start.
    void SetCursorVisible(bool visible);
    bool IsCursorVisible() const { return cursorVisible; }

    /// The frame rate, in frames per second, the frame loop waits for; 0 or less means no cap (stored as 0).
    void SetTargetFrameRate(int framesPerSecond);
    /// The target frame rate in frames per second; 0 when uncapped.
    int GetTargetFrameRate() const { return targetFrameRate; }

    /// Whether the window is in the background: it lost the keyboard focus, or it is minimised or hidden.
    /// Set by the back end; headless runs are never in the background unless a test says so.
    bool IsInBackground() const { return inBackground; }
    /// The back end's (or a test's) report that the window went to the background or came back.
    void SetInBackground(bool background) { inBackground = background; }

    /// Asks the application to end; the frame loop stops after the current frame. Cannot be taken back.
    void Quit() { quitRequested = true; }
    /// Whether Quit() has been called.
    bool IsQuitRequested() const { return quitRequested; }

private:
    DisplayBackend& backend;
    WindowSize requested;
    bool cursorVisible = true;
    int targetFrameRate = kDefaultTargetFrameRate;
    bool quitRequested = false;
    bool inBackground = false;
};

} // namespace engine
