// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/display/Display.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "platform/display/DisplayBackend.h"

namespace engine
{

Display::Display(DisplayBackend& displayBackend)
    : backend(displayBackend), requested(displayBackend.GetWindowSize())
{
    backend.SetCursorVisible(cursorVisible);
}

std::vector<DisplayMode> Display::GetSupportedModes() const
{
    std::vector<DisplayMode> modes = backend.GetSupportedModes();
    std::erase_if(modes, [](const DisplayMode& m) { return m.width <= 0 || m.height <= 0; });
    auto key = [](const DisplayMode& m) { return std::tie(m.width, m.height, m.refreshRateHz); };
    std::sort(modes.begin(), modes.end(),
              [&](const DisplayMode& a, const DisplayMode& b) { return key(a) < key(b); });
    // Window systems list one size once per pixel format; the player should see it once.
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

DisplayMode Display::GetCurrentMode() const
{
    return backend.GetCurrentMode();
}

WindowSize Display::GetWindowSize() const
{
    return backend.GetWindowSize();
}

WindowSize Display::GetResolution() const
{
    if (backend.IsFullScreen())
    {
        return requested;
    }
    // While windowed the window is the truth: the player may have resized it. A minimised window can
    // report no size at all; the size last asked for is the better answer then.
    WindowSize now = backend.GetWindowSize();
    return now.width > 0 && now.height > 0 ? now : requested;
}

bool Display::IsFullScreen() const
{
    return backend.IsFullScreen();
}

Status Display::SetResolution(int width, int height, bool fullScreen)
{
    if (width <= 0 || height <= 0)
    {
        return Error{"", "",
                     "resolution " + std::to_string(width) + "x" + std::to_string(height) +
                         " is not a window size"};
    }
    Status applied = backend.ApplyWindow(width, height, fullScreen);
    if (applied)
    {
        requested = {width, height};
    }
    return applied;
}

Status Display::SetFullScreen(bool fullScreen)
{
    WindowSize size = GetResolution();
    return SetResolution(size.width, size.height, fullScreen);
}

void Display::SetCursorVisible(bool visible)
{
    cursorVisible = visible;
    backend.SetCursorVisible(visible);
}

void Display::SetTargetFrameRate(int framesPerSecond)
{
    targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 0;
}

} // namespace engine
