// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/core/Result.h"
#include "platform/display/DisplayMode.h"

namespace engine
{

/// What the Display needs from the windowing system. The SDL back end implements it over the real window;
/// HeadlessDisplayBackend implements it in memory for tests and the headless runner. Called on the main
/// thread only, and only through Display.
class DisplayBackend
{
public:
    DisplayBackend() = default;
    virtual ~DisplayBackend() = default;
    DisplayBackend(const DisplayBackend&) = delete;
    DisplayBackend& operator=(const DisplayBackend&) = delete;

    /// The modes of the display the window is on, in any order; duplicates are allowed (Display sorts
    /// and merges them).
    virtual std::vector<DisplayMode> GetSupportedModes() const = 0;
    /// The display's mode now (the desktop mode, also while the window is windowed).
    virtual DisplayMode GetCurrentMode() const = 0;
    /// The window's size in pixels now; in full screen, the size of the display.
    virtual WindowSize GetWindowSize() const = 0;
    /// Whether the window covers the display (borderless, at the desktop mode).
    virtual bool IsFullScreen() const = 0;
    /// Makes the window `width` x `height` pixels when windowed, or borderless full screen at the
    /// desktop mode when `fullScreen` (then the size is the one the window gets back on leaving full
    /// screen). Sizes are above 0 (Display checks). On failure nothing changes and the error says why.
    [[nodiscard]] virtual Status ApplyWindow(int width, int height, bool fullScreen) = 0;
    /// Shows or hides the mouse cursor over the window.
    virtual void SetCursorVisible(bool visible) = 0;
};

} // namespace engine
