// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/display/DisplayBackend.h"

namespace engine
{

/// A display without a window, for tests and the headless runner. It starts windowed at 1280x720 on a
/// 1920x1080 60 Hz display that lists only that mode; tests set the modes and the desktop mode they need.
/// In full screen the window has the desktop mode's size, as a borderless desktop window would.
class HeadlessDisplayBackend final : public DisplayBackend
{
public:
    HeadlessDisplayBackend();

    /// Replaces the list GetSupportedModes reports, order and duplicates kept.
    void SetSupportedModes(std::vector<DisplayMode> modes);
    /// Replaces the desktop mode.
    void SetCurrentMode(DisplayMode mode);
    /// Resizes the windowed window, as a player dragging its border would.
    void ResizeWindow(int width, int height);
    /// Makes the next ApplyWindow fail with `reason` and change nothing.
    void FailNextApply(std::string reason);
    /// How many ApplyWindow calls have succeeded.
    int GetApplyCount() const { return applyCount; }
    /// What the cursor was last set to (visible at the start).
    bool IsCursorShown() const { return cursorShown; }

    std::vector<DisplayMode> GetSupportedModes() const override;
    DisplayMode GetCurrentMode() const override;
    WindowSize GetWindowSize() const override;
    bool IsFullScreen() const override;
    [[nodiscard]] Status ApplyWindow(int width, int height, bool fullScreen) override;
    void SetCursorVisible(bool visible) override;

private:
    std::vector<DisplayMode> modes;
    DisplayMode currentMode;
    WindowSize windowedSize;
    bool fullScreen = false;
    bool cursorShown = true;
    int applyCount = 0;
    std::string nextFailure;
};

} // namespace engine
